#pragma once

class CReportTypeTable;

// The Talks Summary: the home and away talks of chosen meeting dates of one year.
void AddTalksSummaryReportType(CReportTypeTable& table);
