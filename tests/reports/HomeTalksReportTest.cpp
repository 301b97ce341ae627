/*
 * Follows a report of type 4 from its setup page, through the loader that joins home and away
 * talks from the database, to the grid and the printed pages. The fixture supplies the
 * application, database and message recorder; tests add rows with addHome() and addAway(), and
 * document() hands a finished setup to a document in place of the user's choice. OnNewDocument()
 * then loads the rows, and a CLumevoView built on that document fills its grid in
 * OnInitialUpdate(), so the calls have to come in that order. Settings and talks must be stored
 * before the page or document reads them.
 */
#include "ReportsFixture.h"

#include "GridCtrl.h"
#include "LogFont.h"
#include "LumevoView.h"
#include "MyMFCColorButton.h"
#include "ScheduleSettings.h"
#include "ScheduleSetup.h"
#include "ScheduleSetupPage.h"
#include "Services.h"
#include "TimeZoneGuard.h"

#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <ctime>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {
const QString HomeTalksSection = QStringLiteral("ScheduleSetup");
// Both colours are in the stored form, so tests pass them through ColorFromStored() before
// comparing them with grid colours. They differ so that striped rows can be told apart.
constexpr quint32 HomeTalksWhite = 0x02FFFFFF;
constexpr quint32 HomeTalksGrey = 0x02DDDDDD;
} // namespace

class HomeTalksReportTest : public ReportsTest {
protected:
    // Call this before the page or settings object loads. Keys that are not stored keep their
    // defaults, so a test needs to set just the parts it is about.
    void storeNumber(const char* name, int value) {
        app().SetNumberSetting(HomeTalksSection, QLatin1String(name), value);
    }
    // The congregation, reader and interpreter are fixed texts. A tentative talk is stored as -1,
    // the database's form of true.
    void addHome(const QDate& date, int talk, const QString& speaker, const QString& chairman = QString(),
                 bool tentative = false) {
        exec(QStringLiteral(
                 "INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Congregation], "
                 "[Chairman], [Reader], [Interpreter], [Tentative]) VALUES (?, ?, ?, 'North', ?, "
                 "'Reader', 'Interpreter', ?)"),
             {date, talk, speaker, chairman, tentative ? -1 : 0});
    }
    // Without an override time the column is set to null, not to an empty text, and the time shown
    // then comes from the congregation visited.
    void addAway(const QDate& date, const QString& brother,
                 const QString& congregation = QStringLiteral("East"),
                 const QString& overrideTime = QString(), int talk = 12) {
        exec(
            QStringLiteral("INSERT INTO [Away Talks] ([Talk Date], [Talk Number], [Brother], [Congregation], "
                           "[OverrideTime]) VALUES (?, ?, ?, ?, ?)"),
            {date, talk, brother, congregation,
             overrideTime.isEmpty() ? QVariant() : QVariant(overrideTime)});
    }
    // Any earlier title is deleted first, so the talk ends up with one title or none. A null theme
    // leaves it without a title, while a blank one such as " " is stored as a title.
    void setTitle(int talk, const QString& theme) {
        exec(QStringLiteral("DELETE FROM [Public Talk Titles] WHERE [Talk Number]=?"), {talk});
        if (!theme.isNull())
            exec(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme], [Category]) "
                                "VALUES (?, ?, 'NS')"),
                 {talk, theme});
    }
    // The setup as a first run makes it, over March 2024.
    static std::unique_ptr<CScheduleSetup> setup(const QDate& from = QDate(2024, 3, 1),
                                                 const QDate& to = QDate(2024, 3, 31)) {
        auto made = std::make_unique<CScheduleSetup>();
        made->IncludeAwayTalks = made->IncludeReaders = made->IncludeChairmen = 1;
        made->FromDay = from.day();
        made->FromMonth = from.month();
        made->FromYear = from.year();
        made->ToDay = to.day();
        made->ToMonth = to.month();
        made->ToYear = to.year();
        made->TextColourCR = 0x020000FF;
        made->TentativeTextColourCR = 0x02FF0000;
        made->BackRowEvenColourCR = HomeTalksWhite;
        made->BackRowOddColourCR = HomeTalksGrey;
        const char* const headings[] = {"Title",  "Date", "Speaker",  "Theme",     "From",   "Chairman",
                                        "Reader", "Away", "Hospital", "Conductor", "Interp", "Misc"};
        // The array needs one text for each index of Heading(), in the same order. If HeadingCount
        // grows and the array does not, this loop reads past its end.
        for (int i = 0; i < CScheduleSetup::HeadingCount; ++i)
            *made->Heading(i) = QString::fromLatin1(headings[i]);
        return made;
    }
    std::unique_ptr<CLumevoDoc> document(std::unique_ptr<CScheduleSetup> made) {
        auto document = std::make_unique<CLumevoDoc>(app(), m_types);
        // A lambda that owned the unique_ptr itself could not be copied; holding it through a
        // shared_ptr keeps the chooser copyable.
        auto shared = std::make_shared<std::unique_ptr<CScheduleSetup>>(std::move(made));
        document->SetReportChooser([shared]() -> std::optional<CLumevoDoc::ReportChoice> {
            CLumevoDoc::ReportChoice choice;
            choice.type = 4;
            // The setup is moved out on the first call, so a document made here can be given to
            // OnNewDocument() once. A second call would find a null setup.
            choice.setup = std::move(*shared);
            return choice;
        });
        // An updater that does nothing keeps the statistics out of these tests.
        document->SetStatisticsUpdater([] {});
        return document;
    }
    static const CHomeTalksRow& entry(const CLumevoDoc& document, int i) {
        return *dynamic_cast<const CHomeTalksRow*>(document.GetRow(i));
    }
    // One text per column, empty cells included, so a comparison also checks the number of
    // columns.
    static QStringList line(const CGridCtrl& grid, int row) {
        QStringList texts;
        for (int column = 0; column < grid.GetColumnCount(); ++column)
            texts << grid.GetItemText(row, column);
        return texts;
    }
    // Finds a control by its object name. The result is null when the name or the type does not
    // match, so these names must stay in step with the page.
    template <typename T> static T* child(QWidget& page, const char* name) {
        return page.findChild<T*>(QLatin1String(name));
    }
};

