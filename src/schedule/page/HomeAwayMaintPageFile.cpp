// Export and Import of the Away/Home Talks page.
#include "HomeAwayMaintPage.h"

#include "DBException.h"
#include "HomeAwayTalksFile.h"
#include "HomeAwayTalksImport.h"
#include "LumevoApp.h"
#include "Services.h"
#include "TabDelimitedImport.h"
#include "TabDelimitedPrompts.h"
#include "TabDelimitedReader.h"
#include "TalkHistoryData.h"
#include "WaitCursor.h"

#include <algorithm>

namespace {
constexpr int UnknownTalkId = 12129;
constexpr int HomeDateExistsId = 12130;
constexpr int NoHomeTalkId = 12131;
} // namespace

// Works on the days now loaded, not on the tables, so days that the today filter keeps out of the
// schedule are not exported.
void CHomeAwayMaintPage::OnExport() {
    QString path;
    if (!CTabDelimitedPrompts::ChooseExportFile(path)) return;
    // One record per day, in date order.
    QList<const CTalkEntryRecord*> days;
    // The map holds one record for a key. Where two records share a date, CScheduleData::Store
    // leaves the later one under the key, and that one is exported.
    for (const CTalkEntryRecord* day : std::as_const(m_schedule.m_mapSchedule))
        days << day;
    std::stable_sort(days.begin(), days.end(),
                     [](const CTalkEntryRecord* a, const CTalkEntryRecord* b) { return a->Date < b->Date; });
    CTabDelimitedPrompts::ShowExportResult(CHomeAwayTalksFile::Write(path, days));
}

// Reads and checks the whole file before anything is written: a bad line ends the command with a
// message while the tables are still untouched. After the insert, the schedule, the history and
// the day states are brought up to date in turn.
void CHomeAwayMaintPage::OnImport() {
    CLumevoApp* app = AfxGetApp();
    if (!app || !app->GetDatabase()) return;
    QString path;
    if (!CTabDelimitedPrompts::ChooseImportFile(path)) return;
    QSet<QString> talkNumbers;
    try {
        CHomeAwayTalksImport::LoadTalkNumbers(*app->GetDatabase(), talkNumbers);
    } catch (const CDBException& e) {
        // The import goes on with the numbers read so far.
        CServices::message(e.m_strError, MsgIcon::Error);
    }
    const std::unique_ptr<CTabDelimitedReader> reader = CTabDelimitedPrompts::OpenImportFile(path);
    if (!reader) return;
    const bool replace = CTabDelimitedPrompts::AskReplace();

    // Holds dates without a time, so a day counts as loaded whatever time of day its record
    // carries.
    QSet<QDate> loaded;
    for (const CTalkEntryRecord* day : std::as_const(m_schedule.m_mapSchedule))
        loaded.insert(day->Date.date());
    CHomeAwayTalksImport import(replace, loaded, talkNumbers, CHomeAwayTalksFile::Separator());
    const bool read = import.Read(*reader);
    reader->Close();
    if (!read) {
        switch (import.GetStatus()) {
        case CHomeAwayTalksImport::Status::UnknownTalk:
            CTabDelimitedPrompts::ShowError(UnknownTalkId, {import.GetBadNumber(), import.GetLine()});
            break;
        case CHomeAwayTalksImport::Status::HomeDateExists:
            CTabDelimitedPrompts::ShowError(HomeDateExistsId, {import.GetDateKey(), import.GetLine()});
            break;
        case CHomeAwayTalksImport::Status::NoHomeTalk:
            CTabDelimitedPrompts::ShowError(NoHomeTalkId, {import.GetDateKey(), import.GetLine()});
            break;
        case CHomeAwayTalksImport::Status::Malformed:
        // Read has returned false here, so this status names no cause of its own and gets the
        // general message with the line.
        case CHomeAwayTalksImport::Status::Read:
            CTabDelimitedPrompts::ShowParseError(import.GetLine());
            break;
        }
        return;
    }

    bool allImported = false;
    // False means that no table changed, so the loaded schedule still stands and needs no reload.
    if (!InsertImportedEntries(import, replace, allImported)) return;
    LoadSchedule();
    SelectCurrentDay();
    UpdateControls();
    // A failed refresh is shown but does not undo the import, so the result is still reported at
    // the end.
    if (m_schedule.m_pTalkHistoryData) {
        try {
            m_schedule.m_pTalkHistoryData->RefreshAll();
        } catch (const CDBException& e) {
            CServices::message(e.m_strError, MsgIcon::Error);
        }
    }
    RefreshDayStates();
    CTabDelimitedPrompts::ShowImportResult(allImported);
}

// Returns whether the tables changed and tells through allImported whether everything went in.
// AllImported gives true and true, NothingChanged false and false, and a result other than these
// two gives true with allImported false.
bool CHomeAwayMaintPage::InsertImportedEntries(const CHomeAwayTalksImport& import, bool replace,
                                               bool& allImported) {
    allImported = false;
    WaitCursor wait;
    // The application and its database are used unchecked; OnImport has tested both before it
    // calls this.
    CTabDelimitedImport tables(*AfxGetApp()->GetDatabase(), CHomeAwayTalksImport::Tables());
    tables.SetReplace(replace, import.Overlaps());
    import.AddStatements(tables);
    const CTabDelimitedImport::Result result = tables.Run();
    allImported = result == CTabDelimitedImport::Result::AllImported;
    return result != CTabDelimitedImport::Result::NothingChanged;
}
