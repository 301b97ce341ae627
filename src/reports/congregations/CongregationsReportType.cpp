/*
 * Registers the congregations list as report type 3 by filling a table entry with small callbacks,
 * which pass loading, clearing, serializing and grid filling on to the document or view they are
 * handed.
 */
#include "CongregationsReportType.h"

#include "CongsSetupPage.h"
#include "LumevoDoc.h"
#include "LumevoView.h"
#include "ReportTypes.h"

namespace {
constexpr int CongregationsListType = 3;
constexpr int CongregationsListName = 12236;
} // namespace

void AddCongregationsListReportType(CReportTypeTable& table) {
    CReportTypeInfo info;
    info.type = CongregationsListType;
    info.nameId = CongregationsListName;
    info.makeSetupPage = [](CLumevoApp& app) { return new CCongsSetupPage(app); };
    info.load = [](CLumevoDoc& document, CReportSetup* setup) { document.LoadCongregationsList(setup); };
    info.clearRows = [](CLumevoDoc& document) { document.ClearCongregationsListRows(); };
    info.serialize = [](CLumevoDoc& document, CArchive& ar) { document.SerializeCongregationsList(ar); };
    info.fillGrid = [](CLumevoView& view) { view.FillCongregationsGrid(); };
    // The entry is moved into the table, so it must be complete by now.
    table.Add(std::move(info));
}
