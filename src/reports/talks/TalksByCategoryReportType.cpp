/*
 * Registers the report that lists talks by category: it fills one table entry with the report's
 * number and name id and with functions that make its setup page and pass loading, clearing,
 * serializing and grid filling on to the document or the view.
 */
#include "ReportTypes.h"

#include "LumevoDoc.h"
#include "LumevoView.h"
#include "TalksByCatSetupPage.h"

namespace {
constexpr int TalksByCategoryType = 0;
constexpr int TalksByCategoryName = 12233;
} // namespace

void AddTalksByCategoryReportType(CReportTypeTable& table) {
    CReportTypeInfo info;
    info.type = TalksByCategoryType;
    info.nameId = TalksByCategoryName;
    // Makes a new page at each call, without a parent.
    info.makeSetupPage = [](CLumevoApp& app) { return new CTalksByCatSetupPage(app); };
    info.load = [](CLumevoDoc& document, CReportSetup* setup) { document.LoadTalksByCategory(setup); };
    info.clearRows = [](CLumevoDoc& document) { document.ClearTalksByCategoryRows(); };
    info.serialize = [](CLumevoDoc& document, CArchive& ar) { document.SerializeTalksByCategory(ar); };
    info.fillGrid = [](CLumevoView& view) { view.FillTalksByCategoryGrid(); };
    table.Add(std::move(info));
}
