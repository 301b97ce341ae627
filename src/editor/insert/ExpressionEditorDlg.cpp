/*
 * Runs the window in which one script expression is edited, and leaves the text work to
 * ExpressionEditorRules. A change in the expression box goes to FilterTyping, which either
 * restores the last accepted text in m_strExpression or takes the new one and queues
 * SyncWithCaret. That sync reads the word at the caret and sets the variable list, format controls
 * and function help from it. In the other direction, InsertVariable and ApplyFormat rewrite the
 * text and put it back through SetExpressionText. m_updating mutes the text boxes' change signals
 * during the dialog's own writes, and m_bChanged decides whether Apply is enabled.
 */
#include "ExpressionEditorDlg.h"

#include "CriteriaValues.h"
#include "ExpressionEditorRules.h"
#include "FormatUtility.h"
#include "LumevoApp.h"
#include "ScriptParser.h"
#include "Services.h"
#include "UiText.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace Rules = ExpressionEditorRules;

namespace {
constexpr int ExpressionUserDefinedId = 12377;
// UpdateSample puts the formatted date in place of "%s" in this text.
constexpr int ExpressionSampleId = 12609;
const char* const OperatorTexts[] = {"( ) to indicate priority (there is no automatic priority here) ",
                                     "+ to add numbers, add strings",
                                     "- to subtract numbers or specify negative values",
                                     "* to multiply numbers, repeat strings",
                                     "/ to divide numbers (precise) ",
                                     "\\ to divide numbers (integer divide) ",
                                     "^ to raise numbers to a power ",
                                     "% to take the integer modulus "};

QLabel* hint(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setWordWrap(true);
    return label;
}
} // namespace

