/*
 * Lets the user choose a custom report script, a date range and values for the script's variables,
 * and hands them to the report's setup record. Choosing a script loads its text and has the
 * scanner produce three maps: prompts, values and choices. The handlers work on the page's
 * members, and UpdateSetup copies these into the record when the page is left. The dates and the
 * All Entries choice are also kept in the application's settings, from which each activation reads
 * them again. OK is held back while a script has prompts that were not yet answered.
 */
#include "CRSSetupPage.h"

#include "Archive.h"
#include "CustomReportSetup.h"
#include "LumevoApp.h"
#include "MFCPropertySheet.h"
#include "ReportTypeDlg.h"
#include "ScriptFile.h"
#include "ScriptIndex.h"
#include "Services.h"
#include "UiText.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
const QString CrsSection = QStringLiteral("CustomReports");
constexpr int CrsDatePictureId = 1024;
constexpr int CrsSameDatesQuestion = 103;

// Each part falls back on its own when it is missing or -1. Parts from two sources can form a date
// that does not exist, such as a stored day 31 with month 2, so callers check isValid.
QDate CrsStoredDate(const CLumevoApp& app, const QString& prefix, const QDate& fallback) {
    const auto part = [&](const char* name, int today) {
        const int stored = app.GetNumberSetting(CrsSection, prefix + QLatin1String(name), -1);
        return stored == -1 ? today : stored;
    };
    return QDate(part("Year", fallback.year()), part("Month", fallback.month()), part("Day", fallback.day()));
}

// An invalid date is stored as -1 in all three parts, which CrsStoredDate reads as not set and
// replaces with its fallback.
void CrsStoreDate(CLumevoApp& app, const QString& prefix, const QDate& date) {
    app.SetNumberSetting(CrsSection, prefix + QStringLiteral("Day"), date.isValid() ? date.day() : -1);
    app.SetNumberSetting(CrsSection, prefix + QStringLiteral("Month"), date.isValid() ? date.month() : -1);
    app.SetNumberSetting(CrsSection, prefix + QStringLiteral("Year"), date.isValid() ? date.year() : -1);
}

} // namespace

CCRSSetupPage::CCRSSetupPage(CLumevoApp& app, QWidget* parent)
    : CReportSetupPage(QStringLiteral("Custom Reports Setup"), QStringLiteral("zvq-new-custom-reports.html"),
                       parent),
      m_app(app), m_scripts(new QListWidget), m_startPicker(new QDateEdit), m_endPicker(new QDateEdit),
      m_allEntriesBox(new QCheckBox(QStringLiteral("&All Entries"))),
      m_variables(new QPushButton(QStringLiteral("&Variables"))) {
    setObjectName(QStringLiteral("CRSSetupPage"));
    m_scripts->setObjectName(QStringLiteral("scripts"));
    m_startPicker->setObjectName(QStringLiteral("startDate"));
    m_endPicker->setObjectName(QStringLiteral("endDate"));
    m_allEntriesBox->setObjectName(QStringLiteral("allEntries"));
    m_variables->setObjectName(QStringLiteral("variables"));
    for (QDateEdit* picker : {m_startPicker, m_endPicker}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(LoadUiString(CrsDatePictureId));
    }
    auto* label = new QLabel(QStringLiteral("Custom &Report Scripts:"));
    label->setBuddy(m_scripts);
    auto* dates = new QGroupBox(QStringLiteral("Date Range:"));
    auto* fields = new QFormLayout(dates);
    fields->addRow(QStringLiteral("&Start Date:"), m_startPicker);
    fields->addRow(QStringLiteral("&End Date:"), m_endPicker);
    fields->addRow(m_allEntriesBox);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_variables);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_scripts, 1);
    layout->addWidget(dates);
    layout->addLayout(buttons);

    connect(m_scripts, &QListWidget::currentRowChanged, this, &CCRSSetupPage::OnSelchangeScripts);
    connect(m_scripts, &QListWidget::itemDoubleClicked, this, &CCRSSetupPage::OnDblclkScripts);
    connect(m_variables, &QPushButton::clicked, this, &CCRSSetupPage::OnVariables);
    // The clicked signal comes from the user only, so setChecked in WriteControls does not run
    // OnAllEntries. The dateChanged signals below also follow setDate, which is why WriteControls
    // blocks them.
    connect(m_allEntriesBox, &QCheckBox::clicked, this, &CCRSSetupPage::OnAllEntries);
    connect(m_startPicker, &QDateEdit::dateChanged, this, &CCRSSetupPage::OnStartDateChange);
    connect(m_endPicker, &QDateEdit::dateChanged, this, &CCRSSetupPage::OnEndDateChange);
}

