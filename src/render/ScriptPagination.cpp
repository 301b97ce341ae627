/*
 * Splits the executed report commands into pages by laying them out one after another against a
 * painter that only measures. RecalcPageLayout has to come first, because Paginate reads the
 * header and footer switches, the printer font and the pixels per millimetre without loading them.
 * Paginate then measures the header and footer, sends each command through LayoutCommand and
 * RecordCommand, and opens a new page when one is full. RenderState carries the running position
 * and style throughout, and every page keeps a copy of the state it starts in.
 */
#include "ArchiveDate.h"
#include "DCWrapper.h"
#include "FormatUtility.h"
#include "LumevoApp.h"
#include "MainWindowHost.h"
#include "ScriptPageLayout.h"
#include "ScriptParser.h"
#include "Services.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <vector>

namespace {

const QString ScriptPaginationPreferences = QStringLiteral("Preferences");

// Dots per metre are whole numbers, so the scale is rounded to the nearest one: 96 DPI is about
// 3.7795 pixels per millimetre and becomes 3780.
std::unique_ptr<QImage> ScriptPaginationScratch(double pxPerMmX, double pxPerMmY) {
    // Stands in for the memory bitmap: only what is measured matters here.
    auto image = std::make_unique<QImage>(378, 378, QImage::Format_RGB32);
    image->setDotsPerMeterX(int(pxPerMmX * 1000 + 0.5));
    image->setDotsPerMeterY(int(pxPerMmY * 1000 + 0.5));
    image->fill(Qt::white);
    return image;
}

// A line moved onto a new page starts there in the style it started in, not the one it ends in.
void ScriptPaginationLineStyle(CScriptRenderState& pageStart, const CScriptRenderState& lineStart) {
    // AssignFrom would overwrite the position as well as the style, so what belongs to the new
    // page is saved here and put back afterwards.
    const QRect bounds = pageStart.Bounds;
    const int x = pageStart.X;
    const double y = pageStart.Y;
    const int bandTop = pageStart.BandTop;
    const std::vector<double> lineTops = pageStart.LineTops;
    pageStart.ClearLine();
    pageStart.AssignFrom(lineStart);
    pageStart.Bounds = bounds;
    pageStart.X = x;
    pageStart.Y = y;
    pageStart.BandTop = bandTop;
    pageStart.LineTops = lineTops;
}

} // namespace

// Sizes are whole millimetres. Every code but 1 gets 210 x 297; code 1 with orientation 2 gives
// 280 x 216.
void CScriptPageLayout::GetPaperSizeMm(short paperCode, short orientation, int& width, int& height) {
    width = paperCode == 1 ? 216 : 210;
    height = paperCode == 1 ? 280 : 297;
    if (orientation == 2) std::swap(width, height);
}

// The short form wins when both flags are set, and format is then ignored. An empty period gives a
// loaded text in place of a date.
void CScriptPageLayout::FormatRunDate(QString& text, int source, bool shortForm, bool custom,
                                      const QString& format) const {
    CLumevoApp* app = AfxGetApp();
    QDate date;
    if (source == 32 || source == 64) {
        const QString period = source == 32 ? PeriodStart : PeriodEnd;
        if (period.isEmpty()) {
            text = app ? app->LoadString(12610) : QString();
            return;
        }
        // The period is held as a script date literal ("#yyyy mm dd#").
        const CArchiveDate literal = CScriptParser::ParseDateLiteral(period);
        QTime time;
        // A literal that can't be read or converted leaves a null date, whatever the conversion
        // had already written, and that goes on to the formatting below.
        if (literal.status != CArchiveDate::valid || !CArchiveDate::FromOleDate(literal.value, date, time))
            date = QDate();
    } else {
        date = CServices::clock().today();
    }
    if (shortForm) {
        // QLocale() picks up the default locale at the moment it is constructed, so the
        // application's locale has to be applied before it.
        if (app) app->ApplyLocale();
        text = QLocale().toString(date, QLocale::ShortFormat);
    } else if (custom) {
        text = CFormatUtility::FormatDateForLanguage(date, CFormatUtility::ValidateDateFormat(format));
    } else {
        text = CFormatUtility::FormatDayMonthYear(date);
    }
}