// --- Setup ---

TEST_F(HomeTalksReportTest, AFirstRunGivesTheDefaults) {
    CScheduleSetupPage page(app());
    std::unique_ptr<CReportSetup> record;
    page.CreateSetup(record);
    const auto* made = dynamic_cast<CScheduleSetup*>(record.get());
    ASSERT_NE(made, nullptr);
    // In this fixture the default period starts on 10 March 2024 and ends on the day after.
    // Several tests below store only a day and rely on this month and year.
    EXPECT_EQ(QDate(made->FromYear, made->FromMonth, made->FromDay), QDate(2024, 3, 10));
    EXPECT_EQ(QDate(made->ToYear, made->ToMonth, made->ToDay), QDate(2024, 3, 11));
    EXPECT_EQ(made->IncludeAwayTalks, 1);
    EXPECT_EQ(made->IncludeReaders, 1);
    EXPECT_EQ(made->IncludeChairmen, 1);
    for (int flag : {made->ShowHorzGrid, made->ShowVertGrid, made->DisplayAll, made->IncludeHospitality,
                     made->IncludeConductor, made->IncludeInterpreter, made->HighlightTentative,
                     made->IncludeHomeTalkNumber, made->IncludeCustomBrotherAssignment})
        EXPECT_EQ(flag, 0);
    EXPECT_EQ(made->TextColourCR, 0x020000FFu);
    EXPECT_EQ(made->TentativeTextColourCR, 0x02FF0000u);
    EXPECT_EQ(made->BackRowEvenColourCR, HomeTalksWhite);
    // Both row colours start out white, so a first report has no stripes; setup() uses grey for
    // one of them to make them visible.
    EXPECT_EQ(made->BackRowOddColourCR, HomeTalksWhite);
}

TEST_F(HomeTalksReportTest, AStoredStartThatIsNoDateIsMinusOneInTheRecord) {
    // With the default year this is 31 February 2024, which does not exist.
    storeNumber("FromDay", 31);
    storeNumber("FromMonth", 2);
    CScheduleSetupPage page(app());
    std::unique_ptr<CReportSetup> record;
    page.CreateSetup(record);
    EXPECT_FALSE(page.Settings().StartDate.isValid());
    const auto* made = dynamic_cast<CScheduleSetup*>(record.get());
    // An invalid QDate gives 0 for its day, month and year, so the -1 is the record's own mark for
    // a missing start. The end date is unaffected.
    EXPECT_EQ(made->FromDay, -1);
    EXPECT_EQ(made->FromMonth, -1);
    EXPECT_EQ(made->FromYear, -1);
    EXPECT_EQ(QDate(made->ToYear, made->ToMonth, made->ToDay), QDate(2024, 3, 11));
}

TEST_F(HomeTalksReportTest, AStoredEndBeforeTheStartLoadsAsTheDayAfter) {
    // The other parts keep their defaults, giving 20 March to 5 March. The end is replaced by the
    // day after the start, 21 March, and the start stays as stored.
    storeNumber("FromDay", 20);
    storeNumber("ToDay", 5);
    CScheduleSettings settings(app());
    settings.LoadSettings();
    EXPECT_EQ(settings.StartDate, QDate(2024, 3, 20));
    EXPECT_EQ(settings.EndDate, QDate(2024, 3, 21));
}

// Unlike loading, which leaves a day between the two, the pickers move to the same day. A start
// later than the end pulls the end forward, and an end earlier than the start pulls the start
// back.
TEST_F(HomeTalksReportTest, PickersDragEachOtherAlong) {
    CScheduleSetupPage page(app());
    std::unique_ptr<CReportSetup> record;
    page.CreateSetup(record);
    page.OnSetActive();
    auto* start = child<QDateEdit>(page, "startDate");
    auto* end = child<QDateEdit>(page, "endDate");
    start->setDate(QDate(2024, 3, 20));
    EXPECT_EQ(end->date(), QDate(2024, 3, 20));
    end->setDate(QDate(2024, 3, 5));
    EXPECT_EQ(start->date(), QDate(2024, 3, 5));
}

TEST_F(HomeTalksReportTest, EqualDatesAskUnlessAllEntriesAreShown) {
    CScheduleSetupPage page(app());
    std::unique_ptr<CReportSetup> record;
    page.CreateSetup(record);
    page.OnSetActive();
    child<QDateEdit>(page, "endDate")->setDate(QDate(2024, 3, 10));
    // The answer is queued before the page is left, because OnKillActive() asks its question
    // during the call.
    messages().pushAnswer(IDNO);
    EXPECT_FALSE(page.OnKillActive());
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("103")});
    // The refusal stores nothing: the key is still absent, so the fallback of -1 comes back.
    EXPECT_EQ(app().GetNumberSetting(HomeTalksSection, QStringLiteral("ToDay"), -1), -1);

    child<QCheckBox>(page, "displayAll")->click();
    EXPECT_FALSE(child<QDateEdit>(page, "startDate")->isEnabled());
    EXPECT_FALSE(child<QDateEdit>(page, "endDate")->isEnabled());
    EXPECT_TRUE(page.OnKillActive());
    // The list still holds just the first question, although both dates are still 10 March. With
    // all entries shown the period does not count, so there is nothing to ask.
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("103")});
    // The record that CreateSetup() filled is updated when the page is left, not when a box is
    // ticked.
    EXPECT_EQ(dynamic_cast<CScheduleSetup*>(record.get())->DisplayAll, 1);
}

