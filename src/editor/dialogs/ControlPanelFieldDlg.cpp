/*
 * Edits a field command: which field of the loop's table to insert, how to interpret its contents
 * and whether to save them to a variable. m_settings holds these choices. InitFromScriptCommand
 * fills it, OnInitDialog shows it, and the handlers update it from the controls. ApplyTypeRules
 * then enables the interpretations that suit the field's SQL type. GetScriptCommand writes
 * m_settings alone, so it gives what was last read. The database, loop table, SQL text and
 * variable names have to be in place before DoModal.
 */
#include "ControlPanelFieldDlg.h"

#include "FormatUtility.h"
#include "LumevoApp.h"
#include "SchemaInspection.h"
#include "ScriptCommand.h"
#include "Services.h"
#include "TextCommandTexts.h"
#include "UiText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace {
constexpr int OutsideLoopId = 12191;
constexpr int InvalidFieldId = 12190;
constexpr int FieldUserDefinedId = 12377;

QString DefaultDateFormat() {
    const CLumevoApp* app = AfxGetApp();
    const QString fallback = QStringLiteral("%#d %B %Y");
    return app ? app->GetStringSetting(QStringLiteral("Preferences"),
                                       QStringLiteral("CustomDateFormatString"), fallback)
               : fallback;
}
} // namespace

CControlPanelFieldDlg::CControlPanelFieldDlg(QWidget* parent)
    : CControlPanelBaseDlg(parent, QStringLiteral("zvq-insert-field.html")), m_fields(new QComboBox(this)),
      m_kind(new QButtonGroup(this)), m_formats(new QComboBox), m_format(new QLineEdit), m_sample(new QLabel),
      m_talkThemeFirst(new QCheckBox(QStringLiteral("Interpret as talk theme name first"), this)),
      m_saveToVariable(new QCheckBox(QStringLiteral("Save field contents to variable"), this)),
      m_variables(new QComboBox(this)) {
    setObjectName(QStringLiteral("ControlPanelFieldDlg"));
    setWindowTitle(QStringLiteral("Insert Field"));
    m_fields->setObjectName(QStringLiteral("fields"));
    m_fields->setMinimumContentsLength(20);
    m_formats->setObjectName(QStringLiteral("formats"));
    m_format->setObjectName(QStringLiteral("customFormat"));
    m_sample->setObjectName(QStringLiteral("sample"));
    m_sample->setMinimumWidth(220);
    m_talkThemeFirst->setObjectName(QStringLiteral("talkThemeFirst"));
    m_saveToVariable->setObjectName(QStringLiteral("saveToVariable"));
    m_variables->setObjectName(QStringLiteral("variables"));
    m_variables->setEditable(true);
    // A typed name is written as typed, not added to the list.
    m_variables->setInsertPolicy(QComboBox::NoInsert);

    auto* fieldLabel = new QLabel(QStringLiteral("Choose field name:"), this);
    fieldLabel->setBuddy(m_fields);
    auto* kinds = new QGroupBox(QStringLiteral("Interpret as"), this);
    auto* kindLayout = new QGridLayout(kinds);
    // The order of this table gives the buttons their ids: "Time" is entry 1 and gets id 1. The
    // buttons are looked up by FieldKind afterwards, so the order has to match those values.
    const struct {
        const char* label;
        const char* name;
    } buttons[] = {{"Don't interpret, use contents as is", "asIs"},
                   {"Time", "time"},
                   {"Short date", "shortDate"},
                   {"Long date", "longDate"},
                   {"Custom date:", "customDate"},
                   {"Talk theme name", "talkTheme"},
                   {"String character count", "count"}};
    for (int id = 0; id < int(std::size(buttons)); ++id) {
        auto* button = new QRadioButton(QString::fromLatin1(buttons[id].label), kinds);
        button->setObjectName(QString::fromLatin1(buttons[id].name));
        m_kind->addButton(button, id);
    }
    using FieldCommandTexts::FieldKind;
    // The id is the grid row as well, which puts these four above the custom date button in row 4.
    for (int id : {FieldKind::AsIs, FieldKind::Time, FieldKind::ShortDate, FieldKind::LongDate})
        kindLayout->addWidget(m_kind->button(id), id, 0, 1, 2);
    kindLayout->addWidget(m_kind->button(FieldKind::CustomDate), 4, 0);
    // These three were created without a parent; the group box takes them over here, and with them
    // the duty to delete them.
    m_formats->setParent(kinds);
    m_format->setParent(kinds);
    m_sample->setParent(kinds);
    kindLayout->addWidget(m_formats, 4, 1);
    kindLayout->addWidget(m_format, 5, 1);
    kindLayout->addWidget(m_sample, 6, 1);
    kindLayout->addWidget(m_kind->button(FieldKind::TalkTheme), 7, 0, 1, 2);
    kindLayout->addWidget(m_kind->button(FieldKind::Count), 8, 0, 1, 2);
    kindLayout->setColumnStretch(1, 1);

    auto* variableRow = new QHBoxLayout;
    variableRow->addWidget(m_saveToVariable);
    variableRow->addWidget(m_variables, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fieldLabel);
    layout->addWidget(m_fields);
    layout->addWidget(kinds);
    layout->addWidget(m_talkThemeFirst);
    layout->addLayout(variableRow);
    layout->addWidget(MakeButtons());
    setMinimumWidth(460);

    connect(m_kind, &QButtonGroup::idClicked, this, [this] {
        ReadControls();
        ApplyTypeRules();
    });
    // ApplyTypeRules has to run again because it enables the variable list by this box and passes
    // the changed settings to ApplyFieldType.
    connect(m_saveToVariable, &QCheckBox::clicked, this, [this] {
        ReadControls();
        ApplyTypeRules();
    });
    connect(m_talkThemeFirst, &QCheckBox::clicked, this, [this] { ReadControls(); });
    connect(m_fields, &QComboBox::activated, this, &CControlPanelFieldDlg::FieldChosen);
    connect(m_formats, &QComboBox::activated, this, &CControlPanelFieldDlg::FormatChosen);
    connect(m_format, &QLineEdit::textEdited, this, &CControlPanelFieldDlg::FormatTyped);
    // Gives m_settings its default date format, so a dialog opened for a new command has one to
    // show without a further call.
    InitFromScriptCommand(false, nullptr);
}