CExpressionEditorDlg::CExpressionEditorDlg(QWidget* parent)
    : CDialogBase(parent, QStringLiteral("zvq-expression-editor.html")), m_expression(new QLineEdit(this)),
      m_variables(new QComboBox(this)),
      m_noFormatting(new QRadioButton(QStringLiteral("No formatting"), this)),
      m_formatAsDate(new QRadioButton(QStringLiteral("Format as date"), this)),
      m_shortDate(new QRadioButton(QStringLiteral("Short date"), this)),
      m_longDate(new QRadioButton(QStringLiteral("Long date"), this)),
      m_customDate(new QRadioButton(QStringLiteral("Custom date"), this)), m_formats(new QButtonGroup(this)),
      m_dateKinds(new QButtonGroup(this)), m_customFormat(new QLineEdit(this)),
      m_presets(new QComboBox(this)), m_apply(new QPushButton(QStringLiteral("Apply"), this)),
      m_help(new QLabel(QStringLiteral("?"), this)),
      m_sample(new QLabel(QStringLiteral("Sample date goes here"), this)) {
    setObjectName(QStringLiteral("ExpressionEditorDlg"));
    setWindowTitle(QStringLiteral("Expression Editor"));
    m_expression->setObjectName(QStringLiteral("expression"));
    m_variables->setObjectName(QStringLiteral("variables"));
    m_noFormatting->setObjectName(QStringLiteral("noFormatting"));
    m_formatAsDate->setObjectName(QStringLiteral("formatAsDate"));
    m_shortDate->setObjectName(QStringLiteral("shortDate"));
    m_longDate->setObjectName(QStringLiteral("longDate"));
    m_customDate->setObjectName(QStringLiteral("customDate"));
    m_customFormat->setObjectName(QStringLiteral("customFormat"));
    m_presets->setObjectName(QStringLiteral("presets"));
    m_apply->setObjectName(QStringLiteral("apply"));
    m_help->setObjectName(QStringLiteral("functionHelp"));
    m_sample->setObjectName(QStringLiteral("sample"));
    // The five radio buttons end up in one group box, where Qt would let only one of them be
    // checked. The two button groups keep the format choice and the date kind independent.
    m_formats->addButton(m_noFormatting, 0);
    m_formats->addButton(m_formatAsDate, 1);
    // The ids are the DateKind values, so checkedId can go straight to FormatSuffix and a
    // CaretWord's dateKind can pick its button.
    m_dateKinds->addButton(m_shortDate, Rules::ShortDate);
    m_dateKinds->addButton(m_longDate, Rules::LongDate);
    m_dateKinds->addButton(m_customDate, Rules::CustomDate);
    m_noFormatting->setChecked(true);
    m_shortDate->setChecked(true);
    m_help->setAlignment(Qt::AlignCenter);
    m_help->setWordWrap(true);
    // Room for the longest texts they get, which come after the layout is made.
    m_help->setMinimumHeight(2 * m_help->fontMetrics().height());
    m_sample->setMinimumWidth(
        m_sample->fontMetrics().horizontalAdvance(QStringLiteral("Sample: Wednesday, 30 September 2099")));
    // Clicks and arrow keys move the caret without changing the text, so textChanged does not
    // report them; the event filter does.
    m_expression->installEventFilter(this);

    auto* expressionBox = new QGroupBox(QStringLiteral("Expression to insert"), this);
    auto* expressionLayout = new QVBoxLayout(expressionBox);
    expressionLayout->addWidget(m_expression);
    expressionLayout->addWidget(m_help);

    auto* variablesBox = new QGroupBox(QStringLiteral("Available variables"), this);
    auto* variablesLayout = new QVBoxLayout(variablesBox);
    variablesLayout->addWidget(m_variables);
    variablesLayout->addWidget(hint(
        "(select a variable from the list to insert / change the variable at the cursor position)", this));

    auto* formatBox = new QGroupBox(QStringLiteral("Variable formatting"), this);
    auto* formatLayout = new QGridLayout(formatBox);
    formatLayout->addWidget(m_noFormatting, 0, 0);
    formatLayout->addWidget(m_formatAsDate, 1, 0);
    formatLayout->addWidget(m_shortDate, 1, 1);
    formatLayout->addWidget(m_longDate, 2, 1);
    formatLayout->addWidget(m_customDate, 3, 1);
    formatLayout->addWidget(m_customFormat, 3, 2);
    formatLayout->addWidget(m_presets, 4, 2);
    formatLayout->addWidget(m_sample, 5, 1, 1, 2, Qt::AlignRight);
    formatLayout->addWidget(m_apply, 6, 2, Qt::AlignRight);
    formatLayout->addWidget(
        hint("(select the desired format and click Apply to change the format at the cursor position)", this),
        7, 0, 1, 3);
    formatLayout->setColumnStretch(2, 1);

    auto* operatorsBox = new QGroupBox(QStringLiteral("Available operators"), this);
    auto* operatorsLayout = new QVBoxLayout(operatorsBox);
    for (const char* text : OperatorTexts)
        operatorsLayout->addWidget(new QLabel(QString::fromLatin1(text), operatorsBox));
    operatorsLayout->addWidget(new QLabel(QStringLiteral("Examples: "), operatorsBox));
    operatorsLayout->addWidget(new QLabel(QStringLiteral("($iRowCount - 1) ^ 2"), operatorsBox));
    operatorsLayout->addWidget(new QLabel(QStringLiteral("($strPrefix * 3) + $strSuffix"), operatorsBox));
    operatorsLayout->addStretch();

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CExpressionEditorDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CExpressionEditorDlg::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &CExpressionEditorDlg::ShowHelp);

    auto* left = new QVBoxLayout;
    left->addWidget(variablesBox);
    left->addWidget(formatBox);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 3);
    middle->addWidget(operatorsBox, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(expressionBox);
    layout->addLayout(middle);
    layout->addWidget(buttons);

    connect(m_expression, &QLineEdit::textChanged, this, &CExpressionEditorDlg::FilterTyping);
    // activated comes only from the user's choice, not from setCurrentIndex. SyncWithCaret can
    // therefore select a variable in the list without inserting it into the text.
    connect(m_variables, &QComboBox::activated, this, &CExpressionEditorDlg::InsertVariable);
    connect(m_apply, &QPushButton::clicked, this, &CExpressionEditorDlg::ApplyFormat);
    // idClicked is likewise silent when setChecked is called, so the sync can switch radio buttons
    // without FormatChosen marking a change.
    connect(m_formats, &QButtonGroup::idClicked, this, &CExpressionEditorDlg::FormatChosen);
    connect(m_dateKinds, &QButtonGroup::idClicked, this, &CExpressionEditorDlg::FormatChosen);
    connect(m_customFormat, &QLineEdit::textChanged, this, &CExpressionEditorDlg::CustomFormatChanged);
    connect(m_presets, &QComboBox::activated, this, &CExpressionEditorDlg::PresetChosen);
}

void CExpressionEditorDlg::OnInitDialog() {
    // The help line and the sample start empty; the caret's word fills them.
    m_help->clear();
    m_sample->clear();
    ScriptComboEntries entries;
    CLumevoApp* app = AfxGetApp();
    // Both callbacks allow for a missing application object: the script text is then empty and no
    // names are added.
    FillVariableCombo([app] { return app ? app->GetCurrentScriptText() : QString(); },
                      [app](QStringList& names) {
                          if (app) app->GetScriptVariableNames(names);
                      },
                      entries, true, false, false);
    entries.items.sort(Qt::CaseInsensitive);
    m_variables->addItems(entries.items);
    // No variable is shown as selected until the sync finds one at the caret.
    m_variables->setCurrentIndex(-1);
    SetExpressionText(m_strExpression, 0, 0);
    // The presets must be in the list before SelectMatchingPreset can select one of them.
    FillDateFormatPresets();
    SelectMatchingPreset();
    UpdateControls();
    m_expression->setFocus();
    QueueSync();
}