void CScriptPageLayout::LoadPrintPreferences() {
    CLumevoApp* app = AfxGetApp();
    if (!app) return;
    PrintHeader = app->GetNumberSetting(ScriptPaginationPreferences, QStringLiteral("PrintHeader"), 1);
    PrintFooter = app->GetNumberSetting(ScriptPaginationPreferences, QStringLiteral("PrintFooter"), 1);
    SetPrinterFont = app->GetNumberSetting(ScriptPaginationPreferences, QStringLiteral("SetPrinterFont"), 1);
    QColor colour;
    app->GetReportFont(0, PrinterFont, colour);
    // MakeFontCommand keeps only the low byte of the height, so a negative one must lose its sign
    // here: -12 would otherwise turn into 244.
    PrinterFont.lfHeight = std::abs(PrinterFont.lfHeight);
    PrinterFontColour = StoredFromColor(colour);
    if (!SetPrinterFont) {
        PrinterFont.lfWeight = 400;
        PrinterFont.lfHeight = 10;
        PrinterFont.lfFaceName = QStringLiteral("Times New Roman");
        PrinterFontColour = 0;
    }
}

void CScriptPageLayout::RecalcPageLayout(QPaintDevice* device, QSize clientSize) {
    LoadPrintPreferences();
    CalcPageGeometry(device, clientSize);
}

// The image is kept between calls and rebuilt only when the rounded resolution differs, using the
// same rounding that created it. A rebuild destroys the old image, so callers must not hold on to
// the pointer. A scale not yet worked out falls back to the 96-DPI one.
const QPaintDevice* CScriptPageLayout::ScreenReference() {
    const double x = PxPerMmX > 0 ? PxPerMmX : ScreenPxPerMm();
    const double y = PxPerMmY > 0 ? PxPerMmY : ScreenPxPerMm();
    if (!m_screenReference || m_screenReference->dotsPerMeterX() != int(x * 1000 + 0.5) ||
        m_screenReference->dotsPerMeterY() != int(y * 1000 + 0.5))
        m_screenReference = ScriptPaginationScratch(x, y);
    return m_screenReference.get();
}

void CScriptPageLayout::DeleteAllPages() {
    Pages.clear();
}

// An index out of range gives null. The page stays owned by Pages, so the pointer is dead after
// DeleteAllPages or the next Paginate.
CDisplayPage* CScriptPageLayout::GetPage(int index) const {
    if (index < 0 || index >= int(Pages.size())) return nullptr;
    return Pages[size_t(index)].get();
}

int CScriptPageLayout::GetTotalCommandCount() const {
    int total = 0;
    for (const auto& page : Pages)
        total += page->GetCommandCount();
    return total;
}

// Puts the state at the top of a fresh page and stores a copy in it. The tab pitch is stored
// beside the copy because it is a member of the layout, not of the state.
void CScriptPageLayout::OpenPage(CScriptRenderState& state) {
    auto page = std::make_unique<CDisplayPage>();
    StartPageLayout(state);
    page->StartState.ClearLine();
    page->StartState.AssignFrom(state);
    page->StartTabPitch = TabPitch;
    Pages.push_back(std::move(page));
    // The start state keeps the content top: drawing adds the header itself.
    if (PrintHeader) state.Y += HeaderHeight;
}

// Commands wait in pendingLine until one ends the line, and then go to the page together, so a
// line is never split between two pages. A font, a text of kind 0 and a text of kind 1 are all
// added when the third arrives.
void CScriptPageLayout::RecordCommand(CDisplayPage* page, QList<CScriptCommand*>& pendingLine,
                                      CScriptCommand* command) const {
    const int type = command->GetType();
    bool endsLine =
        type == SCRIPT_EOL || type == SCRIPT_ENDPAGE || type == SCRIPT_SEPARATOR || type == SCRIPT_BLANK;
    // A text's kind is its paragraph flag.
    if (type == SCRIPT_TEXT) endsLine = command->m_nKind != 0;
    if (!endsLine) {
        pendingLine.append(command);
        return;
    }
    for (CScriptCommand* pending : pendingLine)
        page->AddCommand(pending);
    pendingLine.clear();
    page->AddCommand(command);
}

