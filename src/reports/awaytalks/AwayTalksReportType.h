#pragma once

class CReportTypeTable;

// Report type 2: the away talks as a grid or as slips of four to a page.
void AddAwayTalksReportType(CReportTypeTable& table);
