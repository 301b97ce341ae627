/*
 * Describes the away talks report to the table of report types as a set of functions. Loading,
 * clearing, serializing and drawing are handed on to the document or the view, while the title and
 * the slips mode are read from the setup.
 */
#include "AwayTalksReportType.h"

#include "AwayTalksSetup.h"
#include "AwayTalksSetupPage.h"
#include "LumevoDoc.h"
#include "LumevoView.h"
#include "ReportTypes.h"

namespace {
constexpr int AwayTalksType = 2;
constexpr int AwayTalksName = 12235;
} // namespace

void AddAwayTalksReportType(CReportTypeTable& table) {
    CReportTypeInfo away;
    away.type = AwayTalksType;
    away.nameId = AwayTalksName;
    away.makeSetupPage = [](CLumevoApp& app) { return new CAwayTalksSetupPage(app); };
    away.load = [](CLumevoDoc& document, CReportSetup* setup) { document.LoadAwayTalks(setup); };
    away.clearRows = [](CLumevoDoc& document) { document.ClearAwayTalkRows(); };
    away.serialize = [](CLumevoDoc& document, CArchive& ar) { document.SerializeAwayTalks(ar); };
    away.fillGrid = [](CLumevoView& view) { view.FillAwayTalksGrid(); };
    // A null setup or one of another type gives a null cast, and so an empty title.
    away.printTitle = [](const CReportSetup* setup) {
        const auto* awaySetup = dynamic_cast<const CAwayTalksSetup*>(setup);
        return awaySetup ? awaySetup->ReportTitle : QString();
    };
    away.slipsMode = [](const CReportSetup* setup) {
        const auto* awaySetup = dynamic_cast<const CAwayTalksSetup*>(setup);
        return awaySetup && awaySetup->CreateAwaySlips;
    };
    // The method that fills the grid also draws the slips when it is given a painter and a page.
    away.drawSlips = [](CLumevoView& view, QPainter& painter, int page) {
        view.FillAwayTalksGrid(&painter, page);
    };
    table.Add(std::move(away));
}
