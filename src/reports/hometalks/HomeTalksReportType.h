#pragma once

class CReportTypeTable;

// Report type 4, "Home Talks": the home talk schedule with the away talks of the same dates.
void AddHomeTalksReportType(CReportTypeTable& table);
