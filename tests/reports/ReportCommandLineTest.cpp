/*
 * Starts the program with a command line naming a saved report and checks whether it opens in a
 * window or goes straight to a printer. The set-up lays out the program's folders, saves a one-row
 * report and closes the database; run() then joins the report template, the frame's start-up
 * interface and the start-up sequence and lets the sequence do its work. Substitutes for the tray
 * and the printers keep the desktop out of it, and a print job shows up as a PDF in a folder the
 * tests can list. The return value of run() and the exit code have to be read together, since a
 * finished print and a failed one both return false.
 */
#include "ReportsFixture.h"

#include "FrameServices.h"
#include "FrameStartupUi.h"
#include "LumevoApp.h"
#include "PrinterSystem.h"
#include "ReportTemplate.h"
#include "StartupSequence.h"
#include "StartupSteps.h"
#include "TrayIcon.h"

#include <QPrinter>
#include <QWidget>

namespace {
// A tray icon that is neither available nor shown. The event handler is dropped, so no tray event
// can reach the frame during a test.
class CommandLineTray : public ITrayIcon {
public:
    void ShowBalloon(const QString&, const QString&, const QString&) override {}
    void Remove() override {}
    bool IsShown() const override { return false; }
    bool IsAvailable() const override { return false; }
    void SetEventHandler(std::function<void(int)>) override {}
};

// Two printers whose jobs become PDF files named after them in the folder.
class CommandLinePrinters : public IPrinterSystem {
public:
    explicit CommandLinePrinters(QString folder) : m_folder(std::move(folder)) {}
    QStringList printerNames() const override { return {QStringLiteral("Desk"), QStringLiteral("Office")}; }
    // The default differs from the printer named in the /pt case, so the name of the PDF tells
    // whether the switch was obeyed.
    QString defaultPrinterName() const override { return QStringLiteral("Desk"); }
    std::optional<CPrinterSetup> defaultSetup(const QString& printerName) const override {
        if (!printerNames().contains(printerName)) return std::nullopt;
        CPrinterSetup setup;
        setup.printerName = printerName;
        return setup;
    }
    std::optional<QMarginsF> unprintableMargins(const CPrinterSetup&) const override { return std::nullopt; }
    void SelectPrinter(QPrinter& printer, const QString& printerName) const override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The file is named after the printer, which is how printed() reveals where a job went.
        printer.setOutputFileName(QDir(m_folder).filePath(printerName + QStringLiteral(".pdf")));
    }

private:
    QString m_folder;
};
} // namespace

// The program's start-up with the real main frame and report template, given a command line.
class ReportCommandLineTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        // The variable belongs to the whole process and would carry over into later tests, hence
        // the unset in TearDown.
        qputenv("TESSARY_INSTANCE_DIR", QDir(tempDir()).filePath(QStringLiteral("run")).toUtf8());
        const QDir common(QStringLiteral(TESSARY_SOURCE_DIR "/resources/common"));
        // QFile::copy does not overwrite, so a file of the same name already in the target folder
        // makes the set-up fail.
        for (const QString& name : common.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(common.filePath(name), QDir(commonDir()).filePath(name)));
        ASSERT_TRUE(QDir(programDir()).mkpath(QStringLiteral("Databases")));
        ASSERT_TRUE(QFile::copy(app().GetDatabasePath(),
                                QDir(programDir()).filePath(QStringLiteral("Databases/English.mdb"))));
        m_output = QDir(tempDir()).filePath(QStringLiteral("printed"));
        ASSERT_TRUE(QDir().mkpath(m_output));
        app().SetPrinterSystem(std::make_unique<CommandLinePrinters>(m_output));

        // A saved Hospitality List of one row.
        auto document = std::make_unique<CLumevoDoc>(app(), m_types);
        // The document is filled by hand instead of through OnNewDocument, so the saved report
        // needs neither a chooser nor a query. The line count is set separately from the row.
        document->SetReportType(5);
        document->SetReportName(QStringLiteral("Hospitality List"));
        document->SetReportSetup(period(QDate(2024, 3, 1), QDate(2024, 3, 31)));
        auto row = std::make_unique<CHospitalityRecord>();
        row->LastGiven = QDateTime(QDate(2024, 3, 9), QTime(0, 0));
        row->Speaker = QStringLiteral("Bob");
        row->Congregation = QStringLiteral("North");
        document->AddRow(std::move(row));
        document->SetLineCount(1);
        m_file = QDir(tempDir()).filePath(QStringLiteral("march.zvd"));
        ASSERT_TRUE(document->OnSaveDocument(m_file));
        // The start-up under test is to find no database open.
        app().CloseDatabase();
    }
    void TearDown() override {
        // The sequence holds a reference to the interface, and the interface was given the
        // template's address, so they go in that order before the application lets go of the
        // template. The base class comes last because app() is still needed here.
        m_sequence.reset();
        m_ui.reset();
        app().SetReportDocuments(nullptr);
        qunsetenv("TESSARY_INSTANCE_DIR");
        ReportsTest::TearDown();
    }
    // Gives back what InitInstance returns: true when the program goes on running, false when
    // start-up was also its end. The application owns the template, and m_template is only a plain
    // pointer to it, good until TearDown.
    bool run(const QStringList& arguments) {
        auto reports = std::make_unique<CReportTemplate>(app());
        // The address has to be taken before the move empties the unique_ptr.
        m_template = reports.get();
        app().SetReportDocuments(std::move(reports));
        CFrameServices services;
        services.reports = m_template;
        m_ui = std::make_unique<CFrameStartupUi>(services);
        m_ui->SetTrayIcon(std::make_unique<CommandLineTray>());
        m_sequence = std::make_unique<CStartupSequence>(app(), m_steps, *m_ui);
        m_sequence->SetArguments(arguments);
        m_sequence->SetMinimumSplashTime(0);
        return m_sequence->InitInstance();
    }
    QStringList printed() const { return QDir(m_output).entryList(QDir::Files); }

    IStartupSteps m_steps;
    std::unique_ptr<CFrameStartupUi> m_ui;
    std::unique_ptr<CStartupSequence> m_sequence;
    CReportTemplate* m_template = nullptr;
    QString m_output;
    QString m_file;
};

