/*
 * Shows one report window's contents and prints them in one of three forms: a script view supplied
 * by the document, a scrolled canvas of slips, or a grid. The rows stay in the document, and what
 * is specific to a report type is reached through its entry in the type table, whose functions
 * fill the grid or draw the slips. OnInitialUpdate picks the form and ends in OnUpdate, which also
 * serves later refreshes. Printing and preview meet in PrintTo, which runs OnBeginPrinting,
 * OnPrint page by page and OnEndPrinting. The view registers with the document when built and
 * deregisters when destroyed, so the document must outlive it.
 */
#include "LumevoView.h"

#include "AwayTalkSlipLayout.h"
#include "GridCtrl.h"
#include "LogFont.h"
#include "LumevoApp.h"
#include "LumevoDoc.h"
#include "PrintFailure.h"
#include "QtPrinterSystem.h"
#include "ReportTypes.h"
#include "ScriptParseView.h"
#include "Services.h"
#include "WaitCursor.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int GridControlId = 9999;
constexpr int PortraitWarning = 12049;
const QString ViewPreferences = QStringLiteral("Preferences");

// The grid's two images: blank and a check mark, 12 pixels square.
QList<QPixmap> ViewGridImages() {
    QPixmap blank(12, 12);
    blank.fill(Qt::transparent);
    QPixmap check(12, 12);
    check.fill(Qt::transparent);
    QPainter painter(&check);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawPolyline(QPolygonF({QPointF(2, 6), QPointF(5, 9), QPointF(10, 3)}));
    // Painting has to end before the pixmap is copied into the returned list.
    painter.end();
    return {blank, check};
}

// The slips on screen, drawn anew at every paint.
class ViewSlipsCanvas : public QWidget {
public:
    ViewSlipsCanvas(CLumevoView& view, QWidget* parent) : QWidget(parent), m_view(view) {
        setObjectName(QStringLiteral("slips"));
        setBackgroundRole(QPalette::Base);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_view.DrawSlips(painter, 0);
    }

private:
    CLumevoView& m_view;
};

// Without a setup from the app, the printer is handed back with the settings it came in with.
QPrinter& ViewPrinterFromSetup(CLumevoApp& app, QPrinter& printer) {
    CPrinterSetup setup;
    if (app.GetPrinterSetup(setup)) CQtPrinterSystem::ApplySetup(setup, printer);
    return printer;
}
} // namespace