TEST_F(HomeTalksReportTest, TypedHeadingsSurviveASwitchAndAllTwelveAreWritten) {
    CScheduleSetupPage page(app());
    std::unique_ptr<CReportSetup> record;
    page.CreateSetup(record);
    page.OnSetActive();
    auto* heading = child<QComboBox>(page, "heading");
    auto* text = child<QLineEdit>(page, "headingText");
    ASSERT_EQ(heading->count(), CScheduleSetup::HeadingCount);
    EXPECT_EQ(heading->itemText(11), QStringLiteral("Miscellaneous #1 Heading"));
    // One text field serves all the headings, so switching the list has to keep what was typed for
    // the heading being left. Going from 2 to 3 and back to 2 shows that it does.
    heading->setCurrentIndex(2);
    text->setText(QStringLiteral("Visiting Speaker"));
    heading->setCurrentIndex(3);
    text->setText(QStringLiteral("Talk"));
    heading->setCurrentIndex(2);
    EXPECT_EQ(text->text(), QStringLiteral("Visiting Speaker"));
    ASSERT_TRUE(page.OnKillActive());

    const auto* made = dynamic_cast<CScheduleSetup*>(record.get());
    EXPECT_EQ(made->HeadingSpeaker, QStringLiteral("Visiting Speaker"));
    EXPECT_EQ(made->HeadingTheme, QStringLiteral("Talk"));
    EXPECT_EQ(app().GetDefaultLabel(HomeTalksSection, QStringLiteral("HeadingSpeaker")),
              QStringLiteral("Visiting Speaker"));
    EXPECT_EQ(app().GetDefaultLabel(HomeTalksSection, QStringLiteral("HeadingTheme")),
              QStringLiteral("Talk"));
    // Every key is in the user's file, in the section of the database language.
    QFile labels(app().GetDefaultLabelsPath());
    ASSERT_TRUE(labels.open(QIODevice::ReadOnly));
    const QByteArray bytes = labels.readAll();
    // With an empty file the size below would be (0 - 2) / 2 = -1, which fromUtf16() takes to mean
    // "read up to a zero".
    ASSERT_GE(bytes.size(), 2);
    // The file is UTF-16 with a two-byte mark in front. Skipping the mark leaves (size - 2) / 2
    // characters, so a file of 10 bytes gives 4.
    const QString written =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_TRUE(written.contains(QStringLiteral("[ScheduleSetupENG]")));
    // Only two headings were typed, but the untouched ones must be in the file as well. The equals
    // sign makes sure that a key is found and not a longer key that starts with it.
    for (int i = 0; i < CScheduleSetup::HeadingCount; ++i)
        EXPECT_TRUE(written.contains(CScheduleSetup::HeadingKey(i) + QLatin1Char('='))) << i;
}

TEST_F(HomeTalksReportTest, AGermanDatabaseWithoutGermanLabelsTakesTheEnglishHeadings) {
    // The shipped labels have to be in the program directory before the page asks for them.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TESSARY_SOURCE_DIR "/resources/program/DefaultLabels.INI"),
                            QDir(programDir()).filePath(QStringLiteral("DefaultLabels.INI"))));
    // From here on labels are looked up for the German database, and each heading falls back to
    // its English text.
    app().SetDatabaseLanguage(2);
    CScheduleSetupPage page(app());
    std::unique_ptr<CReportSetup> record;
    page.CreateSetup(record);
    const auto* made = dynamic_cast<CScheduleSetup*>(record.get());
    ASSERT_NE(made, nullptr);
    const QStringList english{"Home Talks",  "Date",      "Speaker",     "Theme",
                              "From",        "Chairman",  "Reader",      "Away Speaker",
                              "Hospitality", "Conductor", "Interpreter", "Miscellaneous #1"};
    for (int i = 0; i < CScheduleSetup::HeadingCount; ++i)
        EXPECT_EQ(*made->Heading(i), english[i]) << i;

    addHome(QDate(2024, 3, 10), 12, QStringLiteral("Adam"));
    // Ownership passes from the base class pointer to one of the derived class. The static cast is
    // sound because the dynamic cast above has already shown the type.
    auto report = document(std::unique_ptr<CScheduleSetup>(static_cast<CScheduleSetup*>(record.release())));
    ASSERT_TRUE(report->OnNewDocument());
    CLumevoView view(*report);
    view.OnInitialUpdate();
    // The first heading is the report's title and is printed above the grid, so the columns start
    // with the second one, "Date".
    EXPECT_EQ(view.Grid()->GetPrintTitle(), QStringLiteral("Home Talks"));
    // The away talks' heading spans its four columns.
    EXPECT_EQ(line(*view.Grid(), 0), QStringList({"Date", "Speaker", "Theme", "From", "Chairman", "Reader",
                                                  "Away Speaker", "", "", ""}));
}

TEST_F(HomeTalksReportTest, UntickingAwayTalksDisablesItsColourAndKeepsIt) {
    CScheduleSetupPage page(app());
    std::unique_ptr<CReportSetup> record;
    page.CreateSetup(record);
    page.OnSetActive();
    auto* colour = child<CMyMFCColorButton>(page, "awayTextColour");
    EXPECT_TRUE(colour->isEnabled());
    child<QCheckBox>(page, "includeAwayTalks")->click();
    EXPECT_FALSE(colour->isEnabled());
    // The button is disabled but keeps its colour, so ticking the box again brings back the
    // earlier choice. The colour is also written to the record when the page is left.
    EXPECT_EQ(StoredFromColor(colour->GetColor()), 0x020000FFu);
    ASSERT_TRUE(page.OnKillActive());
    EXPECT_EQ(dynamic_cast<CScheduleSetup*>(record.get())->TextColourCR, 0x020000FFu);
    EXPECT_EQ(dynamic_cast<CScheduleSetup*>(record.get())->IncludeAwayTalks, 0);
}

// --- Loader ---

