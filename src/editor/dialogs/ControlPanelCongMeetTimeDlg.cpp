/*
 * Lets the user choose the congregation and the date for a meeting time command, from fields of
 * the loop's table or from variables. m_strCongregation and m_strDate carry the chosen fields:
 * InitFromScriptCommand sets them, the list handlers and SelectField update them, and
 * GetScriptCommand writes them. The date variable has no member of its own and is read from its
 * controls when the command is written. The database, loop table and SQL text have to be set
 * before DoModal, which checks for a loop, and OnInitDialog, which fills the lists.
 */
#include "ControlPanelCongMeetTimeDlg.h"

#include "CriteriaValues.h"
#include "LumevoApp.h"
#include "SchemaInspection.h"
#include "TextCommandTexts.h"
#include "UiText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
constexpr int MeetOutsideLoopId = 32798;
constexpr int MeetFieldMissingId = 12190;
constexpr int DateFields = 1;
constexpr int TextFields = 2;
} // namespace

CControlPanelCongMeetTimeDlg::CControlPanelCongMeetTimeDlg(QWidget* parent)
    : CControlPanelBaseDlg(parent, QStringLiteral("zvq-meet-time.html")),
      m_congregations(new QComboBox(this)), m_dates(new QComboBox), m_variables(new QComboBox),
      m_dateOrVariable(new QStackedWidget(this)),
      m_useLocalCong(new QCheckBox(QStringLiteral("Use $LocalCong"), this)),
      m_useVariable(new QCheckBox(QStringLiteral("Use Variable"), this)) {
    setObjectName(QStringLiteral("ControlPanelCongMeetTimeDlg"));
    setWindowTitle(QStringLiteral("Insert Congregation Meeting Time"));
    m_congregations->setObjectName(QStringLiteral("congregations"));
    m_dates->setObjectName(QStringLiteral("dates"));
    m_variables->setObjectName(QStringLiteral("variables"));
    m_useLocalCong->setObjectName(QStringLiteral("useLocalCong"));
    m_useVariable->setObjectName(QStringLiteral("useVariable"));
    // Either list shows at the same place.
    m_dateOrVariable->addWidget(m_dates);
    // The stack becomes the parent of both lists when they are added, which is why they are
    // created without one.
    m_dateOrVariable->addWidget(m_variables);
    auto* congregationLabel = new QLabel(QStringLiteral("Congregation:"), this);
    congregationLabel->setBuddy(m_congregations);
    auto* dateLabel = new QLabel(QStringLiteral("Date:"), this);
    dateLabel->setBuddy(m_dateOrVariable);

    auto* grid = new QGridLayout;
    grid->addWidget(congregationLabel, 0, 0);
    grid->addWidget(m_congregations, 0, 1);
    grid->addWidget(m_useLocalCong, 0, 2);
    grid->addWidget(dateLabel, 1, 0);
    grid->addWidget(m_dateOrVariable, 1, 1);
    grid->addWidget(m_useVariable, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(MakeButtons());
    setMinimumWidth(460);

    // activated is emitted only for a user's choice, so the setCurrentIndex calls in OnInitDialog
    // do not reach these handlers and SelectField has to update the string itself.
    connect(m_congregations, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) m_strCongregation = m_congregations->itemText(index);
    });
    connect(m_dates, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) m_strDate = m_dates->itemText(index);
    });
    // clicked is not emitted by setChecked either, so OnInitDialog disables the congregation list
    // and calls ShowDateOrVariable on its own.
    connect(m_useLocalCong, &QCheckBox::clicked, this, &CControlPanelCongMeetTimeDlg::LocalCongClicked);
    connect(m_useVariable, &QCheckBox::clicked, this, &CControlPanelCongMeetTimeDlg::ShowDateOrVariable);
}

void CControlPanelCongMeetTimeDlg::InitFromScriptCommand(const QString& congregation, const QString& date) {
    m_strCongregation = congregation;
    m_strDate = date;
    SetUpdateMode(true);
}

int CControlPanelCongMeetTimeDlg::DoModal() {
    // A loop is demanded only when there is a database. Without a database the dialog opens, and
    // OnInitDialog leaves both field lists empty.
    if (m_pDatabase && m_strLoopTable.isEmpty()) {
        ShowMessage(MeetOutsideLoopId, MsgIcon::Error);
        return IDCANCEL;
    }
    return CControlPanelBaseDlg::DoModal();
}