CLumevoView::CLumevoView(CLumevoDoc& document, QWidget* parent) : QWidget(parent), m_document(document) {
    setObjectName(QStringLiteral("LumevoView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_document.AddView(this);
}

CLumevoView::~CLumevoView() {
    // Adding the script view to the layout made it a child of this widget, and Qt deletes children
    // with their parent. Detaching it first leaves it to the document, which owns it.
    if (m_scriptView) m_scriptView->setParent(nullptr);
    m_document.RemoveView(this);
}

// A script view takes precedence over slips, and slips over the grid. Each branch creates or
// adopts its widget only when there is none yet, so a second call adds nothing twice.
void CLumevoView::OnInitialUpdate() {
    const CReportTypeInfo* info = m_document.Types().Find(m_document.GetReportType());
    const CReportSetup* setup = m_document.GetReportSetup();
    // Slips need both a test in the type's entry and a setup record to ask; lacking either, the
    // report falls to the grid.
    m_slipsMode = info && info->slipsMode && setup && info->slipsMode(setup);
    if (IScriptReportView* scriptView = m_document.GetParseView()) {
        if (!m_scriptView && scriptView->View()) {
            m_scriptView = scriptView->View();
            layout()->addWidget(m_scriptView);
            m_scriptView->show();
        }
    } else if (m_slipsMode) {
        if (!m_slipsArea) {
            m_slipsArea = new QScrollArea(this);
            m_slipsArea->setObjectName(QStringLiteral("slipsArea"));
            m_slipsCanvas = new ViewSlipsCanvas(*this, m_slipsArea);
            m_slipsArea->setWidget(m_slipsCanvas);
            layout()->addWidget(m_slipsArea);
        }
    } else if (!m_grid) {
        m_grid = new CGridCtrl(this);
        m_grid->setObjectName(QStringLiteral("grid%1").arg(GridControlId));
        layout()->addWidget(m_grid);
        m_grid->SetGridLines(CGridCtrl::GVL_NONE);
        m_grid->setSelectionMode(QAbstractItemView::NoSelection);
        m_grid->SetImageList(ViewGridImages());
        m_grid->SetEditable(false);
        m_grid->SetFrameFocusCell(false);
        m_grid->SetTrackFocusCell(false);
        m_grid->SetPrintMarginInfo(1, 1, 1, 1, 1, 1, 1);
        m_grid->SetFixedRowCount(0);
        if (info && info->printTitle && setup) m_grid->SetPrintTitle(info->printTitle(setup));
    }
    OnUpdate();
}

// One QFont is changed step by step and copied at each stage, so the underlined font is bold too.
void CLumevoView::MakeCellFonts() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(10);
    font.setStyleHint(QFont::SansSerif);
    m_normalFont = font;
    font.setWeight(QFont::Bold);
    m_boldFont = font;
    font.setUnderline(true);
    m_underlineFont = font;
}

void CLumevoView::OnUpdate() {
    WaitCursor wait;
    MakeCellFonts();
    if (m_slipsMode) {
        // A refresh may bring more or fewer rows.
        m_pageCount = CAwayTalkSlipLayout::GroupCount(m_document.GetRowCount());
        // The canvas grows by one group height per page, so 3 pages make it three groups high and
        // the scroll area moves over them.
        if (m_slipsCanvas)
            m_slipsCanvas->setFixedSize(CAwayTalkSlipLayout::ScreenGroupWidth,
                                        CAwayTalkSlipLayout::ScreenGroupHeight * m_pageCount);
    }
    // This runs in every mode, not just with a grid, so a type's filler must cope with Grid()
    // being null.
    if (const CReportTypeInfo* info = m_document.Types().Find(m_document.GetReportType());
        info && info->fillGrid)
        info->fillGrid(*this);
    // The rows are sized here, once the filler has set every text and column.
    if (m_grid) m_grid->AutoSizeRows();
    update();
    if (m_slipsCanvas) m_slipsCanvas->update();
}

void CLumevoView::OnEditCopy() {
    if (m_grid) CLumevoApp::CopyTextToClipboard(GridText(*m_grid));
}

// Two rows of two cells, a b and c d, become "a\tb\r\nc\td\r\n"; a grid without rows gives an
// empty text.
QString CLumevoView::GridText(const CGridCtrl& grid) {
    QString text;
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        for (int column = 0; column < grid.GetColumnCount(); ++column) {
            if (column > 0) text += QLatin1Char('\t');
            text += grid.GetItemText(row, column);
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

// The day test comes first, so 09:00 and 18:00 on one day give 0, and so do two null dates. Only
// differing days reach the validity test and the ordering.
int CLumevoView::CompareDates(const QDateTime& a, const QDateTime& b) {
    if (a.date() == b.date()) return 0;
    if (!a.isValid() || !b.isValid()) return 1;
    return a < b ? -1 : 1;
}

// Climbs to the nearest MDI window and closes that, since closing the view alone would leave its
// frame standing. Outside an MDI window the view itself is closed.
void CLumevoView::CloseFrame() {
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* window = qobject_cast<QMdiSubWindow*>(parent)) {
            window->close();
            return;
        }
    }
    close();
}

void CLumevoView::OnFilePrint(bool direct) {
    CLumevoApp& app = m_document.App();
    QPrinter printer(QPrinter::HighResolution);
    ViewPrinterFromSetup(app, printer);
    if (!direct) {
        QPrintDialog dialog(&printer, this);
        // A grid prints whole; slips may be chosen by page.
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, m_slipsMode);
        // An empty report may have no pages; the lower bound of 1 keeps the dialog's range from
        // ending before it starts.
        if (m_slipsMode) dialog.setMinMax(1, std::max(1, m_pageCount));
        if (dialog.exec() != QDialog::Accepted) return;
        // Reached only after OK, so cancelling leaves the app's printer setup as it was.
        app.SetPrinterSetup(CQtPrinterSystem::SetupFromPrinter(printer));
    }
    PrintTo(printer);
}