TEST_F(HomeTalksReportTest, TwoHomeTalksOfADateAndTheAwayTalksJoinTheSecond) {
    // Both home talks have the same date and number, so the speaker alone tells the entries apart.
    // The away talk goes to the last entry of its date, not to the first and not to both.
    addHome(QDate(2024, 3, 10), 1, QStringLiteral("First"));
    addHome(QDate(2024, 3, 10), 1, QStringLiteral("Second"));
    addAway(QDate(2024, 3, 10), QStringLiteral("Away One"));
    auto report = document(setup());
    ASSERT_TRUE(report->OnNewDocument());
    EXPECT_EQ(report->GetReportName(), QStringLiteral("Home Talks"));
    ASSERT_EQ(report->GetRowCount(), 2);
    // An entry takes as many lines as it has away talks, but at least one. Here that is 1 + 1 = 2.
    EXPECT_EQ(report->GetLineCount(), 2);
    EXPECT_EQ(entry(*report, 0).Speaker, QStringLiteral("First"));
    EXPECT_TRUE(entry(*report, 0).AwayTalks.empty());
    ASSERT_EQ(entry(*report, 1).AwayTalks.size(), 1u);
    EXPECT_EQ(entry(*report, 1).AwayTalks[0]->Brother, QStringLiteral("Away One"));
    EXPECT_EQ(entry(*report, 1).AwayTalks[0]->TalkNumber, 12);
    EXPECT_EQ(entry(*report, 1).AwayTalks[0]->Date.date(), QDate(2024, 3, 10));
}

TEST_F(HomeTalksReportTest, AnAwayTalkWithoutAHomeTalkMakesADateOnlyEntryInDateOrder) {
    addHome(QDate(2024, 3, 3), 1, QStringLiteral("Early"));
    addHome(QDate(2024, 3, 17), 1, QStringLiteral("Late"));
    addAway(QDate(2024, 3, 10), QStringLiteral("A"));
    addAway(QDate(2024, 3, 10), QStringLiteral("B"));
    auto report = document(setup());
    ASSERT_TRUE(report->OnNewDocument());
    ASSERT_EQ(report->GetRowCount(), 3);
    // The entries of 3 and 17 March take one line each and the one between them takes two for its
    // two away talks, 1 + 2 + 1 = 4.
    EXPECT_EQ(report->GetLineCount(), 4);
    const CHomeTalksRow& middle = entry(*report, 1);
    EXPECT_EQ(middle.Date.date(), QDate(2024, 3, 10));
    EXPECT_EQ(middle.Speaker, QString());
    EXPECT_EQ(middle.ThemeText, QString());
    EXPECT_EQ(middle.Chairman, QString());
    ASSERT_EQ(middle.AwayTalks.size(), 2u);
    EXPECT_EQ(middle.AwayTalks[1]->Brother, QStringLiteral("B"));
    EXPECT_EQ(entry(*report, 2).Speaker, QStringLiteral("Late"));
}

// Dates of away talks without a home talk, undated talks among them, each entry as its
// date ("-" for none) and who speaks or goes.
struct HomeTalksOrderCase {
    // Becomes part of the test's name, so it may hold letters, digits and underscores but no
    // spaces.
    const char* name;
    // Both lists are in the order in which the rows are inserted, which is deliberately not date
    // order in some cases.
    std::vector<QDate> home;
    std::vector<QDate> away;
    QStringList entries;
};

class HomeTalksOrderTest : public HomeTalksReportTest,
                           public ::testing::WithParamInterface<HomeTalksOrderCase> {};

TEST_P(HomeTalksOrderTest, DateOnlyEntriesTakeTheirPlaceAmongTheHomeTalks) {
    // An invalid date is stored as no date.
    const auto stored = [](const QDate& date) { return date.isValid() ? QVariant(date) : QVariant(); };
    // Each talk is named after its own date, so a talk that joined the wrong entry is visible in
    // the result.
    const auto name = [](const QDate& date) {
        return date.isValid() ? date.toString(u"MMM d") : QStringLiteral("undated");
    };
    for (const QDate& date : GetParam().home)
        exec(QStringLiteral(
                 "INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Congregation]) "
                 "VALUES (?, 1, ?, 'North')"),
             {stored(date), name(date)});
    for (const QDate& date : GetParam().away)
        exec(
            QStringLiteral("INSERT INTO [Away Talks] ([Talk Date], [Talk Number], [Brother], [Congregation]) "
                           "VALUES (?, 12, ?, 'East')"),
            {stored(date), name(date)});
    auto made = setup();
    // The setup covers March, so undated talks and those of April need this to be loaded.
    made->DisplayAll = 1;
    auto report = document(std::move(made));
    ASSERT_TRUE(report->OnNewDocument());
    QStringList entries;
    // Builds one text per entry: the date, the home speaker, and a slash before each away talk.
    // "2024-03-03 Mar 3/Mar 3" is a home talk joined by an away talk, and "2024-03-10 /Mar 10" is
    // an away talk alone.
    for (int i = 0; i < report->GetRowCount(); ++i) {
        const CHomeTalksRow& row = entry(*report, i);
        QString text = row.Date.isValid() ? row.Date.date().toString(u"yyyy-MM-dd") : QStringLiteral("-");
        text += QLatin1Char(' ') + row.Speaker;
        for (const auto& away : row.AwayTalks)
            text += QLatin1Char('/') + away->Brother;
        entries << text;
    }
    EXPECT_EQ(entries, GetParam().entries);
}

