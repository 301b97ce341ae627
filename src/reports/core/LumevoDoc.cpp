/*
 * Holds what a report window shows: the report type, its setup, the rows, the title and the views.
 * OnNewDocument asks the chooser for a type and a setup, and LoadReportData finds the type in the
 * table and runs its loader on the document; RefreshReport repeats that for live reports. Commands
 * go first to the script view, if it takes them, and then to the first view or the saving methods.
 * The views are plain pointers the document does not own, so each has to be removed before it is
 * destroyed.
 */
#include "LumevoDoc.h"

#include "DBException.h"
#include "DatabaseTransaction.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "ReportDateText.h"
#include "ReportTypes.h"
#include "ReportView.h"
#include "ScriptParseView.h"
#include "Services.h"
#include "WaitCursor.h"

#include <optional>

namespace {
// The commands of a report window.
constexpr int FileClose = 57602;
constexpr int FileSave = 57603;
constexpr int FileSaveAs = 57604;
constexpr int FilePrint = 57607;
constexpr int FilePrintDirect = 57608;
constexpr int FilePrintPreview = 57609;
constexpr int EditCopy = 57634;
constexpr int FileExport = 32776;
constexpr int NextPane = 57680;
constexpr int PrevPane = 57681;

constexpr int NoInformationFound = 12299;
const QString FixedContentsMark = QStringLiteral(" [Fixed Contents]");
} // namespace

CLumevoDoc::CLumevoDoc(CLumevoApp& app, const CReportTypeTable& types) : m_app(app), m_types(types) {}

CLumevoDoc::~CLumevoDoc() {
    DeleteContents();
}

bool CLumevoDoc::OnNewDocument() {
    DeleteContents();
    m_pathName.clear();
    m_modified = false;
    // The old contents are gone by now, so a cancelled choice leaves an empty document and returns
    // false.
    if (!m_chooser) return false;
    std::optional<ReportChoice> choice = m_chooser();
    if (!choice) return false;
    SetReportType(choice->type);
    const CReportTypeInfo* info = m_types.Find(m_type);
    // Such a type takes its name from the title in the choice; the others take it from the type's
    // text resource.
    const bool namedBySetup = info && info->namedBySetup;
    if (namedBySetup)
        m_reportName = choice->customTitle;
    else if (info)
        m_reportName = m_app.LoadString(info->nameId);
    SetTitle(m_reportName);
    // The setup is only lent to the loader and moves into m_setup afterwards, so during this first
    // load a loader has to work from its argument.
    LoadReportData(m_type, choice->setup.get(), true);
    m_setup = std::move(choice->setup);
    // An empty result gives up the new document, except for types named by their setup, which stay
    // open without rows.
    if (!namedBySetup && GetRowCount() < 1) {
        CServices::message(m_app.LoadString(NoInformationFound), MsgIcon::Information, MsgButtons::Ok,
                           NoInformationFound);
        return false;
    }
    return true;
}

void CLumevoDoc::DeleteContents() {
    // The type's own clean-up runs first, while the rows are still there.
    if (const CReportTypeInfo* info = m_types.Find(m_type); info && info->clearRows) info->clearRows(*this);
    ClearRows();
    CLumevoApp::DeleteReportSetup(m_setup);
}

void CLumevoDoc::SetTitle(const QString& title) {
    // Once the document has a path, that is shown in place of the title passed in.
    QString shown = m_pathName.isEmpty() ? title : m_pathName;
    if (!m_live) shown += FixedContentsMark;
    m_title = shown;
    Q_EMIT TitleChanged(m_title);
}

void CLumevoDoc::SetReportSetup(std::unique_ptr<CReportSetup> setup) {
    m_setup = std::move(setup);
}

void CLumevoDoc::LoadReportData(int reportType, CReportSetup* setup, bool updateStatistics) {
    // Loaders start counting their lines from zero, on a refresh too.
    m_lineCount = 0;
    WaitCursor wait;
    if (updateStatistics) {
        if (m_updateStatistics)
            m_updateStatistics();
        else
            m_app.UpdateStatistics(2, 2);
    }
    if (const CReportTypeInfo* info = m_types.Find(reportType); info && info->load) {
        // The standard loaders only read: one read transaction spares the file lock per statement.
        std::optional<CDatabaseTransaction> reading;
        CDatabase* database = m_app.GetDatabase();
        try {
            // Custom reports run without the surrounding transaction. If it cannot be started,
            // reading stays empty and the commit below is passed over.
            if (reportType != CustomReportType && database && database->IsOpen()) reading.emplace(*database);
        } catch (const CDBException&) {
            // Then each statement runs on its own, as it would without.
        }
        info->load(*this, setup);
        try {
            if (reading) reading->Commit();
        } catch (const CDBException&) {
            // Nothing was written: the rollback on leaving ends it all the same.
        }
    }
    SetModifiedFlag();
}

