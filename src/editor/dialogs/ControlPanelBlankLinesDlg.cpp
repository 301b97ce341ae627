/*
 * Edits a blank lines command, either as a number shown by a slider and an edit box or as an
 * expression. The members carry the values: InitFromScriptCommand sets them from a stored line,
 * OnInitDialog copies them to the controls, ReadControls checks the controls and copies them back,
 * and GetScriptCommand builds the line from the members alone. What the user typed is therefore
 * written only after ReadControls has succeeded.
 */
#include "ControlPanelBlankLinesDlg.h"

#include "CommandDialogTexts.h"
#include "SliderCtrlLinkedEdit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QVBoxLayout>

namespace {
constexpr int ByteRangeId = 61718;
}

CControlPanelBlankLinesDlg::CControlPanelBlankLinesDlg(QWidget* parent)
    : CControlPanelBaseDlg(parent, QStringLiteral("zvq-blank-lines.html")),
      m_slider(new QSlider(Qt::Horizontal, this)), m_countEdit(new CSliderCtrlLinkedEdit(this)),
      m_countLabel(new QLabel(QStringLiteral("Number of blank lines:"), this)),
      m_useExpression(new QCheckBox(QStringLiteral("Use expression:"), this)),
      m_expression(new QLineEdit(this)),
      m_editExpression(new QPushButton(QStringLiteral("Expression"), this)) {
    setObjectName(QStringLiteral("ControlPanelBlankLinesDlg"));
    setWindowTitle(QStringLiteral("Blank Lines"));
    m_slider->setObjectName(QStringLiteral("slider"));
    m_countEdit->setObjectName(QStringLiteral("count"));
    // Lets through digits and the empty text; ReadControls still has to check for an empty box and
    // for the upper limit.
    m_countEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_countEdit));
    m_countEdit->setMaximumWidth(60);
    m_countLabel->setBuddy(m_countEdit);
    m_useExpression->setObjectName(QStringLiteral("useExpression"));
    m_expression->setObjectName(QStringLiteral("expressionText"));
    m_editExpression->setObjectName(QStringLiteral("editExpression"));
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setTickInterval(5);

    auto* grid = new QGridLayout;
    grid->addWidget(m_countLabel, 0, 0);
    grid->addWidget(m_countEdit, 0, 1);
    grid->addWidget(m_slider, 1, 0, 1, 3);
    grid->addWidget(m_useExpression, 2, 0);
    grid->addWidget(m_expression, 2, 1, 1, 2);
    grid->addWidget(m_editExpression, 3, 2, Qt::AlignRight);
    grid->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(MakeButtons());
    setMinimumWidth(380);

    connect(m_slider, &QSlider::valueChanged, m_countEdit, &CSliderCtrlLinkedEdit::UpdateFromSlider);
    connect(m_useExpression, &QCheckBox::toggled, this, &CControlPanelBlankLinesDlg::ExpressionModeChanged);
    connect(m_editExpression, &QPushButton::clicked, this,
            &CControlPanelBlankLinesDlg::EditExpressionClicked);
}

void CControlPanelBlankLinesDlg::InitFromScriptCommand(quint8 count, const QString& text) {
    // Only one of the two values is stored, so in a new dialog the other keeps its default: count
    // 1 beside an expression, or an empty expression beside a number.
    m_bExpression = IsExpression(text, 60.0);
    if (m_bExpression)
        m_strExpression = text;
    else
        m_nCount = count;
    SetUpdateMode(true);
}

void CControlPanelBlankLinesDlg::OnInitDialog() {
    CControlPanelBaseDlg::OnInitDialog();
    // The range is set before the value because QSlider clamps a value to the range it has. Under
    // its initial 0 to 99, a count of 120 would become 99 even with a larger maximum.
    m_slider->setRange(0, m_nMaximum);
    m_slider->setValue(m_nCount);
    m_countEdit->SetSlider(m_slider);
    m_useExpression->setChecked(m_bExpression);
    m_expression->setText(m_strExpression);
    // The check box emits toggled only when its state changes, so a dialog that opens with a plain
    // number needs this call to disable the expression controls.
    EnableByMode();
    if (!m_bExpression) m_countEdit->setFocus();
}

void CControlPanelBlankLinesDlg::EnableByMode() {
    const bool expression = m_useExpression->isChecked();
    m_expression->setEnabled(expression);
    m_editExpression->setEnabled(expression);
    m_slider->setEnabled(!expression);
    m_countEdit->setEnabled(!expression);
    m_countLabel->setEnabled(!expression);
}

void CControlPanelBlankLinesDlg::ExpressionModeChanged() {
    EnableByMode();
    if (!m_useExpression->isChecked()) m_countEdit->setFocus();
}

void CControlPanelBlankLinesDlg::EditExpressionClicked() {
    QString expression = m_expression->text();
    // The dialog works on a copy of the text, so the box keeps its contents when EditExpression
    // returns false.
    if (EditExpression(expression)) m_expression->setText(expression);
}

bool CControlPanelBlankLinesDlg::ReadControls() {
    bool number = false;
    const int count = m_countEdit->text().toInt(&number);
    // toInt clears number for an empty box and for digits too large for an int, so these are
    // refused like a count above 255: 255 passes, 256 does not. The members are written only after
    // this check, so a refused entry leaves the earlier values in place.
    if (!number || count < 0 || count > 255) {
        ShowMessage(ByteRangeId, MsgIcon::Warning);
        m_countEdit->setFocus();
        m_countEdit->selectAll();
        return false;
    }
    m_nCount = count;
    m_bExpression = m_useExpression->isChecked();
    m_strExpression = m_expression->text();
    return true;
}

void CControlPanelBlankLinesDlg::GetScriptCommand(QString& text) {
    // The count goes along even in expression mode, as the fallback for an empty expression: count
    // 3 with the box checked and nothing typed gives "BLANK *3".
    text = CommandDialogTexts::BlankLinesCommand(m_nCount, m_bExpression, m_strExpression);
}