void CControlPanelFieldDlg::InitFromScriptCommand(bool edit, const CScriptCommand* command) {
    SetUpdateMode(edit);
    const QString defaultFormat = DefaultDateFormat();
    // The settings start afresh, so nothing remains from an earlier command. A new command, a null
    // one or one of a type not handled below keeps these defaults.
    m_settings = FieldCommandTexts::FieldSettings();
    m_settings.format = defaultFormat;
    if (!edit || !command) return;
    QString name;
    quint8 kind = 0;
    QString parameter;
    // Two command types can be edited here. A talk theme command has no format to pass on, so its
    // settings are made from the name, the kind and the default format.
    if (command->GetType() == SCRIPT_TALK_THEME) {
        quint16 talkNumber = 0;
        command->GetTalkTheme(name, kind, talkNumber, parameter);
        m_settings = FieldCommandTexts::FieldFromTalkTheme(name, kind, defaultFormat);
    } else if (command->GetType() == SCRIPT_FIELD) {
        QString format;
        command->GetField(name, kind, parameter, format);
        m_settings = FieldCommandTexts::FieldFromCommand(name, kind, format, defaultFormat);
    }
}

int CControlPanelFieldDlg::DoModal() {
    // A loop is needed only with a database. Without one the dialog opens with an empty field
    // list, and ReadControls then keeps the stored field name.
    if (m_pDatabase && m_strLoopTable.isEmpty()) {
        ShowMessage(OutsideLoopId, MsgIcon::Error);
        return IDCANCEL;
    }
    return CControlPanelBaseDlg::DoModal();
}

