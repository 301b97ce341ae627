/*
 * Builds a Word document in memory and writes it to its path when the object is destroyed. Most
 * operations work through the document's one selection, so text, fonts and borders land where the
 * previous call left it, and the order of calls decides the layout. Guarded wraps most of them: it
 * skips work on a closed document and turns a CWordException into a message, so that an export
 * carries on after a failed step. SetPaperSettings comes early, because tab stops, footer tabs,
 * tables and slips are all measured from its page size and margins.
 */
#include "AutoWord.h"

#include "AwayTalkReportRecord.h"
#include "AwayTalksSetup.h"
#include "GridCtrl.h"
#include "LanguageTable.h"
#include "LogFont.h"
#include "LumevoApp.h"
#include "LumevoDoc.h"
#include "Services.h"

#include <QDebug>
#include <QLocale>
#include <algorithm>
#include <cstdlib>

using namespace WordConst;

namespace {
constexpr int kPageText = 12369; // "Page "
constexpr int kOfText = 12370;   // " of "
// The page margins are raised to at least this, whatever the printer allows.
constexpr float kMinMarginCm = 1.0f;
// The error's own text is cut to this many characters; the operation's name and the heading come
// on top.
constexpr int kMaxErrorLength = 260;
constexpr int kExportingText = 12138; // "Exporting %d%% complete ..."
constexpr int kIdleMessage = 0xE001;
constexpr quint32 kWhite = 0x02FFFFFF;
constexpr float kCellMargin = 5.4f; // Word's cell margin, in points, left and right of the text

// A grid cell's colour as the document stores it (0x00BBGGRR); the fallback when
// the cell keeps the grid's own.
quint32 GridColourRef(const QColor& colour, quint32 fallback) {
    if (!colour.isValid()) return CAutoWord::ToWordColour(fallback);
    // Red goes into the low byte: red 255, green 128 and blue 0 give 0x000080FF.
    return quint32(colour.red()) | quint32(colour.green()) << 8 | quint32(colour.blue()) << 16;
}
constexpr int kTickedImage = 1;
constexpr int kWingdingsCheckMark = -3844;
constexpr int kSlipRows = 4, kSlipColumns = 4;

// The gutter cells' sides, top, left, bottom and right: n none, d dashed, - left
// to the slip cell that shares it. Corner cells are the slips themselves.
constexpr const char* kGutterSides[kSlipRows][kSlipColumns] = {
    {nullptr, "n-nd", "ndn-", nullptr},
    {"-ndn", "nndd", "nddn", "-ndn"},
    {"dn-n", "dnnd", "ddnn", "dn-n"},
    {nullptr, "n-nd", "ndn-", nullptr},
};

// Rows and columns count from 1, as in the table. The slips are the four corners, (1,1), (1,4),
// (4,1) and (4,4); rows and columns 2 and 3 are the gutters between them.
bool IsSlipCell(int row, int column) {
    return (row == 1 || row == kSlipRows) && (column == 1 || column == kSlipColumns);
}

// Gives an empty text while there is no application object, so callers need no check.
QString LoadText(int id) {
    CLumevoApp* app = AfxGetApp();
    return app ? app->LoadString(id) : QString();
}
} // namespace

CAutoWord::CAutoWord(const QString& path, bool)
    : m_bOpen(true), m_strPath(path), m_document(std::make_unique<CWordDocument>()) {
    // Our writer always starts, so there is nothing to report even when not quiet.
    m_document->SetToday(CServices::clock().today());
}

// Saves first, because the shell opens the file that was just written; an error while saving
// therefore also skips the display. The exception is caught here since none may leave a
// destructor.
CAutoWord::~CAutoWord() {
    if (!m_bOpen) return;
    try {
        if (m_bSaveOnClose) m_document->SaveAs(m_strPath);
        if (m_bDisplayDocs) {
            CWordSelection& selection = m_document->Selection();
            selection.HomeKey(wdStory, wdExtend);
            selection.Collapse(wdCollapseStart);
            // Shown with the desktop's word processor; a discarded document has no file to show.
            if (m_bSaveOnClose)
                if (CLumevoApp* app = AfxGetApp()) app->OpenInShell(m_strPath, true);
        }
    } catch (const CWordException& e) {
        ReportError(e.GetErrorMessage(), QStringLiteral("~CAutoWord Save/Close/Quit"));
    }
    // This pointer refers to the document's selection, so it is cleared before the document goes.
    m_pSelection = nullptr;
    m_document.reset();
    m_bOpen = false;
}