void CControlPanelCongMeetTimeDlg::OnInitDialog() {
    CControlPanelBaseDlg::OnInitDialog();
    ScriptComboEntries entries;
    CLumevoApp* app = AfxGetApp();
    FillVariableCombo([app] { return app ? app->GetCurrentScriptText() : QString(); },
                      [app](QStringList& names) {
                          if (app) app->GetScriptVariableNames(names);
                      },
                      entries, true, false, false);
    entries.items.sort(Qt::CaseInsensitive);
    // The $ is added after sorting, so a name such as "Today" is listed as "$Today", the form that
    // currentText later hands to MeetTimeCommand.
    for (QString& item : entries.items)
        item.prepend(u'$');
    m_variables->addItems(entries.items);
    // In a list that is not editable, setCurrentText selects a matching entry and does nothing if
    // there is none.
    m_variables->setCurrentText(QStringLiteral("$Today"));
    ShowDateOrVariable();
    if (!m_pDatabase || m_strLoopTable.isEmpty()) return;

    QStringList texts;
    QStringList dates;
    GetTableFieldNames(texts, m_strLoopTable, m_pDatabase, TextFields, m_bSqlLoop, m_strSql);
    GetTableFieldNames(dates, m_strLoopTable, m_pDatabase, DateFields, m_bSqlLoop, m_strSql);
    texts.sort(Qt::CaseInsensitive);
    dates.sort(Qt::CaseInsensitive);
    m_congregations->addItems(texts);
    m_dates->addItems(dates);
    // Adding entries to an empty list selects the first one. Clearing that leaves the selection to
    // the code below, and the date list stays unselected when the stored date is a variable.
    m_congregations->setCurrentIndex(-1);
    m_dates->setCurrentIndex(-1);

    if (TextCommandTexts::IsLocalCongregation(m_strCongregation)) {
        m_useLocalCong->setChecked(true);
        // Written back without the stored quotes, which would double the line's own.
        m_strCongregation = QStringLiteral("$LocalCong");
        // The disabled list still gets a selection, so that LocalCongClicked has a field to take
        // when the box is unchecked.
        m_congregations->setCurrentIndex(texts.isEmpty() ? -1 : 0);
        m_congregations->setEnabled(false);
    } else {
        SelectField(m_congregations, m_strCongregation);
    }
    // The leading $ alone decides: "$Today" checks the box and is looked up among the variables,
    // while a name without it is looked up among the date fields.
    if (m_strDate.startsWith(u'$')) {
        m_useVariable->setChecked(true);
        m_variables->setCurrentText(m_strDate);
    } else {
        SelectField(m_dates, m_strDate);
    }
    ShowDateOrVariable();
}

void CControlPanelCongMeetTimeDlg::SelectField(QComboBox* combo, QString& field) {
    // The whole name has to match, including case. When it does not, the list and the caller's
    // string both move to the first entry, so that they name the same field. An empty name, as in
    // a new command, takes the first entry without a message.
    const int index = combo->findText(field, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index >= 0) {
        combo->setCurrentIndex(index);
        return;
    }
    // With no fields to offer, the stored name stays as it is and nothing is reported.
    if (combo->count() == 0) return;
    if (!field.isEmpty()) {
        const CLumevoApp* app = AfxGetApp();
        const QString text = app ? app->FormatString(MeetFieldMissingId, QStringList{field, m_strLoopTable})
                                 : LoadUiString(MeetFieldMissingId);
        ShowMessage(text, MsgIcon::Error, MsgButtons::Ok, MeetFieldMissingId);
    }
    combo->setCurrentIndex(0);
    field = combo->itemText(0);
}

void CControlPanelCongMeetTimeDlg::LocalCongClicked() {
    const bool local = m_useLocalCong->isChecked();
    // A disabled list keeps its selection, so unchecking the box can take the field back from it.
    m_congregations->setEnabled(!local);
    if (local)
        m_strCongregation = QStringLiteral("$LocalCong");
    else if (m_congregations->currentIndex() >= 0)
        m_strCongregation = m_congregations->currentText();
}

void CControlPanelCongMeetTimeDlg::ShowDateOrVariable() {
    m_dateOrVariable->setCurrentWidget(m_useVariable->isChecked() ? m_variables : m_dates);
}

bool CControlPanelCongMeetTimeDlg::ReadControls() {
    // There is nothing to check or copy: the handlers keep the two strings current, and
    // GetScriptCommand reads the variable from the controls.
    return true;
}

void CControlPanelCongMeetTimeDlg::GetScriptCommand(QString& text) {
    text = TextCommandTexts::MeetTimeCommand(m_strCongregation, m_useVariable->isChecked(),
                                             m_variables->currentText(), m_strDate);
}