// In the first case no home talk is undated, so the undated away talk gets an entry of its own. It
// stands after 31 March, the last home talk, and before the April entries that follow. In the
// second case the undated home talk comes first in the report and the undated away talk joins it.
// The dated away talks take their places by date in both cases, whatever order they were inserted
// in.
INSTANTIATE_TEST_SUITE_P(
    Loader, HomeTalksOrderTest,
    ::testing::Values(
        HomeTalksOrderCase{"UndatedAwayTalkAfterTheRowsThereWere",
                           {QDate(2024, 3, 3), QDate(2024, 3, 17), QDate(2024, 3, 31)},
                           {QDate(2024, 4, 7), QDate(), QDate(2024, 3, 24), QDate(2024, 3, 1),
                            QDate(2024, 3, 10), QDate(2024, 4, 14), QDate(2024, 3, 12)},
                           {QStringLiteral("2024-03-01 /Mar 1"), QStringLiteral("2024-03-03 Mar 3"),
                            QStringLiteral("2024-03-10 /Mar 10"), QStringLiteral("2024-03-12 /Mar 12"),
                            QStringLiteral("2024-03-17 Mar 17"), QStringLiteral("2024-03-24 /Mar 24"),
                            QStringLiteral("2024-03-31 Mar 31"), QStringLiteral("- /undated"),
                            QStringLiteral("2024-04-07 /Apr 7"), QStringLiteral("2024-04-14 /Apr 14")}},
        HomeTalksOrderCase{"UndatedAwayTalkJoinsAnUndatedHomeTalk",
                           {QDate(2024, 3, 17), QDate(), QDate(2024, 3, 3)},
                           {QDate(2024, 3, 20), QDate(2024, 3, 10), QDate(), QDate(2024, 3, 3)},
                           {QStringLiteral("- undated/undated"), QStringLiteral("2024-03-03 Mar 3/Mar 3"),
                            QStringLiteral("2024-03-10 /Mar 10"), QStringLiteral("2024-03-17 Mar 17"),
                            QStringLiteral("2024-03-20 /Mar 20")}}),
    [](const auto& param) { return std::string(param.param.name); });

// The title goes into the database, while awayTalks and numbers become flags of the setup.
struct HomeTalksThemeCase {
    const char* name;
    int talk;
    const char* title; // null: the talk has no title
    bool awayTalks;
    bool numbers;
    const char* shown; // null: no entry
};

class HomeTalksThemeTest : public HomeTalksReportTest,
                           public ::testing::WithParamInterface<HomeTalksThemeCase> {};

TEST_P(HomeTalksThemeTest, ThemeTextFollowsTheTalkNumber) {
    const HomeTalksThemeCase& c = GetParam();
    setTitle(c.talk, c.title ? QString::fromUtf8(c.title) : QString());
    // The speaker is a single blank in each case. Together with talk 9999 and a blank title it
    // leaves a home talk with nothing to show.
    addHome(QDate(2024, 3, 10), c.talk, QStringLiteral(" "));
    addAway(QDate(2024, 3, 10), QStringLiteral("Brother"));
    auto made = setup();
    made->IncludeAwayTalks = c.awayTalks;
    made->IncludeHomeTalkNumber = c.numbers;
    auto report = document(std::move(made));
    // A load that finds nothing to list makes OnNewDocument() return false and leaves the document
    // without rows.
    if (!c.shown) {
        EXPECT_FALSE(report->OnNewDocument());
        EXPECT_EQ(report->GetRowCount(), 0);
        return;
    }
    ASSERT_TRUE(report->OnNewDocument());
    ASSERT_EQ(report->GetRowCount(), 1);
    EXPECT_EQ(entry(*report, 0).ThemeText, QString::fromUtf8(c.shown));
    // The away talk is in the database in every case, but it is not loaded when the setup leaves
    // away talks out.
    EXPECT_EQ(entry(*report, 0).AwayTalks.size(), c.awayTalks ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Talks, HomeTalksThemeTest,
    ::testing::Values(HomeTalksThemeCase{"CarrierSkippedWithoutAwayTalks", 9999, " ", false, false, nullptr},
                      HomeTalksThemeCase{"CarrierWithoutTitle", 9999, nullptr, true, true, "???"},
                      HomeTalksThemeCase{"CarrierThemeWithoutNumber", 9999, "Carrier", true, true, "Carrier"},
                      HomeTalksThemeCase{"UnassignedWithoutTitle", 1000, nullptr, true, false, "???"},
                      HomeTalksThemeCase{"TitledWithNumber", 23, "Theme", false, true, "Theme (23)"},
                      HomeTalksThemeCase{"TitledWithoutNumber", 23, "Theme", false, false, "Theme"}),
    [](const ::testing::TestParamInfo<HomeTalksThemeCase>& each) { return std::string(each.param.name); });

// A null overrideTime means that the away talk has no time of its own.
struct HomeTalksTimeCase {
    const char* name;
    const char* regular;
    const char* overrideTime;
    bool custom;
    const char* shown;
};

class HomeTalksTimeTest : public HomeTalksReportTest,
                          public ::testing::WithParamInterface<HomeTalksTimeCase> {};

TEST_P(HomeTalksTimeTest, AwayTalksShowTheVisitedMeetingTime) {
    const HomeTalksTimeCase& c = GetParam();
    // The congregation has to exist first, because the update below changes the meeting time of an
    // existing row.
    addCongregation(QStringLiteral("East"));
    exec(QStringLiteral("UPDATE [Congregations] SET [Time]=? WHERE [Congregations]='East'"),
         {QString::fromUtf8(c.regular)});
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("CustomTimeFormat"),
                           c.custom ? 1 : 0);
    // There is no home talk on this date, so the away talk makes the report's single entry.
    addAway(QDate(2024, 3, 3), QStringLiteral("Brother"), QStringLiteral("East"),
            c.overrideTime ? QString::fromUtf8(c.overrideTime) : QString());
    auto report = document(setup());
    ASSERT_TRUE(report->OnNewDocument());
    ASSERT_EQ(report->GetRowCount(), 1);
    ASSERT_EQ(entry(*report, 0).AwayTalks.size(), 1u);
    EXPECT_EQ(entry(*report, 0).AwayTalks[0]->MeetingTimeText, QString::fromUtf8(c.shown));
}

// A full hour drops its minutes, so "7:00 PM" becomes "7 PM" while "7:30 PM" stays. The custom
// format turns 7:30 PM into "19:30". An override replaces the congregation's time and is shown as
// it was stored.
INSTANTIATE_TEST_SUITE_P(
    Times, HomeTalksTimeTest,
    ::testing::Values(HomeTalksTimeCase{"HalfPast", "7:30 PM", nullptr, false, "7:30 PM"},
                      HomeTalksTimeCase{"OnTheHour", "7:00 PM", nullptr, false, "7 PM"},
                      HomeTalksTimeCase{"CustomFormat", "7:30 PM", nullptr, true, "19:30"},
                      HomeTalksTimeCase{"OverrideAsStored", "7:30 PM", "9:15 AM", false, "9:15 AM"}),
    [](const ::testing::TestParamInfo<HomeTalksTimeCase>& each) { return std::string(each.param.name); });

