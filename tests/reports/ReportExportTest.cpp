/*
 * Exports reports as tab-delimited text, DIF, XHTML and Word documents and checks the bytes
 * written, the dialogs and messages shown and the calls made to the Word writer. The fixture
 * registers simple report types whose grid is filled from m_cells, so a test sets its cells and
 * grid lines first, then calls open(), then exports. Word exports normally run against a recorder
 * put in through the view's static factory. The last tests let LibreOffice read the files back, to
 * show that another program finds the same cells in them.
 */
#include "ReportsFixture.h"

#include "AutoWordInterface.h"
#include "GridCtrl.h"
#include "LogFont.h"
#include "LumevoView.h"
#include "OfficeReadBack.h"
#include "UnwritableFolder.h"
#include "WordDocument.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QUrl>

namespace {
// The dispatch test sends this number to the document, and the document has to lead it on to the
// view's export.
constexpr int ReportExportCommand = 32776;

// The callbacks registered in SetUp cast a report's setup to this class, so a document that uses
// m_exportTypes must be given one of these.
class ReportExportSetup : public CReportSetup {
public:
    QString ReportTitle;
    bool CreateAwaySlips = false;
};

// Carries no data. Only the number of rows matters, for the slips, because the grid texts come
// from m_cells.
class ReportExportRow : public CReportRow {};

// Records the Word calls the exports make; the slips call moves on by up to four rows.
class ReportExportWord : public IAutoWord {
public:
    // The calls go into a list owned by the fixture, since the writer is handed over to the export
    // and may be gone when the test looks.
    ReportExportWord(QStringList& calls, bool open) : m_calls(calls), m_open(open) {}
    // False plays a Word document that could not be opened.
    bool IsOpen() const override { return m_open; }
    void DiscardOnClose() override { m_calls << QStringLiteral("DiscardOnClose"); }
    void SetDisplayDocs(bool display) override {
        m_calls << QStringLiteral("SetDisplayDocs %1").arg(display);
    }
    bool GetDisplayDocs() const override { return false; }
    CWordSelection* GetSelection() override { return nullptr; }
    void ReleaseSelection() override {}
    void SetActivePrinter(const QString& name) override {
        m_calls << QStringLiteral("SetActivePrinter ") + name;
    }
    void SetPaperSettings(int paper, int orientation) override {
        m_calls << QStringLiteral("SetPaperSettings %1 %2").arg(paper).arg(orientation);
    }
    void SetWidthFactor(double) override { m_calls << QStringLiteral("SetWidthFactor"); }
    void SetFont(CWordSelection*, const CLogFont*, quint32, quint32) override {
        m_calls << QStringLiteral("SetFont");
    }
    void SetAlignment(CWordSelection*, int) override { m_calls << QStringLiteral("SetAlignment"); }
    void SetLineSpacing(CWordSelection*, int) override { m_calls << QStringLiteral("SetLineSpacing"); }
    void SetRequiredTabStops(const QList<uint>&, const QList<uint>&) override {
        m_calls << QStringLiteral("SetRequiredTabStops");
    }
    void SetBlankLines(CWordSelection*, int) override { m_calls << QStringLiteral("SetBlankLines"); }
    void SetBannerColour(quint32) override { m_calls << QStringLiteral("SetBannerColour"); }
    void TypeTextNoSpaceAfter(CWordSelection*, const QString&) override {
        m_calls << QStringLiteral("TypeText");
    }
    // The two page breaks are recorded under different texts, so an exact comparison tells them
    // apart, while a filter for "AddPageBreak" finds both.
    void AddPageBreak(CWordSelection*) override { m_calls << QStringLiteral("AddPageBreak selection"); }
    void AddPageBreak() override { m_calls << QStringLiteral("AddPageBreak"); }
    void AddSeperator(int, int, quint32, quint32) override { m_calls << QStringLiteral("AddSeperator"); }
    std::optional<CWordInlineShape> AddPicture(CWordSelection*, const QString&) override {
        return std::nullopt;
    }
    void SetDocFont(const CLogFont* font, quint32 colour) override {
        // Eight hexadecimal digits padded with zeros. The red, green and blue parts 10, 20, 30 are
        // expected as 02302010, with blue ahead of red.
        m_calls << QStringLiteral("SetDocFont %1 %2").arg(Font(font)).arg(colour, 8, 16, QLatin1Char('0'));
    }
    void SetDocTitle(const QString& title, const CLogFont* font, quint32 colour) override {
        m_calls << QStringLiteral("SetDocTitle %1 %2 %3")
                       .arg(title, Font(font))
                       .arg(colour, 8, 16, QLatin1Char('0'));
    }
    void AddDocFooter(const CLogFont* font, quint32 colour) override {
        m_calls << QStringLiteral("AddDocFooter %1 %2").arg(Font(font)).arg(colour, 8, 16, QLatin1Char('0'));
    }
    void SetFooterTabs(CWordSelection*) override { m_calls << QStringLiteral("SetFooterTabs"); }
    void AddDocTable(CGridCtrl* grid, const CLogFont* font, bool autoFit, bool progress) override {
        // A missing grid is recorded as -1, so that it cannot pass for a grid without rows.
        m_calls << QStringLiteral("AddDocTable %1 %2 %3 %4")
                       .arg(grid ? grid->GetRowCount() : -1)
                       .arg(Font(font))
                       .arg(autoFit)
                       .arg(progress);
    }
    void AddAwayTalkSlips(CLumevoDoc* doc, int* nextRow) override {
        // The starting row is recorded before it moves on. The cap at the row count is what ends
        // the caller's loop: nine rows give 0, 4, 8 and then 9.
        m_calls << QStringLiteral("AddAwayTalkSlips %1").arg(*nextRow);
        *nextRow = std::min(*nextRow + 4, doc->GetRowCount());
    }

private:
    // Face name and height in one word, such as "Verdana/-11", or "none" when the export passes no
    // font.
    static QString Font(const CLogFont* font) {
        return font ? QStringLiteral("%1/%2").arg(font->lfFaceName).arg(font->lfHeight)
                    : QStringLiteral("none");
    }
    QStringList& m_calls;
    bool m_open;
};

// The low byte is written first whatever the machine's own byte order, behind the matching byte
// order mark. The euro sign U+20AC thus becomes AC 20.
QByteArray ReportExportUtf16(const QString& text) {
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}
} // namespace

class ReportExportTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        app().SetWordAvailable(true);
        setPrinter(QPageSize::A4, true);
        // The four types are registered alike, so a difference between their exports comes from
        // what the view makes of the type number.
        for (int type : {1, 2, 4, 8}) {
            CReportTypeInfo info;
            info.type = type;
            info.nameId = 57344;
            // The callback holds the fixture itself. That is sound because the table it sits in is
            // a member of the same fixture.
            info.fillGrid = [this](CLumevoView& view) { fill(view); };
            info.printTitle = [](const CReportSetup* setup) {
                // The cast is unchecked and relies on open() having supplied a ReportExportSetup.
                return static_cast<const ReportExportSetup*>(setup)->ReportTitle;
            };
            info.slipsMode = [](const CReportSetup* setup) {
                return static_cast<const ReportExportSetup*>(setup)->CreateAwaySlips;
            };
            m_exportTypes.Add(std::move(info));
        }
    }
    void TearDown() override {
        // The factory is static and outlives the test, and the one recordWord() installs points
        // back into this fixture, so it must be cleared before the fixture goes.
        CLumevoView::SetAutoWordFactory({});
        // The view refers to the document and has to be destroyed first.
        m_view.reset();
        m_document.reset();
        ReportsTest::TearDown();
    }
    void setPrinter(QPageSize::PageSizeId paper, bool landscape) {
        CPrinterSetup setup;
        setup.printerName = QStringLiteral("Office Printer");
        setup.pageSize = QPageSize(paper);
        setup.orientation = landscape ? CPrinterSetup::landscape : CPrinterSetup::portrait;
        app().SetPrinterSetup(setup);
    }
    // Runs as the report types' fillGrid callback and takes m_cells and m_lines as they stand at
    // that moment. A change made after the grid has been filled does not show in it.
    void fill(CLumevoView& view) {
        CGridCtrl* grid = view.Grid();
        if (!grid) return;
        // The first row decides the number of columns. With no rows at all, value(0) yields an
        // empty list and the grid gets no columns.
        grid->SetColumnCount(m_cells.value(0).size());
        grid->SetRowCount(int(m_cells.size()));
        grid->SetGridLines(m_lines);
        for (int row = 0; row < m_cells.size(); ++row)
            for (int column = 0; column < m_cells[row].size(); ++column)
                grid->SetItemText(row, column, m_cells[row][column]);
        for (int column = 0; column < grid->GetColumnCount(); ++column)
            grid->SetColumnWidth(column, 100 + 10 * column);
    }
    // Builds a fresh document and view and returns the view, a reference that holds only until the
    // next open(). The row count sets the document's rows, which the slips use, and is independent
    // of the grid rows from m_cells.
    CLumevoView& open(int type, bool slips = false, int rows = 0, const QString& title = QString()) {
        // The old view must go before the next line replaces the document it refers to.
        m_view.reset();
        m_document = std::make_unique<CLumevoDoc>(app(), m_exportTypes);
        m_document->SetReportType(type);
        m_document->SetReportName(QStringLiteral("Report & <Name>"));
        auto setup = std::make_unique<ReportExportSetup>();
        setup->ReportTitle = title;
        setup->CreateAwaySlips = slips;
        m_document->SetReportSetup(std::move(setup));
        for (int i = 0; i < rows; ++i)
            m_document->AddRow(std::make_unique<ReportExportRow>());
        m_view = std::make_unique<CLumevoView>(*m_document);
        m_view->OnInitialUpdate();
        return *m_view;
    }
    QString path(const QString& name) const { return QDir(tempDir()).filePath(name); }
    void recordWord(bool open = true) {
        CLumevoView::SetAutoWordFactory([this, open](const QString& target) -> std::unique_ptr<IAutoWord> {
            // Only the file's name is recorded, because the temporary folder in front of it would
            // make the expected text unpredictable.
            m_wordCalls << QStringLiteral("open ") + QFileInfo(target).fileName();
            return std::make_unique<ReportExportWord>(m_wordCalls, open);
        });
    }
    // The page's text as an XML parser reads it; empty when it does not parse.
    static QString ParsedText(const QString& file) {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        // This text matches none of the expected results, so a machine without Python fails the
        // test and shows the reason.
        if (python.isEmpty()) return QStringLiteral("<no python>");
        QProcess process;
        // The path travels as a separate argument and needs no quoting in the script. The script
        // prints the title's decoded text and then the span elements as markup, joined by bars.
        process.start(python,
                      {QStringLiteral("-c"),
                       QStringLiteral("import sys, xml.dom.minidom as m\n"
                                      "d = m.parse(sys.argv[1])\n"
                                      "t = d.getElementsByTagName('title')[0].firstChild.data\n"
                                      "c = [x.toxml() for x in d.getElementsByTagName('span')]\n"
                                      "sys.stdout.buffer.write(('|'.join([t] + c)).encode('utf-8'))\n"),
                       file});
        process.waitForFinished(60000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // Declared ahead of the document that uses it, and therefore destroyed after it.
    CReportTypeTable m_exportTypes;
    QList<QStringList> m_cells = {{QStringLiteral("Date"), QStringLiteral("Speaker")},
                                  {QStringLiteral("3/10/2024"), QStringLiteral("Ann")},
                                  {QStringLiteral("3/17/2024"), QStringLiteral("Bob")}};
    CGridCtrl::GridLines m_lines = CGridCtrl::GVL_NONE;
    std::unique_ptr<CLumevoDoc> m_document;
    std::unique_ptr<CLumevoView> m_view;
    QStringList m_wordCalls;
};

// --- The command: filters, checks and the writer the extension picks --------------

struct ReportExportDispatchCase {
    const char* name;
    int type;
    bool slips;
    bool word;
    QPageSize::PageSizeId paper;
    bool landscape;
    const char* answer;  // empty: cancel
    const char* filters; // null: no dialog
    QStringList messageIds;
    // Only the beginning is compared, which is enough to tell the formats apart; the full contents
    // have tests of their own further down.
    QByteArray writtenStart; // empty: nothing written
};

// GoogleTest finds this function by the argument's type and prints the case's name on a failure
// instead of the raw bytes of the struct.
void PrintTo(const ReportExportDispatchCase& c, std::ostream* os) {
    *os << c.name;
}

class ReportExportDispatchTest : public ReportExportTest,
                                 public ::testing::WithParamInterface<ReportExportDispatchCase> {};

const char* const ReportExportAll = "Tab-Delimited (*.TXT);;HTML Format (*.HTM);;Word Documents (*.DOC)";
const char* const ReportExportNoWord = "Tab-Delimited (*.TXT);;HTML Format (*.HTM)";
const char* const ReportExportReview = "Data Interchange Format (*.DIF);;HTML Format (*.HTM)";
// The length must be given, since the text contains zero bytes and would otherwise end after the
// "D". Two bytes of mark and four letters of two bytes make ten. The literal is split because "D"
// is a hexadecimal digit and would be read as part of the escape before it.
const QByteArray ReportExportText("\xFF\xFE"
                                  "D\0a\0t\0e\0",
                                  10);
const QByteArray ReportExportDif("TABLE\r\n");
const QByteArray ReportExportHtml("\xEF\xBB\xBF<!DOCTYPE html");

TEST_P(ReportExportDispatchTest, OffersTheFiltersAndWritesByExtension) {
    const ReportExportDispatchCase& c = GetParam();
    // These override what SetUp chose, and they come before open() so that the case's Word and
    // paper settings already hold when the report is opened.
    app().SetWordAvailable(c.word);
    setPrinter(c.paper, c.landscape);
    // The recorder is installed for each case, so that even a Word export would create no
    // document.
    recordWord();
    open(c.type, c.slips, 2);
    const QString target =
        QString::fromLatin1(c.answer).isEmpty() ? QString() : path(QString::fromLatin1(c.answer));
    // An empty answer stands for a cancelled dialog. In the cases that are refused beforehand the
    // answer stays unused.
    fileDialogs().pushAnswer(target);
    // The command is enabled even where the export will be refused, so the user gets a message
    // with the reason rather than a dead menu entry.
    EXPECT_EQ(m_document->IsCommandEnabled(ReportExportCommand), std::optional<bool>(true));
    EXPECT_TRUE(m_document->OnCommand(ReportExportCommand));
    if (c.filters) {
        ASSERT_EQ(fileDialogs().requests().size(), 1);
        EXPECT_EQ(fileDialogs().requests()[0].caption, QStringLiteral("Specify Export File"));
        EXPECT_EQ(fileDialogs().requests()[0].filter, QString::fromLatin1(c.filters));
    } else {
        // A refusal comes before the dialog, so nobody is asked for a file name in vain.
        EXPECT_TRUE(fileDialogs().requests().isEmpty());
    }
    EXPECT_EQ(messageIds(), c.messageIds);
    for (const MessageRequest& request : messages().requests())
        EXPECT_EQ(request.icon, MsgIcon::Error);
    if (c.writtenStart.isEmpty()) {
        // Any file named x counts, whatever its extension, so output in a wrong format would be
        // noticed too.
        EXPECT_TRUE(QDir(tempDir()).entryList({QStringLiteral("x.*")}, QDir::Files).isEmpty());
    } else {
        // A name without an extension takes the default one.
        const QString written =
            QFileInfo(target).suffix().isEmpty() ? target + QStringLiteral(".TXT") : target;
        EXPECT_TRUE(readAll(written).startsWith(c.writtenStart));
    }
}

// The extension picks the writer even when the dialog did not offer it: the review writes text for
// x.txt although its list has only DIF and HTML, and x.xyz falls through to XHTML. Slips need Word
// and landscape paper of size A4 or Letter. Missing Word gives 12285 and unsuitable paper 12286,
// and when both apply they come in that order.
INSTANTIATE_TEST_SUITE_P(
    Command, ReportExportDispatchTest,
    ::testing::Values(
        ReportExportDispatchCase{"ReviewOffersDifAndHtmlAndTxtWritesText",
                                 8,
                                 false,
                                 true,
                                 QPageSize::A4,
                                 false,
                                 "x.txt",
                                 ReportExportReview,
                                 {},
                                 ReportExportText},
        ReportExportDispatchCase{"OtherReportsOfferTextHtmlWord",
                                 1,
                                 false,
                                 true,
                                 QPageSize::A4,
                                 false,
                                 "",
                                 ReportExportAll,
                                 {},
                                 {}},
        ReportExportDispatchCase{
            "WithoutWordTextAndHtml", 1, false, false, QPageSize::A4, false, "", ReportExportNoWord, {}, {}},
        ReportExportDispatchCase{"DifExtensionWritesDif",
                                 1,
                                 false,
                                 true,
                                 QPageSize::A4,
                                 false,
                                 "x.dif",
                                 ReportExportAll,
                                 {},
                                 ReportExportDif},
        ReportExportDispatchCase{"HtmWritesXhtml",
                                 1,
                                 false,
                                 true,
                                 QPageSize::A4,
                                 false,
                                 "x.htm",
                                 ReportExportAll,
                                 {},
                                 ReportExportHtml},
        ReportExportDispatchCase{"AnyOtherExtensionWritesXhtml",
                                 1,
                                 false,
                                 true,
                                 QPageSize::A4,
                                 false,
                                 "x.xyz",
                                 ReportExportAll,
                                 {},
                                 ReportExportHtml},
        ReportExportDispatchCase{"NoExtensionIsText",
                                 1,
                                 false,
                                 true,
                                 QPageSize::A4,
                                 false,
                                 "x",
                                 ReportExportAll,
                                 {},
                                 ReportExportText},
        ReportExportDispatchCase{
            "SlipsOfferOnlyWord", 2, true, true, QPageSize::A4, true, "", "Word Documents (*.DOC)", {}, {}},
        ReportExportDispatchCase{"SlipsOnLetterPortraitSayPageSetting",
                                 2,
                                 true,
                                 true,
                                 QPageSize::Letter,
                                 false,
                                 "x.doc",
                                 nullptr,
                                 {QStringLiteral("12286")},
                                 {}},
        ReportExportDispatchCase{"SlipsOnLegalLandscapeSayPageSetting",
                                 2,
                                 true,
                                 true,
                                 QPageSize::Legal,
                                 true,
                                 "x.doc",
                                 nullptr,
                                 {QStringLiteral("12286")},
                                 {}},
        ReportExportDispatchCase{"SlipsWithoutWordSayWordOnly",
                                 2,
                                 true,
                                 false,
                                 QPageSize::Letter,
                                 true,
                                 "x.doc",
                                 nullptr,
                                 {QStringLiteral("12285")},
                                 {}},
        ReportExportDispatchCase{"SlipsWithoutWordOnPortraitSayBoth",
                                 2,
                                 true,
                                 false,
                                 QPageSize::A4,
                                 false,
                                 "x.doc",
                                 nullptr,
                                 {QStringLiteral("12285"), QStringLiteral("12286")},
                                 {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ReportExportTest, DocExtensionRunsTheWordExportOfGridOrSlips) {
    recordWord();
    open(1);
    // The mixed case shows that the extension is compared without regard to capitals.
    fileDialogs().pushAnswer(path(QStringLiteral("x.DoC")));
    m_view->OnFileExport();
    // The blank behind the 3 keeps a count such as 30 from matching. The three rows are the
    // default cells.
    EXPECT_EQ(m_wordCalls.filter(QStringLiteral("AddDocTable 3 ")).size(), 1)
        << m_wordCalls.join(u'\n').toStdString();
    m_wordCalls.clear();
    // A new report in slips mode must take the other Word path, although the file extension is the
    // same.
    open(2, true, 1);
    fileDialogs().pushAnswer(path(QStringLiteral("y.doc")));
    m_view->OnFileExport();
    EXPECT_TRUE(m_wordCalls.contains(QStringLiteral("AddAwayTalkSlips 0")));
}

// --- Tab-delimited text -------------------------------------------------------------

TEST_F(ReportExportTest, TextIsUtf16WithOneLinePerRow) {
    // A line break or tab inside a cell would read as the end of a row or column, so both become
    // blanks. Quotes and trailing blanks stay as they are, and an empty first cell still leaves
    // its tab.
    m_cells = {{QStringLiteral("Date"), QStringLiteral("Speaker")},
               {QStringLiteral("a\nb"), QStringLiteral("Ann  ")},
               {QString(), QStringLiteral("Smith & \"Co\"\t\u00FC\u20AC")}};
    open(1).ExportTabDelimited(path(QStringLiteral("x.txt")));
    EXPECT_EQ(readAll(path(QStringLiteral("x.txt"))),
              ReportExportUtf16(
                  QStringLiteral("Date\tSpeaker\r\na b\tAnn  \r\n\tSmith & \"Co\" \u00FC\u20AC\r\n")));
    EXPECT_TRUE(messages().requests().isEmpty());
}

// --- DIF ------------------------------------------------------------------------------

struct ReportExportDifCase {
    const char* name;
    QString lastCell;
    // Both cells are given because the last one decides the encoding of the whole file. The ü of
    // the first cell is the single byte FC in code page 1252, but becomes C3 BC once an Omega in
    // the second cell forces UTF-8.
    QByteArray lastRow; // the bytes of the last row's two cells
};

void PrintTo(const ReportExportDifCase& c, std::ostream* os) {
    *os << c.name;
}

class ReportExportDifTest : public ReportExportTest,
                            public ::testing::WithParamInterface<ReportExportDifCase> {};

TEST_P(ReportExportDifTest, DifHasTheTableAndEachCellQuoted) {
    // Covers the cell rules of the format: a quote is doubled, a line break becomes carriage
    // return and line feed inside the quotes, an empty cell is written as one blank, and a tab is
    // kept.
    m_cells = {{QStringLiteral("Date"), QStringLiteral("Say \"hi\" & go")},
               {QStringLiteral("a\nb"), QString()},
               {QStringLiteral("M\u00FCller\u20AC"), GetParam().lastCell}};
    open(1).ExportDif(path(QStringLiteral("x.dif")));
    // VECTORS carries the two columns and TUPLES the three rows. In the data part a row opens with
    // BOT, "1,0" announces a text cell, and EOD closes the table.
    const QByteArray expected = "TABLE\r\n0,1\r\n\"EXCEL\"\r\n"
                                "VECTORS\r\n0,2\r\n\"\"\r\n"
                                "TUPLES\r\n0,3\r\n\"\"\r\n"
                                "DATA\r\n0,0\r\n\"\"\r\n"
                                "-1,0\r\nBOT\r\n1,0\r\n\"Date\"\r\n1,0\r\n\"Say \"\"hi\"\" & go\"\r\n"
                                "-1,0\r\nBOT\r\n1,0\r\n\"a\r\nb\"\r\n1,0\r\n\" \"\r\n"
                                "-1,0\r\nBOT\r\n1,0\r\n" +
                                GetParam().lastRow + "\r\n-1,0\r\nEOD\r\n";
    EXPECT_EQ(readAll(path(QStringLiteral("x.dif"))), expected);
}

// Western text stays in the system's code page (1252 for the tests' locale); text it
// cannot hold makes the whole file UTF-8.
INSTANTIATE_TEST_SUITE_P(
    CodePages, ReportExportDifTest,
    ::testing::Values(ReportExportDifCase{"SystemCodePage", QStringLiteral("Zo\u00EB\tx"),
                                          "\"M\xFCller\x80\"\r\n1,0\r\n\"Zo\xEB\tx\""},
                      ReportExportDifCase{"Utf8BeyondIt", QStringLiteral("\u03A9\tx"),
                                          "\"M\xC3\xBCller\xE2\x82\xAC\"\r\n1,0\r\n\"\xCE\xA9\tx\""}),
    [](const auto& param) { return std::string(param.param.name); });

// --- XHTML ----------------------------------------------------------------------------

struct ReportExportLinesCase {
    const char* name;
    CGridCtrl::GridLines lines;
    // The rest of the table tag after its width. All the attributes are compared as one text, so
    // their order matters as well.
    const char* attributes;
};

void PrintTo(const ReportExportLinesCase& c, std::ostream* os) {
    *os << c.name;
}

class ReportExportLinesTest : public ReportExportTest,
                              public ::testing::WithParamInterface<ReportExportLinesCase> {};

TEST_P(ReportExportLinesTest, TableWordsFollowTheGridLines) {
    // The grid lines must be set before open(), because fill() passes them to the grid.
    m_lines = GetParam().lines;
    open(1).ExportXhtml(path(QStringLiteral("x.htm")));
    const QString page = QString::fromUtf8(readAll(path(QStringLiteral("x.htm"))));
    // 210 is the sum of the column widths 100 and 110 that fill() sets.
    EXPECT_TRUE(page.contains(
        QStringLiteral("<table width=\"210\" %1>\r\n").arg(QLatin1String(GetParam().attributes))))
        << page.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Xhtml, ReportExportLinesTest,
    ::testing::Values(
        ReportExportLinesCase{
            "None", CGridCtrl::GVL_NONE,
            "border=\"0\" cellspacing=\"0\" cellpadding=\"4\" frame=\"void\" rules=\"none\""},
        ReportExportLinesCase{
            "Horizontal", CGridCtrl::GVL_HORZ,
            "border=\"1\" cellspacing=\"0\" cellpadding=\"4\" frame=\"hsides\" rules=\"rows\""},
        ReportExportLinesCase{
            "Vertical", CGridCtrl::GVL_VERT,
            "border=\"1\" cellspacing=\"0\" cellpadding=\"4\" frame=\"vsides\" rules=\"cols\""},
        ReportExportLinesCase{
            "Both", CGridCtrl::GVL_BOTH,
            "border=\"1\" cellspacing=\"0\" cellpadding=\"4\" frame=\"border\" rules=\"all\""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ReportExportTest, XhtmlPageEscapesTextsAndParsesAsXml) {
    m_cells = {{QStringLiteral("Date"), QStringLiteral("Smith & <Sons>")},
               {QStringLiteral("\"M\u00FCller\"   "), QString()}};
    CLumevoView& view = open(1);
    // Markup characters in the font name check that text inside a style attribute is escaped too,
    // not only the cell texts.
    QFont bold(QStringLiteral("Ar<i>al"));
    bold.setPixelSize(12);
    bold.setWeight(QFont::Bold);
    // Fonts and colours are set on the open view, after fill() has run, and the export has to read
    // them from the grid when it is called.
    view.Grid()->SetItemFont(0, 1, bold);
    view.Grid()->SetItemBkColour(1, 0, QColor(0x12, 0xAB, 0xEF));
    view.Grid()->SetItemFgColour(1, 0, QColor(0xFF, 0x00, 0x80));
    view.ExportXhtml(path(QStringLiteral("x.htm")));
    const QByteArray bytes = readAll(path(QStringLiteral("x.htm")));
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Skips the three bytes of the byte order mark, which would otherwise stand in front of the
    // first line.
    const QString page = QString::fromUtf8(bytes.mid(3));
    const QStringList lines = page.split(QStringLiteral("\r\n"));
    // Guards the fixed indexes below, so that a short page ends the test instead of reading past
    // the list.
    ASSERT_GE(lines.size(), 16);
    EXPECT_EQ(lines[0], QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                                       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"));
    EXPECT_EQ(lines[1], QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">"));
    // The title line carries a line feed of its own before the usual line end, so one is left over
    // after the split.
    EXPECT_EQ(lines[3], QStringLiteral("<title>Report &amp; &lt;Name&gt;</title>\n"));
    EXPECT_EQ(lines[8], QStringLiteral("\t<tr style=\"background-color: #FFFFFF\">"));
    // The page writes the pixel size if the font has one and the point size otherwise, with "pt"
    // behind it in both cases. That is why the bold font of 12 pixels appears as 12pt.
    const QFont plain = view.Grid()->GetItemFont(0, 0);
    const int size = plain.pixelSize() > 0 ? plain.pixelSize() : plain.pointSize();
    EXPECT_EQ(lines[9],
              QStringLiteral("\t\t<td style=\"width: 100px\"><span style=\"color: #000000; font-size: %1pt; "
                             "font-family: '%2'\">Date</span></td>")
                  .arg(size)
                  .arg(plain.family()));
    EXPECT_EQ(lines[10],
              QStringLiteral("\t\t<td style=\"width: 110px\"><span style=\"color: #000000; font-size: 12pt; "
                             "font-family: 'Ar&lt;i&gt;al'\"><b>Smith &amp; &lt;Sons&gt;</b></span></td>"));
    // Only the first cell of this row was coloured, so the row's background is taken from its
    // first column.
    EXPECT_EQ(lines[12], QStringLiteral("\t<tr style=\"background-color: #12ABEF\">"));
    EXPECT_TRUE(lines[13].contains(QStringLiteral("color: #FF0080;")));
    // The three blanks at the end of the cell are gone, and the quotes are written as entities.
    EXPECT_TRUE(lines[13].endsWith(QStringLiteral("'\">&quot;M\u00FCller&quot;</span></td>")));
    // An empty cell gets a non-breaking blank, so that it still has content.
    EXPECT_TRUE(lines[14].endsWith(QStringLiteral("'\">&nbsp;</span></td>")));
    // The page ends with a line break, which leaves an empty last entry after the split.
    EXPECT_EQ(lines.mid(lines.size() - 4), (QStringList{QStringLiteral("</table>"), QStringLiteral("</body>"),
                                                        QStringLiteral("</html>"), QString()}));

    // A strict parser refuses the page if an escape or a closing tag is missing. The title comes
    // back decoded, while the spans are printed as markup again and so still show their entities.
    const QString parsed = ParsedText(path(QStringLiteral("x.htm")));
    EXPECT_TRUE(parsed.startsWith(QStringLiteral("Report & <Name>|"))) << parsed.toStdString();
    EXPECT_TRUE(parsed.contains(QStringLiteral("<b>Smith &amp; &lt;Sons&gt;</b>"))) << parsed.toStdString();
}

TEST_F(ReportExportTest, XhtmlBreaksLinesOfACell) {
    EXPECT_EQ(CLumevoView::XhtmlCellText(QStringLiteral("a\nb <c> \t ")),
              QStringLiteral("a</br>b &lt;c&gt;"));
    // A text of nothing but blanks is empty once its end is trimmed, and takes the same
    // replacement as an empty cell.
    EXPECT_EQ(CLumevoView::XhtmlCellText(QStringLiteral("   ")), QStringLiteral("&nbsp;"));
}

TEST_F(ReportExportTest, HomeTalksPageIsTitledBySetup) {
    // Report type 4 takes the page title from its setup, and the title is escaped there as well.
    open(4, false, 0, QStringLiteral("Home <Talks>")).ExportXhtml(path(QStringLiteral("x.htm")));
    EXPECT_TRUE(QString::fromUtf8(readAll(path(QStringLiteral("x.htm"))))
                    .contains(QStringLiteral("<title>Home &lt;Talks&gt;</title>\n\r\n")));
    // Type 1 has the same title callback registered and a title in its setup, yet the page must
    // carry the report's name.
    open(1, false, 0, QStringLiteral("Not used")).ExportXhtml(path(QStringLiteral("y.htm")));
    EXPECT_TRUE(QString::fromUtf8(readAll(path(QStringLiteral("y.htm"))))
                    .contains(QStringLiteral("<title>Report &amp; &lt;Name&gt;</title>")));
}

// --- Word -----------------------------------------------------------------------------

struct ReportExportPaperCase {
    const char* name;
    QPageSize::PageSizeId paper;
    bool landscape;
    // The recorded call in full: the paper number, 7 for A4 and 2 for Letter, then 0 for portrait
    // or 1 for landscape. Legal falls back to A4.
    const char* call;
};

void PrintTo(const ReportExportPaperCase& c, std::ostream* os) {
    *os << c.name;
}

class ReportExportPaperTest : public ReportExportTest,
                              public ::testing::WithParamInterface<ReportExportPaperCase> {};

TEST_P(ReportExportPaperTest, WordPaperFollowsTheDefaultPrinter) {
    // Replaces the A4 landscape printer from SetUp before the export reads the paper from it.
    setPrinter(GetParam().paper, GetParam().landscape);
    recordWord();
    open(1).ExportWordDocument(path(QStringLiteral("x.doc")));
    EXPECT_TRUE(m_wordCalls.contains(QString::fromLatin1(GetParam().call)))
        << m_wordCalls.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Word, ReportExportPaperTest,
    ::testing::Values(ReportExportPaperCase{"A4Portrait", QPageSize::A4, false, "SetPaperSettings 7 0"},
                      ReportExportPaperCase{"LetterLandscape", QPageSize::Letter, true,
                                            "SetPaperSettings 2 1"},
                      ReportExportPaperCase{"LegalIsA4", QPageSize::Legal, false, "SetPaperSettings 7 0"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ReportExportTest, WordGridCallsInTheirOrder) {
    recordWord();
    CLogFont font;
    font.lfFaceName = QStringLiteral("Verdana");
    font.lfHeight = -11;
    // Font 0 is the one the grid export uses; the slips take font 1.
    app().SetReportFont(0, font, QColor(0x10, 0x20, 0x30));
    open(1).ExportWordDocument(path(QStringLiteral("x.doc")));
    // The whole list is compared, so an extra call fails as surely as a changed order. The printer
    // is chosen before the paper is set, the title stands ahead of the table, and the footer comes
    // last. The paper call "7 1" is the A4 landscape printer from SetUp.
    EXPECT_EQ(m_wordCalls,
              (QStringList{QStringLiteral("open x.doc"), QStringLiteral("SetActivePrinter Office Printer"),
                           QStringLiteral("SetDisplayDocs 1"), QStringLiteral("SetPaperSettings 7 1"),
                           QStringLiteral("SetDocTitle Report & <Name> Verdana/-11 02302010"),
                           QStringLiteral("AddDocTable 3 Verdana/-11 1 1"),
                           QStringLiteral("AddDocFooter Verdana/-11 02302010")}));
}

TEST_F(ReportExportTest, WordPreferencesLeaveOutTitleAndFonts) {
    recordWord();
    // The three preferences act separately: no header means no title call, no printer font means a
    // null font and colour zero, and the display setting is passed on to the writer.
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("PrintHeader"), 0);
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("SetPrinterFont"), 0);
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("DisplayWordDocs"), 0);
    CLumevoView& view = open(1);
    view.Grid()->SetPrintTitle(QStringLiteral("Grid title"));
    view.ExportWordDocument(path(QStringLiteral("x.doc")));
    EXPECT_TRUE(m_wordCalls.contains(QStringLiteral("SetDisplayDocs 0")));
    EXPECT_TRUE(m_wordCalls.filter(QStringLiteral("SetDocTitle")).isEmpty());
    // The footer is still written without a header, only without a font.
    EXPECT_EQ(m_wordCalls.last(), QStringLiteral("AddDocFooter none 00000000"));

    // The same view is exported a second time without being reopened, so the preferences have to
    // be read at each export.
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("PrintHeader"), 1);
    m_wordCalls.clear();
    view.ExportWordDocument(path(QStringLiteral("x.doc")));
    // A print title set on the grid takes the place of the report's name.
    EXPECT_TRUE(m_wordCalls.contains(QStringLiteral("SetDocTitle Grid title none 00000000")));
}

TEST_F(ReportExportTest, SlipsFillAPageOfFourAtATime) {
    recordWord();
    CLogFont font;
    font.lfFaceName = QStringLiteral("Georgia");
    font.lfHeight = -9;
    app().SetReportFont(1, font, QColor(0xAA, 0xBB, 0xCC));
    setPrinter(QPageSize::Letter, true);
    // Nine rows make pages that start at rows 0, 4 and 8. A page break stands only between pages,
    // so there are two of them and none after the last, and the font is applied once at the end
    // over the whole document.
    open(2, true, 9).ExportSlipsToWord(path(QStringLiteral("x.doc")));
    EXPECT_EQ(m_wordCalls,
              (QStringList{QStringLiteral("open x.doc"), QStringLiteral("SetDisplayDocs 1"),
                           QStringLiteral("SetActivePrinter Office Printer"),
                           QStringLiteral("SetPaperSettings 2 1"), QStringLiteral("AddAwayTalkSlips 0"),
                           QStringLiteral("AddPageBreak"), QStringLiteral("AddAwayTalkSlips 4"),
                           QStringLiteral("AddPageBreak"), QStringLiteral("AddAwayTalkSlips 8"),
                           QStringLiteral("SetDocFont Georgia/-9 02ccbbaa")}));
}

TEST_F(ReportExportTest, SlipsOfFiveRowsMakeTwoPagesAndAClosedWriterNothing) {
    recordWord();
    // Row 4 is the fifth row and needs a page to itself, which makes two pages with one break
    // between them.
    open(2, true, 5).ExportSlipsToWord(path(QStringLiteral("x.doc")));
    EXPECT_EQ(m_wordCalls.filter(QStringLiteral("AddAwayTalkSlips")).size(), 2);
    EXPECT_EQ(m_wordCalls.filter(QStringLiteral("AddPageBreak")).size(), 1);

    m_wordCalls.clear();
    // A writer that did not open must receive no further calls, not even the display setting. The
    // view is kept and only the factory changes, so the factory is consulted at each export.
    recordWord(false);
    m_view->ExportSlipsToWord(path(QStringLiteral("y.doc")));
    EXPECT_EQ(m_wordCalls, QStringList{QStringLiteral("open y.doc")});
}

TEST_F(ReportExportTest, RealWriterSavesAHospitalityListThatLibreOfficeReads) {
    // This is a requirement and not a skip: a machine without the converter fails here with the
    // reason.
    ASSERT_TRUE(OfficeReadBack::Available()) << "the test command installs LibreOffice and poppler";
    addHospitality(QDate(2024, 3, 10), QStringLiteral("Ann Speaker"), QStringLiteral("North"),
                   QStringLiteral("Lunch"));
    // Keeps the finished document from being displayed, as nobody is there to close it.
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("DisplayWordDocs"), 0);
    auto document = hospitalityDocument(period(QDate(2024, 3, 1), QDate(2024, 3, 31)));
    ASSERT_TRUE(document->OnNewDocument());
    {
        // The view exists only for the export and is gone before the converter opens the document.
        CLumevoView view(*document);
        view.OnInitialUpdate();
        view.ExportWordDocument(path(QStringLiteral("x.doc")));
    }
    const QString pdf = OfficeReadBack::ConvertToPdf(path(QStringLiteral("x.doc")), tempDir());
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = OfficeReadBack::PdfText(pdf);
    EXPECT_TRUE(text.contains(document->GetReportName())) << text.toStdString();
    // The program's name must not turn up anywhere in the printed text.
    EXPECT_FALSE(text.contains(QStringLiteral("Tessary"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ann Speaker")));
    EXPECT_TRUE(text.contains(QStringLiteral("Lunch")));
    // The page numbers show that the footer is worked out by the reading program for this one-page
    // document.
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1")));
}

// --- Failures ---------------------------------------------------------------------------

struct ReportExportFailureCase {
    const char* name;
    const char* file;
    // Each format reports a failed write under a number of its own.
    int messageId;
};

void PrintTo(const ReportExportFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class ReportExportFailureTest : public ReportExportTest,
                                public ::testing::WithParamInterface<ReportExportFailureCase> {};

TEST_P(ReportExportFailureTest, UnwritableFolderKeepsTheOlderFile) {
    const QString folder = path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = QDir(folder).filePath(QString::fromLatin1(GetParam().file));
    // An older export must be there first, because the test is about keeping it when the new one
    // cannot be written.
    writeAll(target, "older export");
    UnwritableFolder locked(folder);
    // Some accounts, such as root, can write in spite of the folder's permissions. The failure
    // cannot be provoked then, so the case is skipped.
    if (!locked.Holds()) GTEST_SKIP() << "the folder cannot be locked here";
    open(1);
    fileDialogs().pushAnswer(target);
    m_view->OnFileExport();
    EXPECT_EQ(messageIds(), QStringList{QString::number(GetParam().messageId)});
    EXPECT_EQ(messages().requests().value(0).icon, MsgIcon::Error);
    // Opening the target for writing straight away could have emptied it; the old bytes have to be
    // complete.
    EXPECT_EQ(readAll(target), QByteArray("older export"));
}

INSTANTIATE_TEST_SUITE_P(Failures, ReportExportFailureTest,
                         ::testing::Values(ReportExportFailureCase{"Text", "x.txt", 12023},
                                           ReportExportFailureCase{"Dif", "x.dif", 13046},
                                           ReportExportFailureCase{"Xhtml", "x.htm", 13045}),
                         [](const auto& param) { return std::string(param.param.name); });

// --- Read back by LibreOffice --------------------------------------------------------

namespace {
// The sheet LibreOffice Calc makes of the file, as UTF-8 CSV; empty when it could not.
QString ReportExportCalcCsv(const QString& file, const QString& inputFilter, const QString& outFolder) {
    // A separate profile keeps the converter away from the user's own settings and from an office
    // program that is already running.
    const QString profile = QDir(outFolder).filePath(QStringLiteral("office-profile"));
    QStringList arguments{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                          QStringLiteral("--headless")};
    // Without a filter name LibreOffice works out the format for itself.
    if (!inputFilter.isEmpty()) arguments << QStringLiteral("--infilter=") + inputFilter;
    // The output options ask for commas (44) between the cells and double quotes (34) around texts
    // that need them, in UTF-8.
    arguments << QStringLiteral("--convert-to") << QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76")
              << QStringLiteral("--outdir") << outFolder << file;
    QProcess process;
    process.start(QStringLiteral("soffice"), arguments);
    // A guard against a hung converter, not a speed goal.
    if (!process.waitForFinished(180000)) {
        // The second wait lets the killed process end before its QProcess object is destroyed.
        process.kill();
        process.waitForFinished();
    }
    // The converter names its output after the input's base name, so x.txt and y.dif can share a
    // folder, while two inputs both called x would overwrite each other.
    QFile csv(QDir(outFolder).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".csv")));
    if (!csv.open(QIODevice::ReadOnly)) return {};
    // Carriage returns are removed so that the expected texts can use plain line feeds.
    return QString::fromUtf8(csv.readAll()).remove(QLatin1Char('\r'));
}
} // namespace

TEST_F(ReportExportTest, CalcReadsBackTheTextAndDifCells) {
    ASSERT_TRUE(OfficeReadBack::Available() &&
                QFileInfo::exists(QStringLiteral("/usr/lib/libreoffice/program/libsclo.so")))
        << "the test command installs LibreOffice Calc and poppler";
    // One row holds a line break, an umlaut and quotes, the characters each format treats in its
    // own way.
    m_cells = {{QStringLiteral("Date"), QStringLiteral("Speaker")},
               {QStringLiteral("a\nb"), QStringLiteral("M\u00FCller & \"Co\"")}};
    CLumevoView& view = open(1);
    view.ExportTabDelimited(path(QStringLiteral("x.txt")));
    view.ExportDif(path(QStringLiteral("y.dif")));
    const QString calc = path(QStringLiteral("calc"));
    QDir().mkpath(calc);
    // The filter makes Calc split the text at tabs (9). The line break was already a blank in the
    // exported text, so it comes back as "a b".
    EXPECT_EQ(ReportExportCalcCsv(path(QStringLiteral("x.txt")),
                                  QStringLiteral("Text - txt - csv (StarCalc):9,34,65535"), calc),
              QStringLiteral("Date,Speaker\na b,\"M\u00FCller & \"\"Co\"\"\"\n"));
    // DIF keeps the line break inside the cell, unlike the text export, so the CSV shows it within
    // quotes.
    EXPECT_EQ(ReportExportCalcCsv(path(QStringLiteral("y.dif")), QString(), calc),
              QStringLiteral("Date,Speaker\n\"a\nb\",\"M\u00FCller & \"\"Co\"\"\"\n"));
}

TEST_F(ReportExportTest, CalcReadsBackCyrillicNamesOfADif) {
    ASSERT_TRUE(OfficeReadBack::Available() &&
                QFileInfo::exists(QStringLiteral("/usr/lib/libreoffice/program/libsclo.so")))
        << "the test command installs LibreOffice Calc and poppler";
    // The Cyrillic name does not fit code page 1252, so the whole file is UTF-8, including the é
    // in the other cell. Both must come back intact.
    m_cells = {{QStringLiteral("Speaker"), QStringLiteral("Congregation")},
               {QStringLiteral("\u0418\u0432\u0430\u043D \u041F\u0435\u0442\u0440\u043E\u0432"),
                QStringLiteral("Caf\u00E9 North")}};
    open(1).ExportDif(path(QStringLiteral("x.dif")));
    const QString calc = path(QStringLiteral("calc"));
    QDir().mkpath(calc);
    // The file names no character set, so the reader is told the one it is in.
    EXPECT_EQ(
        ReportExportCalcCsv(path(QStringLiteral("x.dif")), QStringLiteral("DIF:UTF8"), calc),
        QStringLiteral("Speaker,Congregation\n\u0418\u0432\u0430\u043D \u041F\u0435\u0442\u0440\u043E\u0432,"
                       "Caf\u00E9 North\n"));
}

TEST_F(ReportExportTest, HtmlImportBreaksTheCellLine) {
    ASSERT_TRUE(OfficeReadBack::Available()) << "the test command installs LibreOffice and poppler";
    // A cell of two lines beside one with markup characters: the import has to show a real line
    // break and the plain characters.
    m_cells = {{QStringLiteral("first\nsecond"), QStringLiteral("Smith & <Sons>")}};
    open(1).ExportXhtml(path(QStringLiteral("x.htm")));
    const QString pdf = OfficeReadBack::ConvertToPdf(path(QStringLiteral("x.htm")), tempDir());
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = OfficeReadBack::PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Smith & <Sons>"))) << text.toStdString();
    // The converter may place other text between the two words, so the pattern asks only for a
    // line end straight after "first" and for "second" somewhere behind it.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("first\\s*\\n[\\s\\S]*second"))));
    // The opposite check: the two words must not stand on the same line anywhere.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("first[^\\n]*second"))));
}
