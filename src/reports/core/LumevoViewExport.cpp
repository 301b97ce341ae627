/*
 * Writes the report shown in the view to a file the user names, as tab-delimited text, DIF, XHTML
 * or a Word document. OnFileExport decides which formats are on offer, asks for the path and lets
 * its extension pick one of the writers. The text, DIF and HTML writers walk the grid's displayed
 * texts row by row and learn of failed writes when they close the file. The two Word writers drive
 * an IAutoWord object; slips take their rows from the document instead of the grid. The helpers at
 * the top share one replaceable Word factory among all views.
 */
#include "LumevoView.h"

#include "AutoWord.h"
#include "CodePage.h"
#include "GridCtrl.h"
#include "LogFont.h"
#include "LumevoApp.h"
#include "LumevoDoc.h"
#include "ReportTypes.h"
#include "Services.h"
#include "TabDelimitedWriter.h"
#include "TextFileWrite.h"
#include "WaitCursor.h"

#include <QFileInfo>

namespace {
constexpr int ExportTalksReviewType = 8;
constexpr int ExportHomeTalksType = 4;
constexpr int ExportTalksSummaryType = 6;

constexpr int ExportErrorCreatingFile = 12023;
constexpr int ExportSpecifyFile = 12260;
constexpr int ExportSlipsNeedWord = 12285;
constexpr int ExportSlipsPageSetting = 12286;
constexpr int ExportErrorCreatingHtml = 13045;
constexpr int ExportErrorCreatingDif = 13046;
constexpr int ExportAppTitle = 57344;
constexpr int ExportIdleMessage = 57345;

// Word's paper sizes.
constexpr int ExportWordLetter = 2;
constexpr int ExportWordA4 = 7;

const QString ExportPreferences = QStringLiteral("Preferences");
const QString ExportTextFilter = QStringLiteral("Tab-Delimited (*.TXT)");
const QString ExportHtmlFilter = QStringLiteral("HTML Format (*.HTM)");
const QString ExportDifFilter = QStringLiteral("Data Interchange Format (*.DIF)");
const QString ExportWordFilter = QStringLiteral("Word Documents (*.DOC)");

// The one factory slot, made on first use and shared by SetAutoWordFactory, which fills it, and
// ExportMakeWord, which reads it. It starts empty.
CLumevoView::AutoWordFactory& ExportWordFactory() {
    static CLumevoView::AutoWordFactory factory;
    return factory;
}

// An empty slot means the real CAutoWord. The caller owns the result either way.
std::unique_ptr<IAutoWord> ExportMakeWord(const QString& path) {
    if (const auto& factory = ExportWordFactory()) return factory(path);
    return std::make_unique<CAutoWord>(path, false);
}

void ExportShowError(CLumevoApp& app, int id) {
    CServices::message(app.LoadString(id), MsgIcon::Error, MsgButtons::Ok, id);
}

// A write that failed shows why; without a reason, the creation message stands for it.
void ExportShowWriteError(CLumevoApp& app, const QString& reason, int fallbackId) {
    if (reason.isEmpty())
        ExportShowError(app, fallbackId);
    else
        CServices::message(reason, MsgIcon::Error);
}

// Gives six upper-case hex digits without the leading #, which the callers add. Each part is
// padded to two digits, so red 255, green 128, blue 0 becomes FF8000 and blue 5 would end in 05.
// An invalid colour, one that was never set, takes the fallback.
QString ExportRgb(const QColor& colour, const QColor& fallback) {
    const QColor shown = colour.isValid() ? colour : fallback;
    return QStringLiteral("%1%2%3")
        .arg(shown.red(), 2, 16, QLatin1Char('0'))
        .arg(shown.green(), 2, 16, QLatin1Char('0'))
        .arg(shown.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Neither call is checked here: a failed write is reported when the caller closes the file.
void ExportLine(CTextFileWrite& file, const QString& text) {
    file.Write(text);
    file.WriteEndl();
}

// The 1 goes in as the default, so a preference that was never stored counts as on, as does any
// non-zero value.
bool ExportPreference(CLumevoApp& app, const QString& name) {
    return app.GetNumberSetting(ExportPreferences, name, 1) != 0;
}
} // namespace

void CLumevoView::SetAutoWordFactory(AutoWordFactory factory) {
    // The new factory serves every view from the next Word export on; an empty one brings back
    // CAutoWord.
    ExportWordFactory() = std::move(factory);
}

QStringList CLumevoView::ExportFilters() const {
    // This report type is tested first, so it gets the same two formats whether or not Word is
    // there or slips are showing.
    if (m_document.GetReportType() == ExportTalksReviewType) return {ExportDifFilter, ExportHtmlFilter};
    if (m_document.App().IsWordAvailable()) {
        if (m_slipsMode) return {ExportWordFilter};
        return {ExportTextFilter, ExportHtmlFilter, ExportWordFilter};
    }
    // Slips can go only to Word. The empty list tells OnFileExport that there is nothing to offer.
    if (m_slipsMode) return {};
    return {ExportTextFilter, ExportHtmlFilter};
}

void CLumevoView::OnFileExport() {
    CLumevoApp& app = m_document.App();
    const QStringList filters = ExportFilters();
    // The error is shown but the method goes on, so that in slips mode the page settings are
    // checked as well and the user can learn of both obstacles in one attempt. The return for an
    // empty list comes after that check.
    if (filters.isEmpty()) ExportShowError(app, ExportSlipsNeedWord);
    if (m_slipsMode) {
        short paper = 0;
        short orientation = 0;
        app.GetPaperSizeAndOrientation(nullptr, paper, orientation);
        // Slips need Letter or A4 in landscape. ExportSlipsToWord relies on this test: it sets
        // landscape without asking and takes whatever is not Letter for A4.
        const bool paperFits = paper == CPrinterSetup::paperLetter || paper == CPrinterSetup::paperA4;
        if (!paperFits || orientation != CPrinterSetup::landscape) {
            ExportShowError(app, ExportSlipsPageSetting);
            return;
        }
    }
    if (filters.isEmpty()) return;
    // Qt's file dialog expects its filters joined by two semicolons. An empty path means the user
    // cancelled.
    QString path = CServices::fileDialog().getSaveFileName(app.LoadString(ExportSpecifyFile), QString(),
                                                           filters.join(QStringLiteral(";;")));
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".TXT");
    // Upper case makes the comparison ignore how the user typed the extension. Whatever is not
    // TXT, DOC or DIF goes to the HTML writer, so .htm and .html both work.
    const QString extension = QFileInfo(path).suffix().toUpper();
    if (extension == QStringLiteral("TXT")) {
        ExportTabDelimited(path);
    } else if (extension == QStringLiteral("DOC")) {
        // Redraws the view at once. A queued paint would have to wait until the Word export, which
        // runs on this thread, is over.
        repaint();
        if (m_slipsMode)
            ExportSlipsToWord(path);
        else
            ExportWordDocument(path);
    } else if (extension == QStringLiteral("DIF")) {
        ExportDif(path);
    } else {
        ExportXhtml(path);
    }
}

void CLumevoView::ExportTabDelimited(const QString& path) {
    CLumevoApp& app = m_document.App();
    CTabDelimitedWriter writer(path);
    if (!writer.IsOpen()) {
        ExportShowError(app, ExportErrorCreatingFile);
        return;
    }
    // Without a grid both counts are 0, so the loops do nothing and the file is left without rows.
    // The DIF and HTML writers treat a missing grid the same way.
    const int rows = m_grid ? m_grid->GetRowCount() : 0;
    const int columns = m_grid ? m_grid->GetColumnCount() : 0;
    for (int row = 0; row < rows; ++row) {
        QStringList fields;
        for (int column = 0; column < columns; ++column)
            fields << m_grid->GetItemText(row, column);
        writer.WriteFields(fields);
    }
    // The rows are written without checking each one, so this is where a full disk or similar
    // failure comes to light.
    if (!writer.Close()) ExportShowWriteError(app, writer.GetErrorText(), ExportErrorCreatingFile);
}

// Turns a cell's text into the lines of a quoted DIF string. Quotes inside the text are doubled
// first, so that the enclosing ones added afterwards stay single. A text of a"b, a line break and
// c gives two lines, "a""b and c". A text of one line gets both quotes on that line. first() and
// last() need the split to return at least one piece.
QStringList CLumevoView::DifValue(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    QStringList lines;
    CLumevoApp::SplitFields(quoted, -1, lines, QLatin1Char('\n'));
    lines.first().prepend(QLatin1Char('"'));
    lines.last().append(QLatin1Char('"'));
    return lines;
}

void CLumevoView::ExportDif(const QString& path) {
    CLumevoApp& app = m_document.App();
    CTextFileWrite file(path, CTextFileBase::Ansi);
    if (!file.IsOpen()) {
        ExportShowError(app, ExportErrorCreatingDif);
        return;
    }
    const int rows = m_grid ? m_grid->GetRowCount() : 0;
    const int columns = m_grid ? m_grid->GetColumnCount() : 0;
    // The system's code page, as other programs read DIF; text it cannot hold goes out
    // as UTF-8 rather than as question marks.
    QString cells;
    // All cell texts are gathered first because the encoding has to be settled before the first
    // line is written; one cell that does not fit switches the whole file to UTF-8.
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            cells += m_grid->GetItemText(row, column);
    if (!CCodePage::CanEncode(cells, 0)) file.SetCodePage(CCodePage::Utf8);
    const QString empty = QStringLiteral("\"\"");
    // The DIF header. VECTORS carries the number of columns and TUPLES the number of rows, so a
    // grid of 2 rows and 3 columns writes 0,3 and then 0,2. The counts must match the rows and
    // cells written below.
    for (const QString& line :
         {QStringLiteral("TABLE"), QStringLiteral("0,1"), QStringLiteral("\"EXCEL\""),
          QStringLiteral("VECTORS"), QStringLiteral("0,%1").arg(columns), empty, QStringLiteral("TUPLES"),
          QStringLiteral("0,%1").arg(rows), empty, QStringLiteral("DATA"), QStringLiteral("0,0"), empty})
        ExportLine(file, line);
    for (int row = 0; row < rows; ++row) {
        // The pair -1,0 and BOT opens each row; the same -1,0 followed by EOD ends the data after
        // the last one.
        ExportLine(file, QStringLiteral("-1,0"));
        ExportLine(file, QStringLiteral("BOT"));
        for (int column = 0; column < columns; ++column) {
            // Marks the value that follows as a string. Every cell goes out this way, numbers and
            // dates included, just as the grid shows them.
            ExportLine(file, QStringLiteral("1,0"));
            for (const QString& line : DifValue(m_grid->GetItemText(row, column)))
                ExportLine(file, line);
        }
    }
    ExportLine(file, QStringLiteral("-1,0"));
    ExportLine(file, QStringLiteral("EOD"));
    if (!file.Close()) ExportShowWriteError(app, file.GetErrorText(), ExportErrorCreatingDif);
}

QString CLumevoView::XhtmlCellText(const QString& text) {
    // Only trailing white space is dropped; leading spaces stay in the text. A cell that is empty
    // or all blanks becomes a non-breaking space, so that it still has content.
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    if (end == 0) return QStringLiteral("&nbsp;");
    // Names come from the database and from report files: they must stay text in the page.
    QString encoded = CLumevoApp::EncodeHtmlText(text.left(end));
    // Done after the encoding, which would otherwise escape the tags' angle brackets.
    encoded.replace(QLatin1Char('\n'), QStringLiteral("</br>"));
    return encoded;
}

QString CLumevoView::ExportTitle() const {
    const int type = m_document.GetReportType();
    const CReportSetup* setup = m_document.GetReportSetup();
    if ((type == ExportHomeTalksType || type == ExportTalksSummaryType) && setup) {
        // These types print their setup's own title, and the page takes it too.
        const CReportTypeInfo* info = m_document.Types().Find(type);
        // A type that is not in the table, or has no title function, falls through to the report
        // name.
        if (info && info->printTitle) return info->printTitle(setup);
    }
    return m_document.GetReportName();
}

void CLumevoView::ExportXhtml(const QString& path) {
    CLumevoApp& app = m_document.App();
    WaitCursor wait;
    CTextFileWrite file(path, CTextFileBase::Utf8);
    if (!file.IsOpen()) {
        ExportShowError(app, ExportErrorCreatingHtml);
        return;
    }
    ExportLine(file, QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                                    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"));
    ExportLine(file, QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">"));
    ExportLine(file, QStringLiteral("<head>"));
    ExportLine(file, QStringLiteral("<title>%1</title>\n").arg(CLumevoApp::EncodeHtmlText(ExportTitle())));
    ExportLine(file,
               QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />"));
    ExportLine(file, QStringLiteral("</head>"));
    ExportLine(file, QStringLiteral("<body>"));

    const int rows = m_grid ? m_grid->GetRowCount() : 0;
    const int columns = m_grid ? m_grid->GetColumnCount() : 0;
    int width = 0;
    // The table is as wide as its columns together: widths of 80 and 120 give 200.
    for (int column = 0; column < columns; ++column)
        width += m_grid->GetColumnWidth(column);
    const char* border = "0";
    const char* frame = "void";
    const char* rules = "none";
    // The grid's line style becomes two table attributes: frame for the outer edge and rules for
    // the lines between cells. Horizontal lines, for instance, give hsides and rows. No grid, or a
    // style not listed, keeps the borderless values set above.
    switch (m_grid ? m_grid->GetGridLines() : CGridCtrl::GVL_NONE) {
    case CGridCtrl::GVL_HORZ:
        border = "1";
        frame = "hsides";
        rules = "rows";
        break;
    case CGridCtrl::GVL_VERT:
        border = "1";
        frame = "vsides";
        rules = "cols";
        break;
    case CGridCtrl::GVL_BOTH:
        border = "1";
        frame = "border";
        rules = "all";
        break;
    default:
        break;
    }
    ExportLine(file, QStringLiteral("<table width=\"%1\" border=\"%2\" cellspacing=\"0\" cellpadding=\"4\" "
                                    "frame=\"%3\" rules=\"%4\">")
                         .arg(width)
                         .arg(QLatin1String(border), QLatin1String(frame), QLatin1String(rules)));
    // Stops at the first failed write instead of formatting the remaining rows for nothing. Close
    // then returns false and the reason is shown.
    for (int row = 0; row < rows && !file.HasError(); ++row) {
        // The whole row takes the background of its first cell; the other cells' backgrounds are
        // not read.
        ExportLine(file, QStringLiteral("\t<tr style=\"background-color: #%1\">")
                             .arg(ExportRgb(m_grid->GetItemBkColour(row, 0), Qt::white)));
        for (int column = 0; column < columns; ++column) {
            const QFont font = m_grid->GetItemFont(row, column);
            // QFont gives a pixel size of -1 when the font was set in points, and then the point
            // size is used.
            const int height = std::abs(font.pixelSize() > 0 ? font.pixelSize() : font.pointSize());
            const bool bold = font.weight() == QFont::Bold;
            // The font name, tags and cell text go into one arg call on purpose. It fills its
            // placeholders in a single pass, so a cell that contains something like %7 is left as
            // it is; in chained calls a later value would be put into it. The values chained
            // before them are only numbers and hex digits.
            ExportLine(file,
                       QStringLiteral("\t\t<td style=\"width: %1px\"><span style=\"color: #%2; font-size: "
                                      "%3pt; font-family: '%4'\">%5%6%7</span></td>")
                           .arg(m_grid->GetColumnWidth(column))
                           .arg(ExportRgb(m_grid->GetItemFgColour(row, column), Qt::black))
                           .arg(height)
                           .arg(CLumevoApp::EncodeHtmlText(font.family()),
                                bold ? QStringLiteral("<b>") : QString(),
                                XhtmlCellText(m_grid->GetItemText(row, column)),
                                bold ? QStringLiteral("</b>") : QString()));
        }
        ExportLine(file, QStringLiteral("\t</tr>"));
    }
    ExportLine(file, QStringLiteral("</table>"));
    ExportLine(file, QStringLiteral("</body>"));
    ExportLine(file, QStringLiteral("</html>"));
    if (!file.Close()) ExportShowWriteError(app, file.GetErrorText(), ExportErrorCreatingHtml);
}

void CLumevoView::ExportWordDocument(const QString& path) {
    CLumevoApp& app = m_document.App();
    std::unique_ptr<IAutoWord> word = ExportMakeWord(path);
    WaitCursor wait;
    const bool header = ExportPreference(app, QStringLiteral("PrintHeader"));
    const bool footer = ExportPreference(app, QStringLiteral("PrintFooter"));
    const bool printerFont = ExportPreference(app, QStringLiteral("SetPrinterFont"));
    const bool display = ExportPreference(app, QStringLiteral("DisplayWordDocs"));

    QString printer;
    app.GetPrinterName(nullptr, printer);
    word->SetActivePrinter(printer);
    word->SetDisplayDocs(display);

    short paper = 0;
    short orientation = 0;
    app.GetPaperSizeAndOrientation(nullptr, paper, orientation);
    // Any paper other than Letter is set up as A4 here, since this export, unlike the slips, does
    // not check the paper first.
    word->SetPaperSettings(paper == CPrinterSetup::paperLetter ? ExportWordLetter : ExportWordA4,
                           orientation == CPrinterSetup::landscape ? WordConst::wdOrientLandscape
                                                                   : WordConst::wdOrientPortrait);
    CLogFont font;
    QColor colour;
    app.GetReportFont(0, font, colour);
    // The SetPrinterFont preference governs only the title and footer: when it is off they get no
    // font and colour 0. The table is given the report font regardless.
    const CLogFont* headingFont = printerFont ? &font : nullptr;
    const quint32 headingColour = printerFont ? StoredFromColor(colour) : 0;
    if (header) {
        QString title = m_grid ? m_grid->GetPrintTitle() : QString();
        // A report without a printed title takes its name, as its HTML page does.
        if (title.isEmpty()) title = ExportTitle();
        if (title.isEmpty()) title = app.LoadString(ExportAppTitle);
        word->SetDocTitle(title, headingFont, headingColour);
    }
    word->AddDocTable(m_grid, &font, true, true);
    if (footer) word->AddDocFooter(headingFont, headingColour);
}

void CLumevoView::ExportSlipsToWord(const QString& path) {
    CLumevoApp& app = m_document.App();
    std::unique_ptr<IAutoWord> word = ExportMakeWord(path);
    WaitCursor wait;
    if (!word->IsOpen()) return;
    word->SetDisplayDocs(ExportPreference(app, QStringLiteral("DisplayWordDocs")));

    short paper = 0;
    short orientation = 0;
    app.GetPaperSizeAndOrientation(nullptr, paper, orientation);
    QString printer;
    app.GetPrinterName(nullptr, printer);
    word->SetActivePrinter(printer);
    word->SetPaperSettings(paper == CPrinterSetup::paperLetter ? ExportWordLetter : ExportWordA4,
                           WordConst::wdOrientLandscape);

    // Four slips to a page, rounded up: 8 rows give 11 / 4 = 2 pages, 9 rows give 12 / 4 = 3, and
    // no rows give 3 / 4 = 0, so the loop is skipped.
    const int pages = (m_document.GetRowCount() + 3) / 4;
    int nextRow = 0;
    for (int page = 0; page < pages; ++page) {
        // nextRow is passed by address and kept between the calls, so that each page can carry on
        // from the row where the one before it stopped.
        word->AddAwayTalkSlips(&m_document, &nextRow);
        // Breaks go between pages only; one after the last would add an empty page.
        if (page + 1 < pages) word->AddPageBreak();
    }
    CLogFont font;
    QColor colour;
    app.GetReportFont(1, font, colour);
    word->SetDocFont(&font, StoredFromColor(colour));
    app.SetProgress(ExportIdleMessage, -1);
}
