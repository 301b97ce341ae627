#pragma once
#include "LogFont.h"

#include <QColor>
#include <QDialog>

class CMyMFCColorButton;
class QComboBox;
class QWidget;

// Lets the user pick a report font: a scalable face, a size from a fixed list and
// a colour, with a sample. Only the height, the pitch and family and the face
// name of the font change.
class CSelectFontDlg : public QDialog {
    Q_OBJECT
public:
    static const QList<int>& Sizes();

    explicit CSelectFontDlg(QWidget* parent = nullptr);

    // Before exec(): takes the height, the pitch and family, the face name and the colour.
    void SetInitialFont(const CLogFont& font, const QColor& colour);
    // After exec() gave Accepted: sets those fields of the caller's font and the colour.
    void GetSelectedFont(CLogFont& font, QColor& colour) const;

    const CLogFont& SampleFont() const { return m_font; }
    const QColor& SampleColour() const { return m_colour; }

private:
    void fillFaces();
    void selectInitial();
    void onFaceChanged(int index);
    void onSizeChanged(int index);
    void setColour(const QColor& colour);
    void showHelp();

    CLogFont m_font;
    QColor m_colour = Qt::black;
    QComboBox* m_faces = nullptr;
    QComboBox* m_sizes = nullptr;
    CMyMFCColorButton* m_colourButton = nullptr;
    QWidget* m_sample = nullptr;
};