// m_strExpression also follows the typing while the dialog is open, so after Cancel it may hold
// edited text. Callers should use it only when DoModal returned IDOK, as EditExpression does.
void CExpressionEditorDlg::accept() {
    m_strExpression = m_expression->text();
    CDialogBase::accept();
}

bool CExpressionEditorDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_expression) {
        // After the box has moved its caret: the sync runs from the event queue.
        if (event->type() == QEvent::MouseButtonPress) QueueSync();
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Left || key == Qt::Key_Right) QueueSync();
        }
    }
    // The event is passed on in each case; the filter only watches, and the box still handles its
    // clicks and keys.
    return CDialogBase::eventFilter(watched, event);
}

// The queued call runs once control is back in the event loop. Several may be pending after quick
// typing, which does no harm, as each reads the text and caret as they are when it runs.
void CExpressionEditorDlg::QueueSync() {
    QMetaObject::invokeMethod(this, &CExpressionEditorDlg::SyncWithCaret, Qt::QueuedConnection);
}

// QLineEdit reports a selection start of -1 when nothing is selected, so the caret position stands
// in. Start and end are then equal, which SetExpressionText takes as a plain caret.
int CExpressionEditorDlg::SelectionStart() const {
    return m_expression->hasSelectedText() ? m_expression->selectionStart() : m_expression->cursorPosition();
}

int CExpressionEditorDlg::SelectionEnd() const {
    return m_expression->hasSelectedText() ? m_expression->selectionEnd() : m_expression->cursorPosition();
}

// Replaces the text and the stored copy together, so that FilterTyping has the right text to go
// back to after the next refused keystroke. m_updating must be set before setText, because
// textChanged is emitted during that call and would otherwise run the filter on the dialog's own
// text.
void CExpressionEditorDlg::SetExpressionText(const QString& text, int selectionStart, int selectionEnd) {
    m_updating = true;
    m_expression->setText(text);
    m_strExpression = text;
    // The positions may come from a longer text than the one now set, so both are limited to its
    // length. A range of 3 to 7 in a text of 5 characters becomes 3 to 5, selected as 2 characters
    // from position 3.
    const int start = std::clamp(selectionStart, 0, int(text.size()));
    const int end = std::clamp(selectionEnd, 0, int(text.size()));
    if (end != start)
        m_expression->setSelection(start, end - start);
    else
        m_expression->setCursorPosition(start);
    m_updating = false;
}

void CExpressionEditorDlg::FillDateFormatPresets() {
    const QDate today = CServices::clock().today();
    m_presets->clear();
    // This entry takes index 0, so format i of PresetFormats stands at entry i + 1. MatchingPreset
    // and PresetChosen count on that shift.
    m_presets->addItem(LoadUiString(ExpressionUserDefinedId));
    if (CLumevoApp* app = AfxGetApp()) app->ApplyLocale();
    for (const QString& format : Rules::PresetFormats())
        m_presets->addItem(CFormatUtility::FormatDateForLanguage(today, format));
}

void CExpressionEditorDlg::SelectMatchingPreset() {
    // A format that equals no preset gives 0, which selects the user-defined entry.
    m_presets->setCurrentIndex(Rules::MatchingPreset(m_customFormat->text()));
}

void CExpressionEditorDlg::UpdateSample() {
    const QString date =
        CFormatUtility::FormatDateForLanguage(CServices::clock().today(), m_customFormat->text());
    m_sample->setText(LoadUiString(ExpressionSampleId).replace(QLatin1String("%s"), date));
}

void CExpressionEditorDlg::UpdateControls() {
    // The custom format box, sample and presets need both "Format as date" and "Custom date". A
    // checked date kind stays checked while formatting is off, so it is there again when the user
    // switches back.
    const bool asDate = m_formatAsDate->isChecked();
    const bool custom = asDate && m_customDate->isChecked();
    m_shortDate->setEnabled(asDate);
    m_longDate->setEnabled(asDate);
    m_customDate->setEnabled(asDate);
    m_customFormat->setEnabled(custom);
    m_sample->setEnabled(custom);
    m_presets->setEnabled(custom);
    m_apply->setEnabled(m_bChanged);
}

