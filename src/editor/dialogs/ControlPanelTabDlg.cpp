/*
 * Collects the settings of a tab command, either a jump to a tab position or a new tab size, and
 * turns them into script text. One TabSettings value, m_settings, is the state behind the
 * controls: InitFromScriptCommand fills it, WriteControls shows it and ReadChoices takes the radio
 * buttons, check box and expression back. UpdateControls then enables what fits the current
 * choices. The two typed numbers are handled apart, in ReadControls, which can refuse them, so
 * GetScriptCommand relies on a ReadControls that returned true.
 */
#include "ControlPanelTabDlg.h"

#include "SliderCtrlLinkedEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QVBoxLayout>

namespace {
// Message ids for ReadControls: the first is shown for a position outside 0 to 255, the second for
// a tab size that is not a number.
constexpr int TabRangeId = 61718;
constexpr int NumberId = 61713;

QRadioButton* addRadio(QButtonGroup* group, int id, const QString& label, const char* name, QWidget* parent) {
    auto* button = new QRadioButton(label, parent);
    button->setObjectName(QString::fromLatin1(name));
    group->addButton(button, id);
    return button;
}
} // namespace

using TextCommandTexts::TabSettings;

CControlPanelTabDlg::CControlPanelTabDlg(QWidget* parent)
    : CControlPanelBaseDlg(parent, QStringLiteral("zvq-insert-tab.html")), m_mode(new QButtonGroup(this)),
      m_kind(new QButtonGroup(this)), m_alignment(new QButtonGroup(this)), m_sizeKind(new QButtonGroup(this)),
      m_useExpression(new QCheckBox(QStringLiteral("Use expression:"), this)),
      m_expression(new QLineEdit(this)),
      m_editExpression(new QPushButton(QStringLiteral("Expression"), this)),
      m_slider(new QSlider(Qt::Horizontal, this)), m_positionEdit(new CSliderCtrlLinkedEdit(this)),
      m_positionLabel(new QLabel(QStringLiteral("Number of tabs:"), this)),
      m_sizeLabel(new QLabel(QStringLiteral("Set tab size to:"), this)),
      m_valueLabel(new QLabel(QStringLiteral("Value:"), this)), m_value(new QLineEdit(this)) {
    setObjectName(QStringLiteral("ControlPanelTabDlg"));
    setWindowTitle(QStringLiteral("Insert Tab"));
    // The button ids are more than labels. Mode 1 means a tab size and kind 0 means absolute, as
    // ReadChoices and WriteControls test them, while the alignment and size ids are stored in
    // m_settings unchanged. They must stay equal to the numbers TabSettings uses, or a stored
    // command would select the wrong button.
    QRadioButton* usePosition = addRadio(m_mode, 0, QStringLiteral("Use tab position"), "usePosition", this);
    QRadioButton* setSize = addRadio(m_mode, 1, QStringLiteral("Set tab size"), "setSize", this);
    QRadioButton* absolute = addRadio(m_kind, 0, QStringLiteral("Absolute"), "absolute", this);
    QRadioButton* relative = addRadio(m_kind, 1, QStringLiteral("Relative"), "relative", this);
    QRadioButton* left = addRadio(m_alignment, 0, QStringLiteral("Left"), "left", this);
    QRadioButton* centre = addRadio(m_alignment, 1, QStringLiteral("Centre"), "centre", this);
    QRadioButton* right = addRadio(m_alignment, 2, QStringLiteral("Right"), "right", this);
    QRadioButton* sizes[] = {
        addRadio(m_sizeKind, 0, QStringLiteral("Default (5 mm)"), "sizeDefault", this),
        addRadio(m_sizeKind, 1, QStringLiteral("Set to number of tab stops"), "sizeStops", this),
        addRadio(m_sizeKind, 2, QStringLiteral("Set to % of drawable width"), "sizePercent", this),
        addRadio(m_sizeKind, 3, QStringLiteral("Set to mm"), "sizeMillimetres", this)};
    m_useExpression->setObjectName(QStringLiteral("useExpression"));
    m_expression->setObjectName(QStringLiteral("expressionText"));
    m_expression->setReadOnly(true);
    m_editExpression->setObjectName(QStringLiteral("editExpression"));
    m_slider->setObjectName(QStringLiteral("slider"));
    m_positionEdit->setObjectName(QStringLiteral("position"));
    // Keeps signs and letters out, but not emptiness or size: both an empty box and "999" pass
    // here and are turned down later by ReadControls.
    m_positionEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_positionEdit));
    m_positionEdit->setMaximumWidth(60);
    m_positionLabel->setBuddy(m_positionEdit);
    m_value->setObjectName(QStringLiteral("value"));
    m_value->setMaximumWidth(80);
    m_valueLabel->setBuddy(m_value);

    auto* grid = new QGridLayout;
    grid->addWidget(usePosition, 0, 0, 1, 2);
    grid->addWidget(absolute, 1, 0);
    grid->addWidget(relative, 1, 1);
    auto* alignRow = new QHBoxLayout;
    alignRow->addWidget(left);
    alignRow->addWidget(centre);
    alignRow->addWidget(right);
    alignRow->addStretch();
    grid->addLayout(alignRow, 2, 0, 1, 3);
    grid->addWidget(m_positionLabel, 3, 0);
    grid->addWidget(m_positionEdit, 3, 1);
    grid->addWidget(m_slider, 4, 0, 1, 3);
    grid->addWidget(m_useExpression, 5, 0);
    grid->addWidget(m_expression, 5, 1, 1, 2);
    grid->addWidget(m_editExpression, 6, 2, Qt::AlignRight);
    grid->addWidget(setSize, 7, 0, 1, 2);
    grid->addWidget(m_sizeLabel, 8, 0, 1, 2);
    for (int i = 0; i < 4; ++i)
        grid->addWidget(sizes[i], 9 + i, 0, 1, 3);
    grid->addWidget(m_valueLabel, 13, 0);
    grid->addWidget(m_value, 13, 1);
    grid->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(MakeButtons());
    setMinimumWidth(400);

    connect(m_slider, &QSlider::valueChanged, m_positionEdit, &CSliderCtrlLinkedEdit::UpdateFromSlider);
    // The alignment group is left out because no other control depends on the alignment;
    // ReadChoices picks it up with the rest. The choices must be read before UpdateControls, which
    // looks at m_settings and not at the buttons.
    for (QButtonGroup* group : {m_mode, m_kind, m_sizeKind})
        connect(group, &QButtonGroup::idClicked, this, [this] {
            ReadChoices();
            UpdateControls();
        });
    connect(m_useExpression, &QCheckBox::clicked, this, [this] {
        ReadChoices();
        UpdateControls();
        if (!m_settings.useExpression) m_positionEdit->setFocus();
    });
    connect(m_editExpression, &QPushButton::clicked, this, &CControlPanelTabDlg::EditExpressionClicked);
}

