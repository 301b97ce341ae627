#pragma once

class CReportTypeTable;

// The Talks Annual Review: when each talk was given as a home talk in each year of a range.
void AddTalksReviewReportType(CReportTypeTable& table);
