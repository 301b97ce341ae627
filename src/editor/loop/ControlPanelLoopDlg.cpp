/*
 * Lets the user set up a database loop, a field lookup or an IF condition and turns the result
 * into the text of one script command. The state lies in m_settings for table, sorting, counting,
 * lookup and SQL, and in m_arrCriteria for the criteria lines, which the list widget mirrors row
 * for row. The setters and InitFromScriptCommand must run before OnInitDialog, which moves the
 * stored parts into the controls. On the way out ReadControls brings the controls back into
 * m_settings, and GetScriptCommand then builds the text. A single criterion is edited in a
 * separate builder window, whose controls are filled and read directly from here.
 */
#include "ControlPanelLoopDlg.h"

#include "AddUpdateCriteriaDlg.h"
#include "CriteriaValues.h"
#include "Database.h"
#include "DynamicListNames.h"
#include "EnterRawSQLDlg.h"
#include "LoopCriteriaLines.h"
#include "LumevoApp.h"
#include "SchemaInspection.h"
#include "ScriptCommand.h"
#include "SortedList.h"
#include "UiText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QWindow>

namespace {
// Ids of the texts that LoadUiString and ShowMessage are given.
constexpr int IfWithoutCriteriaId = 12048;
constexpr int UnappliedCriteriaId = 12150;
constexpr int ChangeTableId = 12189;
constexpr int LoopCaptionId = 12585;
constexpr int LookupCaptionId = 12586;
constexpr int CurrentOutsideLoopId = 12611;
constexpr int InvalidValueId = 12612;
constexpr int UnbalancedBracketsId = 1696;
// Shown by BuildCriterionTerm when the operator chosen does not suit the field; the next text
// serves the same purpose.
const char* const YesNoOperatorText = "You can only select MUST BE or MUST NOT BE for this type of field.";
const char* const TextOperatorText =
    "You cannot select MUST CONTAIN, MUST START WITH or MUST END WITH for this type of field.";

// Signals are blocked so that no listener reacts to the half-filled list. CSortedList::AddString
// places the items, so an index must be looked up by text afterwards and not be taken from the
// order of the input.
void fillSortedCombo(QComboBox* combo, const QStringList& items) {
    const bool blocked = combo->blockSignals(true);
    combo->clear();
    for (const QString& item : items)
        CSortedList::AddString(combo, item);
    // QComboBox selects the first item added to an empty list by itself. Undoing that leaves the
    // choice to the caller.
    combo->setCurrentIndex(-1);
    combo->blockSignals(blocked);
}

// Stricter than toLongLong, which would take a leading plus and surrounding blanks. "-12" and
// "007" pass; "", "+5", "5 " and numbers beyond 64 bits do not.
bool IsInteger(const QString& text) {
    bool integer = false;
    if (!text.isEmpty() && !text.startsWith(u'+') && !text.contains(u' ')) text.toLongLong(&integer, 10);
    return integer;
}

// The size test comes first because front() and back() must not be called on an empty string. "{}"
// counts as braced.
bool IsBraced(const QString& text) {
    return text.size() >= 2 && text.front() == u'{' && text.back() == u'}';
}
} // namespace

