/*
 * Registers the talks list report under type 1, with its name id and the functions that create its
 * setup page, load, clear and serialize its rows through the document and fill its grid through
 * the view.
 */
#include "ReportTypes.h"

#include "LumevoDoc.h"
#include "LumevoView.h"
#include "TalksListSetupPage.h"

namespace {
constexpr int TalksListType = 1;
constexpr int TalksListName = 12234;
} // namespace

void AddTalksListReportType(CReportTypeTable& table) {
    CReportTypeInfo info;
    info.type = TalksListType;
    info.nameId = TalksListName;
    // The new page has no parent when it is returned.
    info.makeSetupPage = [](CLumevoApp& app) { return new CTalksListSetupPage(app); };
    info.load = [](CLumevoDoc& document, CReportSetup* setup) { document.LoadTalksList(setup); };
    info.clearRows = [](CLumevoDoc& document) { document.ClearTalksListRows(); };
    info.serialize = [](CLumevoDoc& document, CArchive& ar) { document.SerializeTalksList(ar); };
    info.fillGrid = [](CLumevoView& view) { view.FillTalksListGrid(); };
    table.Add(std::move(info));
}