void CAutoWord::ReportError(const QString& message, const QString& operationName) {
    const QString text =
        QStringLiteral("Export to word error [%1]\n%2").arg(operationName, message.left(kMaxErrorLength));
    qDebug().noquote() << text;
    CServices::message(text, MsgIcon::Error);
}

template <typename Calls> void CAutoWord::Guarded(const char* operationName, Calls&& calls) {
    // Steps done before an exception stay in the document. Guarded calls may be nested: the inner
    // one reports its own error and the outer one goes on as if nothing had happened. Exceptions
    // of other types pass through.
    if (!m_bOpen) return;
    try {
        calls();
    } catch (const CWordException& e) {
        ReportError(e.GetErrorMessage(), QString::fromLatin1(operationName));
    }
}

// Turns a missing selection into a CWordException, which Guarded reports under the operation's
// name. Operations that call this outside Guarded pass the exception on to their caller.
CWordSelection& CAutoWord::Use(CWordSelection* selection) {
    if (!selection) throw CWordException(QStringLiteral("There is no selection."));
    return *selection;
}

// The pointer belongs to the document and is good until this object is destroyed. A closed
// document gives null, which Use rejects.
CWordSelection* CAutoWord::GetSelection() {
    if (!m_bOpen) return nullptr;
    if (!m_pSelection) m_pSelection = &m_document->Selection();
    return m_pSelection;
}

// --- Printer and paper ----------------------------------------------------------

void CAutoWord::SetActivePrinter(const QString& printerName) {
    if (printerName.isEmpty()) return;
    // Word names the printer followed by its port, so a prefix is the same printer.
    Guarded("SetActivePrinter", [&] {
        // With "Laser on Ne01:" stored, the name "Laser" changes nothing.
        if (m_strActivePrinter.left(printerName.size()) != printerName) m_strActivePrinter = printerName;
    });
}

void CAutoWord::SetPaperSettings(int wordPaperSize, int wordOrientation) {
    Guarded("SetPaperSettings", [&] {
        // Size and orientation are set before anything is measured, because the width factor below
        // is taken from the resulting page width.
        CWordPageSetup& page = m_document->PageSetup();
        if (page.PaperSize() != wordPaperSize) page.SetPaperSize(wordPaperSize);
        if (page.Orientation() != wordOrientation) page.SetOrientation(wordOrientation);

        // These margins, in centimetres, hold when there is no application to ask.
        float left = 1.2f, top = 1.2f, right = 1.2f, bottom = 1.2f;
        if (CLumevoApp* app = AfxGetApp()) app->GetPrinterMargins(left, top, right, bottom);
        const float header = PointsToCm(page.HeaderDistance);
        const float footer = PointsToCm(page.FooterDistance);
        const bool portrait = wordOrientation == wdOrientPortrait;
        // In landscape the header is measured against the left margin and the footer against the
        // right one.
        const float headerMargin = portrait ? top : left;
        const float footerMargin = portrait ? bottom : right;
        // The distances are raised and not lowered, and they are compared with the printer's own
        // margins, before the 1 cm minimum is applied. A top margin of 0.6 cm asks for a header
        // distance of 0.6 cm, while the page's top margin becomes 1 cm.
        if (headerMargin > header) page.HeaderDistance = CmToPoints(headerMargin);
        if (footerMargin > footer) page.FooterDistance = CmToPoints(footerMargin);

        left = std::max(left, kMinMarginCm);
        top = std::max(top, kMinMarginCm);
        right = std::max(right, kMinMarginCm);
        bottom = std::max(bottom, kMinMarginCm);
        page.LeftMargin = CmToPoints(left);
        page.RightMargin = CmToPoints(right);
        page.TopMargin = CmToPoints(top);
        page.BottomMargin = CmToPoints(bottom);
        // One unit of a tab position is 1/38 of the text width. With 532 points between the
        // margins a unit is 14 points, and position 19 is the middle, at 266.
        m_fWidthFactor = float((page.PageWidth() - page.LeftMargin - page.RightMargin) / 38.0);
    });
}

