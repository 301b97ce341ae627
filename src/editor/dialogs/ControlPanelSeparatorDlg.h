#pragma once
#include "ControlPanelBaseDlg.h"

#include <QColor>
#include <QImage>

class CSliderCtrlLinkedEdit;
class QButtonGroup;
class QSlider;

// "Insert Separator": a horizontal rule of a width in percent of the page, a thickness
// and a line style, drawn in a sample.
class CControlPanelSeparatorDlg : public CControlPanelBaseDlg {
    Q_OBJECT
public:
    explicit CControlPanelSeparatorDlg(QWidget* parent = nullptr);

    // The text and banner colours in force at the line.
    void SetColours(const QColor& line, const QColor& background);
    // The SEPARATOR's width and its thickness and style flags.
    void InitFromScriptCommand(quint8 widthPercent, quint8 styleFlags);
    void GetScriptCommand(QString& text) override;

    // The sample as last painted.
    const QImage& Sample() const { return m_sample; }

protected:
    void OnInitDialog() override;
    bool ReadControls() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintSample();

    int m_nWidth = 100;
    int m_nThickness = 0;
    int m_nStyle = 0;
    QColor m_lineColour = Qt::black;
    QColor m_background = Qt::white;
    QImage m_sample;

    QSlider* m_slider;
    CSliderCtrlLinkedEdit* m_widthEdit;
    QButtonGroup* m_thickness;
    QButtonGroup* m_style;
    QWidget* m_sampleFrame;
};