void CLumevoDoc::RefreshReport(bool updateStatistics) {
    // A report with fixed contents keeps its rows as they are.
    if (!m_live) return;
    if (const CReportTypeInfo* info = m_types.Find(m_type); info && info->beforeRefresh && m_setup)
        info->beforeRefresh(m_setup.get());
    LoadReportData(m_type, m_setup.get(), updateStatistics);
}

// Moves date forward to the latest talk given after it, for one talk number or one congregation.
// It returns true only if date has changed; a database error is shown to the user and returns
// false.
bool CLumevoDoc::GetLastGivenAfter(QDateTime& date, bool byTalkNumber, int talkNumber,
                                   const QString& congregation) {
    QString sql = QStringLiteral("SELECT [Last Given] FROM [Home Talks] WHERE ");
    if (byTalkNumber)
        sql += QStringLiteral("[Talk Number]=%1 ").arg(talkNumber);
    else
        sql += QStringLiteral("[Congregation]='%1' ").arg(CLumevoApp::MakeSqlText(congregation));
    sql += QStringLiteral(" AND [Last Given] > %1 ORDER BY [Last Given] DESC")
               .arg(CLumevoApp::FormatSqlDate(date));
    bool found = false;
    try {
        CRecordset recordset(m_app.GetDatabase());
        recordset.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
        // The latest date comes first in the result, so one record is enough.
        if (!recordset.IsEOF()) {
            const QDateTime given = ReadReportDateText(recordset.GetFieldValue(QStringLiteral("Last Given")));
            // Compared again after conversion: a text that gives no valid or no later date leaves
            // the caller's date alone.
            if (given.isValid() && date.isValid() && given > date) {
                date = given;
                found = true;
            }
        }
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return false;
    }
    return found;
}

CReportRow* CLumevoDoc::GetRow(int i) const {
    // An index out of range gives null. The row still belongs to the document.
    return i >= 0 && i < GetRowCount() ? m_rows[size_t(i)].get() : nullptr;
}

void CLumevoDoc::AddView(IReportView* view) {
    // A view added twice is kept once, so it is updated once.
    if (view && !m_views.contains(view)) m_views.push_back(view);
}

void CLumevoDoc::RemoveView(IReportView* view) {
    m_views.removeAll(view);
}

void CLumevoDoc::UpdateAllViews() {
    for (IReportView* view : std::as_const(m_views))
        view->OnUpdate();
}

bool CLumevoDoc::OnCommand(int id) {
    // A custom report's script view serves its own printing and copying.
    if (auto* target = dynamic_cast<ICommandTarget*>(GetParseView()); target && target->OnCommand(id))
        return true;
    // Null while no view is attached, so each use below tests it.
    IReportView* view = m_views.value(0);
    switch (id) {
    case FileClose:
        // The command counts as handled even when the closing is called off.
        if (!SaveModified()) return true;
        // Asked once: the window's own close does not ask again.
        SetModifiedFlag(false);
        if (view) view->CloseFrame();
        return true;
    case FileSave:
        if (OnUpdateFileSave()) DoFileSave();
        return true;
    case FileSaveAs:
        if (OnUpdateFileSave()) DoSave(QString());
        return true;
    case FilePrint:
    case FilePrintDirect:
        if (view) view->OnFilePrint(id == FilePrintDirect);
        return true;
    case FilePrintPreview:
        if (view) view->OnFilePrintPreview();
        return true;
    case EditCopy:
        if (view && view->CanCopy()) view->OnEditCopy();
        return true;
    case FileExport:
        if (view) view->OnFileExport();
        return true;
    default:
        return false;
    }
}

std::optional<bool> CLumevoDoc::IsCommandEnabled(int id) const {
    // The script view's answer wins; if it has none, the document decides.
    if (const auto* target = dynamic_cast<const ICommandTarget*>(GetParseView()))
        if (const std::optional<bool> enabled = target->IsCommandEnabled(id)) return enabled;
    switch (id) {
    case FileClose:
        return true;
    case FilePrint:
    case FilePrintDirect:
    case FilePrintPreview:
        return !m_views.isEmpty();
    case EditCopy:
        return !m_views.isEmpty() && m_views.first()->CanCopy();
    case FileSave:
    case FileSaveAs:
        return OnUpdateFileSave();
    case FileExport:
        return true;
    // The split panes come with their own parts.
    case NextPane:
    case PrevPane:
        return false;
    default:
        // No value means the command is not known here, unlike false, which means known but
        // disabled.
        return std::nullopt;
    }
}