void CControlPanelFieldDlg::OnInitDialog() {
    CControlPanelBaseDlg::OnInitDialog();
    QStringList variables = m_variableNames;
    variables.sort(Qt::CaseInsensitive);
    m_variables->clear();
    m_variables->addItems(variables);
    const int variable =
        m_variables->findText(m_settings.variable, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // A name that is not in the list gives -1, which clears the selection and the edit line. The
    // name is therefore put into the edit line afterwards; in the other order it would be lost.
    m_variables->setCurrentIndex(variable);
    if (variable < 0) m_variables->setEditText(m_settings.variable);

    m_formats->clear();
    // Entry 0 stands for a format of the user's own and entry n for preset n - 1; FormatChosen and
    // SelectMatchingFormat rely on this numbering.
    m_formats->addItem(LoadUiString(FieldUserDefinedId));
    if (CLumevoApp* app = AfxGetApp()) app->ApplyLocale();
    const QDate today = CServices::clock().today();
    for (const QString& format : TextCommandTexts::DateFormatPresets())
        m_formats->addItem(CFormatUtility::FormatDateForLanguage(today, format));
    m_format->setText(m_settings.format);
    SelectMatchingFormat();

    // Has to come before ApplyTypeRules, because it loads m_fieldTypes and may replace
    // m_settings.field, and the rules are worked out from both.
    if (m_pDatabase && !m_strLoopTable.isEmpty()) FillFields();
    // setChecked does not emit clicked, so ReadControls is not started here. At this point no kind
    // button is checked yet, and reading the controls would set the stored kind to 0.
    m_talkThemeFirst->setChecked(m_settings.talkThemeFirst);
    m_saveToVariable->setChecked(m_settings.saveToVariable);
    ApplyTypeRules();
    ShowSample();
}

void CControlPanelFieldDlg::FillFields() {
    QStringList names;
    // The types are kept along with the names, so that ApplyTypeRules can find a chosen field's
    // type without asking the app.
    m_fieldTypes = GetTableFieldNames(names, m_strLoopTable, m_pDatabase, 0, m_bSqlLoop, m_strSql);
    names.sort(Qt::CaseInsensitive);
    // Added after sorting, so it stands last. It also means the list is never empty here, which
    // makes index 0 valid below.
    names.append(QStringLiteral("$RowNumber"));
    m_fields->clear();
    m_fields->addItems(names);
    int index = m_fields->findText(m_settings.field, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // A field that is not found is replaced by the first entry. A stored name is reported first; a
    // new command, whose name is empty, gets the first entry without a message.
    if (index < 0) {
        if (!m_settings.field.isEmpty()) {
            const CLumevoApp* app = AfxGetApp();
            const QString text =
                app ? app->FormatString(InvalidFieldId, QStringList{m_settings.field, m_strLoopTable})
                    : LoadUiString(InvalidFieldId);
            ShowMessage(text, MsgIcon::Warning, MsgButtons::Ok, InvalidFieldId);
        }
        index = 0;
    }
    m_fields->setCurrentIndex(index);
    // Takes over the name that is now selected, so the type rules and the written command use the
    // field the user sees.
    m_settings.field = m_fields->itemText(index);
}

void CControlPanelFieldDlg::ApplyTypeRules() {
    bool typed = false;
    int sqlType = 0;
    // Without a database or a field name, typed stays false and tells ApplyFieldType that there is
    // no SQL type to go by.
    if (m_pDatabase && !m_settings.field.isEmpty()) {
        typed = true;
        // The list kept by FillFields is searched first, by exact label, and the app is asked only
        // about a name that is not in it. If there is no app either, sqlType stays 0 although
        // typed is true.
        const auto known =
            std::find_if(m_fieldTypes.begin(), m_fieldTypes.end(),
                         [this](const ScriptTableRef& ref) { return ref.label == m_settings.field; });
        if (known != m_fieldTypes.end()) {
            sqlType = known->sqlType;
        } else if (CLumevoApp* app = AfxGetApp()) {
            sqlType =
                app->GetFieldSqlType(m_pDatabase, m_strLoopTable, m_settings.field, m_bSqlLoop, m_strSql);
        }
    }
    const FieldCommandTexts::FieldKindChoices choices =
        FieldCommandTexts::ApplyFieldType(m_settings, typed, sqlType);
    using FieldCommandTexts::FieldKind;
    m_kind->button(FieldKind::Time)->setEnabled(choices.time);
    for (int id : {FieldKind::ShortDate, FieldKind::LongDate, FieldKind::CustomDate})
        m_kind->button(id)->setEnabled(choices.dates);
    m_kind->button(FieldKind::TalkTheme)->setEnabled(choices.talkTheme);
    m_kind->button(FieldKind::Count)->setEnabled(choices.count);
    m_talkThemeFirst->setEnabled(choices.talkThemeFirst);
    m_formats->setEnabled(choices.customFormat);
    m_format->setEnabled(choices.customFormat);
    m_sample->setEnabled(choices.customFormat);
    // This depends on the user's check box rather than on the field's type, so it comes from
    // m_settings and not from choices.
    m_variables->setEnabled(m_settings.saveToVariable);
    // Set after ApplyFieldType has had the settings, so the checked button shows the kind that
    // m_settings holds from then on.
    m_kind->button(m_settings.kind)->setChecked(true);
}

void CControlPanelFieldDlg::SelectMatchingFormat() {
    const QSignalBlocker blocker(m_formats);
    m_formats->setCurrentIndex(TextCommandTexts::MatchingDateFormat(m_settings.format));
}

void CControlPanelFieldDlg::ShowSample() {
    m_sample->setText(TextCommandTexts::DateSampleText(m_settings.format));
}

void CControlPanelFieldDlg::FieldChosen(int index) {
    if (index < 0) return;
    // Puts the new name into m_settings.field, from which ApplyTypeRules finds the type. In the
    // other order the buttons would follow the field chosen before.
    ReadControls();
    ApplyTypeRules();
}

void CControlPanelFieldDlg::FormatChosen(int index) {
    if (index < 0) return;
    const QStringList& formats = TextCommandTexts::DateFormatPresets();
    // Entry 0 empties the format so that the user can type one, while entry 2 takes preset 1.
    m_settings.format = index == 0 ? QString() : formats.value(index - 1);
    // setText does not emit textEdited, so FormatTyped does not run and the entry just chosen
    // stays selected.
    m_format->setText(m_settings.format);
    m_format->setFocus();
    ShowSample();
}

void CControlPanelFieldDlg::FormatTyped() {
    m_settings.format = m_format->text();
    SelectMatchingFormat();
    ShowSample();
}

bool CControlPanelFieldDlg::ReadControls() {
    // With no entry selected, as when the list was not filled, the stored name is kept instead of
    // being replaced by an empty text.
    if (m_fields->currentIndex() >= 0) m_settings.field = m_fields->currentText();
    // checkedId is -1 while no button is checked; max makes that 0, the button that uses the
    // contents as they are.
    m_settings.kind = std::max(0, m_kind->checkedId());
    m_settings.format = m_format->text();
    m_settings.talkThemeFirst = m_talkThemeFirst->isChecked();
    m_settings.saveToVariable = m_saveToVariable->isChecked();
    // The selected entry or, when none is, the typed name.
    m_settings.variable = m_variables->currentText();
    // No input is refused, so the handlers can also call this just to bring m_settings up to date
    // and ignore the result.
    return true;
}

void CControlPanelFieldDlg::GetScriptCommand(QString& text) {
    text = FieldCommandTexts::FieldCommand(m_settings);
}
