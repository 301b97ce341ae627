#include "CustomReportExport.h"

#include "LumevoApp.h"
#include "ScriptRenderCore.h"
#include "Services.h"
#include "WordDC.h"

#include <QFileInfo>
#include <QWidget>

namespace {

constexpr int CustomExportSpecifyFile = 12260;  // "Specify Export File"
constexpr int CustomExportProgressText = 12138; // "Exporting %d%% complete ..."
constexpr int CustomExportIdleMessage = 0xE001;

// The state as it was before the header or footer changed it.
void CustomExportKeep(CScriptRenderState& copy, const CScriptRenderState& state) {
    copy.Reset();
    copy.AssignFrom(state);
}

void CustomExportRestore(CScriptRenderState& state, const CScriptRenderState& copy) {
    state.ClearLine();
    state.AssignFrom(copy);
}

} // namespace

bool IsCustomReportExportEnabled() {
    const CLumevoApp* app = AfxGetApp();
    return app && app->IsWordAvailable();
}

bool ExportCustomReport(CScriptRenderCore& core, QWidget* parent) {
    CLumevoApp* app = AfxGetApp();
    const QString title =
        app ? app->LoadString(CustomExportSpecifyFile) : QStringLiteral("Specify Export File");
    QString path =
        CServices::fileDialog().getSaveFileName(title, QString(), QStringLiteral("Word Documents (*.DOC)"));
    if (path.isEmpty()) return false;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".DOC");
    if (parent) parent->repaint();
    ExportCustomReportToWord(core, path);
    return true;
}

void ExportCustomReportToWord(CScriptPageLayout& layout, const QString& path) {
    CLumevoApp* app = AfxGetApp();
    if (app) app->ResetProgress(true);
    auto target = std::make_unique<CWordDC>(path, false);
    target->SetPageSetup();
    target->ReadDisplayPreference();
    // The title stands once, in the Word page header.
    if (layout.PrintHeader)
        target->SetTitle(layout.ReportTitle, &layout.PrinterFont, layout.PrinterFontColour);

    // One Word tab stop takes the same share of the usable page width as 5 mm
    // of the content width; pitches are unscaled device pixels.
    const double scale = layout.Scale;
    layout.Scale = 1.0;
    layout.TabPitch = layout.MmToPixelsX(5.0);
    layout.Scale = scale;
    const int contentWidth = layout.ContentRect.Width();
    if (contentWidth > 0) target->SetTabPitch(layout.TabPitch * 100.0 / contentWidth);

    CScriptRenderState& state = layout.RenderState;
    layout.StartPageLayout(state);
    state.Output = target.get();

    const int total = layout.GetTotalCommandCount();
    const int pages = layout.GetPageCount();
    int done = 0;
    for (int index = 0; index < pages; ++index) {
        const CDisplayPage* page = layout.GetPage(index);
        state.ClearLine();
        state.AssignFrom(page->StartState);
        CScriptRenderState copy;
        if (layout.PrintHeader) {
            // The printer font tells Word left alignment and single spacing, which stay.
            CustomExportKeep(copy, state);
            layout.ApplyPrinterFont(false, state);
            layout.AddPageHeader(state);
            CustomExportRestore(state, copy);
            state.Y += layout.HeaderHeight;
            state.BandTop = int(state.Y + 0.5);
        }
        layout.ReplayingPage = 1;
        const int count = page->GetCommandCount();
        for (int i = 0; i < count; ++i) {
            if (app && total > 0) app->SetProgress(CustomExportProgressText, (done + i + 1) * 100 / total);
            CScriptCommand* command = page->GetCommand(i);
            if (!command) continue;
            // Word breaks the pages itself after the last one.
            if (index == pages - 1 && command->GetType() == SCRIPT_ENDPAGE) continue;
            layout.LayoutCommand(command);
        }
        layout.ReplayingPage = 0;
        done += count;
        if (layout.PrintFooter) CustomExportKeep(copy, state);
        // Writes the line still in progress at the page's end, footer or not: the
        // next page starts a line of its own, and after the last nothing would.
        CScriptCommand endOfLine;
        endOfLine.SetEndOfLine();
        layout.LayingOutFooter = 1;
        layout.LayoutCommand(&endOfLine);
        layout.LayingOutFooter = 0;
        if (layout.PrintFooter) {
            layout.ApplyPrinterFont(true, state);
            layout.AddPageFooter(state);
            CustomExportRestore(state, copy);
        }
    }
    // The page numbers stand once, in the Word page footer.
    if (layout.PrintFooter) target->AddFooter(&layout.PrinterFont, layout.PrinterFontColour);

    state.Output = nullptr;
    state.CurrentCommand = nullptr;
    // Destroying the target saves the document and shows it when asked.
    target.reset();
    if (app) app->SetProgress(CustomExportIdleMessage, -1);
}