// --- Grid ---

TEST_F(HomeTalksReportTest, ThreeAwayTalksTakeThreeLinesColouredByLine) {
    addHome(QDate(2024, 3, 3), 1, QStringLiteral("Before"));
    addHome(QDate(2024, 3, 10), 1, QStringLiteral("Speaker"), QStringLiteral("Chair"));
    for (const char* brother : {"A", "B", "C"})
        addAway(QDate(2024, 3, 10), QString::fromLatin1(brother));
    addHome(QDate(2024, 3, 17), 1, QStringLiteral("After"));
    auto report = document(setup());
    ASSERT_TRUE(report->OnNewDocument());
    // One line before, three for the away talks of 10 March and one after make 5; the heading row
    // brings the grid to 6.
    EXPECT_EQ(report->GetLineCount(), 5);
    CLumevoView view(*report);
    view.OnInitialUpdate();
    CGridCtrl* grid = view.Grid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetRowCount(), 6);
    // Date, Speaker, Theme, From, Chairman, Reader and the four away columns.
    ASSERT_EQ(grid->GetColumnCount(), 10);
    EXPECT_EQ(line(*grid, 0),
              (QStringList{"Date", "Speaker", "Theme", "From", "Chairman", "Reader", "Away", "", "", ""}));
    EXPECT_EQ(grid->GetItemText(2, 1), QStringLiteral("Speaker"));
    EXPECT_EQ(grid->GetItemText(2, 4), QStringLiteral("Chair"));
    // The entry of 10 March starts in grid row 2, so its away talks A, B and C stand in rows 2, 3
    // and 4.
    for (int row = 2; row <= 4; ++row)
        EXPECT_EQ(grid->GetItemText(row, 6), QString(QChar(u'A' + (row - 2)))) << row;
    // These are the entry's second and third lines. The home talk's columns are blank there, so
    // its texts are not repeated, but the cells are still coloured.
    for (int row : {3, 4}) {
        // The stripes go by line and not by entry, so one entry can have both colours. Lines count
        // from 0 below the heading: grid row 1 is even and white, row 2 is odd and grey.
        const QColor expected = ColorFromStored(row % 2 == 1 ? HomeTalksWhite : HomeTalksGrey);
        for (int column = 0; column < 6; ++column) {
            EXPECT_EQ(grid->GetItemText(row, column), QString()) << row << column;
            EXPECT_EQ(grid->GetItemBkColour(row, column), expected) << row << column;
        }
        EXPECT_EQ(grid->GetItemBkColour(row, 7), expected) << row;
    }
    // The heading row takes the colour of the odd lines, which keeps it distinct from the white
    // line below it.
    EXPECT_EQ(grid->GetItemBkColour(0, 0), ColorFromStored(HomeTalksGrey));
    EXPECT_EQ(grid->GetItemBkColour(1, 0), ColorFromStored(HomeTalksWhite));
    // The away columns have the setup's own text colour.
    EXPECT_EQ(grid->GetItemFgColour(2, 6), ColorFromStored(0x020000FF));
    EXPECT_EQ(grid->GetItemText(5, 1), QStringLiteral("After"));
    EXPECT_EQ(grid->GetItemBkColour(5, 9), ColorFromStored(HomeTalksWhite));
    EXPECT_EQ(grid->GetPrintTitle(), QStringLiteral("Title"));
}

TEST_F(HomeTalksReportTest, UntickedDutiesLeaveDateSpeakerThemeFromAndTheAwayColumns) {
    addHome(QDate(2024, 3, 10), 1, QStringLiteral("Speaker"));
    auto made = setup();
    made->IncludeReaders = made->IncludeChairmen = 0;
    auto report = document(std::move(made));
    ASSERT_TRUE(report->OnNewDocument());
    CLumevoView view(*report);
    view.OnInitialUpdate();
    // Columns of unticked duties are left out altogether, not shown empty: four columns for the
    // home talk and four for the away talks.
    EXPECT_EQ(line(*view.Grid(), 0), (QStringList{"Date", "Speaker", "Theme", "From", "Away", "", "", ""}));
}

TEST_F(HomeTalksReportTest, EveryDutyKeptInItsOrderWithoutAwayTalks) {
    addHome(QDate(2024, 3, 10), 1, QStringLiteral("Speaker"), QString(), true);
    auto made = setup();
    made->IncludeAwayTalks = 0;
    made->IncludeHospitality = made->IncludeConductor = made->IncludeInterpreter = 1;
    made->IncludeCustomBrotherAssignment = made->HighlightTentative = 1;
    auto report = document(std::move(made));
    ASSERT_TRUE(report->OnNewDocument());
    CLumevoView view(*report);
    view.OnInitialUpdate();
    // The columns do not follow the order of the headings in the setup. The interpreter stands
    // before the reader and the conductor before hospitality, so a column cannot be found by its
    // heading's index.
    EXPECT_EQ(line(*view.Grid(), 0), (QStringList{"Date", "Speaker", "Theme", "From", "Chairman", "Interp",
                                                  "Reader", "Conductor", "Hospital", "Misc"}));
    EXPECT_EQ(view.Grid()->GetItemText(1, 5), QStringLiteral("Interpreter"));
    // The talk was added as tentative and highlighting is on, so its text takes the tentative
    // colour.
    EXPECT_EQ(view.Grid()->GetItemFgColour(1, 1), ColorFromStored(0x02FF0000));
}

