/*
 * Sets up a separator line by width, thickness and style, and draws a live sample of it. The ids
 * of the radio buttons are the values kept in m_nThickness and m_nStyle, so the same numbers go to
 * the sample and to the command. The slider and the edit field show the width together, but
 * ReadControls takes it from the edit field. The sample is painted into an image and then onto the
 * dialog, at the place m_sampleFrame reserves.
 */
#include "ControlPanelSeparatorDlg.h"

#include "FlowDialogTexts.h"
#include "SliderCtrlLinkedEdit.h"
#include "UiText.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QVBoxLayout>

namespace {
constexpr int WidthRangeId = 61714;
constexpr int NoNumberId = 61718;

// Each button's id is its position in labels, so Thin, Medium and Thick give 0, 1 and 2. The order
// of the labels therefore fixes the meaning of the stored numbers.
QButtonGroup* radioGroup(QWidget* parent, const QString& title, const QStringList& labels,
                         const char* namePrefix, QBoxLayout* into) {
    auto* box = new QGroupBox(title, parent);
    auto* column = new QVBoxLayout(box);
    auto* group = new QButtonGroup(parent);
    for (int i = 0; i < labels.size(); ++i) {
        auto* button = new QRadioButton(labels[i], box);
        button->setObjectName(QString::fromLatin1(namePrefix) + labels[i]);
        group->addButton(button, i);
        column->addWidget(button);
    }
    into->addWidget(box);
    return group;
}
} // namespace

CControlPanelSeparatorDlg::CControlPanelSeparatorDlg(QWidget* parent)
    : CControlPanelBaseDlg(parent, QStringLiteral("zvq-insert-separator.html")),
      m_slider(new QSlider(Qt::Horizontal, this)), m_widthEdit(new CSliderCtrlLinkedEdit(this)),
      m_sampleFrame(new QWidget(this)) {
    setObjectName(QStringLiteral("ControlPanelSeparatorDlg"));
    setWindowTitle(QStringLiteral("Insert Separator"));
    m_slider->setObjectName(QStringLiteral("slider"));
    m_widthEdit->setObjectName(QStringLiteral("width"));
    // Stops anything but digits, yet still lets through an empty field or 999; ReadControls checks
    // the range.
    m_widthEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_widthEdit));
    m_widthEdit->setMaximumWidth(60);
    m_sampleFrame->setObjectName(QStringLiteral("sample"));
    m_sampleFrame->setMinimumSize(240, 40);

    auto* widthRow = new QHBoxLayout;
    auto* widthLabel = new QLabel(QStringLiteral("Width (%):"), this);
    widthLabel->setBuddy(m_widthEdit);
    widthRow->addWidget(widthLabel);
    widthRow->addWidget(m_widthEdit);
    widthRow->addWidget(m_slider, 1);
    auto* choices = new QHBoxLayout;
    m_thickness = radioGroup(this, QStringLiteral("Thickness"),
                             {QStringLiteral("Thin"), QStringLiteral("Medium"), QStringLiteral("Thick")},
                             "thickness", choices);
    m_style = radioGroup(
        this, QStringLiteral("Style"),
        {QStringLiteral("Solid"), QStringLiteral("Dot"), QStringLiteral("Dash"), QStringLiteral("Double")},
        "style", choices);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(widthRow);
    layout->addLayout(choices);
    layout->addWidget(m_sampleFrame);
    layout->addWidget(
        new QLabel(QStringLiteral("Separator colours are determined by font and banner colours."), this));
    layout->addWidget(MakeButtons());
    setMinimumWidth(380);

    connect(m_slider, &QSlider::valueChanged, m_widthEdit, &CSliderCtrlLinkedEdit::UpdateFromSlider);
    // The idClicked signal comes from user clicks, so checking buttons in OnInitDialog does not
    // run this.
    for (QButtonGroup* group : {m_thickness, m_style})
        connect(group, &QButtonGroup::idClicked, this, [this] {
            m_nThickness = m_thickness->checkedId();
            m_nStyle = m_style->checkedId();
            // The dialog itself paints the sample, so its own area under the frame is what has to
            // be repainted.
            update(m_sampleFrame->geometry());
        });
}

// Stores the colours without asking for a repaint; the next paint uses them.
void CControlPanelSeparatorDlg::SetColours(const QColor& line, const QColor& background) {
    m_lineColour = line;
    m_background = background;
}