// Creates, names, arranges and connects the controls but loads no data. Tables, variables and
// criteria come in OnInitDialog, once the caller has supplied the database and the command.
CControlPanelLoopDlg::CControlPanelLoopDlg(QWidget* parent)
    : CControlPanelBaseDlg(parent, QString()),
      m_tableLabel(new QLabel(QStringLiteral("Choose &table name:"), this)), m_table(new QComboBox(this)),
      m_criteriaGroup(new QGroupBox(QStringLiteral("Search Criteria"), this)),
      m_criteria(new QListWidget(this)), m_addNew(new QPushButton(QStringLiteral("Add New"), this)),
      m_edit(new QPushButton(QStringLiteral("Edit"), this)),
      m_remove(new QPushButton(QStringLiteral("&Remove"), this)),
      m_required(new QRadioButton(QStringLiteral("(required)"), this)),
      m_alternative(new QRadioButton(QStringLiteral("(alternative)"), this)),
      m_useBrackets(new QCheckBox(QStringLiteral("Use brackets"), this)),
      m_negateTerm(new QCheckBox(QStringLiteral("Negate the term"), this)),
      m_negateResult(new QCheckBox(QStringLiteral("Negate the result (true <---> false)"), this)),
      m_sortGroup(new QGroupBox(QStringLiteral("Sort Criteria"), this)),
      m_sortRows(new QCheckBox(QStringLiteral("&Sort rows"), this)),
      m_sortFieldLabel(new QLabel(QStringLiteral("&Field:"), this)), m_sortField(new QComboBox(this)),
      m_reverseSort(new QCheckBox(QStringLiteral("Re&verse sort"), this)),
      m_ignoreDateRange(new QCheckBox(QStringLiteral("&Ignore date range"), this)),
      m_settingsGroup(new QGroupBox(QStringLiteral("Settings"), this)),
      m_rowCount(new QCheckBox(QStringLiteral("Save row count to variable"), this)),
      m_rowCountVariable(new QComboBox(this)),
      m_lookup(new QCheckBox(QStringLiteral("Simple field lookup to variable"), this)),
      m_lookupFieldLabel(new QLabel(QStringLiteral("Field: "), this)), m_lookupField(new QComboBox(this)),
      m_lookupVariableLabel(new QLabel(QStringLiteral("Variable: "), this)),
      m_lookupVariable(new QComboBox(this)),
      m_rawSql(new QPushButton(QStringLiteral("Use raw SQL for the loop"), this)) {
    setObjectName(QStringLiteral("ControlPanelLoopDlg"));
    setWindowTitle(LoadUiString(LoopCaptionId));
    const struct {
        QWidget* widget;
        const char* name;
    } names[] = {{m_table, "table"},
                 {m_criteria, "criteria"},
                 {m_addNew, "addNew"},
                 {m_edit, "edit"},
                 {m_remove, "remove"},
                 {m_required, "required"},
                 {m_alternative, "alternative"},
                 {m_useBrackets, "useBrackets"},
                 {m_negateTerm, "negateTerm"},
                 {m_negateResult, "negateResult"},
                 {m_sortGroup, "sortGroup"},
                 {m_sortRows, "sortRows"},
                 {m_sortField, "sortField"},
                 {m_reverseSort, "reverseSort"},
                 {m_ignoreDateRange, "ignoreDateRange"},
                 {m_settingsGroup, "settingsGroup"},
                 {m_rowCount, "rowCount"},
                 {m_rowCountVariable, "rowCountVariable"},
                 {m_lookup, "lookup"},
                 {m_lookupField, "lookupField"},
                 {m_lookupVariable, "lookupVariable"},
                 {m_rawSql, "rawSql"}};
    for (const auto& n : names)
        n.widget->setObjectName(QString::fromLatin1(n.name));
    m_tableLabel->setBuddy(m_table);
    m_sortFieldLabel->setBuddy(m_sortField);
    // A name that is not in the list may be typed into these two. NoInsert keeps Enter from adding
    // the typed text to the list.
    for (QComboBox* combo : {m_rowCountVariable, m_lookupVariable}) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
    }
    m_criteria->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Routes the list's key presses through eventFilter, which handles Delete.
    m_criteria->installEventFilter(this);
    m_rawSql->setCheckable(true);
    // Push buttons in a QDialog are auto-default, so Enter could press this one when it has the
    // focus and open the SQL dialog unasked.
    m_rawSql->setAutoDefault(false);
    // Makes the two radio buttons exclude each other whatever their place in the layout.
    // UpdateCriteriaButtons lifts this for a moment to show neither as chosen.
    auto* conjunction = new QButtonGroup(this);
    conjunction->addButton(m_required);
    conjunction->addButton(m_alternative);

    auto* criteriaLayout = new QGridLayout(m_criteriaGroup);
    criteriaLayout->addWidget(new QLabel(QStringLiteral("Narrowing criteria:"), this), 0, 0, 1, 3);
    criteriaLayout->addWidget(m_criteria, 1, 0, 1, 3);
    criteriaLayout->addWidget(m_addNew, 2, 0);
    criteriaLayout->addWidget(m_edit, 2, 1);
    criteriaLayout->addWidget(m_remove, 2, 2);
    criteriaLayout->addWidget(m_required, 3, 0);
    criteriaLayout->addWidget(m_alternative, 3, 1);
    criteriaLayout->addWidget(m_useBrackets, 4, 0);
    criteriaLayout->addWidget(m_negateTerm, 4, 1);
    criteriaLayout->addWidget(m_negateResult, 5, 0, 1, 3);

    auto* sortLayout = new QGridLayout(m_sortGroup);
    sortLayout->addWidget(m_sortRows, 0, 0, 1, 2);
    sortLayout->addWidget(m_sortFieldLabel, 1, 0);
    sortLayout->addWidget(m_sortField, 1, 1);
    sortLayout->addWidget(m_reverseSort, 2, 1);
    sortLayout->setColumnStretch(1, 1);

    auto* settingsLayout = new QGridLayout(m_settingsGroup);
    settingsLayout->addWidget(m_rowCount, 0, 0, 1, 2);
    settingsLayout->addWidget(m_rowCountVariable, 1, 1);
    settingsLayout->addWidget(m_lookup, 2, 0, 1, 2);
    settingsLayout->addWidget(m_lookupFieldLabel, 3, 0);
    settingsLayout->addWidget(m_lookupField, 3, 1);
    settingsLayout->addWidget(m_lookupVariableLabel, 4, 0);
    settingsLayout->addWidget(m_lookupVariable, 4, 1);
    settingsLayout->setColumnStretch(1, 1);

    auto* tableRow = new QHBoxLayout;
    tableRow->addWidget(m_tableLabel);
    tableRow->addWidget(m_table, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(tableRow);
    left->addWidget(m_criteriaGroup, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(m_sortGroup);
    right->addWidget(m_ignoreDateRange);
    right->addWidget(m_settingsGroup);
    right->addWidget(m_rawSql);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    QDialogButtonBox* buttons = MakeButtons();
    layout->addWidget(buttons);
    // The help button is found by its object name, and its connection is left out when MakeButtons
    // supplies none. The mode is looked at when the button is clicked, since it is not yet known
    // here.
    if (QPushButton* help = buttons->findChild<QPushButton*>(QStringLiteral("help")))
        connect(help, &QPushButton::clicked, this, &CControlPanelLoopDlg::ShowHelpForMode);
    setMinimumWidth(760);

    // The activated signal reports choices made by the user and not calls of setCurrentIndex. So
    // true, which means ask first, is passed just for a user's choice, and code that sets the
    // index must call OnTableChanged itself.
    connect(m_table, &QComboBox::activated, this, [this] { OnTableChanged(true); });
    connect(m_sortRows, &QCheckBox::clicked, this, &CControlPanelLoopDlg::OnSortRows);
    // The sort field is stored at the moment of choice because ReadControls does not read this
    // combo; the same holds for the lookup field below.
    connect(m_sortField, &QComboBox::activated, this,
            [this](int index) { m_settings.sortField = m_sortField->itemText(index); });
    // The clicked signal is not sent by setChecked, so code that sets this box must also set the
    // enabled state of the combo.
    connect(m_rowCount, &QCheckBox::clicked, this,
            [this](bool checked) { m_rowCountVariable->setEnabled(checked); });
    connect(m_lookup, &QCheckBox::clicked, this, &CControlPanelLoopDlg::OnLookupClicked);
    connect(m_lookupField, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) m_settings.lookupField = m_lookupField->itemText(index);
    });
    connect(m_rawSql, &QPushButton::clicked, this, &CControlPanelLoopDlg::OnUseRawSql);
    connect(m_addNew, &QPushButton::clicked, this, &CControlPanelLoopDlg::OnAddNew);
    connect(m_edit, &QPushButton::clicked, this, &CControlPanelLoopDlg::OnEdit);
    connect(m_criteria, &QListWidget::itemDoubleClicked, this, &CControlPanelLoopDlg::OnEdit);
    connect(m_remove, &QPushButton::clicked, this, &CControlPanelLoopDlg::OnRemove);
    connect(m_required, &QRadioButton::clicked, this, [this] { OnConjunction(false); });
    connect(m_alternative, &QRadioButton::clicked, this, [this] { OnConjunction(true); });
    connect(m_useBrackets, &QCheckBox::clicked, this, &CControlPanelLoopDlg::OnBrackets);
    connect(m_negateTerm, &QCheckBox::clicked, this, &CControlPanelLoopDlg::OnNegateTerm);
    // Unlike the signals above, this one also follows changes made by code. That is why the
    // methods that refill or reselect the list block its signals.
    connect(m_criteria, &QListWidget::itemSelectionChanged, this, &CControlPanelLoopDlg::OnCriteriaSelChange);
}

CControlPanelLoopDlg::~CControlPanelLoopDlg() {
    // The builder points back to this dialog and, being a member, is destroyed after this body has
    // run. Cutting the link first keeps it from calling into an owner that is being taken apart.
    // It is null when OnInitDialog did not run.
    if (m_builder) m_builder->SetOwner(nullptr, nullptr);
}

// Describes the loop around the command being edited, not the loop being built. The pair decides
// later whether field names and types are read from a table or from the columns of that statement.
void CControlPanelLoopDlg::SetEnclosingSql(bool sqlLoop, const QString& statement) {
    m_bLoopSql = sqlLoop;
    m_strLoopSql = statement;
}

// A database that is not open is treated like none, so the rest of the class tests just the
// pointer. OnInitDialog passes this pointer on to the builder, so a later call would not reach it.
void CControlPanelLoopDlg::SetDatabase(CDatabase* database) {
    m_pDatabase = database && database->IsOpen() ? database : nullptr;
}

// Must come before OnInitDialog, which decides by this flag what is hidden and which table the
// fields come from.
void CControlPanelLoopDlg::SetIfMode(bool ifMode, const QString& caption) {
    m_bIfMode = ifMode;
    m_strIfCaption = caption;
}

