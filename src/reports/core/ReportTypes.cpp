/*
 * Builds the table of report types through which the wizard and other code reach a type's
 * functions by its number. Standard collects the entries, Add keeps them sorted and unique by
 * type, and Find looks one up.
 */
#include "ReportTypes.h"

#include "AwayTalksReportType.h"
#include "CongregationsReportType.h"
#include "CustomReportType.h"
#include "HomeTalksReportType.h"
#include "HospitalitySetupPage.h"
#include "LumevoDoc.h"
#include "LumevoView.h"
#include "TalksReviewReportType.h"
#include "TalksSummaryReportType.h"

namespace {
constexpr int HospitalityListType = 5;
constexpr int HospitalityListName = 12238;
} // namespace

void AddTalksByCategoryReportType(CReportTypeTable& table);
void AddTalksListReportType(CReportTypeTable& table);

// The order of these calls does not affect the table's order, since Add sorts by type. It matters
// only if two entries share a number: the later one wins.
CReportTypeTable CReportTypeTable::Standard() {
    CReportTypeTable table;
    AddTalksByCategoryReportType(table);
    AddTalksListReportType(table);
    AddAwayTalksReportType(table);
    AddHomeTalksReportType(table);
    // The callbacks not set here stay empty, and calling an empty std::function throws, so users
    // of an entry test the optional ones first.
    CReportTypeInfo hospitality;
    hospitality.type = HospitalityListType;
    hospitality.nameId = HospitalityListName;
    hospitality.makeSetupPage = [](CLumevoApp& app) { return new CHospitalitySetupPage(app); };
    hospitality.load = [](CLumevoDoc& document, CReportSetup* setup) { document.LoadHospitalityList(setup); };
    hospitality.clearRows = [](CLumevoDoc& document) { document.ClearHospitalityRows(); };
    hospitality.serialize = [](CLumevoDoc& document, CArchive& ar) { document.SerializeHospitalityList(ar); };
    hospitality.fillGrid = [](CLumevoView& view) { view.FillHospitalityListGrid(); };
    table.Add(std::move(hospitality));
    AddCongregationsListReportType(table);
    AddTalksSummaryReportType(table);
    AddTalksReviewReportType(table);
    AddCustomReportType(table);
    return table;
}

void CReportTypeTable::Add(CReportTypeInfo info) {
    for (CReportTypeInfo& existing : m_types) {
        if (existing.type == info.type) {
            existing = std::move(info);
            return;
        }
    }
    // Finds the first entry with a higher type and inserts before it: 5 added to 2, 4, 8 lands
    // before 8, and 9 would go to the end.
    const auto later = std::find_if(m_types.begin(), m_types.end(),
                                    [&](const CReportTypeInfo& each) { return each.type > info.type; });
    m_types.insert(later, std::move(info));
}

// The pointer leads into the table's own list, so it must not be kept across a call of Add.
const CReportTypeInfo* CReportTypeTable::Find(int type) const {
    for (const CReportTypeInfo& info : m_types)
        if (info.type == type) return &info;
    return nullptr;
}