// Replaces the unit that SetPaperSettings worked out, so it has to be called after it and before
// the tab stops are set. With a text width of 500 points, 2 percent makes a unit of 10 points.
void CAutoWord::SetWidthFactor(double percent) {
    if (!m_bOpen) return;
    const CWordPageSetup& page = m_document->PageSetup();
    m_fWidthFactor = (page.PageWidth() - page.LeftMargin - page.RightMargin) * float(percent / 100.0);
}

// --- Text and paragraphs --------------------------------------------------------

void CAutoWord::SetFont(CWordSelection* selection, const CLogFont* font, quint32 textColour,
                        quint32 backColour) {
    Guarded("SetFont", [&] {
        CWordSelection& sel = Use(selection);
        if (!font) throw CWordException(QStringLiteral("There is no font."));
        sel.SetFontColor(ToWordColour(textColour));
        // The height is used as a size in points without its sign, so -12 and 12 both give 12
        // points.
        sel.SetFontSize(float(std::abs(font->lfHeight)));
        sel.SetFontName(font->lfFaceName);
        // Bold means a weight of exactly 700; other weights come out as regular.
        sel.SetFontBold(font->lfWeight == 700);
        sel.SetFontItalic(font->lfItalic);
        sel.SetFontUnderline(font->lfUnderline);
        sel.SetShading(ToWordColour(backColour));
    });
}

void CAutoWord::SetAlignment(CWordSelection* selection, int wordAlignment) {
    Guarded("SetAlignment", [&] { Use(selection).SetAlignment(wordAlignment); });
}

// The number counts tenths of a line: 15 is one and a half lines, which gives 18 points.
void CAutoWord::SetLineSpacing(CWordSelection* selection, int tenths) {
    Guarded("SetLineSpacing", [&] {
        CWordSelection& sel = Use(selection);
        sel.SetLineSpacingRule(wdLineSpaceMultiple);
        // 12 points are one line for the multiple rule.
        sel.SetLineSpacing(float(tenths / 10.0 * 12.0));
    });
}

// Positions are multiples of the width factor, which must be set before this call. The two lists
// run side by side: a position without an alignment raises an error and leaves the stops added so
// far, while surplus alignments are ignored.
void CAutoWord::SetRequiredTabStops(const QList<uint>& positions, const QList<uint>& alignments) {
    Guarded("SetRequiredTabStops", [&] {
        CWordSelection& sel = m_document->Selection();
        sel.ClearAllTabStops();
        for (qsizetype i = 0; i < positions.size(); ++i) {
            if (i >= alignments.size()) throw CWordException(QStringLiteral("Invalid argument."));
            // The alignment's low 16 bits are read as a signed number, so 65535 becomes -1.
            sel.AddTabStop(float(positions[i]) * m_fWidthFactor, int(qint16(alignments[i])), 0);
        }
    });
}

void CAutoWord::SetBlankLines(CWordSelection* selection, int count) {
    Guarded("SetBlankLines", [&] {
        CWordSelection& sel = Use(selection);
        // A count of zero or less types nothing.
        for (int i = 0; i < count; ++i)
            sel.TypeParagraph();
    });
}

void CAutoWord::SetBannerColour(quint32 colour) {
    Guarded("SetBannerColour", [&] {
        CWordSelection& sel = m_document->Selection();
        // Takes in one more character to the right so that there is something to shade, and leaves
        // the selection extended.
        sel.MoveRight(wdCharacter, 1, wdExtend);
        sel.SetShading(ToWordColour(colour));
    });
}

// Runs outside Guarded, so errors go to the caller, and the document is not checked for being
// open.
void CAutoWord::TypeTextNoSpaceAfter(CWordSelection* selection, const QString& text) {
    CWordSelection& sel = Use(selection);
    sel.TypeText(text);
    sel.SetSpaceAfter(0.0f);
}

void CAutoWord::AddPageBreak(CWordSelection* selection) {
    Guarded("AddPageBreak", [&] { Use(selection).InsertBreak(wdPageBreak); });
}