// Keeps the trimmed names and drops the values; the map itself is not held. Null leaves an empty
// list, and names that are blank after trimming are skipped.
void CControlPanelLoopDlg::SetVariableValues(const QMap<QString, QString>* values) {
    m_arrValueNames.clear();
    if (!values) return;
    for (auto it = values->cbegin(); it != values->cend(); ++it) {
        const QString name = it.key().trimmed();
        if (!name.isEmpty()) m_arrValueNames << name;
    }
}

// Copies the command's parts into m_settings and m_arrStoredClauses without touching a control.
// For a new command nothing but the update mode is set, so the settings keep their initial values.
void CControlPanelLoopDlg::InitFromScriptCommand(bool edit, const CScriptCommand* command) {
    SetUpdateMode(edit);
    if (!edit || !command) return;
    // GetLoop needs a place for this second list, but the dialog works on the stored clauses
    // alone.
    QStringList validated;
    QString sortField;
    bool ascending = true;
    bool noDateRange = false;
    command->GetLoop(m_settings.table, m_arrStoredClauses, validated, sortField, ascending, noDateRange);
    // The command says ascending and the dialog says reverse, so the flag is turned round here.
    m_settings.reverseSort = !ascending;
    m_settings.ignoreDateRange = noDateRange;
    // The command has no flag of its own for sorting as read here: an empty sort field means
    // unsorted rows.
    m_settings.sortRows = !sortField.isEmpty();
    m_settings.sortField = sortField;
    m_settings.rowCountVariable = command->Extra().m_strRowCountVariable;
    if (!m_settings.rowCountVariable.isEmpty()) {
        // The stored name has a leading mark that the combo entries lack, so "$Total" is looked up
        // as "Total". The same is done for the lookup variable below.
        m_settings.rowCountVariable = m_settings.rowCountVariable.mid(1);
        m_settings.rowCount = true;
    }
    // A negated result is taken over from a loop command that is also an IF; elsewhere the not
    // flag is ignored.
    m_settings.negate = command->GetType() == SCRIPT_LOOP && command->m_bIf && command->m_bNot;
    m_settings.rawSql = command->m_bSqlLoop != 0;
    // Remembers how the command arrived, since rawSql itself follows the button later.
    // OnInitDialog uses it to open the statement right away.
    m_bEditedSql = m_settings.rawSql;
    m_settings.sql = command->GetParameterText();
    // A lookup is kept as a field command attached to the loop: its field is the one looked up and
    // its comment text names the target variable. An attached command of another type leaves the
    // lookup off.
    if (const CScriptCommand* attached = command->m_pMarkerCommand.get()) {
        m_settings.lookup = attached->GetType() == SCRIPT_FIELD;
        if (m_settings.lookup) {
            quint8 kind = 0;
            QString parameter;
            QString format;
            attached->GetField(m_settings.lookupField, kind, parameter, format);
            m_settings.lookupVariable = attached->GetCommentText().mid(1);
        }
    }
}

// Selects an entry that matches exactly, upper and lower case included. Without a match the
// selection is cleared, and an editable combo still shows the text. The text has to be set after
// the index, because setCurrentIndex rewrites the edit line.
void CControlPanelLoopDlg::SelectComboText(QComboBox* combo, const QString& text, bool editable) {
    const int index = combo->findText(text);
    combo->setCurrentIndex(index);
    if (index < 0 && editable) combo->setEditText(text);
}