void CScriptPageLayout::Paginate(QPaintDevice* target) {
    DeleteAllPages();
    auto first = std::make_unique<CDisplayPage>();
    // The first page is set up here and not through OpenPage, because the header height that
    // OpenPage adds is not measured yet.
    RenderState.Reset();
    StartPageLayout(RenderState);
    first->StartState.ClearLine();
    first->StartState.AssignFrom(RenderState);
    first->StartTabPitch = TabPitch;
    CDisplayPage* firstPage = first.get();
    Pages.push_back(std::move(first));

    const std::unique_ptr<QImage> scratch = ScriptPaginationScratch(PxPerMmX, PxPerMmY);
    // Font heights come from the target (the printer while printing); the screen's
    // from the same stand-in its pages are drawn with.
    const QPaintDevice* reference = target ? target : ScreenReference();
    std::unique_ptr<QPainter> painter = std::make_unique<QPainter>(scratch.get());
    auto output = std::make_unique<CDCWrapper>(painter.get(), reference);
    output->SetMeasuringOnly(true);
    RenderState.Output = output.get();
    MeasureHeaderFooter(RenderState);
    // Measuring moved the position and changed the style, so the state goes back to the page
    // start. The new wrapper below likewise starts without anything the header and footer set in
    // the old one.
    RenderState.ClearLine();
    RenderState.AssignFrom(firstPage->StartState);
    output = std::make_unique<CDCWrapper>(painter.get(), reference);
    output->SetMeasuringOnly(true);
    RenderState.Output = output.get();
    if (PrintHeader) RenderState.Y += HeaderHeight;

    CLumevoApp* app = AfxGetApp();
    if (app) {
        app->GetRenderProgressWnd().Show(QColor(0, 0, 0xFF), app->LoadString(12587));
        app->GetRenderProgressWnd().SetProgress(1, 0);
    }
    QList<CScriptCommand*> pendingLine;
    CScriptRenderState lineStart;
    lineStart.Reset();
    const int count = ExecutedCommands ? int(ExecutedCommands->size()) : 0;
    for (int i = 0; i < count; ++i) {
        CScriptCommand* command = ExecutedCommands->at(i);
        if (command) {
            // With nothing waiting, this command begins a line, so the state before it is laid out
            // is the one to return to if the line has to move.
            if (pendingLine.isEmpty()) {
                lineStart.ClearLine();
                lineStart.AssignFrom(RenderState);
            }
            // Zero means full here, the opposite of the LayoutText family. If a font and a text
            // are waiting and a second text does not fit, all three are laid out again on the new
            // page and later recorded there.
            if (!LayoutCommand(command)) {
                OpenPage(RenderState);
                ScriptPaginationLineStyle(Pages.back()->StartState, lineStart);
                // The whole line is drawn on the new page, what of it was already laid out
                // on the full one included: measure it there again from its start.
                ScriptPaginationLineStyle(RenderState, lineStart);
                for (CScriptCommand* pending : pendingLine)
                    LayoutCommand(pending);
                // The result is not checked: a line too tall even for an empty page stays on it,
                // and the loop moves on instead of opening pages forever.
                LayoutCommand(command);
            }
            RecordCommand(Pages.back().get(), pendingLine, command);
            // The command is recorded on the page it ends, before the next one opens. As the last
            // command it leaves an empty page, which is dropped after the loop.
            if (command->GetType() == SCRIPT_ENDPAGE) OpenPage(RenderState);
        }
        if (app) app->GetRenderProgressWnd().SetProgress(1, 100 * (i + 1) / count);
    }
    // A line still open at the end is shown on the last page, not lost.
    for (CScriptCommand* pending : pendingLine)
        Pages.back()->AddCommand(pending);
    pendingLine.clear();
    if (app) app->GetRenderProgressWnd().DestroyWindow();
    // The order matters: the state points to the wrapper, the wrapper uses the painter, and the
    // painter must be gone before the scratch image it paints on.
    RenderState.Output = nullptr;
    output.reset();
    painter.reset();

    // The first page stays even when empty, so the count is at least 1 and the last index is never
    // negative. With 3 pages left, a CurrentPage of 4 becomes 2.
    if (Pages.size() >= 2 && Pages.back()->GetCommandCount() == 0) Pages.pop_back();
    const int pages = int(Pages.size());
    if (PageCountChanged) PageCountChanged(pages);
    if (CurrentPage >= pages) SetCurrentPage(pages - 1);
}

// Lays out both parts once and takes how far Y moved as their heights, then restores the caller's
// state from the copy. The font is applied with atFooter false, since that position depends on the
// FooterHeight being measured here.
void CScriptPageLayout::MeasureHeaderFooter(CScriptRenderState& state) {
    CScriptRenderState copy;
    copy.Reset();
    copy.AssignFrom(state);
    ApplyPrinterFont(false, state);
    double before = state.Y;
    AddPageHeader(state);
    HeaderHeight = state.Y - before;
    before = state.Y;
    AddPageFooter(state);
    FooterHeight = state.Y - before;
    state.ClearLine();
    state.AssignFrom(copy);
}