TEST_F(HomeTalksReportTest, AOneDayPeriodListsThatDaysTalks) {
    addHome(QDate(2024, 3, 9), 1, QStringLiteral("Before"));
    addHome(QDate(2024, 3, 10), 1, QStringLiteral("On the day"));
    addHome(QDate(2024, 3, 11), 1, QStringLiteral("After"));
    addAway(QDate(2024, 3, 10), QStringLiteral("Away"));
    // Both ends of the period belong to it, so equal dates cover one whole day. The setup goes
    // straight to the document here, so the page's question about equal dates does not arise.
    auto report = document(setup(QDate(2024, 3, 10), QDate(2024, 3, 10)));
    ASSERT_TRUE(report->OnNewDocument());
    ASSERT_EQ(report->GetRowCount(), 1);
    EXPECT_EQ(entry(*report, 0).Speaker, QStringLiteral("On the day"));
    EXPECT_EQ(entry(*report, 0).AwayTalks.size(), 1u);
}

TEST_F(HomeTalksReportTest, PrintingWithAwayTalksOnPortraitWarnsOnceAndPrintsEveryRow) {
    // The printed text is read back with an outside program, so the test is skipped where that is
    // not installed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    for (int day = 1; day <= 28; ++day)
        addHome(QDate(2024, 3, day), 1, QStringLiteral("Speaker%1").arg(day));
    // The away talk is on the last day, so finding it shows that printing went on to the final
    // row.
    addAway(QDate(2024, 3, 28), QStringLiteral("LastAway"));
    auto made = setup();
    auto report = document(std::move(made));
    ASSERT_TRUE(report->OnNewDocument());
    CLumevoView view(*report);
    view.OnInitialUpdate();
    const QString path = QDir(tempDir()).filePath(QStringLiteral("home-talks.pdf"));
    // The page orientation is left at QPrinter's default, portrait, which is what brings the
    // warning.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    view.PrintTo(printer);
    // The warning comes once for the whole print, however many pages it takes.
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("12049")});
    QProcess text;
    // The dash sends the text to standard output, so no second file is needed.
    text.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    for (int day = 1; day <= 28; ++day)
        EXPECT_TRUE(printed.contains(QStringLiteral("Speaker%1").arg(day))) << day;
    EXPECT_TRUE(printed.contains(QStringLiteral("LastAway")));
}

// One load is one moment: timing many away talks reads the clock no more often than one.
TEST_F(HomeTalksReportTest, TheClockIsReadAsOftenForManyAwayTalksAsForOne) {
    addCongregation(QStringLiteral("East"));
    exec(QStringLiteral("UPDATE [Congregations] SET [Time]='7:30 PM' WHERE [Congregations]='East'"));
    int reads = 0;
    CServices::setClock(std::make_unique<ReportsCountingClock>(reads));
    std::vector<int> readsPerLoad;
    for (const int talks : {1, 4}) {
        // The talks of the first round would otherwise be counted again in the second.
        exec(QStringLiteral("DELETE FROM [Away Talks]"));
        for (int week = 0; week < talks; ++week)
            addAway(QDate(2024, 3, 3).addDays(7 * week), QStringLiteral("Adam"));
        // Reset after the inserts, so that the count covers just the making and loading of the
        // report.
        reads = 0;
        auto report = document(setup());
        ASSERT_TRUE(report->OnNewDocument());
        ASSERT_EQ(report->GetRowCount(), talks);
        // Shows that the times were really worked out; equal counts would mean little if the
        // loader had skipped them.
        EXPECT_EQ(entry(*report, talks - 1).AwayTalks.front()->MeetingTimeText, QStringLiteral("7:30 PM"));
        readsPerLoad.push_back(reads);
    }
    EXPECT_EQ(readsPerLoad[0], readsPerLoad[1]);
}

// --- Stored forms ---

