/*
 * Describes the home talks report to the table of report types. The callbacks pass loading,
 * clearing and archiving to the document and grid filling to the view, while title and page
 * orientation are read from the schedule setup.
 */
#include "HomeTalksReportType.h"

#include "ReportTypes.h"

#include "LumevoDoc.h"
#include "LumevoView.h"
#include "ScheduleSetup.h"
#include "ScheduleSetupPage.h"

namespace {
constexpr int HomeTalksType = 4;
constexpr int HomeTalksName = 12237;
} // namespace

void AddHomeTalksReportType(CReportTypeTable& table) {
    CReportTypeInfo info;
    info.type = HomeTalksType;
    info.nameId = HomeTalksName;
    info.makeSetupPage = [](CLumevoApp& app) { return new CScheduleSetupPage(app); };
    info.load = [](CLumevoDoc& document, CReportSetup* setup) { document.LoadHomeTalks(setup); };
    info.clearRows = [](CLumevoDoc& document) { document.ClearHomeTalksRows(); };
    info.serialize = [](CLumevoDoc& document, CArchive& ar) { document.SerializeHomeTalks(ar); };
    info.fillGrid = [](CLumevoView& view) { view.FillHomeTalksGrid(); };
    info.printTitle = [](const CReportSetup* setup) {
        const auto* schedule = dynamic_cast<const CScheduleSetup*>(setup);
        // A null setup or one of another type gives an empty title.
        return schedule ? schedule->ReportTitle : QString();
    };
    info.needsLandscape = [](const CReportSetup* setup) {
        const auto* schedule = dynamic_cast<const CScheduleSetup*>(setup);
        // Landscape is asked for only when the setup includes away talks; without a schedule setup
        // the answer is false.
        return schedule && schedule->IncludeAwayTalks;
    };
    table.Add(std::move(info));
}