void CAutoWord::AddPageBreak() {
    Guarded("AddPageBreak", [&] { m_document->Selection().InsertBreak(wdPageBreak); });
}

// The line is the bottom border of an empty paragraph made for it. The other three sides are
// cleared, and the selection ends one line further down, ready for the text that follows.
void CAutoWord::AddSeperator(int lineStyle, int lineWidth, quint32 lineColour, quint32 backColour) {
    Guarded("AddSeperator", [&] {
        CWordSelection& sel = m_document->Selection();
        sel.TypeParagraph();
        sel.MoveUp(wdLine, 1, wdMove);
        // Selects the new empty paragraph's mark.
        sel.MoveRight(wdCharacter, 1, wdExtend);
        sel.SetShading(ToWordColour(backColour));
        CWordBordersRef borders = sel.Borders();
        borders.Item(wdBorderTop).SetLineStyle(wdLineStyleNone);
        borders.Item(wdBorderLeft).SetLineStyle(wdLineStyleNone);
        CWordBorderItem bottom = borders.Item(wdBorderBottom);
        bottom.SetLineStyle(lineStyle);
        bottom.SetLineWidth(lineWidth);
        bottom.SetColor(ToWordColour(lineColour));
        borders.Item(wdBorderRight).SetLineStyle(wdLineStyleNone);
        sel.MoveDown(wdLine, 1, wdMove);
    });
}

std::optional<CWordInlineShape> CAutoWord::AddPicture(CWordSelection* selection, const QString& path) {
    // A closed document gives no shape, even without a selection. On an open one, a missing
    // selection or a failed picture throws to the caller, as there is no Guarded here.
    if (!m_bOpen) return std::nullopt;
    return Use(selection).AddPicture(path);
}

void CAutoWord::SetDocFont(const CLogFont* font, quint32 colour) {
    if (!font) return;
    Guarded("SetDocFont", [&] {
        CWordSelection& sel = m_document->Selection();
        // Selects all the text of the story and leaves it selected. Colour, size and name replace
        // what earlier calls set, while bold, italic and underline are not touched.
        sel.WholeStory();
        sel.SetFontColor(ToWordColour(colour));
        sel.SetFontSize(float(std::abs(font->lfHeight)));
        sel.SetFontName(font->lfFaceName);
    });
}

// --- Header and footer ----------------------------------------------------------

void CAutoWord::SetHeadingFont(CWordSelection& sel, const CLogFont* font, quint32 colour) {
    sel.SetFontColor(ToWordColour(colour));
    // Without a font the heading falls back to 10-point Times New Roman; the colour applies in
    // both cases.
    sel.SetFontSize(font ? float(std::abs(font->lfHeight)) : 10.0f);
    sel.SetFontName(font ? font->lfFaceName : QStringLiteral("Times New Roman"));
}

void CAutoWord::SetDocTitle(const QString& title, const CLogFont* font, quint32 colour) {
    Guarded("SetDocTitle", [&] {
        CWordSelection& sel = m_document->Selection();
        m_document->SetViewType(3);
        // From here until the view returns to the main document, the same selection types into the
        // page header.
        m_document->SetSeekView(wdSeekCurrentPageHeader);
        sel.SetAlignment(1);
        SetHeadingFont(sel, font, colour);
        sel.TypeText(title);
        sel.ParagraphBorders().Item(wdBorderBottom).SetLineStyle(wdLineStyleSingle);
        m_document->SetSeekView(wdSeekMainDocument);
        // Paragraphs is taken where the selection now stands, the main document,
        // so the title keeps its centring.
        sel.SetAlignment(0);
    });
}

void CAutoWord::SetFooterTabs(CWordSelection* selection) {
    Guarded("SetFooterTabs", [&] {
        CWordSelection& sel = Use(selection);
        const CWordPageSetup& page = m_document->PageSetup();
        // The stops depend on the margins, so SetPaperSettings has to come first. A text width of
        // 500 points gives a centred stop at 250 and a right-aligned one at 500.
        const float width = page.PageWidth() - (page.LeftMargin + page.RightMargin);
        sel.ClearAllTabStops();
        sel.AddTabStop(width * 0.5f, 1, 0);
        sel.AddTabStop(width, 2, 0);
    });
}

