#pragma once

// Base of every report type's row record: the document owns its rows through
// std::unique_ptr<CReportRow>, so each is destroyed as the class it was made as.
class CReportRow {
public:
    virtual ~CReportRow() = default;

protected:
    CReportRow() = default;
    CReportRow(const CReportRow&) = default;
    CReportRow& operator=(const CReportRow&) = default;
};
