#pragma once

class CReportTypeTable;

// The Congregations List: its setup page, loader and grid.
void AddCongregationsListReportType(CReportTypeTable& table);