void CAutoWord::AddDocFooter(const CLogFont* font, quint32 colour) {
    Guarded("AddDocFooter", [&] {
        CWordSelection& sel = m_document->Selection();
        m_document->SetViewType(3);
        m_document->SetSeekView(wdSeekCurrentPageFooter);
        SetFooterTabs(&sel);
        SetHeadingFont(sel, font, colour);
        sel.TypeText(LoadText(kPageText));
        sel.AddField(wdFieldEmpty, QStringLiteral("PAGE  \\* Arabic "));
        sel.TypeText(LoadText(kOfText));
        // SECTIONPAGES counts the pages of the current section, not of the whole document.
        sel.AddField(wdFieldEmpty, QStringLiteral("SECTIONPAGES  \\* Arabic "));
        // Two tabs pass the centre stop and reach the right-aligned one, so the date ends at the
        // right margin.
        sel.TypeText(QStringLiteral("\t\t"));
        // The date in the user's language and short format, as the report's own dates are.
        const QLocale user = QLocale::system();
        // A language id of 0 leaves the selection's language as it was.
        if (const quint16 language = CLanguageTable::LanguageIdOf(user)) sel.SetLanguageID(language);
        QString picture = user.dateFormat(QLocale::ShortFormat);
        // The format is put between double quotes in the field code, so quotes inside it would end
        // it early. A format of d/MM/yyyy becomes \@ "d/MM/yyyy".
        picture.remove(QLatin1Char('"'));
        sel.AddField(wdFieldDate, QStringLiteral("\\@ \"") + picture + QLatin1Char('"'));
        sel.ParagraphBorders().Item(wdBorderTop).SetLineStyle(wdLineStyleSingle);
        m_document->SetSeekView(wdSeekMainDocument);
    });
}

// --- Tables -------------------------------------------------------------------------

void CAutoWord::AutoFitTable(CWordTableRef& table) {
    Guarded("AutoFitTable", [&] { table.AutoFitColumns(); });
}

// Fills the table cell by cell through the selection and afterwards sets widths, font and borders
// for the whole of it. A missing grid or font ends the call without a message.
void CAutoWord::AddDocTable(CGridCtrl* grid, const CLogFont* font, bool autoFit, bool showProgress) {
    if (!grid || !font) return;
    Guarded("AddDocTable", [&] {
        CWordSelection& sel = m_document->Selection();
        CLumevoApp* app = AfxGetApp();
        const int rows = grid->GetRowCount(), columns = grid->GetColumnCount();
        CWordTableRef table = sel.AddTable(rows, columns);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                // The grid's default text colour is black in the document.
                sel.SetFontColor(GridColourRef(grid->GetItemFgColour(row, column), 0));
                if (grid->GetItemFont(row, column).weight() != QFont::Normal) sel.SetFontBold(true);
                if (grid->GetItemImage(row, column) == kTickedImage)
                    sel.InsertSymbol(kWingdingsCheckMark, QStringLiteral("Wingdings"), true);
                sel.TypeText(grid->GetItemText(row, column));
                sel.SetShading(GridColourRef(grid->GetItemBkColour(row, column), kWhite));
                // The move follows the loops' order, along the row and then to the next one. It is
                // left out after the last cell, which has no next cell.
                if (row + 1 < rows || column + 1 < columns) sel.MoveRight(wdCell, 1, wdMove);
            }
            // Reports the finished rows in percent: of 4 rows, the first gives 25 and the last
            // 100.
            if (showProgress && app) app->SetProgress(kExportingText, (row + 1) * 100 / rows);
        }
        // The grid's column widths, as on screen, with the room Word leaves on either side of
        // a cell's text, narrowed together when they do not fit the page.
        const CWordPageSetup& page = m_document->PageSetup();
        const float room = page.PageWidth() - page.LeftMargin - page.RightMargin;
        const double dpi = grid->logicalDpiX() > 0 ? grid->logicalDpiX() : 96.0;
        QList<float> widths;
        float total = 0;
        for (int column = 0; column < columns; ++column) {
            // Pixels become points at 72 to the inch. A column of 96 pixels at 96 dpi is 72
            // points, and with both cell margins 82.8.
            widths << float(grid->GetColumnWidth(column) * 72.0 / dpi) + 2 * kCellMargin;
            total += widths.last();
        }
        // Columns are narrowed in proportion but not widened: a total of 600 points in a room of
        // 450 gives 0.75, and a total that fits gives 1.
        const float fit = total > room && room > 0 ? room / total : 1.0f;
        for (int column = 0; column < columns; ++column)
            table.SetColumnWidth(column + 1, widths[column] * fit);
        // The table just added, which the export's document holds alone.
        table.Select();
        // Size and name alone are set for the whole table, so the colours and bold text given to
        // single cells stay.
        sel.SetFontSize(float(std::abs(font->lfHeight)));
        sel.SetFontName(font->lfFaceName);
        const CGridCtrl::GridLines lines = grid->GetGridLines();
        const bool horizontal = lines == CGridCtrl::GVL_BOTH || lines == CGridCtrl::GVL_HORZ;
        const bool vertical = lines == CGridCtrl::GVL_BOTH || lines == CGridCtrl::GVL_VERT;
        CWordBordersRef borders = sel.Borders();
        // Word's border numbers are negative and run from -1 for the top to -6 for the inner
        // vertical lines, hence the downward loop. Top, bottom and inner horizontal lines follow
        // the grid's horizontal setting, the other three its vertical one.
        for (int side = wdBorderTop; side >= wdBorderVertical; --side) {
            const bool across = side == wdBorderTop || side == wdBorderBottom || side == wdBorderHorizontal;
            borders.Item(side).SetLineStyle((across ? horizontal : vertical) ? wdLineStyleSingle
                                                                             : wdLineStyleNone);
        }
        if (autoFit) AutoFitTable(table);
        sel.MoveDown(wdLine, 1, wdMove);
        if (showProgress && app) app->SetProgress(kIdleMessage, -1);
    });
}