TEST_F(ReportCommandLineTest, AFileArgumentOpensTheReport) {
    ASSERT_TRUE(run({m_file}));
    ASSERT_EQ(m_template->GetDocumentCount(), 1);
    EXPECT_EQ(m_template->GetDocument(0)->GetRowCount(), 1);
    // The title is the full path, and the mark shows that a report read from a file is not live.
    EXPECT_EQ(m_template->GetDocument(0)->GetTitle(), m_file + QStringLiteral(" [Fixed Contents]"));
    EXPECT_TRUE(m_ui->MainWindow()->isVisible());
    EXPECT_TRUE(printed().isEmpty());
}

struct CommandLinePrintCase {
    const char* name;
    // The first entry goes before the file name and the rest after it, which gives "/pt", file,
    // "Office", "driver", "port". With "/p" alone nothing follows the file.
    QStringList switches; // before and after the file's name
    QString printer;
};

class ReportCommandLinePrintTest : public ReportCommandLineTest,
                                   public ::testing::WithParamInterface<CommandLinePrintCase> {};

TEST_P(ReportCommandLinePrintTest, PrintsWithoutAWindowAndEndsWithZero) {
    QStringList arguments{GetParam().switches.value(0), m_file};
    arguments << GetParam().switches.mid(1);
    // False means here that the program is done, not that it failed; the exit code of 0 makes the
    // difference.
    EXPECT_FALSE(run(arguments));
    EXPECT_EQ(m_sequence->ExitCode(), 0);
    EXPECT_EQ(printed(), QStringList{GetParam().printer + QStringLiteral(".pdf")});
    EXPECT_GT(QFileInfo(QDir(m_output).filePath(printed().value(0))).size(), 0);
    // The main window is created even for a print run, but it must stay hidden, and the document
    // must be closed again afterwards.
    ASSERT_NE(m_ui->MainWindow(), nullptr);
    EXPECT_FALSE(m_ui->MainWindow()->isVisible());
    EXPECT_EQ(m_template->GetDocumentCount(), 0);
    EXPECT_TRUE(messages().requests().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Switches, ReportCommandLinePrintTest,
    ::testing::Values(CommandLinePrintCase{"DefaultPrinter", {QStringLiteral("/p")}, QStringLiteral("Desk")},
                      CommandLinePrintCase{"NamedPrinter",
                                           {QStringLiteral("/pt"), QStringLiteral("Office"),
                                            QStringLiteral("driver"), QStringLiteral("port")},
                                           QStringLiteral("Office")}),
    [](const ::testing::TestParamInfo<CommandLinePrintCase>& each) { return std::string(each.param.name); });

TEST_F(ReportCommandLineTest, APrintThatCannotStartSaysWhyAndEndsWithAFailure) {
    // Without its folder the PDF cannot be created, so the print job fails at the start. The
    // folder must not be created again just to make it work.
    ASSERT_TRUE(QDir(m_output).removeRecursively());
    EXPECT_FALSE(run({QStringLiteral("/p"), m_file}));
    EXPECT_NE(m_sequence->ExitCode(), 0);
    EXPECT_FALSE(QDir(m_output).exists());
    ASSERT_EQ(messageIds(), QStringList{QStringLiteral("330960")});
    // The message has to name the place that could not be written, in the platform's own
    // separators.
    EXPECT_TRUE(messages().requests().first().text.contains(QDir::toNativeSeparators(m_output)));
    EXPECT_EQ(messages().requests().first().icon, MsgIcon::Error);
}
