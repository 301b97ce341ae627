/*
 * Tests custom reports from the setup page, through the document that drives the script view, to
 * the saved file. The page tests first write settings, a script index or script files, then show
 * the page in a sheet and check its controls and the setup record it fills. The document tests
 * pass a ready setup through a report chooser and compare the calls the fake view logged. The file
 * tests build the expected bytes item by item, which pins the layout. The fixture registers its
 * factory before it takes the standard type table, because that table offers the custom type only
 * while a factory is registered.
 */
#include "ReportsFixture.h"

#include "CRSSetupPage.h"
#include "CustomReportFake.h"
#include "CustomReportSetup.h"
#include "LumevoView.h"
#include "MFCPropertySheet.h"
#include "ReportTypeDlg.h"
#include "ReportTypePage.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <utility>

namespace {
const QString CrsTestSection = QStringLiteral("CustomReports");
}

class CustomReportTest : public ReportsTest {
protected:
    // The factory must be registered before Standard() is called; otherwise m_customTypes would
    // lack the custom report and no test could choose it.
    void SetUp() override {
        ReportsTest::SetUp();
        SetScriptViewFactory(&m_factory);
        m_customTypes = CReportTypeTable::Standard();
    }
    // Unregisters the factory first, since m_factory is a member of the fixture and the registered
    // pointer would dangle once the fixture is destroyed.
    void TearDown() override {
        SetScriptViewFactory(nullptr);
        ReportsTest::TearDown();
    }
    QString scriptFolder() { return QDir(app().GetWorkingFolder()).filePath(QStringLiteral("Scripts")); }
    // Replaces the whole index with these names. It does not create the scripts themselves, so a
    // name without a matching writeScript call stands for a script whose file is gone.
    void writeIndex(const QStringList& names) {
        QDir().mkpath(scriptFolder());
        QFile file(QDir(scriptFolder()).filePath(QStringLiteral("Scripts.BIN")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Declared after the file, so the archive is destroyed while the file is still open.
        CArchive ar(&file, CArchive::store);
        ar.WriteStringArray(names);
    }
    // Writes the script as a single archive string in name.CRS and leaves the index alone, so a
    // test can also add a script the index does not know.
    void writeScript(const QString& name, const QString& text) {
        QDir().mkpath(scriptFolder());
        QFile file(QDir(scriptFolder()).filePath(name + QStringLiteral(".CRS")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        CArchive ar(&file, CArchive::store);
        ar.WriteString(text);
    }
    // The page alone in a sheet that is shown.
    CCRSSetupPage* showPage(CMFCPropertySheet& sheet) {
        auto* page = new CCRSSetupPage(app());
        page->CreateSetup(m_record);
        sheet.AddPage(page);
        sheet.show();
        processPosted();
        return page;
    }
    // The wizard shown with the custom report chosen and its setup page open.
    static CCRSSetupPage* openInWizard(CReportTypeDlg& sheet) {
        sheet.show();
        auto* types = sheet.TypePage()->findChild<QListWidget*>(QStringLiteral("reportTypes"));
        // value(0) gives null when nothing matches, where indexing an empty list would fail.
        types->setCurrentItem(types->findItems(QStringLiteral("(Custom Report)"), Qt::MatchExactly).value(0));
        if (!sheet.SetActivePage(1)) return nullptr;
        return dynamic_cast<CCRSSetupPage*>(sheet.GetPage(1));
    }
    static QListWidget* scripts(CCRSSetupPage* page) {
        return page->findChild<QListWidget*>(QStringLiteral("scripts"));
    }
    static QPushButton* variables(CCRSSetupPage* page) {
        return page->findChild<QPushButton*>(QStringLiteral("variables"));
    }
    // Emits the signal directly instead of sending mouse events, so the row has to be made current
    // by hand first, as a real double click would do.
    static void doubleClick(QListWidget* list, int row) {
        list->setCurrentRow(row);
        Q_EMIT list->itemDoubleClicked(list->item(row));
        processPosted();
    }
    // Null while no record exists or when it is of another type.
    CCustomReportSetup* record() const { return dynamic_cast<CCustomReportSetup*>(m_record.get()); }
    // In the wizard the record belongs to the type page, so m_record stays empty there.
    static CCustomReportSetup* record(const CReportTypeDlg& sheet) {
        return dynamic_cast<CCustomReportSetup*>(sheet.TypePage()->GetReportSetup());
    }
    // Builds a document whose chooser answers with this setup and title without showing a dialog.
    // The first call moves the setup out; a later call would return a choice with a null setup.
    std::unique_ptr<CLumevoDoc> customDocument(std::unique_ptr<CCustomReportSetup> setup,
                                               const QString& title) {
        auto document = std::make_unique<CLumevoDoc>(app(), m_customTypes);
        // A lambda holding the unique_ptr itself could not be copied. Behind a shared_ptr, copies
        // of the chooser share the one setup.
        auto shared = std::make_shared<std::unique_ptr<CCustomReportSetup>>(std::move(setup));
        document->SetReportChooser([shared, title]() -> std::optional<CLumevoDoc::ReportChoice> {
            CLumevoDoc::ReportChoice choice;
            choice.type = CLumevoDoc::CustomReportType;
            choice.setup = std::move(*shared);
            choice.customTitle = title;
            return choice;
        });
        document->SetStatisticsUpdater([] {});
        return document;
    }
    // A setup for 1 to 31 March 2024, whose dates become "#2024 03 01#" and "#2024 03 31#". Both
    // maps are non-null, and Who already has the value Jo, so no prompt is needed.
    static std::unique_ptr<CCustomReportSetup> march(const QString& script) {
        auto setup = std::make_unique<CCustomReportSetup>();
        setup->ScriptText = script;
        setup->StartDateText = CLumevoApp::FormatSqlDate(QDate(2024, 3, 1));
        setup->EndDateText = CLumevoApp::FormatSqlDate(QDate(2024, 3, 31));
        setup->VariableValues = std::make_unique<ScriptVariableMap>(
            ScriptVariableMap{{QStringLiteral("Who"), QStringLiteral("Jo")}});
        setup->VariableChoices = std::make_unique<ScriptVariableMap>();
        return setup;
    }
    QString path(const QString& name) const { return QDir(tempDir()).filePath(name); }

    // Documents are locals of the test bodies, so their views are gone before this factory and its
    // log are destroyed.
    CustomReportFakeFactory m_factory;
    CReportTypeTable m_customTypes;
    std::unique_ptr<CReportSetup> m_record;
};

TEST_F(CustomReportTest, NothingStoredGivesTodayToTomorrowWithAllEntries) {
    CCRSSetupPage page(app());
    page.CreateSetup(m_record);
    // The fixture's today is 10 March 2024, so tomorrow is the 11th.
    EXPECT_EQ(page.StartDate(), QDate(2024, 3, 10));
    EXPECT_EQ(page.EndDate(), QDate(2024, 3, 11));
    EXPECT_TRUE(page.AllEntries());
    ASSERT_NE(record(), nullptr);
    // CreateSetup alone makes the record but leaves its texts empty.
    EXPECT_TRUE(record()->StartDateText.isEmpty());
    EXPECT_TRUE(record()->ScriptText.isEmpty());
}

TEST_F(CustomReportTest, EqualDatesWithAllEntriesClearedAskAndNoKeepsThePage) {
    // Stores 1 March 2024 as both start and end; with AllEntries at 0 the page has to question a
    // period of equal dates.
    for (const QString& prefix : {QStringLiteral("Start"), QStringLiteral("End")}) {
        app().SetNumberSetting(CrsTestSection, prefix + QStringLiteral("Day"), 1);
        app().SetNumberSetting(CrsTestSection, prefix + QStringLiteral("Month"), 3);
        app().SetNumberSetting(CrsTestSection, prefix + QStringLiteral("Year"), 2024);
    }
    app().SetNumberSetting(CrsTestSection, QStringLiteral("AllEntries"), 0);
    CMFCPropertySheet sheet;
    CCRSSetupPage* page = showPage(sheet);
    // The answer must be queued before OnKillActive, which asks its question during the call. No
    // keeps the page active; Yes lets it go and leaves the start date in the record.
    messages().pushAnswer(IDNO);
    EXPECT_FALSE(page->OnKillActive());
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("103")});
    messages().pushAnswer(IDYES);
    EXPECT_TRUE(page->OnKillActive());
    EXPECT_EQ(record()->StartDateText, QStringLiteral("#2024 03 01#"));
}

TEST_F(CustomReportTest, AScriptWithoutVariablesFinishesOnADoubleClick) {
    writeIndex({QStringLiteral("Plain")});
    writeScript(QStringLiteral("Plain"), QStringLiteral("TEXT hello"));
    CMFCPropertySheet sheet;
    CCRSSetupPage* page = showPage(sheet);
    ASSERT_EQ(scripts(page)->count(), 1);
    scripts(page)->setCurrentRow(0);
    // With nothing to ask for, the variables button stays off and choosing the script is enough to
    // enable OK.
    EXPECT_FALSE(variables(page)->isEnabled());
    EXPECT_TRUE(sheet.OkButton()->isEnabled());
    doubleClick(scripts(page), 0);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(record()->ScriptText, QStringLiteral("TEXT hello"));
}

TEST_F(CustomReportTest, AScriptWithVariablesWaitsForThePromptsAndKeepsThemOnReselection) {
    writeIndex({QStringLiteral("Asks"), QStringLiteral("Plain")});
    writeScript(QStringLiteral("Asks"), QStringLiteral("REQUIRES Who"));
    writeScript(QStringLiteral("Plain"), QStringLiteral("TEXT hello"));
    CMFCPropertySheet sheet;
    CCRSSetupPage* page = showPage(sheet);
    // Choosing the script is not enough here: Who has no value yet, so OK stays disabled until the
    // prompts are accepted.
    scripts(page)->setCurrentRow(0);
    EXPECT_TRUE(variables(page)->isEnabled());
    EXPECT_FALSE(sheet.OkButton()->isEnabled());
    m_factory.log.promptsAnswer = QDialog::Rejected;
    // A double click opens the prompts first. Rejecting them neither finishes the sheet nor
    // enables OK.
    doubleClick(scripts(page), 0);
    EXPECT_EQ(m_factory.log.promptsShown, 1);
    EXPECT_FALSE(sheet.OkButton()->isEnabled());
    m_factory.log.promptsAnswer = QDialog::Accepted;
    // The second showing of the prompts is accepted, which stores Jo and enables OK.
    variables(page)->click();
    EXPECT_TRUE(sheet.OkButton()->isEnabled());
    scripts(page)->setCurrentRow(0);
    EXPECT_TRUE(sheet.OkButton()->isEnabled());
    // The values are known now, so this double click finishes at once; the prompt count stays at
    // 2.
    doubleClick(scripts(page), 0);
    EXPECT_EQ(m_factory.log.promptsShown, 2);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    ASSERT_NE(record()->VariableValues, nullptr);
    EXPECT_EQ(record()->VariableValues->value(QStringLiteral("Who")), QStringLiteral("Jo"));
}

TEST_F(CustomReportTest, AScriptWhoseFileIsGoneLeavesTheListWithOneError) {
    // Neither name has a file. The one with a path in it does not reach the list at all, so a
    // single row is expected.
    writeIndex({QStringLiteral("Gone"), QStringLiteral("..\\x")});
    CMFCPropertySheet sheet;
    CCRSSetupPage* page = showPage(sheet);
    ASSERT_EQ(scripts(page)->count(), 1);
    // The missing file is noticed only when its row is chosen; the row then goes away.
    scripts(page)->setCurrentRow(0);
    EXPECT_EQ(scripts(page)->count(), 0);
    // One request in total, so dropping the name with a path raised no message of its own.
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().first().icon, MsgIcon::Error);
    // The stored name in slot 00 is now "***" instead of Gone.
    EXPECT_EQ(app().GetStringSetting(QStringLiteral("Scripts"), QStringLiteral("Script00"), QString()),
              QStringLiteral("***"));
}

// Start 20 March and end 5 March are stored. The start is kept and the end becomes 21 March, in
// the page, in its picker and in the record.
TEST_F(CustomReportTest, AStoredEndBeforeTheStartBecomesTheDayAfterIt) {
    const struct {
        const char* prefix;
        int day;
    } stored[] = {{"Start", 20}, {"End", 5}};
    for (const auto& s : stored) {
        const QString prefix = QLatin1String(s.prefix);
        app().SetNumberSetting(CrsTestSection, prefix + QStringLiteral("Day"), s.day);
        app().SetNumberSetting(CrsTestSection, prefix + QStringLiteral("Month"), 3);
        app().SetNumberSetting(CrsTestSection, prefix + QStringLiteral("Year"), 2024);
    }
    app().SetNumberSetting(CrsTestSection, QStringLiteral("AllEntries"), 0);
    CMFCPropertySheet sheet;
    CCRSSetupPage* page = showPage(sheet);
    EXPECT_EQ(page->StartDate(), QDate(2024, 3, 20));
    EXPECT_EQ(page->EndDate(), QDate(2024, 3, 21));
    EXPECT_EQ(page->findChild<QDateEdit*>(QStringLiteral("endDate"))->date(), QDate(2024, 3, 21));
    // The record already holds the corrected end although the page has not been left.
    EXPECT_EQ(record()->EndDateText, QStringLiteral("#2024 03 21#"));
}

// Each case starts from 1 to 31 March and moves one picker. A start of 10 April lies past the end,
// so the end follows to 10 April; an end of 10 February pulls the start back to that day. A date
// inside the period, such as 5 or 20 March, leaves the other picker alone.
TEST_F(CustomReportTest, ThePickersKeepThePeriodInOrder) {
    const struct {
        const char* picker;
        QDate chosen;
        QDate start, end;
    } cases[] = {
        {"startDate", QDate(2024, 4, 10), QDate(2024, 4, 10), QDate(2024, 4, 10)},
        {"endDate", QDate(2024, 2, 10), QDate(2024, 2, 10), QDate(2024, 2, 10)},
        {"startDate", QDate(2024, 3, 5), QDate(2024, 3, 5), QDate(2024, 3, 31)},
        {"endDate", QDate(2024, 3, 20), QDate(2024, 3, 1), QDate(2024, 3, 20)},
    };
    for (const auto& c : cases) {
        // Stored anew for each case, so that no case depends on what an earlier page left in the
        // settings.
        for (const auto& [prefix, day] : {std::pair{"Start", 1}, std::pair{"End", 31}}) {
            app().SetNumberSetting(CrsTestSection, QLatin1String(prefix) + QStringLiteral("Day"), day);
            app().SetNumberSetting(CrsTestSection, QLatin1String(prefix) + QStringLiteral("Month"), 3);
            app().SetNumberSetting(CrsTestSection, QLatin1String(prefix) + QStringLiteral("Year"), 2024);
        }
        app().SetNumberSetting(CrsTestSection, QStringLiteral("AllEntries"), 0);
        CMFCPropertySheet sheet;
        CCRSSetupPage* page = showPage(sheet);
        // Setting the date on the control takes the same path as a user's change, so both the
        // pickers and the page's own dates are checked afterwards.
        page->findChild<QDateEdit*>(QLatin1String(c.picker))->setDate(c.chosen);
        EXPECT_EQ(page->findChild<QDateEdit*>(QStringLiteral("startDate"))->date(), c.start) << c.picker;
        EXPECT_EQ(page->findChild<QDateEdit*>(QStringLiteral("endDate"))->date(), c.end) << c.picker;
        EXPECT_EQ(page->StartDate(), c.start) << c.picker;
        EXPECT_EQ(page->EndDate(), c.end) << c.picker;
    }
}

TEST_F(CustomReportTest, BackFromTheReportTypePageOkStillWaitsForTheValues) {
    writeIndex({QStringLiteral("Asks")});
    writeScript(QStringLiteral("Asks"), QStringLiteral("REQUIRES Who"));
    CReportTypeDlg sheet(app(), m_customTypes);
    CCRSSetupPage* page = openInWizard(sheet);
    ASSERT_NE(page, nullptr);
    scripts(page)->setCurrentRow(0);
    EXPECT_FALSE(sheet.OkButton()->isEnabled());
    // Leaving and returning must keep the chosen script without forgetting that its values are
    // still missing, or OK could be pressed with Who unset.
    ASSERT_TRUE(sheet.SetActivePage(0));
    ASSERT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(scripts(page)->currentRow(), 0);
    EXPECT_TRUE(variables(page)->isEnabled());
    EXPECT_FALSE(sheet.OkButton()->isEnabled());
    variables(page)->click();
    EXPECT_TRUE(sheet.OkButton()->isEnabled());
}

// The case without scripts has to run first, because the script written for the second case stays
// in the folder. The two cases expect different messages: nothing to choose from, and nothing
// chosen.
TEST_F(CustomReportTest, OkWithoutAScriptSaysSoAndStaysOnThePage) {
    const struct {
        bool scriptsThere;
        const char* says;
    } cases[] = {{false, "There is no custom report script"}, {true, "Please choose a custom report script"}};
    for (const auto& c : cases) {
        if (c.scriptsThere) {
            writeIndex({QStringLiteral("Plain")});
            writeScript(QStringLiteral("Plain"), QStringLiteral("TEXT hello"));
        }
        // Drops the previous case's message, so the count of one below belongs to this case alone.
        messages().clear();
        CMFCPropertySheet sheet;
        CCRSSetupPage* page = showPage(sheet);
        // OK is enabled although nothing is chosen; it is pressing it that brings the message and
        // keeps the sheet open.
        ASSERT_TRUE(sheet.OkButton()->isEnabled());
        sheet.OkButton()->click();
        processPosted();
        EXPECT_TRUE(sheet.isVisible()) << c.says;
        EXPECT_NE(sheet.result(), QDialog::Accepted) << c.says;
        ASSERT_EQ(messages().requests().size(), 1) << c.says;
        EXPECT_TRUE(messages().requests().first().text.startsWith(QLatin1String(c.says)))
            << messages().requests().first().text.toStdString();
        // Once a script is chosen, OK finishes.
        if (c.scriptsThere) {
            scripts(page)->setCurrentRow(0);
            sheet.OkButton()->click();
            EXPECT_EQ(sheet.result(), QDialog::Accepted);
            EXPECT_EQ(record()->ScriptText, QStringLiteral("TEXT hello"));
        }
    }
}

TEST_F(CustomReportTest, AScriptPutIntoTheFolderIsListedWhenThePageOpensAgain) {
    writeIndex({QStringLiteral("Plain")});
    writeScript(QStringLiteral("Plain"), QStringLiteral("TEXT hello"));
    CReportTypeDlg sheet(app(), m_customTypes);
    CCRSSetupPage* page = openInWizard(sheet);
    ASSERT_NE(page, nullptr);
    scripts(page)->setCurrentRow(0);
    // Only the script file is written, not the index, and the page is already open, so the new
    // name can turn up only when the page is activated again.
    writeScript(QStringLiteral("Copied"), QStringLiteral("TEXT copied"));
    ASSERT_TRUE(sheet.SetActivePage(0));
    ASSERT_TRUE(sheet.SetActivePage(1));
    ASSERT_EQ(scripts(page)->count(), 2);
    EXPECT_EQ(scripts(page)->item(1)->text(), QStringLiteral("Copied"));
    // The script chosen before is still the one chosen.
    EXPECT_EQ(scripts(page)->currentRow(), 0);
    // Chooses the added script, to show that it can be loaded and not merely listed.
    scripts(page)->setCurrentRow(1);
    sheet.OkButton()->click();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(record(sheet)->ScriptText, QStringLiteral("TEXT copied"));
}

// Standard() looks at the registered factory each time it builds a table, while a table built
// earlier keeps its entry. m_customTypes was built in SetUp with the factory present.
TEST_F(CustomReportTest, WithoutAFactoryThereIsNoCustomReport) {
    SetScriptViewFactory(nullptr);
    EXPECT_EQ(CReportTypeTable::Standard().Find(CLumevoDoc::CustomReportType), nullptr);
    EXPECT_NE(m_customTypes.Find(CLumevoDoc::CustomReportType), nullptr);
}

TEST_F(CustomReportTest, TheLoaderHandsTheViewItsDataInOrderAndTheMapsOnlyOnce) {
    std::unique_ptr<CLumevoDoc> document =
        customDocument(march(QStringLiteral("TEXT x")), QStringLiteral("Mine"));
    ASSERT_TRUE(document->OnNewDocument());
    // The full list is compared, so order counts: variables, data and script text all reach the
    // view before ParseScript, and the page layout is recalculated last.
    EXPECT_EQ(m_factory.log.calls,
              QStringList({QStringLiteral("SetEditorMode 0"), QStringLiteral("SetVariableValues Jo"),
                           QStringLiteral("SetVariableChoices"),
                           QStringLiteral("SetReportData #2024 03 01# #2024 03 31#"),
                           QStringLiteral("SetLocalCongregation"), QStringLiteral("SetScriptText TEXT x"),
                           QStringLiteral("SetPageSetup"), QStringLiteral("SetFitToPage 0"),
                           QStringLiteral("SetReportTitle Mine"), QStringLiteral("ParseScript"),
                           QStringLiteral("RecalcPageLayout")}));
    m_factory.log.calls.clear();
    // The maps were moved into the view on the first load, so a refresh has none left to give.
    // Passing them again would replace the view's values with null.
    document->RefreshReport(false);
    // "SetVariable" matches both SetVariableValues and SetVariableChoices.
    EXPECT_FALSE(m_factory.log.calls.join(QLatin1Char(',')).contains(QLatin1String("SetVariable")));
    EXPECT_TRUE(m_factory.log.calls.contains(QStringLiteral("ParseScript")));
    EXPECT_EQ(m_factory.log.viewsAlive, 1);
}

TEST_F(CustomReportTest, TheScriptViewTakesTheGridsPlaceAndServesItsCommands) {
    std::unique_ptr<CLumevoDoc> document =
        customDocument(march(QStringLiteral("TEXT x")), QStringLiteral("Mine"));
    ASSERT_TRUE(document->OnNewDocument());
    // Fetched before the window exists, so the same widget can be followed into the window and out
    // again.
    QWidget* scriptView = document->GetParseView()->View();
    {
        // The block destroys the window before the document. Qt deletes child widgets with their
        // parent, so the window has to release the script widget first; otherwise the checks after
        // the block would use a deleted widget.
        CLumevoView view(*document);
        view.OnInitialUpdate();
        EXPECT_EQ(scriptView->parentWidget(), &view);
        EXPECT_EQ(view.Grid(), nullptr);
        // Clears the calls from loading, so that the comparison below sees the command alone.
        m_factory.log.calls.clear();
        EXPECT_TRUE(document->OnCommand(57609));
        EXPECT_EQ(m_factory.log.calls, QStringList{QStringLiteral("Command 57609")});
        EXPECT_EQ(document->IsCommandEnabled(57609), std::optional<bool>(true));
        // Printing without a window (a report file printed from the command line) prints the pages.
        QPrinter printer;
        view.PrintTo(printer);
        EXPECT_TRUE(m_factory.log.calls.contains(QStringLiteral("PrintTo")));
    }
    // The document still owns its view after the window is gone.
    EXPECT_EQ(scriptView->parentWidget(), nullptr);
    EXPECT_EQ(m_factory.log.viewsAlive, 1);
}

class CustomReportFileTest : public CustomReportTest {
protected:
    // Uses EXPECT because the ASSERT macros return without a value and cannot be used in a
    // function that returns one. The document and its view are gone when this returns.
    QByteArray savedBytes(const QString& file) {
        std::unique_ptr<CLumevoDoc> document =
            customDocument(march(QStringLiteral("TEXT x")), QStringLiteral("Mine"));
        EXPECT_TRUE(document->OnNewDocument());
        EXPECT_TRUE(document->OnSaveDocument(file));
        QFile saved(file);
        EXPECT_TRUE(saved.open(QIODevice::ReadOnly));
        return saved.readAll();
    }
    // Writes the layout of a saved custom report: version, type, title, setup marker, script and
    // two dates, view marker, then the view's own data. Variable values are not part of it. Both
    // markers are 1 in a good file; passing 0 makes a damaged one.
    static QByteArray expectedBytes(quint32 setupMarker, quint32 viewMarker) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            // The block ends the archive's life before the buffer is read, so its destructor has
            // run by then.
            CArchive ar(&buffer, CArchive::store);
            ar.WriteDword(CLumevoDoc::CurrentVersion);
            ar.WriteDword(CLumevoDoc::CustomReportType);
            ar.WriteString(QStringLiteral("Mine"));
            ar.WriteDword(setupMarker);
            ar.WriteString(QStringLiteral("TEXT x"));
            ar.WriteString(QStringLiteral("#2024 03 01#"));
            ar.WriteString(QStringLiteral("#2024 03 31#"));
            ar.WriteDword(viewMarker);
            // Count and bytes match what the fake view stores: 3, then 1, 2, 3.
            ar.WriteDword(3);
            for (const quint8 byte : {1, 2, 3})
                ar.WriteByte(byte);
        }
        return buffer.data();
    }
    void writeFile(const QString& file, const QByteArray& bytes) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
};

