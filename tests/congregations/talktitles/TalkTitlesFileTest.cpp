/*
 * Drives the talk titles page through its Import, Export and Modify Talk buttons and checks what
 * the user is told and what the table then holds. The fixture seeds four talks, loads the history
 * and hosts the page on it. Helpers then write a file, queue the dialog answers and click.
 * Messages are read with shown(), which also empties the list, so each call returns only what came
 * since the one before. Comparing kAllColumns before and after is how the tests prove that a
 * refused import or change left the table alone.
 */
#include "MaintPageFixture.h"
#include "ModalDialogs.h"
#include "NewPublicTalkDlg.h"
#include "TalkHistoryData.h"
#include "TalkTreeItem.h"
#include "TalksMaintPage.h"

#include <QPushButton>
#include <QTreeWidget>

namespace {
// Asked at the start of an import in both modes; the answer decides between replacing and
// appending.
const QString kReplace =
    QStringLiteral("Do you want to delete the current entries from the table before importing?");
const QString kImported = QStringLiteral("File imported with no errors.");
const QString kNotAll = QStringLiteral("Not all entries were imported.");
const QString kSuppressTalkErrors = QStringLiteral("Unable to import entry.  Suppress further errors?");
// The order by number makes two readings of the table comparable as plain lists.
const char* const kAllColumns = "SELECT [Talk Number], [Theme], [Category], [Times Heared], [Last Heared], "
                                "[Outline Date], [Digital Media], [Exclude], [Exclude From], [Notes] "
                                "FROM [Public Talk Titles] ORDER BY [Talk Number]";
// The leading semicolon makes the header a comment, so an exported file can be imported again as
// it is. The extra \n before the line end is part of the text and is compared exactly.
const QString kHeader =
    QStringLiteral(";Talk Number\tTalk Title\tTalk Category\tTimes Heard\tLast Date Heard\t"
                   "Outline Date\tHas Digital Media\tExclude\tExclude From\tNotes\n\r\n");

// The talk titles page of a database with the categories "BI" and "PR" beside "NS",
// the placeholder talks 1000 and 9999 and two talks of its own.
class TalkTitlesFileTest : public MaintPageTest {
protected:
    // The history is loaded only after the rows are in, and the page gets it before being hosted.
    void SetUp() override {
        MaintPageTest::SetUp();
        exec(QStringLiteral("DELETE FROM [Public Talk Titles]"));
        exec(QStringLiteral("DELETE FROM [Public Talk Categories] WHERE [Category] <> 'NS'"));
        for (const char* category : {"BI", "PR"})
            exec(QStringLiteral(
                     "INSERT INTO [Public Talk Categories] ([Category], [Description]) VALUES (?, ?)"),
                 {QString::fromLatin1(category),
                  QStringLiteral("Description ") + QString::fromLatin1(category)});
        // Used as the value of a date column for a talk that has no such date.
        const QDate never(1931, 7, 26);
        addTalk(12, QStringLiteral("Keep \"watch\""), QStringLiteral("BI"), 3, QDate(2023, 4, 9),
                QDate(2019, 5, 1), true, false, never, QStringLiteral("Some notes"));
        // The empty theme and notes are the values that an export and import do not bring back
        // unchanged.
        addTalk(40, QString(), QStringLiteral("PR"), 0, never, never, false, true, QDate(2024, 2, 29),
                QString());
        // The theme of talk 1000 comes from the program's own strings, so the tests compare with
        // the loaded string and not with a fixed text.
        addTalk(1000, app().LoadString(12363), QStringLiteral("NS"), 0, never, never, false, false, never,
                QStringLiteral(" "));
        addTalk(9999, QStringLiteral(" "), QStringLiteral("NS"), 0, never, never, false, false, never,
                QStringLiteral(" "));
        m_history.Load();
        m_page = new CTalksMaintPage;
        m_page->SetTalkHistoryData(&m_history);
        host(m_page);
        // Drops messages left from the set-up so that a test sees only its own.
        shown();
    }
    void addTalk(int number, const QString& theme, const QString& category, int timesHeard,
                 const QDate& lastHeard, const QDate& outline, bool media, bool exclude,
                 const QDate& excludeFrom, const QString& notes) {
        exec(QStringLiteral(
                 "INSERT INTO [Public Talk Titles] ([Talk Number], [Theme], [Category], [Times Heared], "
                 "[Last Heared], [Outline Date], [Digital Media], [Exclude], [Exclude From], [Notes]) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {number, theme, category, timesHeard, lastHeard, outline, media, exclude, excludeFrom, notes});
    }
    QPushButton* importButton() { return child<QPushButton>("importButton"); }
    QPushButton* exportButton() { return child<QPushButton>("exportButton"); }

    QString exportTo(const char* name) {
        const QString path = scratchFile(name);
        // The answer has to be queued before the click, because the click opens the file dialog
        // and waits for it.
        fileDialogs().pushAnswer(path);
        clickButton(exportButton());
        return path;
    }
    // A talk line of the file.
    static QString line(const QString& number, const QString& category = QStringLiteral("BI"),
                        const QString& theme = QStringLiteral("Theme"),
                        const QString& media = QStringLiteral("No"),
                        const QString& lastHeard = QStringLiteral("2020-01-05")) {
        // Ten fields in the order of kHeader, joined by tabs. Tests that count fields or swap one
        // out depend on this layout.
        return QStringList{number,
                           theme,
                           category,
                           QStringLiteral("1"),
                           lastHeard,
                           QStringLiteral("2018-03-01"),
                           media,
                           QStringLiteral("No"),
                           QStringLiteral("2024-01-01"),
                           QStringLiteral("n")}
                   .join(QLatin1Char('\t')) +
               QStringLiteral("\r\n");
    }
    QString importText(const char* name, const QString& text, bool replace) {
        const QString path = writeUtf16File(name, text);
        importFile(importButton(), path, replace);
        return path;
    }
    // Opens Modify Talk on the talk, lets fill set the dialog's boxes and presses OK.
    void modifyTalk(int number, const std::function<void(CNewPublicTalkDlg&)>& fill) {
        // Selects the talk in the tree first, since the button works on the current item. A number
        // that is not in the tree would leave the selection as it was.
        for (CTalkTreeItem* item : m_page->TalkItems())
            if (item->Record().TalkNumber == number) child<QTreeWidget>("talkTree")->setCurrentItem(item);
        // Registered before the click, because the modal dialog holds up clickButton until it is
        // closed.
        whenShown<CNewPublicTalkDlg>([fill](CNewPublicTalkDlg& dialog) {
            fill(dialog);
            dialog.accept();
        });
        clickButton(child<QPushButton>("modifyTalkButton"));
    }
    static QLineEdit* notesBox(CNewPublicTalkDlg& dialog) {
        return dialog.findChild<QLineEdit*>(QStringLiteral("notes"));
    }
    QStringList numbers() {
        return rows("SELECT [Talk Number] FROM [Public Talk Titles] ORDER BY [Talk Number]");
    }

    CTalkHistoryData m_history;
    CTalksMaintPage* m_page = nullptr;
};

TEST_F(TalkTitlesFileTest, AnExportImportedAgainInReplaceModeGivesTheSameTalks) {
    const QStringList before = rows(kAllColumns);
    const QString path = exportTo("talks.txt");
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Table exported with no errors.")});
    // Only the header and the first talk are compared as text; the import below covers the other
    // rows.
    EXPECT_TRUE(
        readUtf16File(path).startsWith(kHeader + QStringLiteral("12\tKeep \"watch\"\tBI\t3\t2023-04-09\t"
                                                                "2019-05-01\tYes\tNo\t1931-07-26\tSome "
                                                                "notes\r\n")));

    importFile(importButton(), path, true);
    EXPECT_EQ(shown(), (QStringList{kReplace, kImported}));
    QStringList expected = before;
    // An empty theme or note comes back as a single blank.
    for (QString& row : expected)
        if (row.startsWith(QLatin1String("40|")))
            row =
                QStringLiteral("40| |PR|0|1931-07-26 00:00:00|1931-07-26 00:00:00|0|1|2024-02-29 00:00:00| ");
    EXPECT_EQ(rows(kAllColumns), expected);
    // The tree holds the two placeholder talks as well as the two others.
    EXPECT_EQ(m_page->TalkItems().size(), 4);
}

// "Yes" must match exactly, so "yes" on talk 55 is stored as 0, whereas the category is raised to
// capitals and "pr" is found as PR.
TEST_F(TalkTitlesFileTest, FlagsOtherThanYesReadAsClearedAndLowerCaseCodesAsCapitals) {
    importText("flags.txt", line("55", "pr", "Lower", "yes") + line("56", "BI", "Upper", "Yes"), false);
    EXPECT_EQ(shown(), (QStringList{kReplace, kImported}));
    EXPECT_EQ(rows("SELECT [Talk Number], [Category], [Digital Media] FROM [Public Talk Titles] "
                   "WHERE [Talk Number] IN (55, 56) ORDER BY [Talk Number]"),
              (QStringList{"55|PR|0", "56|BI|1"}));
}

// One line that stops an append, with the message expected for it.
struct StopCase {
    const char* name;
    const char* number;
    const char* category;
    const char* message;
};

class TalkTitlesAppendStopTest : public TalkTitlesFileTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(TalkTitlesAppendStopTest, StopsAndImportsNothing) {
    const QStringList before = rows(kAllColumns);
    importText("stop.txt",
               QStringLiteral("; a comment\r\n\r\n") + line("60") +
                   line(QString::fromLatin1(GetParam().number), QString::fromLatin1(GetParam().category)),
               false);
    EXPECT_EQ(shown(), (QStringList{kReplace, QString::fromUtf8(GetParam().message)}));
    EXPECT_EQ(rows(kAllColumns), before);
}

// The unknown category is given as "xx" but reported as "XX", since it is raised to capitals
// before it is looked up. Talk 12 clashes with the row stored by the fixture.
INSTANTIATE_TEST_SUITE_P(
    Append, TalkTitlesAppendStopTest,
    ::testing::Values(StopCase{"UnknownCategory", "61", "xx", "Invalid talk category \"XX\" on line 4."},
                      StopCase{"NumberInTheTable", "12", "BI",
                               "Talk number \"12\" on line 4 already exists in database."}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TalkTitlesFileTest, ALineOfNineFieldsLeavesTheTableAsItWas) {
    const QStringList before = rows(kAllColumns);
    QString nine = line("70");
    // Cuts the last field together with its tab, which leaves nine fields instead of ten.
    nine.replace(QStringLiteral("\tn\r\n"), QStringLiteral("\r\n"));
    // Replace mode makes this the harder case: the existing talks must still be there although the
    // user agreed to delete them.
    importText("nine.txt", line("69") + nine, true);
    EXPECT_EQ(shown(),
              (QStringList{kReplace, QStringLiteral("There was an error parsing the file on line 2.")}));
    EXPECT_EQ(rows(kAllColumns), before);
}

// With no talk lines the import still counts as a success. Talks 12 and 40 are deleted, while 1000
// and 9999 are in the table afterwards with their usual themes.
TEST_F(TalkTitlesFileTest, ACommentsOnlyFileInReplaceModeLeavesThePlaceholderTalks) {
    importText("comments.txt", QStringLiteral(";only\r\n;comments\r\n"), true);
    EXPECT_EQ(shown(), (QStringList{kReplace, kImported}));
    EXPECT_EQ(
        rows("SELECT [Talk Number], [Theme], [Category] FROM [Public Talk Titles] ORDER BY [Talk Number]"),
        (QStringList{QStringLiteral("1000|") + app().LoadString(12363) + QStringLiteral("|NS"),
                     QStringLiteral("9999| |NS")}));
}

TEST_F(TalkTitlesFileTest, AnImpossibleDateFailsItsRecordWithTheInsertQuestion) {
    // Month 13 does not stop the import as a bad category does. Talk 81 alone fails when it is
    // inserted, the user is asked about further errors, and talks 80 and 82 go in.
    importText("month13.txt", line("80") + line("81", "BI", "Bad", "No", "2020-13-01") + line("82"), false);
    EXPECT_EQ(shown(), (QStringList{kReplace, kSuppressTalkErrors, kNotAll}));
    EXPECT_EQ(numbers(), (QStringList{"12", "40", "80", "82", "1000", "9999"}));
    // The history follows the table although not every talk went in.
    EXPECT_EQ(m_history.Talks.count(QStringLiteral("82")), 1u);
}

// "12" and "012" are the same number once read. The first line wins and the second is dropped
// without a message. Replace mode keeps the stored talk 12 from stopping the import.
TEST_F(TalkTitlesFileTest, OneNumberWrittenTwoWaysImportsOneTalk) {
    importText("twice.txt", line("12", "BI", "First") + line("012", "BI", "Second"), true);
    EXPECT_EQ(shown(), (QStringList{kReplace, kImported}));
    EXPECT_EQ(rows("SELECT [Talk Number], [Theme] FROM [Public Talk Titles] WHERE [Talk Number]=12"),
              QStringList{"12|First"});
}

TEST_F(TalkTitlesFileTest, ACyrillicEightBitFileImportsWithTheRussianDatabaseLanguage) {
    // The language has to be set before the import, because the bytes carry no sign of their code
    // page.
    app().SetDatabaseLanguage(9);
    // "Любовь" in code page 1251.
    QByteArray bytes = line("90").toLatin1();
    // The rest of the line is plain ASCII, so replacing the theme's bytes is enough to make an
    // eight-bit Cyrillic file.
    bytes.replace("Theme", "\xCB\xFE\xE1\xEE\xE2\xFC");
    const QString path = scratchFile("cyrillic.txt");
    writeAll(path, bytes);
    importFile(importButton(), path, false);
    EXPECT_EQ(shown(), (QStringList{kReplace, kImported}));
    EXPECT_EQ(rows("SELECT [Theme] FROM [Public Talk Titles] WHERE [Talk Number]=90"),
              QStringList{QStringLiteral("Любовь")});
}

TEST_F(TalkTitlesFileTest, AReplaceWhoseDeleteFailsAppendsWhenEveryCategoryIsValid) {
    // The trigger refuses the delete while still allowing inserts, which is just what the
    // fall-back to appending needs.
    rawSql(
        "CREATE TRIGGER [keep] BEFORE DELETE ON [Public Talk Titles] BEGIN SELECT RAISE(FAIL, 'kept'); END");
    importText("append.txt", line("95"), true);
    EXPECT_EQ(shown(),
              (QStringList{kReplace, QStringLiteral("Unable to delete table(s).  Data will be appended."),
                           kImported}));
    // Talks 12 and 40 are still there beside the new 95, so nothing was deleted before the
    // failure.
    EXPECT_EQ(numbers(), (QStringList{"12", "40", "95", "1000", "9999"}));
}

// Theme and notes are changed together, so a half-saved record would show in the theme. The second
// export checks that the page did not keep the refused values either.
TEST_F(TalkTitlesFileTest, AModifyTheDatabaseRefusesLeavesThePageAndTheExportAsStored) {
    const QStringList before = rows(kAllColumns);
    const QString exported = readUtf16File(exportTo("before.txt"));
    // Drops the message of the export, so that the list read below holds only the error of the
    // change.
    shown();
    modifyTalk(12, [](CNewPublicTalkDlg& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("theme"))->setText(QStringLiteral("Refused"));
        // One character past the column, as a box without its limit would pass it.
        notesBox(dialog)->setMaxLength(32767);
        notesBox(dialog)->setText(QString(101, QLatin1Char('n')));
    });
    const QStringList errors = shown();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(rows(kAllColumns), before);
    EXPECT_EQ(readUtf16File(exportTo("after.txt")), exported);
}

TEST_F(TalkTitlesFileTest, TheNotesBoxTakesTheColumnsHundredCharacters) {
    QString kept;
    modifyTalk(12, [&kept](CNewPublicTalkDlg& dialog) {
        // The text is 101 characters long and ends in x, so a box limited to 100 drops exactly the
        // x.
        notesBox(dialog)->setText(QString(100, QLatin1Char('n')) + QLatin1Char('x'));
        // Copied while the dialog is open, since the box goes away with it.
        kept = notesBox(dialog)->text();
    });
    EXPECT_EQ(kept, QString(100, QLatin1Char('n')));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(rows("SELECT [Notes] FROM [Public Talk Titles] WHERE [Talk Number]=12"), QStringList{kept});
}

TEST_F(TalkTitlesFileTest, AnExportThatCannotBeWrittenSaysSo) {
    // The folders do not exist, so the file cannot be created at the chosen path.
    fileDialogs().pushAnswer(QDir(tempDir()).filePath(QStringLiteral("no/such/folder/talks.txt")));
    clickButton(exportButton());
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Error creating file.")});
}
} // namespace
