/*
 * Shows one page of a laid-out report in a scroll area, prints or previews it, and keeps a pager
 * bar in step. The core holds the page number, the geometry and the drawing; the view gives it the
 * viewport size, turns its scroll size into scroll bar ranges and has it draw in paintEvent. When
 * the core changes the page, its override calls the view, which stores the page, repaints and
 * tells the bar. Printing borrows the same core: OnBeginPrinting lays it out for the printer, and
 * OnEndPrinting must follow to bring back the screen layout.
 */
#include "ScriptRenderView.h"

#include "LumevoApp.h"
#include "PrintFailure.h"
#include "QtPrinterSystem.h"
#include "ScriptViewPagerBar.h"
#include "Services.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>

namespace {
constexpr int PageSizeWarning = 12085;
constexpr int TabPositionHint = 5184;
constexpr int IdleMessage = 57345;
constexpr int RightToLeftLanguage = 26;

// The last mouse position the tab hint saw, one for the whole program.
QPoint g_renderViewLastMouse(-1, -1);

// The core that tells its window of the page that pagination leaves shown.
class ScriptRenderViewCore : public CScriptRenderCore {
public:
    explicit ScriptRenderViewCore(CScriptRenderView& view) : m_view(view) {}
    void SetCurrentPage(int page) override {
        CScriptRenderCore::SetCurrentPage(page);
        m_view.SetCurrentPage(page);
    }

private:
    CScriptRenderView& m_view;
};
} // namespace

CScriptRenderView::CScriptRenderView(QWidget* parent)
    : QAbstractScrollArea(parent), m_core(std::make_unique<ScriptRenderViewCore>(*this)) {
    setObjectName(QStringLiteral("ScriptRenderView"));
    setFrameShape(QFrame::Box);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // A new pagination can end with fewer pages than the current index: with 3 pages, only indexes
    // 0 to 2 are passed on to the bar.
    m_core->PageCountChanged = [this](int pages) {
        if (!PagerBar) return;
        PagerBar->SetPageCount(pages);
        // The bar's list starts again at the first entry; it follows the page shown.
        if (m_core->CurrentPage < pages) PagerBar->SetCurrentPage(m_core->CurrentPage);
    };
    m_core->LoadPrintPreferences();
}

CScriptRenderView::~CScriptRenderView() = default;

bool CScriptRenderView::IsRightToLeft() {
    const CLumevoApp* app = AfxGetApp();
    return app && app->GetDatabaseLanguage() == RightToLeftLanguage;
}

void CScriptRenderView::SetCurrentPage(int page) {
    // The field is set directly, because the core's own SetCurrentPage calls this method and the
    // two would then call each other without end.
    m_core->CurrentPage = page;
    viewport()->update();
    if (PagerBar) PagerBar->SetCurrentPage(page);
}

void CScriptRenderView::SetFitToPage(bool fit) {
    m_core->FitToPage = fit ? 1 : 0;
    Relayout();
}

void CScriptRenderView::Relayout() {
    m_core->CalcPageGeometry(nullptr, viewport()->size());
    UpdateScrollBars();
    viewport()->update();
}

void CScriptRenderView::RecalcPageLayout() {
    m_core->LoadPrintPreferences();
    Relayout();
}

void CScriptRenderView::UpdateScrollBars() {
    const QSize area = viewport()->size();
    const QSize content = m_core->ScrollSize;
    // Content 1000 wide in an area 800 wide gives a range of 0 to 200; content that fits gives 0
    // to 0, so there is nothing to scroll.
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - area.width()));
    horizontalScrollBar()->setPageStep(std::max(1, area.width()));
    horizontalScrollBar()->setSingleStep(std::max(1, m_core->LineStep.width()));
    verticalScrollBar()->setRange(0, std::max(0, content.height() - area.height()));
    verticalScrollBar()->setPageStep(std::max(1, area.height()));
    verticalScrollBar()->setSingleStep(std::max(1, m_core->LineStep.height()));
}

void CScriptRenderView::CopyToClipboard() {
    CLumevoApp::CopyTextToClipboard(m_core->GetCopyText());
}

void CScriptRenderView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    // The viewport does not fill its own background, so the surround is painted here, before the
    // translation, to cover the visible area at any scroll position.
    painter.fillRect(viewport()->rect(), palette().window());
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    m_core->DrawPage(painter, false, IsRightToLeft());
}

void CScriptRenderView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    Relayout();
}

