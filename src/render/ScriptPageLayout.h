#pragma once
#include "DisplayPage.h"
#include "ScriptCommand.h"
#include "ScriptRenderState.h"
#include "TextSnippet.h"

#include <QMarginsF>
#include <QSize>
#include <functional>
#include <memory>
#include <vector>

class QImage;
class QPaintDevice;

// A rectangle with inclusive-exclusive edges kept as four values, as page geometry counts them.
struct CPageRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const CPageRect&) const = default;
};

// The page geometry and command layout of the report view, without a window:
// the view hands it the target device, its client size and the executed commands.
class CScriptPageLayout {
public:
    CScriptPageLayout();
    virtual ~CScriptPageLayout();
    CScriptPageLayout(const CScriptPageLayout&) = delete;
    CScriptPageLayout& operator=(const CScriptPageLayout&) = delete;

    // Page setup (from the report document).
    short PaperSize = 9;
    short Orientation = 1;
    QMarginsF MarginsMm{10, 10, 10, 10};
    int NumTabStops = 0;
    ScriptValueMap* VariableValues = nullptr; // not owned
    int FitToPage = 0;

    double PxPerMmX = 0.0;
    double PxPerMmY = 0.0;
    double ScreenRatioX = 1.0;
    double ScreenRatioY = 1.0;
    double Scale = 1.0;
    CPageRect PageRect;
    CPageRect ClientArea;
    CPageRect GapRect;
    CPageRect SheetRect;
    CPageRect PaperRect;
    CPageRect MarginsPx;
    CPageRect ContentRect;
    int TabPitch = 0;
    QSize ScrollSize;
    QSize LineStep;
    QSize PageStep;
    CScriptRenderState RenderState;
    std::vector<std::unique_ptr<CScriptCommand>> PendingCommands;
    double HeaderHeight = 0.0;
    double FooterHeight = 0.0;
    int PrintHeader = 0;
    int PrintFooter = 0;
    int ReplayingPage = 0;
    int LayingOutFooter = 0;

    // Pagination: the executed commands (not owned) split into pages.
    QList<CScriptCommand*>* ExecutedCommands = nullptr;
    std::vector<std::unique_ptr<CDisplayPage>> Pages;
    int CurrentPage = 0;
    int SetPrinterFont = 1;
    CLogFont PrinterFont;
    quint32 PrinterFontColour = 0;
    QString ReportTitle;
    QString PeriodStart;
    QString PeriodEnd;
    // Told the page count after each pagination (the page navigation bar).
    std::function<void(int)> PageCountChanged;

    void Paginate(QPaintDevice* target);
    void RecordCommand(CDisplayPage* page, QList<CScriptCommand*>& pendingLine,
                       CScriptCommand* command) const;
    void MeasureHeaderFooter(CScriptRenderState& state);
    void ApplyPrinterFont(bool atFooter, CScriptRenderState& state);
    static void MakeFontCommand(const CLogFont& font, CScriptCommand* command);
    void AddPageHeader(CScriptRenderState& state);
    void AddPageFooter(CScriptRenderState& state);
    void LoadPrintPreferences();
    void RecalcPageLayout(QPaintDevice* device, QSize clientSize = QSize());
    void DeleteAllPages();
    int GetPageCount() const { return int(Pages.size()); }
    CDisplayPage* GetPage(int index) const;
    int GetTotalCommandCount() const;
    virtual void SetCurrentPage(int page) { CurrentPage = page; }

    // The text of a date: source 0 today, 32 the period start, 64 its end; short,
    // custom (with the format) or else long.
    void FormatRunDate(QString& text, int source, bool shortForm, bool custom, const QString& format) const;
    static void GetPaperSizeMm(short paperCode, short orientation, int& width, int& height);

    // Screen pixels per millimetre: the 96-DPI logical resolution.
    static double ScreenPxPerMm();
    // Where text for the screen is measured and drawn: an image at the layout's pixels
    // per millimetre, so that the window's own resolution plays no part.
    const QPaintDevice* ScreenReference();

    // Works out the page for the target; none means the screen. A paged device
    // (printer, PDF writer) counts as printing. clientSize: the window area.
    void CalcPageGeometry(QPaintDevice* device, QSize clientSize = QSize());
    bool IsPrinting() const { return m_printing; }

    int MmToPixelsX(double mm) const;
    int MmToPixelsY(double mm) const;
    void PaperSizePixels(short paperCode, short orientation, int& width, int& height) const;
    int ScaleInt(int value) const;
    CPageRect ScaleRect(const CPageRect& rect) const;
    CRenderMetrics Metrics() const;
    const CImageCache& ImageCache() const { return *m_images; }
    static bool IsWhite(quint32 colour) { return (colour & 0xFFFFFF) == 0xFFFFFF; }

    // 1 when the command fit on the page, 0 when the page is full.
    int LayoutCommand(CScriptCommand* command);
    void StartPageLayout(CScriptRenderState& state) const;
    void FitImagePercent(const QString& imageFile, quint8& percent) const;

    // Each answers 1 when the page is full.
    int LayoutFont(CScriptRenderState& state);
    int LayoutColour(CScriptRenderState& state);
    int LayoutLineSpacing(CScriptRenderState& state);
    int LayoutText(CScriptRenderState& state);
    int LayoutTab(CScriptRenderState& state);
    int LayoutBlank(CScriptRenderState& state);
    int EndOfLine(CScriptRenderState& state);
    int LayoutEndPage(CScriptRenderState& state);
    int LayoutSeparator(CScriptRenderState& state);
    int LayoutLine(CScriptRenderState& state);
    void AppendToLine(CScriptRenderState& state, const QString& text, bool paragraph);

protected:
    int LineWidth() const;
    int LeftEdge() const;
    int BottomLimit() const;
    double ScaledPitch() const { return TabPitch * Scale; }
    bool StopsWhenFull() const { return !ReplayingPage && !LayingOutFooter; }
    void RestartSnippet(CScriptRenderState& state, const QString& imageFile = QString()) const;
    void CloseSnippet(CScriptRenderState& state) const;
    int EndLineWith(CScriptRenderState& state, CScriptCommand* command);

    void OpenPage(CScriptRenderState& state);

    bool m_printing = false;
    const QPaintDevice* m_device = nullptr;
    std::unique_ptr<QImage> m_screenReference;
    std::unique_ptr<CImageCache> m_images = std::make_unique<CImageCache>();
};