void CControlPanelTabDlg::InitFromScriptCommand(bool absolute, quint8 position, quint8 alignment,
                                                const QString& positionText, bool tabSet, const QString& unit,
                                                double sizeValue) {
    m_settings = TextCommandTexts::TabFromCommand(absolute, position, alignment, positionText, tabSet, unit,
                                                  sizeValue);
    SetUpdateMode(true);
}

void CControlPanelTabDlg::OnInitDialog() {
    CControlPanelBaseDlg::OnInitDialog();
    // The range has to come before the value, since a slider clamps its value to the range in
    // force. With the default maximum of 50, a position of 40 fits, while Qt's own starting range
    // would end at 99.
    m_slider->setRange(0, m_nMaximum);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setTickInterval(5);
    m_slider->setValue(m_settings.position);
    m_positionEdit->SetSlider(m_slider);
    WriteControls();
    if (!m_settings.setSize && !m_settings.useExpression)
        m_positionEdit->setFocus();
    else if (m_settings.setSize && m_settings.sizeKind != TabSettings::Default)
        m_value->setFocus();
}

// Shows m_settings in the controls, apart from the position, which OnInitDialog sets through the
// slider.
void CControlPanelTabDlg::WriteControls() {
    m_mode->button(m_settings.setSize ? 1 : 0)->setChecked(true);
    m_kind->button(m_settings.absolute ? 0 : 1)->setChecked(true);
    // A group returns null for an id it does not have, so an unknown alignment checks no button.
    // For example, alignment 7 leaves the group empty, checkedId() then gives -1, and ReadChoices
    // turns that into 0, the left button.
    if (QAbstractButton* button = m_alignment->button(m_settings.alignment)) button->setChecked(true);
    if (QAbstractButton* button = m_sizeKind->button(m_settings.sizeKind)) button->setChecked(true);
    m_useExpression->setChecked(m_settings.useExpression);
    m_expression->setText(m_settings.expression);
    m_value->setText(QString::number(m_settings.sizeValue));
    UpdateControls();
}