// The order here matters. The builder must exist before OnTableChanged, which fills its field
// list, and the tables and variables must be in their combos before the stored names can be
// selected in them.
void CControlPanelLoopDlg::OnInitDialog() {
    CControlPanelBaseDlg::OnInitDialog();
    // The builder is a window of its own, so that it stays usable while this one is disabled.
    m_builder = std::make_unique<CAddUpdateCriteriaDlg>();
    m_builder->SetOwner(this, m_pDatabase);
    m_builder->FillOperatorCombo();
    CAddUpdateCriteriaDlg& builder = *m_builder;

    // An IF outside a loop has no row whose fields it could test, so its left side is set to a
    // variable here and locked further down. A table name is still filled in because the table and
    // field lists below are taken from it.
    if (m_bIfMode && m_strLoopTable.isEmpty()) {
        m_bIfOutsideLoop = true;
        m_strLoopTable = QStringLiteral("Public Talk Titles");
        builder.m_leftVariable->setChecked(true);
    }
    // Lookup mode turns the option on even when the command had no lookup attached.
    if (m_bLookupMode) m_settings.lookup = true;
    m_rawSql->setHidden(m_bIfMode);

    m_negateResult->setChecked(m_settings.negate);
    m_sortRows->setChecked(m_settings.sortRows);
    m_reverseSort->setChecked(m_settings.reverseSort);
    m_ignoreDateRange->setChecked(m_settings.ignoreDateRange);
    m_rowCount->setChecked(m_settings.rowCount);
    m_lookup->setChecked(m_settings.lookup);
    m_rawSql->setChecked(m_settings.rawSql);
    builder.ShowValueControls();
    // Setting the boxes by code sends no clicked signal, so both handlers are called by hand to
    // bring the dependent controls and the title into line.
    OnSortRows();
    OnLookupClicked();

    if (m_pDatabase) {
        QStringList tables;
        GetDatabaseTableNames(tables, m_pDatabase);
        fillSortedCombo(m_table, tables);
        ScriptComboEntries criteriaNames;
        FillCriteriaValueCombo(criteriaNames, true, false);
        // The left side offers EmptyString in a loop but not in an IF, while the value side below
        // offers it in both.
        fillSortedCombo(builder.m_leftVariables,
                        m_arrValueNames + criteriaNames.items +
                            (m_bIfMode ? QStringList() : QStringList{QStringLiteral("EmptyString")}));
        fillSortedCombo(builder.m_valueVariables,
                        m_arrValueNames + criteriaNames.items + QStringList{QStringLiteral("EmptyString")});
        builder.m_leftVariables->setDuplicatesEnabled(false);
        QStringList ownNames;
        // These names are targets that a row count or a looked-up field is saved to, so dynamic
        // list names are left out. Repeated names are entered once.
        for (const QString& name : std::as_const(m_arrVariableNames))
            if (!IsDynamicListName(name) && !ownNames.contains(name)) ownNames << name;
        fillSortedCombo(m_rowCountVariable, ownNames);
        fillSortedCombo(m_lookupVariable, ownNames);

        // An IF tests the row of the loop around it, so that loop's table replaces whatever the
        // command held.
        if (m_bIfMode) m_settings.table = m_strLoopTable;
        int tableIndex = m_table->findText(m_settings.table);
        // A table that the database does not have falls back to the first one. With no tables at
        // all the index stays -1 and OnTableChanged returns without doing anything.
        if (tableIndex < 0 && m_table->count() > 0) tableIndex = 0;
        m_table->setCurrentIndex(tableIndex);

        if (m_settings.rowCount) {
            const int index = m_rowCountVariable->findText(m_settings.rowCountVariable);
            m_rowCountVariable->setCurrentIndex(index);
            // A row count variable that is no longer known switches the option off. The lookup
            // variable below is treated differently: its name stays in the edit line.
            if (index < 0) {
                m_settings.rowCount = false;
                m_settings.rowCountVariable.clear();
                m_rowCount->setChecked(false);
                m_rowCountVariable->setEditText(QString());
            }
        } else if (m_rowCountVariable->count() > 0) {
            m_rowCountVariable->setCurrentIndex(0);
        }
        if (!m_settings.lookup) {
            if (m_lookupVariable->count() > 0) m_lookupVariable->setCurrentIndex(0);
        } else {
            // A lookup variable missing from the list is kept as typed text, so that editing the
            // command does not lose it.
            SelectComboText(m_lookupVariable, m_settings.lookupVariable, true);
        }
        // With -1 no table counts as accepted yet. The false in the next call makes it fill the
        // field lists without asking and without dropping criteria.
        m_nTableIndexGuard = -1;
        OnTableChanged(false);

        if (builder.m_valueVariables->count() == 0) {
            builder.m_valueVariable->setEnabled(false);
            builder.m_valueVariable->setChecked(false);
            builder.m_valueVariables->setCurrentIndex(-1);
        } else {
            builder.m_valueVariables->setCurrentIndex(0);
        }
        builder.m_leftVariables->setCurrentIndex(builder.m_leftVariables->count() > 0 ? 0 : -1);
        // The check is set again after the fill and then disabled. LoadCriterion respects the lock
        // by leaving the box alone in this case.
        if (m_bIfOutsideLoop) {
            builder.m_leftVariable->setChecked(true);
            builder.m_leftVariable->setEnabled(false);
        }
        m_rowCount->setEnabled(true);
        m_rowCountVariable->setEnabled(m_rowCount->isChecked());
        // A lookup needs a field to read, so the box is disabled while the field list is empty.
        m_lookup->setEnabled(m_lookupField->count() > 0);
        m_lookupField->setEnabled(m_lookup->isChecked());
        m_lookupVariable->setEnabled(m_lookup->isChecked());
    }
    // Without an enclosing loop there is no current row to compare with. LoadCriterion tests this
    // disabled state to recognize a criterion that needs a row but cannot have one.
    if (m_strLoopTable.isEmpty()) {
        builder.m_currentRow->setEnabled(false);
        builder.m_currentRow->setChecked(false);
        builder.ShowValueControls();
    } else {
        QStringList fields;
        // These are the fields of the enclosing loop, not of the table chosen above. If that loop
        // runs on raw SQL, its statement goes along as well.
        GetTableFieldNames(fields, m_strLoopTable, m_pDatabase, 0, m_bLoopSql, m_strLoopSql);
        fillSortedCombo(builder.m_currentRowField, fields);
    }

    // From here on the lines, not the stored clauses, are what edits work on. Nothing is selected
    // after the fill, so the buttons are set for a count of zero.
    m_arrCriteria = LoopCriteriaLines::LinesFromClauses(m_arrStoredClauses);
    FillCriteriaList();
    UpdateCriteriaButtons(-1, -1, 0);

    if (IsUpdateMode()) {
        // Queued so that this method can finish before the statement's dialog opens; that dialog
        // is modal and would otherwise hold up the rest of the setup.
        if (m_bEditedSql && !m_bIfMode)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // The check is set already: the statement's dialog opens at once.
                    m_rawSql->setChecked(true);
                    OnUseRawSql();
                },
                Qt::QueuedConnection);
        // Also covers a dialog without a database, where the combo was not filled above and the
        // stored name would be missing from the edit line.
        if (m_settings.lookup && m_lookupVariable->findText(m_settings.lookupVariable) < 0)
            m_lookupVariable->setEditText(m_settings.lookupVariable);
    }
    // Filling the builder can raise the flag through its handlers, but opening the dialog is not a
    // change by the user.
    m_bCriteriaChanged = false;

    if (m_bIfMode) {
        // Hidden controls keep their values, and ReadControls goes on reading them.
        for (QWidget* widget : std::initializer_list<QWidget*>{m_table, m_tableLabel, m_sortGroup,
                                                               m_ignoreDateRange, m_settingsGroup})
            widget->hide();
        builder.m_currentRow->setChecked(false);
        builder.m_currentRow->hide();
        m_negateResult->show();
        builder.m_leftVariable->show();
        setWindowTitle(m_strIfCaption);
        // Only the criteria are left.
        setMinimumWidth(460);
    } else {
        m_negateResult->hide();
    }
    // Comes after the lookup controls were filled and enabled; outside lookup mode they stay out
    // of sight.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_lookup, m_lookupFieldLabel, m_lookupField,
                                                           m_lookupVariableLabel, m_lookupVariable})
        widget->setVisible(m_bLookupMode);
    builder.UpdateChoiceList(true);
    // Runs last because the size needed depends on which controls were hidden above.
    adjustSize();
}

// Accepts the table now selected and refills the lists that depend on it. m_nTableIndexGuard holds
// the last accepted index, so a refused change can be taken back. Pass true for a choice by the
// user and false when the dialog sets the table itself.
void CControlPanelLoopDlg::OnTableChanged(bool ask) {
    const int oldIndex = m_nTableIndexGuard;
    const int index = m_table->currentIndex();
    if (index < 0) return;
    // Existing criteria name fields of the old table, so a real change would invalidate them. With
    // guard 2 and index 2, or with an empty list, there is nothing to ask about.
    const bool changed = index != oldIndex && !m_arrCriteria.isEmpty();
    if (ask && changed && ShowMessage(ChangeTableId, MsgIcon::Question, MsgButtons::YesNo) != IDYES) {
        // Does not lead back into this method, since setting the index sends no activated signal.
        m_table->setCurrentIndex(oldIndex);
        return;
    }
    m_nTableIndexGuard = index;
    m_settings.table = m_table->itemText(index);
    QStringList fields;
    if (m_pDatabase) {
        // An IF reads the fields of the enclosing loop, through its statement if it has one. A
        // loop reads the table just chosen, with no statement involved.
        if (m_bIfMode)
            GetTableFieldNames(fields, m_strLoopTable, m_pDatabase, 0, m_bLoopSql, m_strLoopSql);
        else
            GetTableFieldNames(fields, m_settings.table, m_pDatabase, 0, false, QString());
    }
    fillSortedCombo(m_sortField, fields);
    fillSortedCombo(m_lookupField, fields);
    // Added after the sort and lookup combos are filled, so $RowNumber is offered in the builder
    // but can be neither sorted by nor looked up.
    if (m_bIfMode) fields << QStringLiteral("$RowNumber");
    CAddUpdateCriteriaDlg& builder = *m_builder;
    fillSortedCombo(builder.m_field, fields);

    int sortIndex = m_sortField->findText(m_settings.sortField);
    // If the stored sort field is not in this table, the first field takes its place and is stored
    // below.
    if (sortIndex < 0 && m_sortField->count() > 0) sortIndex = 0;
    m_sortField->setCurrentIndex(sortIndex);
    int lookupIndex = m_lookupField->findText(m_settings.lookupField);
    // In a raw SQL loop the lookup field may be a column of the statement that the table lacks. It
    // is then left unselected here and survives in m_settings instead of being replaced by the
    // first field.
    if (lookupIndex < 0 && m_lookupField->count() > 0 && !(m_settings.rawSql && !m_bIfMode)) lookupIndex = 0;
    m_lookupField->setCurrentIndex(lookupIndex);
    builder.m_field->setCurrentIndex(builder.m_field->count() > 0 ? 0 : -1);

    if (sortIndex >= 0) m_settings.sortField = m_sortField->itemText(sortIndex);
    if (lookupIndex >= 0) m_settings.lookupField = m_lookupField->itemText(lookupIndex);
    // The index was set by code, so the builder has to be told. The changed flag and the Update
    // button are reset after this call, because it may mark the criterion as changed.
    builder.OnFieldChanged();
    m_bCriteriaChanged = false;
    builder.m_update->setEnabled(false);
    // Criteria are dropped only after a confirmed change by the user; the call during setup keeps
    // them.
    if (ask && changed) {
        m_arrCriteria.clear();
        FillCriteriaList();
        UpdateCriteriaButtons(-1, -1, 0);
    }
}