CCRSSetupPage::~CCRSSetupPage() = default;

// The caller's pointer owns the record, and m_setup only refers to it, so it is taken before the
// move. Loading the settings and updating at once gives the record a valid range even if the page
// is never shown.
void CCRSSetupPage::CreateSetup(std::unique_ptr<CReportSetup>& out) {
    auto setup = std::make_unique<CCustomReportSetup>();
    m_setup = setup.get();
    out = std::move(setup);
    LoadSettings();
    UpdateSetup();
}

// The first show or the first OnSetActive does the initialising, whichever comes first;
// m_initialised keeps it to one time.
void CCRSSetupPage::showEvent(QShowEvent* event) {
    CReportSetupPage::showEvent(event);
    if (!m_initialised) OnInitDialog();
}

void CCRSSetupPage::OnInitDialog() {
    m_initialised = true;
    // Without a factory there is no scanner. Scripts can still be chosen then, but no prompts are
    // found and the Variables button stays disabled.
    if (IScriptViewFactory* factory = GetScriptViewFactory()) m_scanner = factory->CreateView(nullptr);
    FillScriptList();
    UpdateControls();
}

bool CCRSSetupPage::OnSetActive() {
    // Scripts saved or copied into the folder since the page was last shown are listed too.
    if (!m_initialised)
        OnInitDialog();
    else
        FillScriptList();
    // OnKillActive saved these settings, so the choices survive a visit to the other page.
    // WriteControls has to run before UpdateControls, which looks at the tick box and not at
    // m_allEntries.
    LoadSettings();
    WriteControls();
    // The report type page took OK away; it comes back unless the script still needs its values.
    EnableSheetButton(1);
    UpdateControls();
    return true;
}

// Returning false keeps the page active.
bool CCRSSetupPage::OnKillActive() {
    ReadControls();
    // Equal dates are questioned only when the range is in use, so not with All Entries ticked.
    if (m_startDate.isValid() && m_startDate == m_endDate && !m_allEntries &&
        CServices::message(m_app.LoadString(CrsSameDatesQuestion), MsgIcon::Question, MsgButtons::YesNo,
                           CrsSameDatesQuestion) == IDNO)
        return false;
    // The record and the settings are written only after the question, so answering No leaves both
    // as they were.
    UpdateSetup();
    SaveSettings();
    return true;
}

// With no script chosen m_prompts is empty, and UpdateControls then does not touch OK. The missing
// script therefore has to be caught here, when OK is pressed.
bool CCRSSetupPage::OnApply() {
    // Without a script the report would be an empty page.
    if (m_lastSelection < 0) {
        CServices::message(m_scripts->count() == 0
                               ? QStringLiteral("There is no custom report script yet. Write one with "
                                                "Manage Custom Reports first.")
                               : QStringLiteral("Please choose a custom report script."),
                           MsgIcon::Information);
        m_scripts->setFocus();
        return false;
    }
    return CReportSetupPage::OnApply();
}

void CCRSSetupPage::OnCancel() {
    // The maps handed to the record on leaving the page are not needed any more.
    ReleaseMaps();
    // The record exists only once CreateSetup has run.
    if (m_setup) {
        m_setup->VariableValues.reset();
        m_setup->VariableChoices.reset();
    }
}

// Without stored dates the range is today to tomorrow, with All Entries on.
void CCRSSetupPage::LoadSettings() {
    const QDate today = CServices::clock().today();
    m_startDate = CrsStoredDate(m_app, QStringLiteral("Start"), today);
    m_endDate = CrsStoredDate(m_app, QStringLiteral("End"), today.addDays(1));
    // A stored start can lie after the fallback end. With a start of 10 March, no stored end and
    // today 1 March, the end would be 2 March, so it becomes 11 March.
    if (m_startDate.isValid() && m_endDate.isValid() && m_endDate < m_startDate)
        m_endDate = m_startDate.addDays(1);
    m_allEntries = m_app.GetNumberSetting(CrsSection, QStringLiteral("AllEntries"), 1) != 0;
}

void CCRSSetupPage::SaveSettings() const {
    CrsStoreDate(m_app, QStringLiteral("Start"), m_startDate);
    CrsStoreDate(m_app, QStringLiteral("End"), m_endDate);
    m_app.SetNumberSetting(CrsSection, QStringLiteral("AllEntries"), m_allEntries ? 1 : 0);
}

