#pragma once
#include <QColor>
#include <QList>
#include <QPushButton>

class QMenu;

// A colour button offering the 17 colours of the report script language under
// their names, in the order of the script's colour keywords, and "Other" for
// any colour through the colour dialog.
class CMyMFCColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit CMyMFCColorButton(QWidget* parent = nullptr);

    // A new list of the 17 standard colours; the caller keeps it.
    static QList<QColor> CreateStandardPalette();
    // Names the standard colours for every colour button, each only when its text loads.
    static void RegisterColourNames();
    // The registered name of a colour; empty when it has none.
    static QString ColourName(const QColor& colour);
    // Offers the button's own palette again.
    void ReapplyPalette();

    void SetColor(const QColor& colour);
    QColor GetColor() const { return m_colour; }
    // The entries the drop-down offers, by the text each shows.
    QStringList OfferedNames() const;
    QString OtherText() const { return m_otherText; }

Q_SIGNALS:
    // The user chose a colour.
    void ColorChanged(const QColor& colour);

private:
    void fillMenu();
    void choose(const QColor& colour);
    void chooseOther();

    QList<QColor> m_palette;
    QList<QColor> m_offered;
    QColor m_colour = Qt::black;
    QString m_otherText;
    QMenu* m_menu;
};
