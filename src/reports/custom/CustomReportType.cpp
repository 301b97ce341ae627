/*
 * Enters the custom report in the table of report types as callbacks that make its setup page and
 * pass loading and archiving to the document.
 */
#include "CustomReportType.h"

#include "CRSSetupPage.h"
#include "LumevoDoc.h"
#include "ReportTypes.h"
#include "ScriptParseView.h"

namespace {
constexpr int CustomReportName = 12240;
} // namespace

void AddCustomReportType(CReportTypeTable& table) {
    // Without a factory no script could be parsed or shown, so it must be set before this runs for
    // the type to appear.
    if (!GetScriptViewFactory()) return;
    CReportTypeInfo info;
    info.type = CLumevoDoc::CustomReportType;
    info.nameId = CustomReportName;
    info.makeSetupPage = [](CLumevoApp& app) { return new CCRSSetupPage(app); };
    info.load = [](CLumevoDoc& document, CReportSetup* setup) { document.LoadCustomReport(setup); };
    // A custom report has no rows of its own.
    info.clearRows = [](CLumevoDoc&) {};
    info.serialize = [](CLumevoDoc& document, CArchive& ar) { document.SerializeCustomReport(ar); };
    info.fillGrid = [](CLumevoView&) {};
    info.namedBySetup = true;
    table.Add(std::move(info));
}
