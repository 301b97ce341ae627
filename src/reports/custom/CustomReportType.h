#pragma once

class CReportTypeTable;

// The custom report, offered only when script views can be made.
void AddCustomReportType(CReportTypeTable& table);