void CScriptRenderView::scrollContentsBy(int dx, int) {
    viewport()->update();
    // A purely vertical scroll repaints but emits nothing.
    if (dx && m_core->EditorMode) Q_EMIT HorizontalScrolled();
}

void CScriptRenderView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    QAbstractScrollArea::mousePressEvent(event);
}

void CScriptRenderView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    // A repeat of the last position neither rewrites the status bar nor emits the signal.
    if (m_core->EditorMode && position != g_renderViewLastMouse) {
        if (CLumevoApp* app = AfxGetApp()) {
            // The scroll value turns the mouse position into a content position: scrolled by 100
            // with the mouse at 30, the tab is looked up at 130.
            const int tab = m_core->TabIndexAt(horizontalScrollBar()->value() + position.x());
            if (tab >= 0)
                app->SetStatusBarText(app->FormatString(TabPositionHint, {tab}));
            else
                app->SetProgress(IdleMessage, -1);
        }
        g_renderViewLastMouse = position;
        Q_EMIT HorizontalScrolled();
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CScriptRenderView::OnFilePrint(bool direct) {
    CLumevoApp* app = AfxGetApp();
    QPrinter printer(QPrinter::HighResolution);
    CPrinterSetup setup;
    // The stored setup is applied before the dialog opens, so the dialog starts from it. Accepted
    // choices are stored before printing and so outlast a failed job; a cancelled dialog stores
    // nothing.
    if (app && app->GetPrinterSetup(setup)) CQtPrinterSystem::ApplySetup(setup, printer);
    if (!direct) {
        QPrintDialog dialog(&printer, this);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setMinMax(1, std::max(1, m_core->GetPageCount()));
        if (dialog.exec() != QDialog::Accepted) return;
        if (app) app->SetPrinterSetup(CQtPrinterSystem::SetupFromPrinter(printer));
    }
    PrintTo(printer);
}

void CScriptRenderView::OnFilePrintPreview() {
    CLumevoApp* app = AfxGetApp();
    QPrinter printer(QPrinter::HighResolution);
    CPrinterSetup setup;
    if (app && app->GetPrinterSetup(setup)) CQtPrinterSystem::ApplySetup(setup, printer);
    QPrintPreviewDialog preview(&printer, this);
    // The preview may ask for its pages more than once, for instance after a change of paper, and
    // each request runs the whole of PrintTo, including the return to the screen layout.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* pages) { PrintTo(*pages); });
    preview.exec();
}

bool CScriptRenderView::PrintTo(QPrinter& printer) {
    QPainter painter(&printer);
    // This check comes before OnBeginPrinting, so a refused job leaves the screen layout untouched
    // and needs no OnEndPrinting.
    if (!painter.isActive()) {
        if (CLumevoApp* app = AfxGetApp()) ShowPrintFailure(*app, printer);
        return false;
    }
    const int pages = OnBeginPrinting(printer);
    // Qt reports 0 for both ends when no range is set, which here means all pages. A range of 3 to
    // 9 over 5 pages prints 3 to 5.
    const int first = printer.fromPage() > 0 ? printer.fromPage() : 1;
    const int last = printer.toPage() > 0 ? std::min(printer.toPage(), pages) : pages;
    for (int page = first; page <= last; ++page) {
        // The painter already stands on a fresh first page, so a new one is started only between
        // pages.
        if (page > first) printer.newPage();
        m_core->CurrentPage = page - 1;
        if (PagerBar) PagerBar->SetCurrentPage(page - 1);
        m_core->DrawPage(painter, true, IsRightToLeft());
    }
    painter.end();
    OnEndPrinting();
    return true;
}

int CScriptRenderView::OnBeginPrinting(QPrinter& printer) {
    if (CLumevoApp* app = AfxGetApp()) {
        short paperSize = 0;
        short orientation = 0;
        app->GetPaperSizeAndOrientation(nullptr, paperSize, orientation);
        if (paperSize != CPrinterSetup::paperLetter && paperSize != CPrinterSetup::paperA4)
            CServices::message(app->LoadString(PageSizeWarning), MsgIcon::Warning, MsgButtons::Ok,
                               PageSizeWarning);
    }
    m_core->CalcPageGeometry(&printer);
    if (PagerBar) SavedPage = m_core->CurrentPage;
    return m_core->GetPageCount();
}

void CScriptRenderView::OnEndPrinting() {
    RecalcPageLayout();
    // The print loop leaves CurrentPage at the last page printed. The saved page goes back only
    // after the screen layout is in place again.
    if (PagerBar && m_core->CurrentPage != SavedPage) SetCurrentPage(SavedPage);
}