// --- Away-talk slips ------------------------------------------------------------

void CAutoWord::GetSlipSizes(float* slipWidth, float* slipHeight, float* gap) {
    Guarded("GetSlipSizes", [&] {
        // Half the text area less three gaps makes a slip. Two slips and two gutter gaps then take
        // up the area less four gaps, so the table stays inside the margins. For 500 points of
        // width and a gap of about 14.2, a slip is about 207.5 wide.
        const CWordPageSetup& page = m_document->PageSetup();
        *gap = CmToPoints(0.5f);
        *slipWidth = (page.PageWidth() - page.LeftMargin - page.RightMargin) * 0.5f - 3 * *gap;
        *slipHeight = (page.PageHeight() - page.TopMargin - page.BottomMargin) * 0.5f - 3 * *gap;
    });
}

void CAutoWord::SetSlipsTableSizes(CWordTableRef& table) {
    Guarded("SetSlipsTableSizes", [&] {
        // Starts at zero because GetSlipSizes handles its own errors and may return without having
        // set the sizes.
        float slipWidth = 0, slipHeight = 0, gap = 0;
        GetSlipSizes(&slipWidth, &slipHeight, &gap);
        table.SetRowHeight(1, slipHeight);
        table.SetRowHeight(2, gap);
        table.SetRowHeight(3, gap);
        table.SetRowHeight(4, slipHeight);
        table.SetColumnWidth(1, slipWidth);
        table.SetColumnWidth(2, gap);
        table.SetColumnWidth(3, gap);
        table.SetColumnWidth(4, slipWidth);
    });
}