// Both texts are empty when all entries are wanted; the dates themselves stay in the members and
// come back when the box is cleared.
void CCRSSetupPage::GetDateRangeTexts(QString& start, QString& end) const {
    if (m_allEntries) {
        start.clear();
        end.clear();
        return;
    }
    start = CLumevoApp::FormatSqlDate(m_startDate);
    end = CLumevoApp::FormatSqlDate(m_endDate);
}

// The record gets its own copies of the maps. Choosing another script releases the page's maps,
// and the user may return to this page and change values after the record was filled. The prompts
// are needed only for asking and are not passed on.
void CCRSSetupPage::UpdateSetup() {
    if (!m_setup) return;
    GetDateRangeTexts(m_setup->StartDateText, m_setup->EndDateText);
    m_setup->ScriptText = m_scriptText;
    // The record holds the maps from here on; the page keeps them while it is shown.
    m_setup->VariableValues = m_values ? std::make_unique<ScriptVariableMap>(*m_values) : nullptr;
    m_setup->VariableChoices = m_choices ? std::make_unique<ScriptVariableMap>(*m_choices) : nullptr;
}

void CCRSSetupPage::UpdateControls() {
    m_startPicker->setEnabled(!m_allEntriesBox->isChecked());
    m_endPicker->setEnabled(!m_allEntriesBox->isChecked());
    // Three cases follow. Without a prompts map OK is left as it is; with an empty map OK is
    // enabled; with prompts in it OK waits until m_valuesGiven is set.
    const bool needsValues = m_prompts && !m_prompts->isEmpty();
    m_variables->setEnabled(needsValues);
    if (m_prompts) EnableOk(!needsValues || m_valuesGiven);
}

void CCRSSetupPage::FillScriptList() {
    // The selection is remembered by name, because refilling can move the script to another row.
    const QListWidgetItem* chosen = m_lastSelection >= 0 ? m_scripts->item(m_lastSelection) : nullptr;
    const QString current = chosen ? chosen->text() : QString();
    // Refilling changes the current row. Unblocked, OnSelchangeScripts would take that for a new
    // choice and drop the values already given.
    const QSignalBlocker quiet(m_scripts);
    FillScriptListBox(m_scripts);
    // A script copied into the folder by hand is not in the index; it is listed after those that are.
    QStringList listed;
    for (int row = 0; row < m_scripts->count(); ++row)
        listed << m_scripts->item(row)->text();
    const QString folder = GetScriptFolder();
    if (!folder.isEmpty()) {
        const QFileInfoList files = QDir(folder).entryInfoList(
            {QStringLiteral("*.CRS")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        // Names are compared without regard to case, so TALKS.CRS is not added beside a listed
        // Talks. A file whose name GetScriptFilePath cannot resolve is left out as well.
        for (const QFileInfo& file : files) {
            const QString name = file.completeBaseName();
            if (!listed.contains(name, Qt::CaseInsensitive) && !GetScriptFilePath(name).isEmpty()) {
                m_scripts->addItem(name);
                listed << name;
            }
        }
    }
    // The script chosen before stays chosen while it is still there.
    m_lastSelection = current.isEmpty() ? -1 : int(listed.indexOf(current));
    m_scripts->setCurrentRow(m_lastSelection);
    // The chosen script has gone, so its text, values and the note that they were given go with
    // it. Otherwise leaving the page would still put the old script into the record.
    if (!current.isEmpty() && m_lastSelection < 0) {
        m_scriptText.clear();
        m_valuesGiven = false;
        ReleaseMaps();
    }
}

// Takes over a newly chosen row: it drops the old script's state, passes the name to the wizard as
// report title, then loads and scans the text.
void CCRSSetupPage::OnSelchangeScripts() {
    const int selection = m_scripts->currentRow();
    // The same row is ignored, so a double click, which calls this again, does not throw away the
    // values entered for that script.
    if (selection < 0 || selection == m_lastSelection) return;
    m_lastSelection = selection;
    m_valuesGiven = false;
    ReleaseMaps();
    const QString name = m_scripts->item(selection)->text();
    // The sheet may be several parents up. The search simply ends without effect when the page is
    // not inside the wizard.
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* wizard = qobject_cast<CReportTypeDlg*>(parent)) {
            wizard->SetCustomReportTitle(name);
            break;
        }
    }
    if (LoadScriptFile(name, m_scriptText)) {
        if (m_scanner) {
            // The scanner must have the text before it is asked for the maps, which from then on
            // belong to the page.
            m_scanner->SetScriptText(m_scriptText);
            m_scanner->DetachVariableMaps(m_prompts, m_values, m_choices);
        }
    } else {
        // A script that cannot be loaded is taken off the list. Removing the row moves the
        // selection to a neighbour, and with signals on this handler would run again for that one.
        const QSignalBlocker quiet(m_scripts);
        RemoveScriptRegistryEntry(selection);
        // The item returned by takeItem belongs to the caller, so it has to be deleted here.
        delete m_scripts->takeItem(selection);
        m_scripts->setCurrentRow(-1);
        m_lastSelection = -1;
    }
    UpdateControls();
}

