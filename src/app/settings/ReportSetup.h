#pragma once

// Base of every report type's setup record. The records are owned through
// std::unique_ptr<CReportSetup>, so each is destroyed as the class it was made as,
// whatever report type the document holds.
class CReportSetup {
public:
    virtual ~CReportSetup() = default;

protected:
    CReportSetup() = default;
    CReportSetup(const CReportSetup&) = default;
    CReportSetup& operator=(const CReportSetup&) = default;
};