TEST_F(CustomReportFileTest, ASavedReportReopensWithItsCommandsAndNoParse) {
    const QString file = path(QStringLiteral("custom.zvd"));
    // Compares the whole file, so a changed, added or reordered item fails here.
    EXPECT_EQ(savedBytes(file), expectedBytes(1, 1));
    m_factory.log.calls.clear();
    CLumevoDoc reopened(app(), m_customTypes);
    ASSERT_TRUE(reopened.OnOpenDocument(file));
    // The view gets its commands back from the file, so the script need not be parsed again.
    EXPECT_TRUE(m_factory.log.calls.contains(QStringLiteral("Read 010203")));
    EXPECT_FALSE(m_factory.log.calls.contains(QStringLiteral("ParseScript")));
    EXPECT_EQ(reopened.GetReportName(), QStringLiteral("Mine"));
    EXPECT_FALSE(reopened.IsLive());
    const auto* setup = dynamic_cast<CCustomReportSetup*>(reopened.GetReportSetup());
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->EndDateText, QStringLiteral("#2024 03 31#"));
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(CustomReportFileTest, AMarkerZeroIsARefusedDamagedFile) {
    const QString file = path(QStringLiteral("damaged.zvd"));
    // One marker is zero at a time while the other is 1, so each is shown to be refused by itself.
    for (const auto& [setupMarker, viewMarker] : {std::pair{0u, 1u}, std::pair{1u, 0u}}) {
        writeFile(file, expectedBytes(setupMarker, viewMarker));
        messages().clear();
        // Taken before the document opens the file, so a view left over from the failed load would
        // show up in the count.
        const int aliveBefore = m_factory.log.viewsAlive;
        CLumevoDoc document(app(), m_customTypes);
        EXPECT_FALSE(document.OnOpenDocument(file));
        EXPECT_EQ(messageIds(), QStringList{QStringLiteral("330954")});
        EXPECT_EQ(document.GetParseView(), nullptr);
        EXPECT_EQ(m_factory.log.viewsAlive, aliveBefore);
    }
}