// Cells stored in a form other than the usual one read as their texts always have: a
// blob as its hexadecimal, a date without its time as midnight, a text flag as set.
TEST_F(HomeTalksReportTest, CellsOfOtherStoredFormsReadAsTheirTexts) {
    setTitle(23, QStringLiteral("Theme"));
    // Straight to the engine: the program itself stores none of these forms.
    for (const char* sql :
         {"INSERT INTO \"Home Talks\" (\"Last Given\", \"Talk Number\", Speaker, Chairman, Reader, "
          "Tentative) "
          "VALUES ('2024-03-10', 'x', 'Speaker', X'4142', NULL, 'yes')",
          "INSERT INTO \"Home Talks\" (\"Last Given\", \"Talk Number\", Speaker, Chairman, Tentative) "
          "VALUES ('2024-03-17 00:00:00', 23, 1.5, '', 0)",
          "INSERT INTO \"Away Talks\" (\"Talk Date\", \"Talk Number\", Brother, Congregation, OverrideTime, "
          "Tentative) VALUES ('2024-03-10', 'x', X'41', 'East', '8 PM', 2.5)",
          "INSERT INTO \"Away Talks\" (\"Talk Date\", \"Talk Number\", Brother, Congregation, OverrideTime, "
          "Tentative) VALUES ('2024-03-24', 7, 'Bob', '', '7 PM', 'yes')"})
        ASSERT_EQ(sqlite3_exec(db().GetHandle(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    auto made = setup();
    made->DisplayAll = 1;
    made->IncludeHomeTalkNumber = 1;
    auto report = document(std::move(made));
    ASSERT_TRUE(report->OnNewDocument());
    ASSERT_EQ(report->GetRowCount(), 3);
    // The third entry comes from the away talk of 24 March alone, so its home talk texts are
    // empty.
    const struct {
        QDateTime date;
        const char* theme;
        const char* speaker;
        const char* chairman;
        bool tentative;
        int awayTalks;
    } rows[] = {{QDateTime(QDate(2024, 3, 10), QTime(0, 0)), "???", "Speaker", "4142", true, 1},
                {QDateTime(QDate(2024, 3, 17), QTime(0, 0)), "Theme (23)", "1.5", "", false, 0},
                {QDateTime(QDate(2024, 3, 24), QTime(0, 0)), "", "", "", false, 1}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CHomeTalksRow& row = entry(*report, i);
        EXPECT_EQ(row.Date, rows[i].date);
        EXPECT_EQ(row.ThemeText, QString::fromUtf8(rows[i].theme));
        EXPECT_EQ(row.Speaker, QString::fromUtf8(rows[i].speaker));
        EXPECT_EQ(row.Chairman, QString::fromUtf8(rows[i].chairman));
        // The reader is null in the first row, not given in the second, and missing with the home
        // talk in the third; all of them read as empty.
        EXPECT_TRUE(row.Reader.isEmpty());
        // Converted to bool because the check is about set or not set, not about the number kept
        // for it.
        EXPECT_EQ(bool(row.Tentative), rows[i].tentative);
        EXPECT_EQ(int(row.AwayTalks.size()), rows[i].awayTalks);
    }
    const CAwayTalkRecord& first = *entry(*report, 0).AwayTalks.front();
    EXPECT_EQ(first.Brother, QStringLiteral("41"));
    // A talk number that is not a number reads as 0. The flag of 2.5 below counts as set, as the
    // text 'yes' does.
    EXPECT_EQ(first.TalkNumber, 0);
    EXPECT_EQ(first.MeetingTimeText, QStringLiteral("8 PM"));
    EXPECT_TRUE(first.Tentative);
    const CAwayTalkRecord& second = *entry(*report, 2).AwayTalks.front();
    EXPECT_EQ(second.Brother, QStringLiteral("Bob"));
    EXPECT_TRUE(second.Congregation.isEmpty());
    EXPECT_EQ(second.TalkNumber, 7);
    EXPECT_TRUE(second.Tentative);
}

// A date whose time the clock skips or repeats is the local date and time made from
// the stored one, and its away talks join it.
TEST_F(HomeTalksReportTest, DatesOnClockChangeDaysKeepTheirDayAndJoinTheirAwayTalks) {
    // The first two times do not exist in their zones: the clock goes from midnight to 1:00 in São
    // Paulo and from 2:00 to 3:00 in Berlin. The third happens twice, when Berlin goes back from
    // 3:00 to 2:00.
    const struct {
        const char* zone;
        const char* stored;
        QDate date;
        QTime time;
    } cases[] = {
        {"America/Sao_Paulo", "2018-11-04 00:00:00", QDate(2018, 11, 4), QTime(0, 0)},
        {"Europe/Berlin", "2024-03-31 02:30:00", QDate(2024, 3, 31), QTime(2, 30)},
        {"Europe/Berlin", "2024-10-27 02:30:00", QDate(2024, 10, 27), QTime(2, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.stored);
        // The zone must be in force before the report is loaded and the expected time is built,
        // since both are local times.
        const TimeZoneGuard zone(c.zone);
        exec(QStringLiteral("DELETE FROM [Home Talks]"));
        exec(QStringLiteral("DELETE FROM [Away Talks]"));
        addHome(c.date, 23, QStringLiteral("Speaker"));
        addAway(c.date, QStringLiteral("Adam"), QStringLiteral("East"), QStringLiteral("7 PM"));
        // addHome() binds a date without a time, so the exact text is put in afterwards. No
        // condition is needed, as each table holds one row.
        exec(QStringLiteral("UPDATE [Home Talks] SET [Last Given] = ?"), {QString::fromLatin1(c.stored)});
        exec(QStringLiteral("UPDATE [Away Talks] SET [Talk Date] = ?"), {QString::fromLatin1(c.stored)});
        auto made = setup();
        // The cases lie in 2018, March and October 2024, and the setup's period is March 2024.
        made->DisplayAll = 1;
        auto report = document(std::move(made));
        ASSERT_TRUE(report->OnNewDocument());
        ASSERT_EQ(report->GetRowCount(), 1);
        const CHomeTalksRow& row = entry(*report, 0);
        // Made from the same date and time in the same zone, so Qt settles a skipped or repeated
        // time alike on both sides.
        const QDateTime expected(c.date, c.time);
        EXPECT_EQ(row.Date.date(), expected.date());
        EXPECT_EQ(row.Date.time(), expected.time());
        // Date and time alone would not tell the two 2:30s of the October night apart; the
        // milliseconds do.
        EXPECT_EQ(row.Date.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
        ASSERT_EQ(row.AwayTalks.size(), 1u);
        EXPECT_EQ(row.AwayTalks.front()->Date, expected);
    }
}

// The away talks' read failing part way, here on the third talk, adds none of them: the
// report shows its home talks as when the read fails at once, with the database's message.
TEST_F(HomeTalksReportTest, AnAwayTalksReadFailingPartWayAddsNoneOfThem) {
    // Had the talks before the failure been kept, Adam would have joined this entry and Bert would
    // have made a second one for 10 March.
    addHome(QDate(2024, 3, 3), 5, QStringLiteral("Speaker"));
    addAway(QDate(2024, 3, 3), QStringLiteral("Adam"));
    addAway(QDate(2024, 3, 10), QStringLiteral("Bert"));
    addAway(QDate(2024, 3, 17), QStringLiteral("Carl"));
    char* error = nullptr;
    // abs() of the least integer fails when the row is stepped to.
    ASSERT_EQ(sqlite3_exec(app().GetDatabase()->GetHandle(),
                           "ALTER TABLE \"Away Talks\" RENAME TO \"Away Talks Kept\";"
                           "CREATE VIEW \"Away Talks\" AS SELECT *, CASE WHEN Brother = 'Carl' THEN "
                           "abs(-9223372036854775808) END AS Failing FROM \"Away Talks Kept\";",
                           nullptr, nullptr, &error),
              SQLITE_OK)
        << error;
    auto report = document(setup());
    // The load still succeeds, because the home talks alone are enough for a report.
    ASSERT_TRUE(report->OnNewDocument());
    ASSERT_EQ(report->GetRowCount(), 1);
    EXPECT_EQ(entry(*report, 0).Speaker, QStringLiteral("Speaker"));
    EXPECT_TRUE(entry(*report, 0).AwayTalks.empty());
    EXPECT_EQ(report->GetLineCount(), 1);
    const QStringList texts = MessageTexts(messages());
    // A single message, carrying the database's own words: SQLite reports an integer overflow for
    // this abs().
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.front().contains(QStringLiteral("overflow"))) << texts.front().toStdString();
}
