#pragma once
#include "ReportRow.h"
#include "ReportSetup.h"
#include "TalkTitleRecord.h"

#include <QString>
#include <memory>
#include <vector>

// The setup of a Talks By Category report: how each category's talks are ordered.
class CTalksByCatSetup : public CReportSetup {
public:
    int SortByNumber = 0;
    int SortByTheme = 0;
};

// One category of the Talks By Category report with its talk lines in report order.
// A null talk is an empty slot, as a report file may hold one.
class CTalkCategoryRow : public CReportRow {
public:
    QString Description;
    std::vector<std::unique_ptr<CTalkTitleRecord>> Talks;
};
