/*
 * Registers the talks summary in the report type table, with functions that forward to its page,
 * document and view, and adds two steps of its own: a print title and a renewal of the dates
 * before a refresh.
 */
#include "TalksSummaryReportType.h"

#include "LumevoApp.h"
#include "LumevoDoc.h"
#include "LumevoView.h"
#include "ReportTypes.h"
#include "TalkSummarySetup.h"
#include "TalkSummarySetupPage.h"

void AddTalksSummaryReportType(CReportTypeTable& table) {
    constexpr int TalksSummaryType = 6;
    constexpr int TalksSummaryName = 12239;
    CReportTypeInfo info;
    info.type = TalksSummaryType;
    info.nameId = TalksSummaryName;
    info.makeSetupPage = [](CLumevoApp& app) { return new CTalkSummarySetupPage(app); };
    info.load = [](CLumevoDoc& document, CReportSetup* setup) { document.LoadTalksSummary(setup); };
    info.clearRows = [](CLumevoDoc& document) { document.ClearTalksSummaryRows(); };
    info.serialize = [](CLumevoDoc& document, CArchive& ar) { document.SerializeTalksSummary(ar); };
    info.fillGrid = [](CLumevoView& view) { view.FillTalksSummaryGrid(); };
    info.printTitle = [](const CReportSetup* setup) {
        // A null setup, or one of another type, gives an empty title.
        const auto* summary = dynamic_cast<const CTalkSummarySetup*>(setup);
        return summary ? summary->ReportTitle : QString();
    };
    // A live report whose dates were all chosen takes the year's dates anew, new talk dates included.
    info.beforeRefresh = [](CReportSetup* setup) {
        // The dates are renewed just when the application exists, the setup is a talks summary and
        // all dates were selected; a hand-picked choice is left alone.
        auto* summary = dynamic_cast<CTalkSummarySetup*>(setup);
        CLumevoApp* app = AfxGetApp();
        if (app && summary && summary->AllDatesSelected)
            CTalkSummarySetupPage::RefreshMeetingDates(*app, summary);
    };
    table.Add(std::move(info));
}