// Takes over everything that cannot be wrong. The position and the size value stay as they were in
// m_settings, because they need the checks in ReadControls.
void CControlPanelTabDlg::ReadChoices() {
    m_settings.setSize = m_mode->checkedId() == 1;
    m_settings.absolute = m_kind->checkedId() == 0;
    m_settings.alignment = std::max(0, m_alignment->checkedId());
    m_settings.sizeKind = std::max(0, m_sizeKind->checkedId());
    m_settings.useExpression = m_useExpression->isChecked();
    m_settings.expression = m_expression->text();
}

// Enables controls from m_settings alone, so the settings must be current. With a relative
// position and no expression, the kind buttons, the slider and the position box are live but the
// alignment is not, as it applies to absolute tabs. With a tab size of the default kind, just the
// size buttons and their label are live and the value box stays off.
void CControlPanelTabDlg::UpdateControls() {
    const bool position = !m_settings.setSize;
    for (QAbstractButton* button : m_kind->buttons())
        button->setEnabled(position);
    for (QAbstractButton* button : m_alignment->buttons())
        button->setEnabled(position && m_settings.absolute);
    const bool plain = position && !m_settings.useExpression;
    m_slider->setEnabled(plain);
    m_positionEdit->setEnabled(plain);
    m_positionLabel->setEnabled(plain);
    m_useExpression->setEnabled(position);
    m_editExpression->setEnabled(position && m_settings.useExpression);
    m_expression->setEnabled(position && m_settings.useExpression);
    m_sizeLabel->setEnabled(!position);
    for (QAbstractButton* button : m_sizeKind->buttons())
        button->setEnabled(!position);
    const bool value = !position && m_settings.sizeKind != TabSettings::Default;
    m_valueLabel->setEnabled(value);
    m_value->setEnabled(value);
}

void CControlPanelTabDlg::EditExpressionClicked() {
    ReadChoices();
    // The editor works on a copy, so leaving it without a result keeps the stored expression as it
    // was.
    QString expression = m_settings.expression;
    if (!EditExpression(expression)) return;
    m_settings.expression = expression;
    WriteControls();
}

bool CControlPanelTabDlg::ReadControls() {
    ReadChoices();
    bool number = false;
    // Both numbers are parsed in each mode, and a failure puts the focus on the box at fault,
    // selects its text and returns false. An empty position fails toInt, and 256 fails the range
    // check, 255 being the largest value the quint8 of InitFromScriptCommand can hold.
    const int position = m_positionEdit->text().toInt(&number);
    if (!number || position < 0 || position > 255) {
        ShowMessage(TabRangeId, MsgIcon::Warning);
        m_positionEdit->setFocus();
        m_positionEdit->selectAll();
        return false;
    }
    // The box shows "." but takes the user's own decimal sign too.
    const QString typed = m_value->text().trimmed();
    // The C locale goes first because WriteControls writes the number with QString::number, which
    // uses "." in every locale. If the user's locale has a decimal comma, "2,5" fails the first
    // attempt and the second one reads it as 2.5.
    double value = QLocale::c().toDouble(typed, &number);
    if (!number) value = QLocale().toDouble(typed, &number);
    if (!number) {
        ShowMessage(NumberId, MsgIcon::Warning);
        m_value->setFocus();
        m_value->selectAll();
        return false;
    }
    // Stored after both checks, so a refused entry changes neither number in m_settings.
    m_settings.position = position;
    m_settings.sizeValue = value;
    return true;
}

void CControlPanelTabDlg::GetScriptCommand(QString& text) {
    text = TextCommandTexts::TabCommand(m_settings);
}