void CAutoWord::SetSlipBorders(CWordCellRef& cell, int row, int column, bool hasSlip) {
    Guarded("SetSlipBorders", [&] {
        if (row < 1 || row > kSlipRows || column < 1 || column > kSlipColumns)
            throw CWordException(QStringLiteral("Invalid argument."));
        CWordBordersRef borders = cell.Borders();
        // Null for the four slip cells, whose sides are solid when there is a slip and absent when
        // not. Gutter cells take their sides from the table whether or not a slip is there.
        const char* sides = kGutterSides[row - 1][column - 1];
        for (int side = 0; side < 4; ++side) {
            int style = hasSlip ? wdLineStyleSingle : wdLineStyleNone;
            if (sides) {
                // Leaves alone an edge that belongs to the slip next to it. Cell (1,2) has "n-nd":
                // no top, the left side skipped as it is the right side of slip (1,1), no bottom
                // and a dashed right.
                if (sides[side] == '-') continue;
                style = sides[side] == 'd' ? wdLineStyleDashSmallGap : wdLineStyleNone;
            }
            // The table's order of top, left, bottom and right matches Word's numbers -1 to -4, so
            // subtracting the index finds the border.
            borders.Item(wdBorderTop - side).SetLineStyle(style);
        }
    });
}

void CAutoWord::SetSlipInfo(CWordCellRef& cell, CAwayTalksSetup* setup, CAwayTalkReportRecord* row) {
    // AddAwayTalkSlips passes the results of casts, which are null for another type; the cell then
    // stays empty.
    if (!setup || !row) return;
    Guarded("SetSlipInfo", [&] {
        CWordSelection& sel = m_document->Selection();
        // Moves the document's selection into the cell, so that the lines below are typed there.
        cell.Select();
        sel.TypeParagraph();
        sel.SetAlignment(1);
        auto line = [&sel](const QString& text) {
            sel.TypeText(text);
            sel.TypeParagraph();
        };
        auto labelled = [](const QString& label, const QString& value) {
            return label + QLatin1Char(' ') + value;
        };
        line(setup->LabelTitle);
        line(labelled(setup->LabelBrother, row->Brother));
        line(QString());
        line(labelled(setup->LabelTalkNo, QString::number(row->TalkNumber)));
        line(labelled(setup->LabelTheme, row->ThemeText));
        line(QString());
        line(labelled(setup->LabelCong, row->Congregation));
        for (qsizetype i = 0; i < row->MemoValues.size(); ++i) {
            // Each memo value needs its label. A missing label raises an error that Guarded
            // reports, and the slip ends there without its time and date; labels beyond the values
            // are not used.
            if (i >= setup->MemoTexts.size()) throw CWordException(QStringLiteral("Invalid argument."));
            line(QStringLiteral("%1: %2").arg(setup->MemoTexts[i], row->MemoValues[i]));
        }
        line(QString());
        line(labelled(setup->LabelTime, row->MeetingTimeText));
        CLumevoApp* app = AfxGetApp();
        line(labelled(setup->LabelDate, app ? app->FormatLocaleLongDate(row->Date.date()) : QString()));
    });
}

// Makes one page of up to four slips, starting at the report row in nextRow and leaving it at the
// first row not yet used, so the caller can go on from there. With 6 rows, the first call moves it
// from 0 to 4; the second uses rows 4 and 5 and leaves two corners empty.
void CAutoWord::AddAwayTalkSlips(CLumevoDoc* doc, int* nextRow) {
    if (!doc || !nextRow) return;
    Guarded("AddAwayTalkSlips", [&] {
        auto* setup = dynamic_cast<CAwayTalksSetup*>(doc->GetReportSetup());
        CWordSelection& sel = m_document->Selection();
        CWordTableRef table = sel.AddTable(kSlipRows, kSlipColumns);
        SetSlipsTableSizes(table);
        const int count = doc->GetRowCount();
        CLumevoApp* app = AfxGetApp();
        for (int row = 1; row <= kSlipRows; ++row) {
            for (int column = 1; column <= kSlipColumns; ++column) {
                CWordCellRef cell = table.Cell(row, column);
                // The test comes before the row number moves on, so a corner gets its solid border
                // exactly when a row is left for it.
                SetSlipBorders(cell, row, column, *nextRow < count);
                if (!IsSlipCell(row, column)) continue;
                if (*nextRow < count) {
                    SetSlipInfo(cell, setup, dynamic_cast<CAwayTalkReportRecord*>(doc->GetRow(*nextRow)));
                    ++*nextRow;
                }
                if (app)
                    app->SetProgress(kExportingText, *nextRow >= count ? 100 : (*nextRow + 1) * 100 / count);
            }
        }
        // Behind the table, where the next page goes.
        sel.EndKey(wdStory, wdMove);
    });
}
