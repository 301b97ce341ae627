/*
 * Tests how the application keeps, saves and restores its printer setup, with a printer list in
 * memory instead of the real one. SetUp hands that list to the application and points the settings
 * file into the temporary folder. A typical test adds printers, saves a setup, puts a different
 * one in its place and loads again, so that whatever comes back must stem from the file. Margins
 * and page setup are derived from the held setup and the listed printer. The last test leaves the
 * list aside and works on a QPrinter.
 */
#include "LumevoApp.h"
#include "QtPrinterSystem.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QPrinter>

namespace {

// A printer list of our own: each printer has its defaults and its
// unprintable margins.
class FakePrinterSystem : public IPrinterSystem {
public:
    struct Printer {
        CPrinterSetup defaults;
        QMarginsF unprintable;
    };
    // Tests alter the list directly, also between a save and a load, to make printers appear and
    // vanish.
    QList<Printer> printers;
    QString defaultName;

    QStringList printerNames() const override {
        QStringList names;
        for (const Printer& p : printers)
            names << p.defaults.printerName;
        return names;
    }
    QString defaultPrinterName() const override { return defaultName; }
    // The name must match exactly. An empty result is how the application learns that a printer no
    // longer exists.
    std::optional<CPrinterSetup> defaultSetup(const QString& name) const override {
        for (const Printer& p : printers)
            if (p.defaults.printerName == name) return p.defaults;
        return std::nullopt;
    }
    // Only the printer name counts here. Page size and orientation of the setup do not change the
    // margins.
    std::optional<QMarginsF> unprintableMargins(const CPrinterSetup& setup) const override {
        for (const Printer& p : printers)
            if (p.defaults.printerName == setup.printerName) return p.unprintable;
        return std::nullopt;
    }
};

// The margins keep the default of CPrinterSetup. A test that needs others sets marginsMm itself.
CPrinterSetup setupFor(const QString& name, QPageSize::PageSizeId page = QPageSize::A4,
                       qint16 orientation = CPrinterSetup::portrait, qint16 copies = 1) {
    CPrinterSetup setup;
    setup.printerName = name;
    setup.pageSize = QPageSize(page);
    setup.orientation = orientation;
    setup.copies = copies;
    return setup;
}

class PrinterSettingsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        auto system = std::make_unique<FakePrinterSystem>();
        // Taken before the ownership moves to the application. The pointer serves only to alter
        // the list and is valid as long as the application keeps this printer system.
        printers = system.get();
        app().SetPrinterSystem(std::move(system));
        path = QDir(tempDir()).filePath(QStringLiteral("prnsetup.dat"));
        app().SetPrinterSettingsPath(path);
    }
    // The first printer added becomes the default one. To get another default, a test has to clear
    // defaultName along with the list.
    void addPrinter(const CPrinterSetup& defaults, QMarginsF unprintable = QMarginsF(4, 4, 4, 4)) {
        printers->printers.append({defaults, unprintable});
        if (printers->defaultName.isEmpty()) printers->defaultName = defaults.printerName;
    }
    // Leaves the file a former run would have left.
    void saveFromEarlierRun(const CPrinterSetup& setup) {
        // The setup also stays held in the application, so a test has to set another one before it
        // can see what loading does.
        app().SetPrinterSetup(setup);
        app().SavePrinterSettings();
    }
    // A missing setup fails the test without ending it, and an untouched default setup is
    // returned.
    CPrinterSetup current() {
        CPrinterSetup setup;
        EXPECT_TRUE(app().GetPrinterSetup(setup));
        return setup;
    }

    FakePrinterSystem* printers = nullptr;
    QString path;
};

} // namespace

TEST_F(PrinterSettingsTest, StoredPrinterIsRestored) {
    addPrinter(setupFor(QStringLiteral("Default")));
    addPrinter(setupFor(QStringLiteral("Office")));
    // Differs from the other printer's setup in name, paper, orientation, copies and margins, so
    // that losing one of them on the way would be noticed.
    CPrinterSetup chosen = setupFor(QStringLiteral("Office"), QPageSize::Legal, CPrinterSetup::landscape, 2);
    chosen.marginsMm = QMarginsF(5, 6, 7, 8);
    saveFromEarlierRun(chosen);
    app().SetPrinterSetup(setupFor(QStringLiteral("Default")));

    app().LoadPrinterSettings();
    EXPECT_EQ(current(), chosen);
    EXPECT_TRUE(messages().requests().isEmpty());
    QString name;
    // A null printer makes the query answer from the setup that the application holds.
    app().GetPrinterName(nullptr, name);
    EXPECT_EQ(name, QStringLiteral("Office"));
    EXPECT_TRUE(app().IsDefaultPrinterLandscape());
}