// Switches the controls but leaves their values, so turning sorting off and on again brings back
// the same field and direction.
void CControlPanelLoopDlg::OnSortRows() {
    const bool sort = m_sortRows->isChecked();
    m_sortFieldLabel->setEnabled(sort);
    m_sortField->setEnabled(sort);
    m_reverseSort->setEnabled(sort);
}

// The title follows the check box, so a loop dialog with the lookup on is captioned as a lookup.
// An IF keeps the caption it was given.
void CControlPanelLoopDlg::OnLookupClicked() {
    const bool lookup = m_lookup->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_lookupFieldLabel, m_lookupField,
                                                           m_lookupVariableLabel, m_lookupVariable})
        widget->setEnabled(lookup);
    if (!m_bIfMode) setWindowTitle(LoadUiString(lookup ? LookupCaptionId : LoopCaptionId));
}

// Releasing the button goes back to the table and keeps the statement text in m_settings.sql.
// Pressing it opens the SQL dialog with copies of the count and lookup choices, which come back
// changed on OK and are restored on cancel.
void CControlPanelLoopDlg::OnUseRawSql() {
    m_settings.rawSql = m_rawSql->isChecked();
    if (!m_settings.rawSql) return;
    CEnterRawSQLDlg dialog(this);
    dialog.m_strSQL = m_settings.sql;
    for (int i = 0; i < m_rowCountVariable->count(); ++i)
        dialog.m_variableNames << m_rowCountVariable->itemText(i);
    dialog.m_strOKLabel = OkButton() ? OkButton()->text() : QString();
    // Kept in locals because the cancel branch below puts exactly these three back.
    const bool rowCount = m_rowCount->isChecked();
    const int rowCountIndex = m_rowCountVariable->currentIndex();
    const QString rowCountVariable = m_rowCountVariable->currentText();
    dialog.m_nSaveRowCount = rowCount ? 1 : 0;
    dialog.m_nRowCountIndex = rowCountIndex;
    dialog.m_strRowCountVariable = rowCountVariable;
    dialog.m_bLookupOffered = m_bLookupMode;
    dialog.m_nFieldLookup = m_lookup->isChecked() ? 1 : 0;
    // With no field selected the stored one is passed on; it can be a column of the statement that
    // the combo cannot show.
    dialog.m_strField =
        m_lookupField->currentIndex() >= 0 ? m_lookupField->currentText() : m_settings.lookupField;
    dialog.m_strLookupVariable = m_lookupVariable->currentText();
    switch (dialog.DoModal()) {
    case IDOK:
        m_settings.sql = dialog.m_strSQL;
        m_rowCount->setChecked(dialog.m_nSaveRowCount != 0);
        SelectComboText(m_rowCountVariable, dialog.m_strRowCountVariable, true);
        m_rowCountVariable->setEnabled(m_rowCount->isChecked());
        m_lookup->setChecked(dialog.m_nFieldLookup != 0);
        OnLookupClicked();
        // The field combo is not editable, so a column outside the table leaves it without a
        // selection. The setting is what carries the name to the command.
        m_settings.lookupField = dialog.m_strField;
        SelectComboText(m_lookupField, dialog.m_strField, false);
        SelectComboText(m_lookupVariable, dialog.m_strLookupVariable, true);
        // The loop dialog ends with the statement at once.
        QMetaObject::invokeMethod(this, &CControlPanelLoopDlg::accept, Qt::QueuedConnection);
        break;
    case IDCANCEL:
        m_rawSql->setChecked(false);
        m_settings.rawSql = false;
        m_rowCount->setChecked(rowCount);
        // The index goes first and the text second, because setting the index would overwrite a
        // name that was typed.
        m_rowCountVariable->setCurrentIndex(rowCountIndex);
        m_rowCountVariable->setEditText(rowCountVariable);
        break;
    // Any other result closes this dialog as well. The call is queued so that this handler returns
    // and the SQL dialog is gone before that happens.
    default:
        QMetaObject::invokeMethod(this, &CControlPanelLoopDlg::reject, Qt::QueuedConnection);
        break;
    }
}

// Serves both the help button and the help key. IF mode is tested first, so it decides when lookup
// mode is set too.
void CControlPanelLoopDlg::ShowHelpForMode() {
    CLumevoApp* app = AfxGetApp();
    if (!app) return;
    if (m_bIfMode)
        app->ShowHelpTopic(QStringLiteral("zvq-if-condition.html"));
    else if (m_bLookupMode)
        app->ShowHelpTopic(QStringLiteral("zvq-lookup-field.html"));
    else
        app->ShowHelpTopic(QStringLiteral("zvq-database-loop.html"));
}

void CControlPanelLoopDlg::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::HelpContents)) {
        ShowHelpForMode();
        return;
    }
    CControlPanelBaseDlg::keyPressEvent(event);
}

// Delete in the criteria list removes the current line. Returning true keeps the key from the
// list; other events go on to the base class.
bool CControlPanelLoopDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_criteria && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        OnRemove();
        return true;
    }
    return CControlPanelBaseDlg::eventFilter(watched, event);
}

// Copies the controls into m_settings and checks whether they can be used; false means they
// cannot. The sort and lookup fields are not read here, because their handlers and OnTableChanged
// store them already.
bool CControlPanelLoopDlg::ReadControls() {
    m_settings.rowCountVariable = m_rowCountVariable->currentText();
    m_settings.lookupVariable = m_lookupVariable->currentText();
    m_settings.negate = m_negateResult->isChecked();
    m_settings.sortRows = m_sortRows->isChecked();
    m_settings.reverseSort = m_reverseSort->isChecked();
    m_settings.ignoreDateRange = m_ignoreDateRange->isChecked();
    m_settings.rowCount = m_rowCount->isChecked();
    m_settings.lookup = m_lookup->isChecked();
    m_settings.rawSql = m_rawSql->isChecked();
    // A loop may run without criteria, but an IF without one has nothing to test.
    if (m_bIfMode && m_arrCriteria.isEmpty()) {
        ShowMessage(IfWithoutCriteriaId, MsgIcon::Warning);
        return false;
    }
    // The builder holds values that were not applied to a line. Yes goes on without them; another
    // answer stops here so that they can still be applied.
    if (m_bCriteriaChanged && ShowMessage(UnappliedCriteriaId, MsgIcon::Question, MsgButtons::YesNo) != IDYES)
        return false;
    // The builder is a window of its own, so it is put away explicitly.
    if (m_builder) m_builder->hide();
    return true;
}

