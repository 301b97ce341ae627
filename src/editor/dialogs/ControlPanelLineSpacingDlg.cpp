/*
 * Lets the user choose a line spacing from a fixed list or type an expression, and turns the
 * choice into script text. InitFromScriptCommand keeps the values of an existing line in members,
 * OnInitDialog copies the members to the controls, and ReadControls copies them back.
 * GetScriptCommand builds its text from the members alone, so edits count only once ReadControls
 * has run.
 */
#include "ControlPanelLineSpacingDlg.h"

#include "CommandDialogTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Valid list indexes run from 0 to 10 and equal the tenths above single spacing, so index 5 stands
// for 1.5.
constexpr int SpacingEntries = 11;
}

CControlPanelLineSpacingDlg::CControlPanelLineSpacingDlg(QWidget* parent)
    : CControlPanelBaseDlg(parent, QStringLiteral("zvq-line-spacing.html")), m_spacing(new QComboBox(this)),
      m_spacingLabel(new QLabel(QStringLiteral("Line spacing:"), this)),
      m_useExpression(new QCheckBox(QStringLiteral("Use expression:"), this)),
      m_expression(new QLineEdit(this)),
      m_editExpression(new QPushButton(QStringLiteral("Expression"), this)) {
    setObjectName(QStringLiteral("ControlPanelLineSpacingDlg"));
    setWindowTitle(QStringLiteral("Line Spacing"));
    m_spacing->setObjectName(QStringLiteral("spacing"));
    for (int i = 0; i < SpacingEntries; ++i)
        m_spacing->addItem(CommandDialogTexts::LineSpacingEntry(i));
    m_spacingLabel->setBuddy(m_spacing);
    m_useExpression->setObjectName(QStringLiteral("useExpression"));
    m_expression->setObjectName(QStringLiteral("expressionText"));
    m_editExpression->setObjectName(QStringLiteral("editExpression"));

    auto* grid = new QGridLayout;
    grid->addWidget(m_spacingLabel, 0, 0);
    grid->addWidget(m_spacing, 0, 1);
    grid->addWidget(m_useExpression, 1, 0);
    grid->addWidget(m_expression, 1, 1, 1, 2);
    grid->addWidget(m_editExpression, 2, 2, Qt::AlignRight);
    grid->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(MakeButtons());
    setMinimumWidth(360);

    connect(m_useExpression, &QCheckBox::toggled, this, &CControlPanelLineSpacingDlg::EnableByMode);
    connect(m_editExpression, &QPushButton::clicked, this, [this] {
        // The editor works on a copy, so the field keeps its text when EditExpression returns
        // false.
        QString expression = m_expression->text();
        if (EditExpression(expression)) m_expression->setText(expression);
    });
}

void CControlPanelLineSpacingDlg::InitFromScriptCommand(int index, const QString& text) {
    // One of the two values is stored here; the other keeps what it held before.
    m_bExpression = IsExpression(text, 2.0);
    if (m_bExpression)
        m_strExpression = text;
    else
        m_nSpacing = index;
    SetUpdateMode(true);
}

void CControlPanelLineSpacingDlg::OnInitDialog() {
    CControlPanelBaseDlg::OnInitDialog();
    // An index outside the list, such as 11, selects no entry, and ReadControls then reads -1
    // unless the user picks one.
    m_spacing->setCurrentIndex(m_nSpacing >= 0 && m_nSpacing < SpacingEntries ? m_nSpacing : -1);
    m_useExpression->setChecked(m_bExpression);
    m_expression->setText(m_strExpression);
    // Needed because setChecked emits toggled only on a change, and a box that stays unchecked
    // would leave both inputs enabled.
    EnableByMode();
}

void CControlPanelLineSpacingDlg::EnableByMode() {
    const bool expression = m_useExpression->isChecked();
    m_expression->setEnabled(expression);
    m_editExpression->setEnabled(expression);
    m_spacing->setEnabled(!expression);
    m_spacingLabel->setEnabled(!expression);
}

bool CControlPanelLineSpacingDlg::ReadControls() {
    m_nSpacing = m_spacing->currentIndex();
    m_bExpression = m_useExpression->isChecked();
    m_strExpression = m_expression->text();
    return true;
}

void CControlPanelLineSpacingDlg::GetScriptCommand(QString& text) {
    text = CommandDialogTexts::LineSpacingCommand(m_nSpacing, m_bExpression, m_strExpression);
}