TEST_F(PrinterSettingsTest, WrongMarkerOrTruncatedFileIsIgnored) {
    addPrinter(setupFor(QStringLiteral("Default")));
    addPrinter(setupFor(QStringLiteral("Office")));
    saveFromEarlierRun(setupFor(QStringLiteral("Office"), QPageSize::Letter));
    const QByteArray good = readAll(path);
    QByteArray wrongMarker = good;
    // Changes the marker and keeps the length, so the marker alone must lead to the refusal.
    wrongMarker[4] = 'X';
    // Differs from the saved setup in name, paper and orientation, so even a partly applied file
    // would show.
    const CPrinterSetup before = setupFor(QStringLiteral("Default"), QPageSize::A4, CPrinterSetup::landscape);
    // One missing byte is enough for the file to be ignored. It must also stay on disk and raise
    // no message.
    for (const QByteArray& bytes : {wrongMarker, good.left(good.size() - 1), good.left(50), QByteArray()}) {
        SCOPED_TRACE(bytes.size());
        writeAll(path, bytes);
        app().SetPrinterSetup(before);
        app().LoadPrinterSettings();
        EXPECT_EQ(current(), before);
        EXPECT_TRUE(QFile::exists(path));
    }
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(PrinterSettingsTest, MissingPrinterAsksAndFallsBackToTheDefault) {
    for (const int answer : {IDYES, IDNO}) {
        SCOPED_TRACE(answer);
        messages().clear();
        printers->printers.clear();
        printers->defaultName.clear();
        addPrinter(setupFor(QStringLiteral("Gone")));
        saveFromEarlierRun(setupFor(QStringLiteral("Gone"), QPageSize::Letter));
        // The printer was listed while its setup was saved and disappears only now, so the load
        // meets a name that it cannot find.
        printers->printers.clear();
        printers->defaultName.clear();
        addPrinter(setupFor(QStringLiteral("Default"), QPageSize::A4));

        // The answer has to be queued before the load, which asks its question while it runs.
        messages().pushAnswer(answer);
        app().LoadPrinterSettings();
        ASSERT_EQ(messages().requests().size(), 1);
        const MessageRequest& asked = messages().requests().first();
        EXPECT_EQ(asked.stringId, 12078);
        EXPECT_EQ(asked.text,
                  QStringLiteral("Unable to locate printer:\n\nGone\n\nReset to default printer settings?"));
        EXPECT_EQ(asked.icon, MsgIcon::Question);
        EXPECT_EQ(asked.buttons, MsgButtons::YesNo);
        // Yes deletes the file, No keeps it for a later start. The default printer is in use after
        // either answer.
        EXPECT_EQ(QFile::exists(path), answer == IDNO);
        EXPECT_EQ(current(), setupFor(QStringLiteral("Default")));
        QFile::remove(path);
    }
}

TEST_F(PrinterSettingsTest, MarginsAndDefaultPageSetup) {
    struct Case {
        const char* name;
        QMarginsF unprintable; // millimetres
        QPageSize::PageSizeId page;
        float marginCm;
        // Windows paper numbers: 1 is letter, 5 is legal and 9 is A4.
        short paperOut;
        int setupMm;
    };
    // Each margin is the unprintable one plus 2 mm: 15 mm gives 1.7 cm, 4.23 mm gives 0.623 cm and
    // 0 gives 0.2 cm. The page setup uses the same sum in whole millimetres but not less than 10,
    // so 17 stays while 2 and 6.23 become 10.
    const Case cases[] = {
        {"zero margins give the minimum", QMarginsF(0, 0, 0, 0), QPageSize::A4, 0.2f, 9, 10},
        {"wide margins", QMarginsF(15, 15, 15, 15), QPageSize::Letter, 1.7f, 1, 17},
        {"legal becomes A4", QMarginsF(4.23, 4.23, 4.23, 4.23), QPageSize::Legal, 0.623f, 9, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printers->printers.clear();
        printers->defaultName.clear();
        app().SetPrinterSetup(setupFor(QStringLiteral("P"), c.page));
        addPrinter(setupFor(QStringLiteral("P"), c.page), c.unprintable);
        float left = 0, top = 0, right = 0, bottom = 0;
        app().GetPrinterMargins(left, top, right, bottom);
        for (const float m : {left, top, right, bottom})
            EXPECT_NEAR(m, c.marginCm, 1e-4);
        short paper = 0, orientation = 0;
        QMargins margins;
        app().GetDefaultPageSetup(paper, orientation, margins);
        EXPECT_EQ(paper, c.paperOut);
        EXPECT_EQ(orientation, CPrinterSetup::portrait);
        EXPECT_EQ(margins, QMargins(c.setupMm, c.setupMm, c.setupMm, c.setupMm));
    }
    // The paper number itself is kept by the plain query.
    short paper = 0, orientation = 0;
    // The legal setup of the last case is still held. This query answers 5 where the default page
    // setup above answered 9.
    app().GetPaperSizeAndOrientation(nullptr, paper, orientation);
    EXPECT_EQ(paper, 5);
}

TEST_F(PrinterSettingsTest, NoPrinterGivesTheDefaults) {
    float left = 0, top = 0, right = 0, bottom = 0;
    app().GetPrinterMargins(left, top, right, bottom);
    // With no printer to ask, a fixed 1.2 cm applies on each side, which returns below as 12 mm in
    // the page setup.
    for (const float m : {left, top, right, bottom})
        EXPECT_FLOAT_EQ(m, 1.2f);
    struct Case {
        short paperIn, paperOut;
    };
    for (const Case c : {Case{5, 9}, Case{1, 1}, Case{9, 9}}) {
        // Without a printer the incoming values are the starting point: legal (5) still turns into
        // A4 (9), letter and A4 pass through, and the orientation is left alone.
        short paper = c.paperIn, orientation = 2;
        QMargins margins;
        app().GetDefaultPageSetup(paper, orientation, margins);
        EXPECT_EQ(paper, c.paperOut);
        EXPECT_EQ(orientation, 2);
        EXPECT_EQ(margins, QMargins(12, 12, 12, 12));
    }
    // The value 7 only serves to show that the outputs are not written when no setup is held.
    short paper = 7, orientation = 7;
    app().GetPaperSizeAndOrientation(nullptr, paper, orientation);
    EXPECT_EQ(paper, 7);
    EXPECT_EQ(orientation, 7);
    QString name = QStringLiteral("unchanged");
    app().GetPrinterName(nullptr, name);
    EXPECT_EQ(name, QStringLiteral("unchanged"));
    EXPECT_FALSE(app().IsDefaultPrinterLandscape());
    EXPECT_FALSE(app().HasPrinterSetup());

    // Nothing chosen, nothing saved: an existing file stays as it is.
    writeAll(path, "keep");
    app().SavePrinterSettings();
    EXPECT_EQ(readAll(path), QByteArray("keep"));
}

TEST_F(PrinterSettingsTest, CopiesAreResetWhenAsked) {
    addPrinter(setupFor(QStringLiteral("P")));
    for (const int reset : {0, 1}) {
        SCOPED_TRACE(reset);
        // Has to be in place before the setup is saved: with the reset on, the held copies are
        // already back to 1 when saving is done, not only those in the file.
        app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("ResetPrinterCopies"), reset);
        saveFromEarlierRun(setupFor(QStringLiteral("P"), QPageSize::A4, CPrinterSetup::portrait, 3));
        const qint16 expected = reset ? 1 : 3;
        EXPECT_EQ(current().copies, expected); // the held settings too
        // Holds one copy, so a 3 after the load can come only from the file.
        app().SetPrinterSetup(setupFor(QStringLiteral("P")));
        app().LoadPrinterSettings();
        EXPECT_EQ(current().copies, expected);
    }
}

TEST_F(PrinterSettingsTest, QtPrinterCarriesTheSetup) {
    QPrinter printer(QPrinter::HighResolution);
    // PDF output needs no installed printer, so the test does not depend on the machine.
    printer.setOutputFormat(QPrinter::PdfFormat);
    CPrinterSetup setup = setupFor(QString(), QPageSize::Legal, CPrinterSetup::landscape, 4);
    setup.marginsMm = QMarginsF(11, 12, 13, 14);
    CQtPrinterSystem::ApplySetup(setup, printer);
    const CPrinterSetup back = CQtPrinterSystem::SetupFromPrinter(printer);
    EXPECT_EQ(back.PaperSize(), 5);
    EXPECT_EQ(back.orientation, CPrinterSetup::landscape);
    EXPECT_EQ(back.copies, 4);
    // Margins may be rounded on their way through the page layout of the printer, hence the
    // tolerance.
    EXPECT_NEAR(back.marginsMm.left(), 11, 0.01);
    EXPECT_NEAR(back.marginsMm.bottom(), 14, 0.01);

    short paper = 0, orientation = 0;
    // Given a printer, the query reads from it. The application holds no setup in this test that
    // could supply these values.
    app().GetPaperSizeAndOrientation(&printer, paper, orientation);
    EXPECT_EQ(paper, 5);
    EXPECT_EQ(orientation, CPrinterSetup::landscape);
}