// Works on a copy, so that the mode can be added without changing m_settings. Current values in
// the settings depend on ReadControls having run before.
void CControlPanelLoopDlg::GetScriptCommand(QString& text) {
    LoopDialogTexts::LoopSettings settings = m_settings;
    settings.ifMode = m_bIfMode;
    text = LoopDialogTexts::LoopCommand(settings, m_arrCriteria);
}

// The statement counts just for an IF inside a raw SQL loop, where the field is a column of the
// result; otherwise the type comes from the table. Without an application object the type is 0.
int CControlPanelLoopDlg::FieldTypeOf(const QString& field) {
    CLumevoApp* app = AfxGetApp();
    if (!app) return 0;
    return app->GetFieldSqlType(m_pDatabase, m_settings.table, field, m_bIfMode && m_bLoopSql,
                                m_bIfMode ? m_strLoopSql : QString());
}

// --- Criteria list ---------------------------------------------------------------------

void CControlPanelLoopDlg::FillCriteriaList() {
    // Clearing the list could report a selection change, and OnCriteriaSelChange would then load a
    // criterion in the middle of the refill. The old selection is lost, so callers set the
    // selection and the buttons afterwards.
    const bool blocked = m_criteria->blockSignals(true);
    m_criteria->clear();
    m_criteria->addItems(m_arrCriteria);
    m_criteria->blockSignals(blocked);
}

// Keeps one entry of the array and its row the same; the index must exist in both. Callers may
// pass the entry itself after it was changed in place, in which case just the row is new.
void CControlPanelLoopDlg::SetLine(int index, const QString& text) {
    m_arrCriteria[index] = text;
    const bool blocked = m_criteria->blockSignals(true);
    m_criteria->item(index)->setText(text);
    m_criteria->blockSignals(blocked);
}

// Clearing and selecting would report separately, so signals are blocked and the handler is called
// once, with the final selection.
void CControlPanelLoopDlg::SelectLine(int index) {
    const bool blocked = m_criteria->blockSignals(true);
    m_criteria->clearSelection();
    m_criteria->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    m_criteria->blockSignals(blocked);
    OnCriteriaSelChange();
}

// Gives the first and last selected row and the number selected, or -1, -1 and 0 when there is
// none. The range may have gaps: with rows 1 and 3 selected it gives 1, 3 and a count of 2.
int CControlPanelLoopDlg::SelectionRange(int& first, int& last) const {
    first = -1;
    last = -1;
    int count = 0;
    for (int i = 0; i < m_criteria->count(); ++i) {
        if (!m_criteria->item(i)->isSelected()) continue;
        if (first < 0) first = i;
        last = i;
        ++count;
    }
    return count;
}

// Shows what LoopCriteriaLines::ButtonStates says about the selection. Nothing is sent back to the
// lines, because setChecked does not trigger the clicked handlers.
void CControlPanelLoopDlg::UpdateCriteriaButtons(int first, int last, int count) {
    const LoopCriteriaLines::CriteriaButtons states =
        LoopCriteriaLines::ButtonStates(m_arrCriteria, first, last, count);
    auto* group = m_required->group();
    // An exclusive group does not let its checked button be cleared, yet with nothing selected
    // both must be off.
    group->setExclusive(false);
    m_required->setChecked(count > 0 && !states.alternative);
    m_alternative->setChecked(count > 0 && states.alternative);
    group->setExclusive(true);
    m_required->setEnabled(states.andOrEnabled);
    m_alternative->setEnabled(states.andOrEnabled);
    m_useBrackets->setChecked(states.brackets);
    m_useBrackets->setEnabled(states.bracketsEnabled);
    m_negateTerm->setChecked(states.negate);
    m_negateTerm->setEnabled(states.negateEnabled);
    m_edit->setEnabled(states.editEnabled);
    m_remove->setEnabled(states.editEnabled);
    // Update follows Edit here, so a caller that wants it disabled must do so after this call, as
    // AddCriterion does.
    if (m_builder) m_builder->m_update->setEnabled(states.editEnabled);
}

// Loads the first selected line into the builder, even while the builder is hidden, so that it
// shows that line when opened.
void CControlPanelLoopDlg::OnCriteriaSelChange() {
    int first = -1;
    int last = -1;
    const int count = SelectionRange(first, last);
    if (count == 0) {
        UpdateCriteriaButtons(-1, -1, 0);
        return;
    }
    LoadCriterion(m_arrCriteria.at(first));
    // LoadCriterion ends with Update disabled and may raise the changed flag. Both are set back
    // here, since selecting a line is not an edit.
    if (m_builder) m_builder->m_update->setEnabled(true);
    m_bCriteriaChanged = false;
    UpdateCriteriaButtons(first, last, count);
}

// One window serves both tasks; the flag decides whether it offers Add New or Update.
void CControlPanelLoopDlg::ShowBuilder(bool add) {
    CAddUpdateCriteriaDlg& builder = *m_builder;
    builder.m_addNew->setVisible(add);
    builder.m_update->setVisible(!add);
    builder.adjustSize();
    // The size is adjusted before this line because centering the builder over the dialog needs
    // its final rectangle.
    builder.move(frameGeometry().center() - builder.rect().center());
    // Forces the native window into being; until then windowHandle() may return null. The
    // transient parent then ties the builder to this dialog for the window manager.
    builder.winId();
    if (QWindow* window = builder.windowHandle()) window->setTransientParent(windowHandle());
    builder.show();
    builder.raise();
    builder.activateWindow();
    // The builder is modeless, so disabling this dialog is what keeps the list and its current row
    // from changing while a criterion is being edited.
    setEnabled(false);
}

// Loads nothing first, so the builder opens with the values it holds, such as those of the line
// selected last.
void CControlPanelLoopDlg::OnAddNew() {
    ShowBuilder(true);
}

// The first selected line is loaded again, because the builder's controls may have been changed
// since it was selected. A double click on a line ends up here too.
void CControlPanelLoopDlg::OnEdit() {
    int first = -1;
    int last = -1;
    if (SelectionRange(first, last) == 0) return;
    LoadCriterion(m_arrCriteria.at(first));
    ShowBuilder(false);
}

// Works on the current row rather than on the whole selection. RemoveLine changes the array itself
// and names the line to select next, with a negative number for none; the list is then rebuilt
// from the array.
void CControlPanelLoopDlg::OnRemove() {
    const int caret = m_criteria->currentRow();
    if (caret < 0) return;
    if (m_builder) m_builder->m_update->setEnabled(false);
    int next = -1;
    switch (LoopCriteriaLines::RemoveLine(m_arrCriteria, caret, next)) {
    // The removal was refused on account of the brackets, so the list is left as it is.
    case LoopCriteriaLines::RemoveResult::UnbalancedBrackets:
        ShowMessage(UnbalancedBracketsId, MsgIcon::Warning);
        return;
    case LoopCriteriaLines::RemoveResult::Removed:
        FillCriteriaList();
        if (next >= 0)
            SelectLine(next);
        else
            UpdateCriteriaButtons(-1, -1, 0);
        return;
    case LoopCriteriaLines::RemoveResult::Nothing:
        return;
    }
}

