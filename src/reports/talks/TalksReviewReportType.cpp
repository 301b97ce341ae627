/*
 * Registers the annual review in the report type table by filling one record with its type number,
 * its name's id and small functions that forward to the page, the document or the view; the table
 * takes the record over by move.
 */
#include "TalksReviewReportType.h"

#include "LumevoDoc.h"
#include "LumevoView.h"
#include "ReportTypes.h"
#include "TalksReviewPage.h"

void AddTalksReviewReportType(CReportTypeTable& table) {
    constexpr int TalksReviewType = 8;
    constexpr int TalksReviewName = 5015;
    CReportTypeInfo info;
    info.type = TalksReviewType;
    info.nameId = TalksReviewName;
    info.makeSetupPage = [](CLumevoApp& app) { return new CTalksReviewPage(app); };
    info.load = [](CLumevoDoc& document, CReportSetup* setup) { document.LoadTalksReview(setup); };
    info.clearRows = [](CLumevoDoc& document) { document.ClearTalksReviewRows(); };
    info.serialize = [](CLumevoDoc& document, CArchive& ar) { document.SerializeTalksReview(ar); };
    info.fillGrid = [](CLumevoView& view) { view.FillTalksReviewGrid(); };
    table.Add(std::move(info));
}
