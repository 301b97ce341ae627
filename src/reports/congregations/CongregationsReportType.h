#pragma once

class CReportTypeTable;

// The Congregations List: its setup page, loader, grid and report-file payload.
void AddCongregationsListReportType(CReportTypeTable& table);