void CLumevoView::OnFilePrintPreview() {
    QPrinter printer(QPrinter::HighResolution);
    ViewPrinterFromSetup(m_document.App(), printer);
    QPrintPreviewDialog preview(&printer, this);
    // The preview dialog asks for its pages again whenever its settings change, for example the
    // orientation, so PrintTo may run several times for one preview.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* pages) { PrintTo(*pages); });
    preview.exec();
}

// A script view prints itself, and neither the refill nor the page loop below applies to it.
bool CLumevoView::PrintTo(QPrinter& printer) {
    if (IScriptReportView* script = m_document.GetParseView()) {
        return script->PrintTo(printer);
    }
    // The grid shows the current rows before it is laid out on paper.
    OnUpdate();
    QPainter painter(&printer);
    if (!painter.isActive()) {
        ShowPrintFailure(m_document.App(), printer);
        return false;
    }
    const int pages = OnBeginPrinting(painter);
    // A bound of 0 means no range was chosen. With 5 pages and a range of 2 to 9, first is 2 and
    // last is min(9, 5) = 5, so pages 2 to 5 are printed.
    const int first = printer.fromPage() > 0 ? printer.fromPage() : 1;
    const int last = printer.toPage() > 0 ? std::min(printer.toPage(), pages) : pages;
    for (int page = first; page <= last; ++page) {
        // The painter starts on an open page, so a new one is begun only between pages; a call
        // before the first would put out a blank sheet.
        if (page > first) printer.newPage();
        OnPrint(painter, page);
    }
    OnEndPrinting();
    return true;
}

// Returns the number of pages PrintTo may print. The landscape warning only informs; printing goes
// on after it.
int CLumevoView::OnBeginPrinting(QPainter& painter) {
    CLumevoApp& app = m_document.App();
    const CReportTypeInfo* info = m_document.Types().Find(m_document.GetReportType());
    const CReportSetup* setup = m_document.GetReportSetup();
    const bool needsLandscape =
        m_slipsMode || (info && info->needsLandscape && setup && info->needsLandscape(setup));
    if (needsLandscape && !app.IsDefaultPrinterLandscape())
        CServices::message(app.LoadString(PortraitWarning), MsgIcon::Warning, MsgButtons::Ok,
                           PortraitWarning);
    // For slips the count is the one OnUpdate last worked out, which is why PrintTo refreshes
    // before it gets here.
    if (!m_grid) return m_pageCount;
    const bool header = app.GetNumberSetting(ViewPreferences, QStringLiteral("PrintHeader"), 1) != 0;
    const bool footer = app.GetNumberSetting(ViewPreferences, QStringLiteral("PrintFooter"), 1) != 0;
    m_grid->SetPrintHeader(header);
    m_grid->SetPrintFooter(footer);
    // Reset first, so that a font set for an earlier print does not linger once the setting is
    // turned off.
    m_grid->SetHeaderFooterFont(std::nullopt);
    if ((header || footer) &&
        app.GetNumberSetting(ViewPreferences, QStringLiteral("SetPrinterFont"), 1) != 0) {
        CLogFont font;
        QColor colour;
        app.GetReportFont(0, font, colour);
        // Font heights in the LOGFONT manner may be negative, so the sign is dropped: -12 goes in
        // as 12.
        m_grid->SetHeaderFooterFont(font.ToQFont(CalcFontHeight(std::abs(font.lfHeight), m_grid, 1.0)),
                                    colour);
    }
    return m_grid->BeginPrinting(painter);
}

void CLumevoView::OnPrint(QPainter& painter, int page) {
    // Set before drawing, so that code called for this page can ask GetCurrentPage.
    m_currentPage = page;
    if (m_grid) {
        m_grid->PrintPage(painter, page);
        return;
    }
    DrawSlips(painter, page);
}

// Serves both the canvas's paint event, with page 0, and printed pages, numbered from 1. A type
// without a slip drawer leaves the painter untouched.
void CLumevoView::DrawSlips(QPainter& painter, int page) {
    const CReportTypeInfo* info = m_document.Types().Find(m_document.GetReportType());
    if (info && info->drawSlips) info->drawSlips(*this, painter, page);
}

// Pairs with the grid's BeginPrinting; slips set nothing up that needs ending.
void CLumevoView::OnEndPrinting() {
    if (m_grid) m_grid->EndPrinting();
}