void CExpressionEditorDlg::FilterTyping() {
    if (m_updating) return;
    const QString kept = m_strExpression;
    const int start = SelectionStart();
    const int end = SelectionEnd();
    const QString typed = m_expression->text();
    // The box already holds the new text here, and end is the caret behind the typed character.
    // For "a;" the caret is at 2 and the ";" is refused; the text returns to "a" and the caret is
    // limited to 1.
    if (!Rules::IsTypingAllowed(typed, end)) {
        // Quietly as it was, the caret where it was put.
        SetExpressionText(kept, start, end);
        return;
    }
    // From here on this is the text a later refused keystroke returns to.
    m_strExpression = typed;
    QueueSync();
}

void CExpressionEditorDlg::SyncWithCaret() {
    const Rules::CaretWord word = Rules::WordAtCaret(m_expression->text(), SelectionStart());
    // On a variable the help line is left alone and keeps the last function's text.
    if (!word.onVariable) m_help->setText(CScriptParser::GetFunctionHelp(word.functionWord));
    // Only the custom format box needs the muting, since its textChanged would otherwise reach
    // CustomFormatChanged and mark a change the user did not make.
    m_updating = true;
    (word.formatAsDate ? m_formatAsDate : m_noFormatting)->setChecked(true);
    if (word.formatAsDate) {
        m_dateKinds->button(word.dateKind)->setChecked(true);
        // For the other kinds the box keeps its earlier format, so a custom format typed before is
        // not lost when the caret moves.
        if (word.dateKind == Rules::CustomDate) m_customFormat->setText(word.customFormat);
    }
    m_updating = false;
    if (word.variable.isEmpty())
        m_variables->setCurrentIndex(-1);
    else
        m_variables->setCurrentIndex(m_variables->findText(word.variable, Qt::MatchFixedString));
    // CustomFormatChanged was muted above, so the preset and the sample have to be brought in line
    // here.
    SelectMatchingPreset();
    // The controls now mirror the text, so there is nothing to apply. A format chosen but not
    // applied is dropped in this way when the caret moves.
    m_bChanged = false;
    UpdateControls();
    UpdateSample();
}

void CExpressionEditorDlg::InsertVariable(int index) {
    const QString name = m_variables->itemText(index);
    if (name.isEmpty()) return;
    const int start = SelectionStart();
    const int end = SelectionEnd();
    // The old selection is set again on the new text. SetExpressionText mutes the change signal,
    // so no sync is queued and the format controls keep their state.
    SetExpressionText(Rules::InsertVariable(m_expression->text(), start, end, name), start, end);
    m_expression->setFocus();
    // Enables Apply, so the format shown can be put on the new variable at once.
    m_bChanged = true;
    UpdateControls();
}

void CExpressionEditorDlg::ApplyFormat() {
    const bool asDate = m_formatAsDate->isChecked();
    const int kind = m_dateKinds->checkedId();
    // An empty custom format is filled from the preferences before the suffix is built. The box is
    // not muted here, so CustomFormatChanged also updates the preset and the sample.
    if (asDate && kind == Rules::CustomDate && m_customFormat->text().isEmpty()) {
        CLumevoApp* app = AfxGetApp();
        const QString stored = QStringLiteral("%#d %B %Y");
        m_customFormat->setText(app ? app->GetStringSetting(QStringLiteral("Preferences"),
                                                            QStringLiteral("CustomDateFormatString"), stored)
                                    : stored);
    }
    const QString suffix = Rules::FormatSuffix(asDate, kind, m_customFormat->text());
    const int start = SelectionStart();
    const int end = SelectionEnd();
    QString text = m_expression->text();
    // With no variable at the caret the text stays untouched, and Apply stays enabled for another
    // try.
    if (!Rules::ApplyFormat(text, start, suffix)) return;
    SetExpressionText(text, start, end);
    m_expression->setFocus();
    // Must come after the custom format box was filled above, as its change signal sets the flag.
    m_bChanged = false;
    UpdateControls();
}

void CExpressionEditorDlg::FormatChosen() {
    m_bChanged = true;
    UpdateControls();
}

void CExpressionEditorDlg::CustomFormatChanged() {
    // Text written by the sync or by a chosen preset is not the user's typing; those callers
    // update the sample themselves.
    if (m_updating) return;
    SelectMatchingPreset();
    UpdateSample();
    m_bChanged = true;
    UpdateControls();
}

void CExpressionEditorDlg::PresetChosen(int index) {
    if (index < 0) return;
    m_updating = true;
    // Entry 0 empties the box for a format of the user's own. Entry 1 takes format 0, "%d/%m/%y".
    m_customFormat->setText(index == 0 ? QString() : Rules::PresetFormats().value(index - 1));
    m_updating = false;
    m_customFormat->setFocus();
    UpdateSample();
    m_bChanged = true;
    UpdateControls();
}