// The bytes are the usual ones; only the schema the fake view accepts differs. The first attempt
// throws, its view is discarded, and a second view reads the file under schema 2, hence two made
// and one alive. The failed attempt must not show a message.
TEST_F(CustomReportFileTest, ALegacyFileOpensOnTheSecondAttemptWithoutAnError) {
    const QString file = path(QStringLiteral("legacy.zvd"));
    writeFile(file, expectedBytes(1, 1));
    m_factory.log.readSchema = 2;
    CLumevoDoc document(app(), m_customTypes);
    ASSERT_TRUE(document.OnOpenDocument(file));
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_EQ(m_factory.log.viewsMade, 2);
    EXPECT_EQ(m_factory.log.viewsAlive, 1);
}

TEST_F(CustomReportFileTest, WithoutAFactoryACustomReportFileIsARefusedFile) {
    const QString file = path(QStringLiteral("nofactory.zvd"));
    writeFile(file, expectedBytes(1, 1));
    // The file is good and m_customTypes still knows the type, so the refusal comes from having no
    // factory to make the view. It gives the same message as a damaged file.
    SetScriptViewFactory(nullptr);
    CLumevoDoc document(app(), m_customTypes);
    EXPECT_FALSE(document.OnOpenDocument(file));
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("330954")});
}
