/*
 * Checks the tab-separated text file that carries the home and away schedule out of the database
 * and back in. Most tests go through the page: they queue the file name and the answer to the
 * replace question, click the button, then compare the messages from shown() and the rows from
 * tables() with what is expected. A file has home lines of 14 fields, a separator line and away
 * lines of 4 fields. A file refused for a bad line must leave both tables as they were. The last
 * two tests call the import's line reader directly, with no page or database.
 */
#include "HomeAwayTalksFile.h"
#include "HomeAwayTalksImport.h"
#include "PageFixture.h"
#include "TalkHistoryData.h"
#include "UnassignedDates.h"

#include <QCheckBox>
#include <QDir>

namespace {
const QString kHomeAwayReplace =
    QStringLiteral("Do you want to delete the current entries from the table before importing?");
const QString kHomeAwayImported = QStringLiteral("File imported with no errors.");
const QString kHomeAwayNotAll = QStringLiteral("Not all entries were imported.");
const QString kHomeAwayExported = QStringLiteral("Table exported with no errors.");
// Written even when there are no talks at all. The lines after it are read as away talks.
const QString kHomeAwaySeparator = QStringLiteral("***** END OF HOME TALKS *****");
// The twelfth column is the first custom duty, and "Sound" is the label given to it by the test
// that compares this header. The text ends in a lone line feed before the CR LF, which leaves a
// blank line below the header; the import passes over lines that start with a semicolon and over
// blank ones, but counts them.
const QString kHomeAwayHeader = QStringLiteral(
    ";Talk "
    "Number\tChairman\tInterpreter\tReader\tConductor\tHospitality\tHost\tCo-host\tCongregation\tSpeaker\t"
    "Date\tSound\tMiscellaneous #2\tMiscellaneous #3\n\r\n");
const QString kHomeAwayAwayHeader = QStringLiteral(";Talk Number\tBrother\tCongregation\tDate\n\r\n");

// A home line of the file: talk, speaker and date, every duty a name of its own.
QString HomeAwayLine(const char* talk, const char* speaker, const char* date,
                     const char* chairman = "Chair") {
    // The markers are not in field order: the chairman, %4, is the second field, and speaker and
    // date are the tenth and eleventh. One arg() call fills them all, so a percent sign inside a
    // value is not taken for a marker.
    return QStringLiteral(
               "%1\t%4\tInterp\tRead\tCond\tHosp\tHost\tCoHost\tNorth\t%2\t%3\tMisc1\tMisc2\tMisc3\r\n")
        .arg(QString::fromUtf8(talk), QString::fromUtf8(speaker), QString::fromUtf8(date),
             QString::fromUtf8(chairman));
}

class HomeAwayTalksFileTest : public HomeAwayPageTest {
protected:
    void SetUp() override {
        HomeAwayPageTest::SetUp();
        // The import refuses a talk number that has no title, so the tests use 12 and 45 for lines
        // that should pass and 7 for one that should not.
        addTitle(12, QStringLiteral("Twelve"));
        addTitle(45, QStringLiteral("Forty-five"));
    }
    QString path(const char* name) const { return QDir(tempDir()).filePath(QString::fromLatin1(name)); }
    // Writes the text as an export does, in UTF-16 after an FF FE mark, and returns the full path.
    // The units are copied as they lie in memory, which matches the mark on a little-endian
    // machine.
    QString writeFile(const char* name, const QString& text) {
        QByteArray bytes("\xFF\xFE");
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        writeAll(path(name), bytes);
        return path(name);
    }
    // The file as UTF-16 little-endian after its mark; "<no mark>" without one.
    static QString readBack(const QString& file) {
        const QByteArray bytes = readAll(file);
        if (!bytes.startsWith("\xFF\xFE")) return QStringLiteral("<no mark>");
        // The mark takes two bytes and each unit two more, so a file of 12 bytes holds 5 units.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2);
    }
    // Needs an open page. It takes the export's message out of shown(), so a caller sees only
    // later ones.
    QString exportSchedule() {
        const QString file = path("schedule.txt");
        fileDialogs().pushAnswer(file);
        click("export");
        EXPECT_EQ(shown(), QStringList{kHomeAwayExported});
        return readBack(file);
    }
    // Both answers are queued before the click, because the file dialog and the question come up
    // while the click is being handled. The messages are left for the caller to read with shown().
    void importFile(const QString& file, bool replace) {
        fileDialogs().pushAnswer(file);
        messages().pushAnswer(replace ? IDYES : IDNO);
        click("import");
    }
    void click(const char* name) {
        QPushButton* button = child(name);
        // A failed ASSERT returns from this helper only: the button is named and not clicked, but
        // the calling test goes on.
        ASSERT_TRUE(button->isEnabled()) << name;
        button->click();
    }
    void setFirstCustomDuty(const char* name) {
        writeAll(app().GetDefaultLabelsPath(),
                 QByteArray("[OtherLabelsENG]\r\nCustomBrotherAssignment=\"") + name + "\"\r\n");
    }
    // Fills the duties with the same names HomeAwayLine() writes, so a row can be compared with a
    // line. Tentative and OverrideTime are set as well, though the file has no field for them, to
    // let the round trip show that they are lost.
    void addFullHomeRow(const QDate& date, int talk, const QString& speaker,
                        const QVariant& chairman = "Chair") {
        exec(QStringLiteral(
                 "INSERT INTO [Home Talks] ([Last Given], [Talk Number], Speaker, Congregation, Chairman, "
                 "Interpreter, Reader, Conductor, Hospitality, Miscellaneous, Miscellaneous2, "
                 "Miscellaneous3, [Video Conference Host], [Video Conference CoHost], Tentative, "
                 "OverrideTime) VALUES (?, ?, ?, 'North', ?, 'Interp', 'Read', 'Cond', 'Hosp', 'Misc1', "
                 "'Misc2', 'Misc3', 'Host', 'CoHost', -1, '7:00 PM')"),
             {date, talk, speaker, chairman});
    }
    // Rows of one date are ordered by id, which keeps the order they were inserted in. The two
    // columns that the file does not carry are left out, so rows can be compared across an import.
    QStringList homeRows() {
        return rows(
            "SELECT [Last Given], [Talk Number], Speaker, Congregation, Chairman, Interpreter, Reader, "
            "Conductor, Hospitality, Miscellaneous, Miscellaneous2, Miscellaneous3, [Video Conference Host], "
            "[Video Conference CoHost] FROM [Home Talks] ORDER BY [Last Given], id");
    }
    QStringList awayRows() {
        return rows("SELECT [Talk Date], [Talk Number], Brother, Congregation FROM [Away Talks] "
                    "ORDER BY [Talk Date], id");
    }
    // The "--" entry shows where the home rows end, so a row cannot pass for one of the other
    // table; two empty tables give just that entry.
    QStringList tables() { return homeRows() + QStringList{QStringLiteral("--")} + awayRows(); }
};

TEST_F(HomeAwayTalksFileTest, AnEmptyScheduleExportsOnlyTheSeparator) {
    open();
    fileDialogs().pushAnswer(path("empty.txt"));
    click("export");
    EXPECT_EQ(shown(), QStringList{kHomeAwayExported});
    // The length 4 is given for the line end because its literal contains zero bytes, at the first
    // of which a plain conversion would stop.
    EXPECT_EQ(readAll(path("empty.txt")),
              QByteArray("\xFF\xFE") +
                  QByteArray(reinterpret_cast<const char*>(kHomeAwaySeparator.utf16()),
                             kHomeAwaySeparator.size() * 2) +
                  QByteArray("\r\0\n\0", 4));
}

TEST_F(HomeAwayTalksFileTest, HomeTalksAloneHaveNoAwayHeader) {
    setFirstCustomDuty("Sound");
    // A tab inside the name would begin a new field, so a space is written for it. The row is
    // entered before that of 3 March but comes after it in the file, which goes by date.
    addFullHomeRow(QDate(2024, 4, 7), 45, QStringLiteral("Tab\tName"));
    addHomeRow(QDate(2024, 3, 3), 9999, QStringLiteral(" "), QStringLiteral(" "));
    open();
    // Empty fields and fields of one blank are kept apart: congregation and speaker of the first
    // line are blanks, its duties are empty.
    EXPECT_EQ(exportSchedule(),
              kHomeAwayHeader + QStringLiteral("9999\t\t\t\t\t\t\t\t \t \t2024-03-03\t\t\t\r\n") +
                  HomeAwayLine("45", "Tab Name", "2024-04-07") + kHomeAwaySeparator + QStringLiteral("\r\n"));
}

TEST_F(HomeAwayTalksFileTest, AwayTalksFollowTheSeparatorInDateOrder) {
    addFullHomeRow(QDate(2024, 3, 10), 12, QStringLiteral("Speaker"));
    addAwayTalk(QDate(2024, 3, 24), QStringLiteral("East"), QStringLiteral("Brother B"), 45);
    // Entered after the talk of the 24th, yet expected ahead of it in the file.
    addAwayTalk(QDate(2024, 3, 10), QStringLiteral("South"), QStringLiteral("Brother A"), 12);
    open();
    const QString text = exportSchedule();
    const QString away =
        kHomeAwaySeparator + QStringLiteral("\r\n") + kHomeAwayAwayHeader +
        QStringLiteral("12\tBrother A\tSouth\t2024-03-10\r\n45\tBrother B\tEast\t2024-03-24\r\n");
    EXPECT_TRUE(text.endsWith(away)) << text.toStdString();
    // The day of the away talk alone exported as the placeholder record the load made.
    EXPECT_TRUE(text.contains(QStringLiteral("9999\t\t\t\t\t\t\t\t\t\t2024-03-24\t\t\t\r\n")))
        << text.toStdString();
}

TEST_F(HomeAwayTalksFileTest, ARoundTripKeepsTheScheduleButNotTentativeFlagsOrTimes) {
    // The placeholder of 5 May is exported as talk 9999, and without a title for that number the
    // import would refuse its line.
    addTitle(9999, QString());
    addFullHomeRow(QDate(2024, 3, 10), 12, QStringLiteral("Smith"));
    addFullHomeRow(QDate(2024, 4, 7), 45, QStringLiteral("Jones"));
    addAwayTalk(QDate(2024, 3, 10), QStringLiteral("South"), QStringLiteral("Brother A"), 45);
    // A second talk on the same day, entered after the one for South. As awayRows() goes by id
    // within a date, the comparison also covers the order of the two.
    addAwayTalk(QDate(2024, 3, 10), QStringLiteral("East"), QStringLiteral("Brother B"), 12);
    addAwayTalk(QDate(2024, 5, 5), QStringLiteral("West"), QStringLiteral("Brother C"), 12);
    exec(QStringLiteral("UPDATE [Away Talks] SET Tentative = -1, OverrideTime = '9:30 AM'"));
    CTalkHistoryData history;
    history.Load();
    // The page is given this history so that the import can bring its last-given dates up to date,
    // as the final check expects.
    open().SetTalkHistoryData(&history);
    // The load made the placeholder of 5 May; read back from its row, its blanks
    // stay blanks and its empty duty columns stay empty.
    leaveAndReturn();
    const QStringList before = tables();
    // By date the placeholder is the third home row. value() gives an empty string if there are
    // fewer rows, so the check fails instead of reading past the end.
    ASSERT_EQ(before.value(2), QStringLiteral("2024-05-05 00:00:00|9999| | | || | | |||||"));
    const QString file = path("schedule.txt");
    fileDialogs().pushAnswer(file);
    click("export");
    // Takes away the export's message, so that the next shown() holds only those of the import.
    shown();
    // Talk 45 was given on 7 April; in the file it is given again later.
    EXPECT_EQ(history.Talks.at(QStringLiteral("45"))->LastGiven.date(), QDate(2024, 4, 7));
    // The date is matched together with the field behind it, which ties the change to the home
    // line of talk 45.
    const QString moved =
        readBack(file).replace(QStringLiteral("2024-04-07\tMisc1"), QStringLiteral("2024-04-14\tMisc1"));
    writeFile("schedule.txt", moved);

    importFile(file, true);
    EXPECT_EQ(shown(), (QStringList{kHomeAwayReplace, kHomeAwayImported}));
    QStringList expected = before;
    expected.replaceInStrings(QStringLiteral("2024-04-07"), QStringLiteral("2024-04-14"));
    EXPECT_EQ(tables(), expected);
    // DISTINCT folds the whole table into one entry, so every row came back with the flag at 0 and
    // no time, where the rows had -1 and a time before.
    EXPECT_EQ(rows("SELECT DISTINCT Tentative, OverrideTime FROM [Home Talks]"), QStringList{"0|"});
    EXPECT_EQ(rows("SELECT DISTINCT Tentative, OverrideTime FROM [Away Talks]"), QStringList{"0|"});
    // The page and the talk history read the new rows.
    EXPECT_EQ(page().Schedule().m_nScheduleCount, 3);
    EXPECT_EQ(page().Schedule().Lookup(QStringLiteral("2024-04-14"))->Speaker, QStringLiteral("Jones"));
    EXPECT_EQ(history.Talks.at(QStringLiteral("45"))->LastGiven.date(), QDate(2024, 4, 14));
}

TEST_F(HomeAwayTalksFileTest, PlaceholdersWithoutATalkNumberMoveIntoANewDatabase) {
    UnassignedDatesOptions made;
    made.start = QDate(2024, 3, 10);
    made.end = QDate(2024, 3, 24);
    made.createAway = true;
    // With this off the home rows are made without a talk number, as the empty field after the
    // date in the first row shows.
    made.homeToBeArranged = false;
    CUnassignedDates::Create(db(), made, [](const QString& error) { ADD_FAILURE() << error.toStdString(); });
    const QStringList before = tables();
    ASSERT_EQ(before.value(0), QStringLiteral("2024-03-10 00:00:00|| | | || | | |||||"));
    open();
    const QString file = path("schedule.txt");
    const QString text = exportSchedule();
    // The leading line feed ties the empty talk number to the start of a line; without it the text
    // could also match behind a number.
    EXPECT_TRUE(text.contains(QStringLiteral("\n\t \t\t \t \t \t\t\t \t \t2024-03-10\t\t\t\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n\t \t \t2024-03-24\r\n"))) << text.toStdString();
    // The page goes before the application changes to another database, and open() below makes a
    // new one.
    m_sheet.reset();

    const QString fresh = QDir(tempDir()).filePath(QStringLiteral("Fresh.mdb"));
    QString error;
    ASSERT_TRUE(CDefaultDatabaseBuilder::Build(app(), fresh, 0, error)) << error.toStdString();
    app().SetDatabasePath(fresh);
    ASSERT_TRUE(app().OpenDatabase());
    // Both tables start empty, so whatever is compared at the end can only have come from the
    // file.
    ASSERT_EQ(tables(), QStringList{QStringLiteral("--")});
    open();
    // An empty talk number is accepted, though a number without a title would be refused.
    importFile(file, false);
    EXPECT_EQ(shown(), (QStringList{kHomeAwayReplace, kHomeAwayImported}));
    EXPECT_EQ(tables(), before);
}

TEST_F(HomeAwayTalksFileTest, AHomeDateOfTheLoadedScheduleIsRefusedUnlessReplacing) {
    addFullHomeRow(QDate(2024, 3, 10), 12, QStringLiteral("Old"));
    open();
    const QString file =
        writeFile("in.txt", QStringLiteral(";header\r\n") + HomeAwayLine("45", "New", "2024-3-10") +
                                kHomeAwaySeparator + QStringLiteral("\r\n"));
    const QStringList before = tables();
    importFile(file, false);
    EXPECT_EQ(shown(),
              (QStringList{kHomeAwayReplace, QStringLiteral("A home talk with the date \"2024-03-10\" on "
                                                            "line 2 already exists in database.")}));
    EXPECT_EQ(tables(), before);

    // The same file now passes, because the day it collides with is deleted first.
    importFile(file, true);
    EXPECT_EQ(shown(), (QStringList{kHomeAwayReplace, kHomeAwayImported}));
    EXPECT_EQ(rows("SELECT [Talk Number], Speaker FROM [Home Talks]"), QStringList{"45|New"});
}

TEST_F(HomeAwayTalksFileTest, TheFirstHomeLineOfADayCountsHoweverTheDateIsWritten) {
    open();
    // All three lines mean 5 March. The second and third are dropped without a message, and the
    // import still counts as free of errors.
    importFile(writeFile("in.txt", HomeAwayLine("12", "First", "2024-3-5") +
                                       HomeAwayLine("45", "Second", "2024-03-05") +
                                       HomeAwayLine("45", "Third", " 2024-03-05")),
               false);
    EXPECT_EQ(shown(), (QStringList{kHomeAwayReplace, kHomeAwayImported}));
    EXPECT_EQ(rows("SELECT [Last Given], [Talk Number], Speaker FROM [Home Talks]"),
              QStringList{"2024-03-05 00:00:00|12|First"});
}

TEST_F(HomeAwayTalksFileTest, AnAwayLineNeedsAHomeLineOrALoadedDayWhenAdding) {
    addFullHomeRow(QDate(2024, 3, 10), 12, QStringLiteral("Old"));
    open();
    const QString file =
        writeFile("in.txt", kHomeAwaySeparator + QStringLiteral("\r\n45\tBrother\tSouth\t2024-03-10\r\n"));
    const QString noHome = QStringLiteral(
        "Invalid away talk date \"2024-03-10\" on line 2.  No matching home talk can be found.");
    const QStringList before = tables();
    // When replacing, the loaded days are going to be deleted, so 10 March does not count as a
    // match, and the file has no home line of its own.
    importFile(file, true);
    EXPECT_EQ(shown(), (QStringList{kHomeAwayReplace, noHome}));
    EXPECT_EQ(tables(), before);

    importFile(file, false);
    EXPECT_EQ(shown(), (QStringList{kHomeAwayReplace, kHomeAwayImported}));
    // Only the away talk was added; the day's home row was neither written again nor changed.
    // mid(0, 1) is the single home row without the "--" entry.
    EXPECT_EQ(homeRows(), before.mid(0, 1));
    EXPECT_EQ(awayRows(), QStringList{"2024-03-10 00:00:00|45|Brother|South"});
    ASSERT_NE(page().Schedule().Lookup(QStringLiteral("2024-03-10")), nullptr);
    EXPECT_EQ(page().Schedule().Lookup(QStringLiteral("2024-03-10"))->AwayTalks.size(), 1u);

    // 17 March is neither in the file nor in the loaded schedule, so adding does not help here.
    importFile(
        writeFile("other.txt", kHomeAwaySeparator + QStringLiteral("\r\n45\tBrother\tSouth\t2024-03-17\r\n")),
        false);
    EXPECT_EQ(shown(), (QStringList{kHomeAwayReplace, QString(noHome).replace(QStringLiteral("03-10"),
                                                                              QStringLiteral("03-17"))}));
}

TEST_F(HomeAwayTalksFileTest, ABadFileStopsTheImportWithTheTablesUntouched) {
    addFullHomeRow(QDate(2024, 3, 10), 12, QStringLiteral("Old"));
    addAwayTalk(QDate(2024, 3, 10), QStringLiteral("South"), QStringLiteral("Brother"), 12);
    open();
    const QString good = HomeAwayLine("12", "New", "2024-04-07");
    const QString parseError = QStringLiteral("There was an error parsing the file on line %1.");
    const struct {
        const char* what;
        QString text;
        QString message;
    } cases[] = {
        {"13 fields",
         QStringLiteral(";a\r\n\r\n") + good +
             QStringLiteral("12\ta\tb\tc\td\te\tf\tg\th\ti\t2024-04-14\tj\tk\r\n"),
         parseError.arg(4)},
        {"15 fields",
         good + QStringLiteral("\r\n") +
             QString(good).replace(QStringLiteral("\r\n"), QStringLiteral("\tx\r\n")),
         parseError.arg(3)},
        {"a talk number written otherwise", HomeAwayLine("045", "New", "2024-04-07"),
         QStringLiteral("Talk number \"45\" on line 1 cannot be found in the database.")},
        {"an unknown away talk",
         good + kHomeAwaySeparator + QStringLiteral("\r\n7\tB\tSouth\t2024-04-07\r\n"),
         QStringLiteral("Talk number \"7\" on line 3 cannot be found in the database.")},
        {"a day that does not exist", good + HomeAwayLine("12", "New", "2024-02-30"), parseError.arg(2)},
        {"no date", HomeAwayLine("12", "New", "x"), parseError.arg(1)},
        {"an away date that is none",
         good + kHomeAwaySeparator + QStringLiteral("\r\n12\tB\tSouth\t2024-4\r\n"), parseError.arg(3)},
        {"an away line of 3 fields", good + kHomeAwaySeparator + QStringLiteral("\r\n12\tB\t2024-04-07\r\n"),
         parseError.arg(3)},
    };
    const QStringList before = tables();
    for (const auto& c : cases) {
        // The answer is to replace, so a deletion made before the file had been checked would show
        // up as a difference in the tables.
        importFile(writeFile("bad.txt", c.text), true);
        EXPECT_EQ(shown(), (QStringList{kHomeAwayReplace, c.message})) << c.what;
        EXPECT_EQ(tables(), before) << c.what;
    }
    const QString missing = path("missing.txt");
    // No answer is queued for the replace question, since a file that cannot be opened ends the
    // import before it is asked. That is why importFile() is not used here.
    fileDialogs().pushAnswer(missing);
    click("import");
    EXPECT_EQ(
        shown(),
        QStringList{
            QStringLiteral("The file \"%1\" cannot be opened.\n\nNo such file or directory").arg(missing)});
    EXPECT_EQ(tables(), before);
}

TEST_F(HomeAwayTalksFileTest, UnreadableTalkTitlesAreReportedAndNoTalkIsKnown) {
    open();
    // Renamed after open(), so it is the import that fails to read the titles.
    rawSql("ALTER TABLE [Public Talk Titles] RENAME TO [Gone Titles]");
    importFile(writeFile("in.txt", HomeAwayLine("12", "New", "2024-04-07")), true);
    const QStringList texts = shown();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Public Talk Titles"))) << texts[0].toStdString();
    // The import goes on with no titles at all, so even talk 12, which the fixture added, is
    // unknown and its line is refused.
    EXPECT_EQ(texts.mid(1),
              (QStringList{kHomeAwayReplace, QStringLiteral("Talk number \"12\" on line 1 cannot be "
                                                            "found in the database.")}));
    EXPECT_TRUE(homeRows().isEmpty());
}

TEST_F(HomeAwayTalksFileTest, AnEightBitFileIsReadInCodePage1251ForARussianDatabase) {
    open();
    // Without an FF FE mark the file is taken as eight-bit text. The bytes C8 E2 E0 ED are the
    // four letters of the speaker expected below and would be other characters in a different code
    // page.
    QByteArray bytes("12\t \t \t \t \t \t \t \tNorth\t\xC8\xE2\xE0\xED\t2024-03-17\t \t \t \r\n"); // cp1251
    bytes += kHomeAwaySeparator.toLatin1() + "\r\n";
    writeAll(path("cp1251.txt"), bytes);
    // The language in force when the file is read decides the code page, so it may be set after
    // open().
    app().SetDatabaseLanguage(9);
    importFile(path("cp1251.txt"), true);
    EXPECT_EQ(shown(), (QStringList{kHomeAwayReplace, kHomeAwayImported}));
    EXPECT_EQ(rows("SELECT Speaker FROM [Home Talks]"), QStringList{QStringLiteral("Иван")});
}

TEST_F(HomeAwayTalksFileTest, AFailedInsertAsksAndTheOtherRowsArrive) {
    open();
    // Too long by the time the chairman is stored, but no fault in the file's form: the line
    // passes the reading and fails only at its insert.
    const QString tooLong(51, QLatin1Char('c'));
    importFile(writeFile("in.txt", HomeAwayLine("12", "A", "2024-04-07", tooLong.toUtf8().constData()) +
                                       HomeAwayLine("45", "B", "2024-04-14") + kHomeAwaySeparator +
                                       QStringLiteral("\r\n12\tBrother\tSouth\t2024-04-07\r\n")),
               true);
    EXPECT_EQ(shown(), (QStringList{kHomeAwayReplace,
                                    QStringLiteral("Unable to import entry.  Suppress further errors?"),
                                    kHomeAwayNotAll}));
    // Talk 9999 is left out because that row is made by the page and does not come from the file.
    EXPECT_EQ(rows("SELECT [Talk Number], Speaker FROM [Home Talks] WHERE [Talk Number] <> 9999"),
              QStringList{"45|B"});
    // The away talk is stored although the home row of its day was refused; one failed insert does
    // not take the others with it.
    EXPECT_EQ(awayRows(), QStringList{"2024-04-07 00:00:00|12|Brother|South"});
    // The reload gave the away talk its placeholder day.
    EXPECT_EQ(page().Schedule().m_nScheduleCount, 2);
}

TEST_F(HomeAwayTalksFileTest, AFailedDeleteKeepsBothTablesWhole) {
    addFullHomeRow(QDate(2024, 3, 10), 12, QStringLiteral("Old"));
    addAwayTalk(QDate(2024, 3, 10), QStringLiteral("South"), QStringLiteral("Brother"), 12);
    // Only deletes of away talks are refused. The home rows must still be there afterwards, so a
    // half-finished deletion may not remain.
    rawSql("CREATE TRIGGER keep BEFORE DELETE ON [Away Talks] BEGIN SELECT RAISE(ABORT, 'kept'); END");
    open();
    const QStringList before = tables();
    // After the failed delete the import can only append, and 10 March is already taken, so
    // nothing is written.
    importFile(writeFile("colliding.txt", HomeAwayLine("45", "New", "2024-03-10")), true);
    EXPECT_EQ(
        shown(),
        (QStringList{kHomeAwayReplace,
                     QStringLiteral("We could not delete the database and the import\ndata is invalid "
                                    "for appending because it duplicates\nexisting data in the table.")}));
    EXPECT_EQ(tables(), before);

    // 17 March is free, so the same failure ends in appending: the old row stays and the new one
    // joins it.
    importFile(writeFile("other.txt", HomeAwayLine("45", "New", "2024-03-17")), true);
    EXPECT_EQ(shown(), (QStringList{kHomeAwayReplace,
                                    QStringLiteral("Unable to delete table(s).  Data will be appended."),
                                    kHomeAwayImported}));
    EXPECT_EQ(rows("SELECT Speaker FROM [Home Talks] ORDER BY [Last Given]"), (QStringList{"Old", "New"}));
    EXPECT_EQ(awayRows().size(), 1);
}

TEST_F(HomeAwayTalksFileTest, ImportAndExportNeedTheWholeHomeAndAwaySchedule) {
    open();
    EXPECT_TRUE(child("import")->isEnabled());
    EXPECT_TRUE(child("export")->isEnabled());
    // Earlier days are now missing from the loaded schedule. An export would leave them out, and
    // an import could not tell that their dates are taken.
    child<QCheckBox>("todayOnwards")->click();
    EXPECT_FALSE(child("import")->isEnabled());
    EXPECT_FALSE(child("export")->isEnabled());
}

TEST(HomeAwayTalksImportTest, DatesAreThreeNumbersThatMakeARealDay) {
    // QDate() marks a text that is refused. Two invalid dates compare equal, so good and bad texts
    // share one check. Missing zeros and a leading blank are accepted; a missing part, a day or
    // month that does not exist, a negative year and one of five digits are not.
    const struct {
        const char* text;
        QDate date;
    } cases[] = {
        {"2024-03-05", QDate(2024, 3, 5)},
        {"2024-3-5", QDate(2024, 3, 5)},
        {" 2024-03-05", QDate(2024, 3, 5)},
        {"2024-02-29", QDate(2024, 2, 29)},
        {"2023-02-29", QDate()},
        {"2024-13-01", QDate()},
        {"2024-03", QDate()},
        {"x", QDate()},
        {" ", QDate()},
        {"-5-03-05", QDate()},
        {"10000-01-01", QDate()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CHomeAwayTalksImport::ReadDate(QString::fromLatin1(c.text)), c.date) << c.text;
}

TEST(HomeAwayTalksImportTest, AwayTalksJoinTheirHomeLineOrALoadedDay) {
    const QString separator = QStringLiteral("***** END OF HOME TALKS *****");
    // Set up for adding, with 10 March as the only loaded day and 12 as the only known talk.
    CHomeAwayTalksImport import(false, {QDate(2024, 3, 10)}, {QStringLiteral("12")}, separator);
    const QString home = QStringLiteral("12\tC\tI\tR\tCo\tH\tVh\tVc\tNorth\tSpeaker\t2024-4-7\tM1\tM2\tM3");
    ASSERT_TRUE(import.ReadLine(home, 1));
    ASSERT_TRUE(import.ReadLine(separator, 2));
    ASSERT_TRUE(import.ReadLine(QStringLiteral("12\tA\tSouth\t2024-04-07"), 3));
    ASSERT_TRUE(import.ReadLine(QStringLiteral("12\tB\tEast\t2024-03-10"), 4));
    // 10 March appears only on an away line. An overlap would take a home line for a loaded day.
    EXPECT_FALSE(import.Overlaps());
    ASSERT_EQ(import.Entries().size(), 2u);
    const CTalkEntryRecord& loaded = *import.Entries().at(QDate(2024, 3, 10));
    // The record of a loaded day is there to carry its new away talk; 0 keeps its home row from
    // being inserted a second time.
    EXPECT_EQ(loaded.InsertHomeRow, 0);
    ASSERT_EQ(loaded.AwayTalks.size(), 1u);
    EXPECT_EQ(loaded.AwayTalks[0]->Brother, QStringLiteral("B"));
    const CTalkEntryRecord& read = *import.Entries().at(QDate(2024, 4, 7));
    EXPECT_EQ(read.InsertHomeRow, 1);
    // Every field of the line has a value of its own, so two fields read into each other's place
    // would show.
    EXPECT_EQ((QStringList{read.Chairman, read.Interpreter, read.Reader, read.Conductor, read.Hospitality,
                           read.VideoConferenceHost, read.VideoConferenceCoHost, read.Congregation,
                           read.Speaker, read.Miscellaneous, read.Miscellaneous2, read.Miscellaneous3}),
              (QStringList{"C", "I", "R", "Co", "H", "Vh", "Vc", "North", "Speaker", "M1", "M2", "M3"}));
    EXPECT_EQ(read.Date, QDateTime(QDate(2024, 4, 7), QTime(0, 0)));
    ASSERT_EQ(read.AwayTalks.size(), 1u);
    EXPECT_EQ(read.AwayTalks[0]->Congregation, QStringLiteral("South"));
}

} // namespace