void CControlPanelSeparatorDlg::InitFromScriptCommand(quint8 widthPercent, quint8 styleFlags) {
    m_nWidth = widthPercent;
    // Splits the flags into the two button ids.
    FlowDialogTexts::SeparatorChoice(styleFlags, m_nThickness, m_nStyle);
    SetUpdateMode(true);
}

void CControlPanelSeparatorDlg::OnInitDialog() {
    CControlPanelBaseDlg::OnInitDialog();
    // The range must come before the value: a new QSlider ends at 99 and would cut a width of 100
    // down to that.
    m_slider->setRange(0, 100);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setTickInterval(10);
    m_slider->setValue(m_nWidth);
    m_widthEdit->SetSlider(m_slider);
    // QButtonGroup returns null for an unknown id, so the thickness must be 0 to 2 and the style 0
    // to 3 here.
    m_thickness->button(m_nThickness)->setChecked(true);
    m_style->button(m_nStyle)->setChecked(true);
    m_widthEdit->setFocus();
}

bool CControlPanelSeparatorDlg::ReadControls() {
    bool number = false;
    const int width = m_widthEdit->text().toInt(&number);
    // The slider reaches down to 0, but the lowest width accepted is 1. Values such as 0 or 101
    // get the range message. An empty field, or a number too large for an int, makes toInt fail
    // and gets the other message.
    if (!number || width < 1 || width > 100) {
        if (number)
            ShowMessage(LoadUiString(WidthRangeId).arg(1).arg(100), MsgIcon::Warning, MsgButtons::Ok,
                        WidthRangeId);
        else
            ShowMessage(NoNumberId, MsgIcon::Warning);
        m_widthEdit->setFocus();
        m_widthEdit->selectAll();
        return false;
    }
    // The members change only after the width has passed, so a refused entry leaves the earlier
    // values in place.
    m_nWidth = width;
    m_nThickness = m_thickness->checkedId();
    m_nStyle = m_style->checkedId();
    return true;
}

void CControlPanelSeparatorDlg::PaintSample() {
    const QSize size = m_sampleFrame->size();
    // The image is allocated again only when the frame has changed size; otherwise the fill below
    // wipes the old sample.
    if (m_sample.size() != size) m_sample = QImage(size, QImage::Format_RGB32);
    m_sample.fill(m_background);
    const int w = size.width();
    const int h = size.height();
    // The line takes three quarters of the frame and is centred. At a width of 240, w75 is 180 and
    // x is 30, so it runs from 30 to 209. The width in percent does not affect the sample.
    const int w75 = w * 75 / 100;
    const int x = (w - w75) / 2;
    QPainter painter(&m_sample);
    // Indexed by style id. Double uses a solid pen like Solid, so the two differ only in the rows
    // drawn below. The qBound call keeps an id such as -1 inside the table.
    const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DotLine, Qt::DashLine, Qt::SolidLine};
    QPen pen(m_lineColour, 1, styles[qBound(0, m_nStyle, 3)], Qt::FlatCap);
    painter.setPen(pen);
    // The gaps of dotted and dashed lines show the background colour.
    painter.setBackground(m_background);
    painter.setBackgroundMode(Qt::OpaqueMode);
    // The pen is one pixel wide, so thickness shows only through the rows returned, which are
    // offsets from the middle of the frame.
    for (const int row : FlowDialogTexts::SeparatorSampleRows(m_nThickness, m_nStyle))
        painter.drawLine(x, h / 2 + row, x + w75 - 1, h / 2 + row);
}

// The base class paints first, so that the sample lands on top of its background. The sample is
// redrawn at every paint and so follows the current members.
void CControlPanelSeparatorDlg::paintEvent(QPaintEvent* event) {
    CControlPanelBaseDlg::paintEvent(event);
    PaintSample();
    QPainter painter(this);
    painter.drawImage(m_sampleFrame->geometry().topLeft(), m_sample);
}

// Uses the stored members, so a width just typed counts only after ReadControls has accepted it.
void CControlPanelSeparatorDlg::GetScriptCommand(QString& text) {
    text = FlowDialogTexts::SeparatorCommand(m_nWidth, m_nThickness, m_nStyle);
}