void CScriptPageLayout::ApplyPrinterFont(bool atFooter, CScriptRenderState& state) {
    // The content bottom is unscaled but FooterHeight is already scaled, so only the first is
    // multiplied: a bottom of 1000 at scale 0.5 with a footer of 40 gives 460.
    if (atFooter && state.Output) state.Y = ContentRect.bottom * Scale - FooterHeight;
    RestartSnippet(state);
    CScriptCommand* previous = state.CurrentCommand;
    auto command = std::make_unique<CScriptCommand>();
    // The layout methods read their values from CurrentCommand, so one temporary command is
    // refilled for each step. The previous pointer must be restored before the temporary is
    // destroyed on return.
    state.CurrentCommand = command.get();
    MakeFontCommand(PrinterFont, command.get());
    LayoutFont(state);
    command->SetColour(4, 0xFFFFFF);
    LayoutColour(state);
    command->SetColour(2, 0xFFFFFF);
    LayoutColour(state);
    command->SetColour(1, PrinterFontColour);
    LayoutColour(state);
    command->SetLineSpacing(10);
    LayoutLineSpacing(state);
    state.CurrentCommand = previous;
}

// Only a weight of exactly 700 adds 4 to the style; with italic that makes 5, and with underline
// as well 7. The height must lie within 0 to 255, as 300 would become 44.
void CScriptPageLayout::MakeFontCommand(const CLogFont& font, CScriptCommand* command) {
    quint8 style = font.lfWeight == 700 ? 4 : 0;
    if (font.lfItalic) style += 1;
    if (font.lfUnderline) style += 2;
    command->SetFont(font.lfFaceName, quint8(font.lfHeight & 0xFF), style, 1, 119, QString());
}

void CScriptPageLayout::AddPageHeader(CScriptRenderState& state) {
    // Without an output nothing is laid out and Y stays put, so the measured height is 0.
    if (!state.Output || !state.Output->GetDC()) return;
    RestartSnippet(state);
    CScriptCommand* previous = state.CurrentCommand;
    auto command = std::make_unique<CScriptCommand>();
    state.CurrentCommand = command.get();
    command->SetFont(QString(), 0, 0, 2, 16, QString());
    LayoutFont(state);
    AppendToLine(state, ReportTitle, false);
    command->SetEndOfLine();
    EndOfLine(state);
    command->SetSeparator(100, 17);
    LayoutSeparator(state);
    state.CurrentCommand = previous;
    // Leaves an empty snippet and no line items, so that the title does not run into the first
    // line of the page.
    RestartSnippet(state);
    state.CurrentSnippet->SetText(QString());
    state.LineItems->clear();
}

void CScriptPageLayout::AddPageFooter(CScriptRenderState& state) {
    if (!state.Output || !state.Output->GetDC()) return;
    // Makes StopsWhenFull false, because the footer is laid out at the bottom, where a full page
    // would otherwise be reported. It must be cleared again at the end, or the commands that
    // follow would no longer break pages.
    LayingOutFooter = 1;
    RestartSnippet(state);
    CScriptCommand* previous = state.CurrentCommand;
    auto command = std::make_unique<CScriptCommand>();
    state.CurrentCommand = command.get();
    command->SetFont(QString(), 0, 0, 1, 16, QString());
    LayoutFont(state);
    command->SetSeparator(100, 17);
    LayoutSeparator(state);
    command->SetTab(true, 0, 1);
    LayoutTab(state);
    CLumevoApp* app = AfxGetApp();
    QString page = app ? app->LoadString(12371) : QStringLiteral("%d / %d");
    // CurrentPage counts from 0. The first number replaces its placeholder, so the next search
    // finds the second: page index 2 of 5 gives "3 / 5" with the fallback pattern.
    page.replace(page.indexOf(QStringLiteral("%d")), 2, QString::number(CurrentPage + 1));
    page.replace(page.indexOf(QStringLiteral("%d")), 2, QString::number(std::max(1, GetPageCount())));
    AppendToLine(state, page, false);
    command->SetTab(true, quint8(NumTabStops & 0xFF), 4);
    LayoutTab(state);
    QString date;
    FormatRunDate(date, 0, true, false, QString());
    AppendToLine(state, date, false);
    command->SetEndOfLine();
    EndOfLine(state);
    state.CurrentCommand = previous;
    RestartSnippet(state);
    state.LineItems->clear();
    LayingOutFooter = 0;
}