// A double click chooses the script and goes one step on: to the variables if they are still
// missing, otherwise to OK if that is enabled.
void CCRSSetupPage::OnDblclkScripts() {
    OnSelchangeScripts();
    if (m_variables->isEnabled() && !m_valuesGiven) {
        // Queued, so the dialogue opens after the list has finished handling the double click.
        QMetaObject::invokeMethod(this, &CCRSSetupPage::OnVariables, Qt::QueuedConnection);
        return;
    }
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* sheet = qobject_cast<CMFCPropertySheet*>(parent)) {
            QPushButton* ok = sheet->OkButton();
            // Queued for the same reason: OK can close the wizard, and this page should not go
            // while its list is still in the middle of an event.
            if (ok->isEnabled()) QMetaObject::invokeMethod(ok, &QPushButton::click, Qt::QueuedConnection);
            return;
        }
    }
}

// Needs the factory and all three maps, and does nothing if one is missing.
void CCRSSetupPage::OnVariables() {
    IScriptViewFactory* factory = GetScriptViewFactory();
    if (!factory || !m_prompts || !m_values || !m_choices) return;
    std::unique_ptr<IVariablePromptsDlg> dialog = factory->CreatePromptsDlg(this);
    if (!dialog) return;
    // The dialogue gets plain pointers to the page's maps. They stay valid because it is modal and
    // ends with this method.
    dialog->SetVariableMaps(m_prompts.get(), m_values.get(), m_choices.get());
    // Cancelling does not reset the flag, so values confirmed earlier still count and OK stays
    // enabled.
    if (dialog->DoModal() == QDialog::Accepted) m_valuesGiven = true;
    UpdateControls();
}

void CCRSSetupPage::OnAllEntries() {
    ReadControls();
    UpdateControls();
}

// A start moved past the end takes the end along: with 5 to 8 May, a new start of 12 May gives 12
// to 12 May. Such equal dates then bring up the question in OnKillActive.
void CCRSSetupPage::OnStartDateChange() {
    ReadControls();
    if (m_startDate.isValid() && m_endDate < m_startDate) m_endDate = m_startDate;
    WriteControls();
}

void CCRSSetupPage::OnEndDateChange() {
    ReadControls();
    // The mirror case: an end moved before the start pulls the start back to the same day.
    if (m_endDate.isValid() && m_startDate > m_endDate) m_startDate = m_endDate;
    WriteControls();
}

void CCRSSetupPage::ReadControls() {
    m_startDate = m_startPicker->date();
    m_endDate = m_endPicker->date();
    m_allEntries = m_allEntriesBox->isChecked();
}

void CCRSSetupPage::WriteControls() {
    // Both pickers are quiet while they are set. Otherwise setting the start would run
    // OnStartDateChange, whose ReadControls would overwrite m_endDate with the end picker's old
    // date.
    const QSignalBlocker quietStart(m_startPicker);
    const QSignalBlocker quietEnd(m_endPicker);
    const QDate today = CServices::clock().today();
    // A picker cannot show an invalid date, so it shows today; the member stays invalid until the
    // controls are next read.
    m_startPicker->setDate(m_startDate.isValid() ? m_startDate : today);
    m_endPicker->setDate(m_endDate.isValid() ? m_endDate : today);
    m_allEntriesBox->setChecked(m_allEntries);
}

// Acts on the nearest sheet above the page and does nothing when there is none.
void CCRSSetupPage::EnableOk(bool enable) {
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* sheet = qobject_cast<CMFCPropertySheet*>(parent)) {
            sheet->OkButton()->setEnabled(enable);
            return;
        }
    }
}

// The three maps belong to one script and are dropped together. m_valuesGiven is not reset here,
// so a caller that changes the script clears it too.
void CCRSSetupPage::ReleaseMaps() {
    m_prompts.reset();
    m_values.reset();
    m_choices.reset();
}