// Needs exactly one selected line. The row is rewritten when SetConjunction reports a change to
// the array.
void CControlPanelLoopDlg::OnConjunction(bool alternative) {
    int first = -1;
    int last = -1;
    if (SelectionRange(first, last) != 1) return;
    if (LoopCriteriaLines::SetConjunction(m_arrCriteria, first, alternative))
        SetLine(first, m_arrCriteria.at(first));
}

// A pair of brackets spans from the first to the last selected line, so at least two are needed
// and just these two rows get new text.
void CControlPanelLoopDlg::OnBrackets() {
    int first = -1;
    int last = -1;
    if (SelectionRange(first, last) < 2) return;
    if (LoopCriteriaLines::SetBrackets(m_arrCriteria, first, last, m_useBrackets->isChecked())) {
        SetLine(first, m_arrCriteria.at(first));
        SetLine(last, m_arrCriteria.at(last));
    }
    // Runs after a refusal as well, so that the check box shows what the lines contain and not
    // what was clicked.
    UpdateCriteriaButtons(first, last, SelectionRange(first, last));
}

// The count is passed on, which leaves it to Negate to decide whether the selection fits; the row
// is updated when it agrees.
void CControlPanelLoopDlg::OnNegateTerm() {
    int first = -1;
    int last = -1;
    const int count = SelectionRange(first, last);
    if (LoopCriteriaLines::Negate(m_arrCriteria, first, last, count, m_negateTerm->isChecked()))
        SetLine(first, m_arrCriteria.at(first));
}

// --- The builder's side --------------------------------------------------------------------

QString CControlPanelLoopDlg::BuildCriterionTerm() {
    // Collects the builder's controls into one input and has BuildTerm check it. Callers take an
    // empty term as nothing to apply. A wrong operator is explained in a message, while a plain
    // refusal stays silent.
    const CAddUpdateCriteriaDlg& builder = *m_builder;
    LoopDialogTexts::CriterionInput input;
    input.leftVariable = builder.m_leftVariable->isChecked();
    const QComboBox* left = input.leftVariable ? builder.m_leftVariables : builder.m_field;
    // An index of -1 gives an empty name, and leftSelected tells BuildTerm that nothing was
    // chosen.
    input.left = left->currentIndex() >= 0 ? left->itemText(left->currentIndex()) : QString();
    input.leftSelected = left->currentIndex() >= 0;
    input.op = builder.SelectedOperator();
    input.currentRow = builder.m_currentRow->isChecked();
    input.value = GetCriterionValue();
    input.fieldType = builder.m_nFieldType;
    QString term;
    switch (LoopDialogTexts::BuildTerm(input, term)) {
    case LoopDialogTexts::TermCheck::YesNoOperator:
        ShowMessage(QString::fromLatin1(YesNoOperatorText), MsgIcon::Error);
        break;
    case LoopDialogTexts::TermCheck::TextOperator:
        ShowMessage(QString::fromLatin1(TextOperatorText), MsgIcon::Error);
        break;
    case LoopDialogTexts::TermCheck::Built:
    case LoopDialogTexts::TermCheck::Refused:
        break;
    }
    return term;
}

void CControlPanelLoopDlg::AddCriterion() {
    const QString term = BuildCriterionTerm();
    if (!term.isEmpty()) {
        // NewLine is given the existing lines together with the term. The array grows before the
        // list does, because SelectLine reads the new entry from the array.
        m_arrCriteria << LoopCriteriaLines::NewLine(m_arrCriteria, term);
        m_criteria->addItem(m_arrCriteria.constLast());
        SelectLine(int(m_arrCriteria.size()) - 1);
        // SelectLine has just loaded the new line and enabled Update through the button states. As
        // the builder already matches the line, there is nothing to update.
        m_builder->m_update->setEnabled(false);
        m_bCriteriaChanged = false;
    }
    m_builder->hide();
}

// Replaces the term in the current row; a row outside the array is ignored.
void CControlPanelLoopDlg::UpdateCriterion() {
    const QString term = BuildCriterionTerm();
    const int caret = m_criteria->currentRow();
    if (!term.isEmpty() && caret >= 0 && caret < m_arrCriteria.size()) {
        // The old line goes in with the new term, because a line also carries its conjunction,
        // brackets and negation.
        SetLine(caret, LoopCriteriaLines::ReplaceTerm(m_arrCriteria.at(caret), term));
        m_builder->m_update->setEnabled(false);
        m_bCriteriaChanged = false;
    }
    m_builder->hide();
}

// A variable comes before the current row, and the typed value is used when neither is checked.
// The control read for it depends on the field type and must be the one that ShowValueControls
// shows.
QString CControlPanelLoopDlg::GetCriterionValue() const {
    const CAddUpdateCriteriaDlg& builder = *m_builder;
    if (builder.m_valueVariable->isChecked()) {
        const int index = builder.m_valueVariables->currentIndex();
        // The mark tells a variable from plain text: an entry "City" becomes "$City". The combo
        // lists names without it.
        return index < 0 ? QString() : u'$' + builder.m_valueVariables->itemText(index);
    }
    if (builder.m_currentRow->isChecked()) {
        const int index = builder.m_currentRowField->currentIndex();
        return index < 0 ? QString() : builder.m_currentRowField->itemText(index);
    }
    switch (LoopDialogTexts::KindOfType(builder.m_nFieldType)) {
    case LoopDialogTexts::FieldKind::Numeric:
        return builder.m_number->text();
    case LoopDialogTexts::FieldKind::Date:
        // A date field shows the text edit when its value is an expression in braces; otherwise
        // the date edit is formatted for SQL.
        if (!builder.m_text->isHidden()) return builder.m_text->text();
        return CLumevoApp::FormatSqlDate(builder.m_date->date());
    case LoopDialogTexts::FieldKind::YesNo:
        // The second entry stands for "0"; the first, and also no selection, gives "-1".
        return builder.m_yesNo->currentIndex() == 1 ? QStringLiteral("0") : QStringLiteral("-1");
    case LoopDialogTexts::FieldKind::Text:
        break;
    }
    return builder.m_choice->isHidden() ? builder.m_text->text() : builder.m_choice->currentText();
}

