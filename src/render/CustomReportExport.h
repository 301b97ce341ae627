#pragma once

class CScriptPageLayout;
class CScriptRenderCore;
class QString;
class QWidget;

// File > Export of a custom report into a Word document.

// The command is offered only while Word exports are available.
bool IsCustomReportExportEnabled();
// Asks for the file and writes the report's pages into it; false when the user
// cancelled, and then nothing is written. The parent is repainted before the export.
bool ExportCustomReport(CScriptRenderCore& core, QWidget* parent);
// Replays the laid-out pages on a Word target that writes the document to path,
// with the status bar's progress.
void ExportCustomReportToWord(CScriptPageLayout& layout, const QString& path);