// Puts one criteria line into the builder. The order is fixed by what depends on what: the left
// side sets the type, the type sets the operators and value controls, and the value can be entered
// only after these.
void CControlPanelLoopDlg::LoadCriterion(const QString& line) {
    CAddUpdateCriteriaDlg& builder = *m_builder;
    const LoopCriteriaLines::CriterionParts parts = LoopCriteriaLines::ReadCriterion(line);
    bool leftVariable = parts.leftVariable;
    if (parts.op < 0) {
        // A term that does not read leaves nothing selected.
        builder.m_operators->setCurrentIndex(-1);
        builder.m_field->setCurrentIndex(-1);
        builder.m_currentRowField->setCurrentIndex(-1);
        builder.m_valueVariables->setCurrentIndex(-1);
        builder.m_leftVariables->setCurrentIndex(-1);
        builder.m_text->clear();
        builder.m_currentRow->setChecked(false);
        builder.m_valueVariable->setChecked(false);
        leftVariable = builder.m_leftVariable->isChecked();
    } else {
        bool currentRow = parts.currentRow;
        // The builder disables this box when there is no enclosing loop. Such a criterion is
        // reported and its value is then treated as a plain one.
        if (currentRow && !builder.m_currentRow->isEnabled()) {
            currentRow = false;
            ShowMessage(CurrentOutsideLoopId, MsgIcon::Information);
        }
        builder.m_currentRow->setChecked(currentRow);
        builder.m_valueVariable->setChecked(parts.valueVariable);
        // Outside a loop the left side is locked to variables, so the box keeps its state. It is
        // read back afterwards, because the rest must follow the box and not the line.
        if (!m_bIfOutsideLoop) builder.m_leftVariable->setChecked(leftVariable);
        leftVariable = builder.m_leftVariable->isChecked();
        builder.m_field->setCurrentIndex(builder.m_field->findText(parts.left));
        builder.m_nFieldType = FieldTypeOf(parts.left);
        if (leftVariable) {
            int index = builder.m_leftVariables->findText(parts.left);
            // An expression in braces is not in the variable list, so it is added to make it
            // selectable. An unknown plain name is not added and leaves nothing selected.
            if (index < 0 && IsBraced(parts.left))
                index = CSortedList::AddString(builder.m_leftVariables, parts.left);
            builder.m_leftVariables->setCurrentIndex(index);
            // The left side is no table field here, so this fixed type replaces the one just
            // looked up under the same name.
            builder.m_nFieldType = 12;
        }
        // SelectOperator needs the operators of the new type in the combo. UpdateChoiceList must
        // come before the value is set, because SetCriterionValue picks its target by whether the
        // choice combo is hidden.
        builder.FillOperatorCombo();
        builder.SelectOperator(parts.op);
        builder.UpdateChoiceList(true);
        if (currentRow)
            builder.m_currentRowField->setCurrentIndex(builder.m_currentRowField->findText(parts.value));
        else if (parts.valueVariable)
            builder.m_valueVariables->setCurrentIndex(builder.m_valueVariables->findText(parts.value));
        else
            SetCriterionValue(parts.value);
    }
    // The calls below set up the controls anew and may reset this flag, so it is saved, put back
    // and then applied to the date and text edits.
    const bool dateAsText = builder.m_bDateAsText;
    if (leftVariable) {
        builder.ShowValueControls();
        m_bCriteriaChanged = true;
    } else {
        builder.OnFieldChanged();
    }
    builder.m_bDateAsText = dateAsText;
    if (dateAsText) {
        builder.m_date->hide();
        builder.m_text->show();
    }
    // Just loaded means unchanged, so Update waits until MarkChanged enables it or
    // OnCriteriaSelChange turns it on.
    builder.m_update->setEnabled(false);
}

// The counterpart of GetCriterionValue for typed values. It goes by m_nFieldType, which must be
// set before the call. A value that does not fit the type is reported in a message.
void CControlPanelLoopDlg::SetCriterionValue(const QString& value) {
    CAddUpdateCriteriaDlg& builder = *m_builder;
    switch (LoopDialogTexts::KindOfType(builder.m_nFieldType)) {
    case LoopDialogTexts::FieldKind::Numeric:
        // Takes an expression or a whole number such as "-12". Another value leaves the number
        // edit as it was.
        if (value.startsWith(u'{') || IsInteger(value))
            builder.SetNumberText(value);
        else
            ShowMessage(InvalidValueId, MsgIcon::Information);
        return;
    case LoopDialogTexts::FieldKind::Date: {
        // An expression cannot be shown in a date edit. The flag makes LoadCriterion swap in the
        // text edit afterwards.
        if (IsBraced(value)) {
            builder.m_text->setText(value);
            builder.m_bDateAsText = true;
            return;
        }
        // Expects year, month and day as whole numbers with blanks between them and a # at both
        // ends. The pattern is static so that it is built once.
        static const QRegularExpression literal(QStringLiteral("^#\\s*(\\d+)\\s+(\\d+)\\s+(\\d+)\\s*#$"));
        const QRegularExpressionMatch match = literal.match(value);
        const QDate date = match.hasMatch() ? QDate(match.captured(1).toInt(), match.captured(2).toInt(),
                                                    match.captured(3).toInt())
                                            : QDate();
        builder.m_bDateAsText = false;
        // Digits alone are not enough: day 30 of month 2 matches the pattern but gives an invalid
        // QDate. Today is then shown along with the message.
        if (date.isValid()) {
            builder.m_date->setDate(date);
        } else {
            builder.m_date->setDate(QDate::currentDate());
            ShowMessage(InvalidValueId, MsgIcon::Information);
        }
        return;
    }
    case LoopDialogTexts::FieldKind::YesNo:
        // Anything but "0" selects the first entry, and a value that is neither "0" nor "-1" is
        // reported as well.
        builder.m_yesNo->setCurrentIndex(value == QLatin1String("0") ? 1 : 0);
        if (value != QLatin1String("0") && value != QLatin1String("-1"))
            ShowMessage(InvalidValueId, MsgIcon::Information);
        return;
    case LoopDialogTexts::FieldKind::Text:
        break;
    }
    // isHidden() asks whether the control itself was hidden. isVisible() would be false for both
    // while the builder window is closed, which it may be when a line is selected.
    if (!builder.m_choice->isHidden())
        builder.m_choice->setEditText(value);
    else
        builder.m_text->setText(value);
}

// A choice list makes sense when an IF compares a variable on the left with a typed value. A
// variable on the value side or an empty left side rules it out.
bool CControlPanelLoopDlg::HasChoiceList() const {
    if (!m_bIfMode || !m_builder || !m_pVariableChoices) return false;
    const CAddUpdateCriteriaDlg& builder = *m_builder;
    if (!builder.m_leftVariable->isChecked() || builder.m_valueVariable->isChecked()) return false;
    const int index = builder.m_leftVariables->currentIndex();
    if (index < 0) return false;
    const QString name = builder.m_leftVariables->itemText(index);
    // A comma marks several choices: "Red,Blue" gives a list and "Red" does not. A name missing
    // from the map yields an empty string and so no list.
    return IsDynamicListName(name) || m_pVariableChoices->value(name).contains(u',');
}

// Reads the left-hand variable without repeating the checks of HasChoiceList. A dynamic list is
// filled by the application, and without one it stays empty.
QStringList CControlPanelLoopDlg::GetVariableChoiceList() const {
    QStringList values;
    if (!m_builder) return values;
    const QString name = m_builder->m_leftVariables->currentText();
    if (IsDynamicListName(name)) {
        if (CLumevoApp* app = AfxGetApp()) app->FillListForSpeakerKind(&values, nullptr, name);
        return values;
    }
    if (!m_pVariableChoices) return values;
    // Empty parts are kept and become a single blank: "A,,B" gives "A", " " and "B". A name
    // without choices therefore gives one blank entry.
    for (const QString& value : m_pVariableChoices->value(name).split(u','))
        values << (value.isEmpty() ? QStringLiteral(" ") : value);
    return values;
}
