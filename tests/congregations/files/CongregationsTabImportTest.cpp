/*
 * Checks how tab-delimited lines of congregations and their speakers are read, checked and stored.
 * The tests build lines with Line(), Fields() and SpeakerLine() and pass them to the fixture's
 * import(), which reads the whole list before it writes to the SQLite test database. Congregation
 * lines come first, then the separator, then speaker lines. The text from import() is empty when
 * reading reached the end; trouble while storing shows in messages(), the allInserted flag and the
 * table rows instead. SetUp() provides the congregation North both as rows and as the record
 * m_north, and the two have to agree.
 */
#include "CongregationsTabImport.h"
#include "CongregationsFixture.h"
#include "CongregationsTabFile.h"
#include "TabDelimitedImport.h"
#include "TimeChanges.h"

#include <sqlite3.h>

namespace {

// Nothing is escaped, so a field that itself holds a tab would shift the fields after it.
QString Line(const QStringList& fields) {
    return fields.join(QLatin1Char('\t'));
}

// Builds a complete congregation line. Only the name, the date and the time changes vary, because
// those are what the tests probe; the other values are fixed so that they can be recognised in the
// tables.
QStringList Fields(const char* name, const char* date = "2024-05-01", const char* changes = "") {
    QStringList fields{QString::fromUtf8(name), QStringLiteral("Coord"), QString::fromLatin1(date),
                       QStringLiteral("7 PM"),  QStringLiteral("notes"), QString::fromLatin1(changes)};
    for (int i = 1; i <= 5; ++i)
        fields << QStringLiteral("m%1").arg(i);
    // The total is 6 + 5 + 1 + 5 = 17 fields. The "wrong field count" case relies on this by
    // dropping one and passing 16.
    fields << QStringLiteral("cn");
    for (int i = 1; i <= 5; ++i)
        fields << QStringLiteral("c%1").arg(i);
    return fields;
}

// Builds a complete speaker line of ten fields. In talks the numbers are separated by commas, and
// a leading # marks a favourite.
QStringList SpeakerLine(const char* congregation, const char* speaker, const char* talks,
                        const char* ms = "N") {
    // Three neighbouring fields are left empty on purpose: they still count, so the line splits
    // into ten fields only if empty ones are kept.
    return {QString::fromUtf8(congregation),
            QString::fromUtf8(speaker),
            QString::fromLatin1(ms),
            QString::fromLatin1(talks),
            QStringLiteral("sn"),
            QStringLiteral("s1"),
            QString(),
            QString(),
            QString(),
            QStringLiteral("s5")};
}

QString Stopped(const CCongregationsTabImport& file) {
    // Indexed by the numeric value of the status, so the order here must follow the enum; a new
    // status in the middle would shift the words, and one at the end would read past the array.
    const char* const names[] = {"read",           "malformed",
                                 "unknown talk",   "congregation exists",
                                 "speaker exists", "congregation not valid"};
    return QStringLiteral("%1 line %2 %3 %4")
        .arg(QLatin1String(names[static_cast<int>(file.GetStatus())]))
        .arg(file.GetLine())
        .arg(file.GetName())
        .arg(file.GetBadNumber());
}

class CongregationsTabImportTest : public DefaultDatabaseTest {
protected:
    void SetUp() override {
        DefaultDatabaseTest::SetUp();
        // Clears the congregations that the base fixture may have set up, so that the tests can
        // compare the whole table and not just their own rows.
        exec(QStringLiteral("DELETE FROM [Congregations]"));
        // Local is stored as -1 but read back by congregations() as 1, hence the expected
        // "North|1|" for an untouched row. The last part is empty because Last Invited is not set.
        exec(QStringLiteral("INSERT INTO [Congregations] ([Congregations], [Local]) VALUES ('North', -1)"));
        exec(QStringLiteral(
            "INSERT INTO [Congregation Speakers] ([Congregation], [Speaker]) VALUES ('North', 'Ann')"));
        // Ann's talk also gives the delete trigger in AFailedDeleteLeavesAllThreeTablesWhole a row
        // to fire on; SQLite runs such a trigger once per deleted row, so with an empty table the
        // delete would succeed.
        exec(QStringLiteral(
            "INSERT INTO [Congregation Speaker Talks] ([congregation], [speaker], [talkno]) VALUES "
            "('North', 'Ann', 5)"));
        // Belongs to speaker id 1 and is there to show that replacing the congregation tables
        // leaves availability alone.
        exec(QStringLiteral(
            "INSERT INTO [Speaker Availability] ([speakerid], [date]) VALUES (1, #2024 1 1#)"));
        // The reader learns about existing data from this record, so a change to the rows above
        // has to be repeated here, or clashes would be judged against a different state than the
        // one stored.
        m_north.Congregation = QStringLiteral("North");
        auto ann = std::make_unique<CCongregationSpeakerRecord>();
        ann->Speaker = QStringLiteral("Ann");
        m_north.Speakers.push_back(std::move(ann));
    }
    // Reads the lines (numbered from 1) and stores them; why and where reading stopped, if it did.
    QString import(bool replace, const QStringList& lines, bool* allInserted = nullptr) {
        // The first argument is true for adding, the reverse of replace. Only when adding is an
        // already listed congregation or speaker refused.
        CCongregationsTabImport file(!replace, {&m_north}, m_known);
        // Returns before the database import object exists, which is why a line that cannot be
        // read leaves the tables as they were. allInserted is not set in that case.
        for (int i = 0; i < lines.size(); ++i)
            if (!file.ReadLine(lines[i], i + 1)) return Stopped(file);
        // The order matters: Overlaps() is asked for only after all lines are read, and both the
        // replace setting and the statements must be in place before Run().
        CTabDelimitedImport import(db(), CCongregationsTabImport::Tables());
        import.SetReplace(replace, file.Overlaps());
        file.AddStatements(import);
        const CTabDelimitedImport::Result result = import.Run();
        // The result goes only into the flag. A caller that checks just the returned text does not
        // notice a row that failed to insert.
        if (allInserted) *allInserted = result == CTabDelimitedImport::Result::AllImported;
        return {};
    }
    // Each row comes back as one text with its columns joined by |, sorted by name so that the
    // comparison does not depend on insertion order.
    QStringList congregations() {
        return rows(
            "SELECT [Congregations], [Local], [Last Invited] FROM [Congregations] ORDER BY [Congregations]");
    }
    CCongregationRecord m_north;
    // The talk numbers the reader accepts. Ann's stored talk 5 is not among them, which does no
    // harm as only talks in the lines are checked.
    QSet<QString> m_known{QStringLiteral("12"), QStringLiteral("34"), QStringLiteral("56")};
};

// Round trip: South and Bob are turned into lines by the export functions, read back in add mode
// and compared with the stored columns.
TEST_F(CongregationsTabImportTest, AnExportReadsBack) {
    CCongregationRecord south;
    south.Congregation = QStringLiteral("South");
    south.Coordinator = QStringLiteral("Jo");
    south.LastInvited = QDateTime(QDate(2024, 3, 9), QTime(10, 0));
    south.Time = QStringLiteral("10 AM");
    south.Memos = QStringList{"a", "b", "c", "d", "e"};
    south.CoordinatorMemos = QStringList{"f", "g", "h", "i", "j"};
    TimeChangesRecord changes;
    changes.BaseTime = QTime(10, 0);
    changes.ValidFrom = QDate(2024, 1, 1);
    // Two changes in month 6, to 13:00 and back to 10:00. The encoded text is later compared as a
    // whole, so it must come through the file unaltered.
    changes.ChangeCount = 2;
    changes.Months[0] = changes.Months[1] = 6;
    changes.Times[0] = QTime(13, 0);
    changes.Times[1] = QTime(10, 0);
    ASSERT_TRUE(EncodeTimeChanges(changes, south.TimeChanges));
    CCongregationSpeakerRecord bob;
    bob.Speaker = QStringLiteral("Bob");
    bob.MinisterialServant = 1;
    bob.Talks = QStringList{"12", "34", "56"};
    bob.Favourites = QStringList{"0", "1", "0"};
    bob.Memos = QStringList{"1", "2", "3", "4", "5"};

    const QStringList labels{"L1", "L2", "L3", "L4", "L5"};
    // The leading semicolon marks the header as a line the reader passes over; without it the
    // titles would be taken for a congregation.
    const QString header = QStringLiteral(";") + CCongregationsTabFile::BuildExportHeader(
                                                     CCongregationsTabFile::CongregationTitle(), labels);
    EXPECT_TRUE(header.endsWith(QStringLiteral("Meeting Time Changes\tL1\tL2\tL3\tL4\tL5\n")));
    const QStringList speakerFields = CCongregationsTabFile::SpeakerFields(QStringLiteral("South"), bob);
    // MinisterialServant 1 becomes Y, and the favourites 0, 1, 0 put a # before the second talk
    // only.
    EXPECT_EQ(speakerFields.mid(0, 4), (QStringList{"South", "Bob", "Y", "12,#34,56"}));
    // As the writer puts them into the file: the header's line feed and CR LF give an empty line.
    const QStringList lines{header.chopped(1),
                            QString(),
                            Line(CCongregationsTabFile::CongregationFields(south)),
                            CCongregationsTabFile::Separator(),
                            QStringLiteral(";") + CCongregationsTabFile::BuildExportHeader(
                                                      CCongregationsTabFile::SpeakerTitle(), labels)
                                                      .chopped(1),
                            QString(),
                            Line(speakerFields)};
    EXPECT_EQ(CCongregationsTabFile::Separator(), QStringLiteral("***** END OF CONGS *****"));
    ASSERT_EQ(import(false, lines), QString());

    // The time of day of Last Invited is lost on the way: 10:00 went in and 00:00:00 comes out,
    // since the file carries just the date. Local is 0 for an imported congregation.
    EXPECT_EQ(rows("SELECT [Coordinator], [Last Invited], [Time], [CongMeetTimeChanges], [memo1], [memo5], "
                   "[CoordinatorMemo5], [Local] FROM [Congregations] WHERE [Congregations]='South'"),
              QStringList{QStringLiteral("Jo|2024-03-09 00:00:00|10 AM|%1|a|e|j|0").arg(south.TimeChanges)});
    EXPECT_EQ(rows("SELECT [MinisterialServant], [memo1], [memo5] FROM [Congregation Speakers] WHERE "
                   "[Speaker]='Bob' AND [Congregation]='South'"),
              QStringList{"1|1|5"});
    EXPECT_EQ(rows("SELECT [talkno], [Favourite] FROM [Congregation Speaker Talks] WHERE [speaker]='Bob' "
                   "ORDER BY [talkno]"),
              (QStringList{"12|0", "34|1", "56|0"}));
}

// North was local before and is also in the file, yet it ends with Local 0. Ann and her talk go
// because the file has no speaker lines.
TEST_F(CongregationsTabImportTest, ReplacingLeavesNoCongregationLocalAndKeepsAvailability) {
    ASSERT_EQ(import(true, {Line(Fields("North")), Line(Fields("West"))}), QString());
    EXPECT_EQ(congregations(), (QStringList{"North|0|2024-05-01 00:00:00", "West|0|2024-05-01 00:00:00"}));
    EXPECT_TRUE(rows("SELECT * FROM [Congregation Speakers]").isEmpty());
    EXPECT_TRUE(rows("SELECT * FROM [Congregation Speaker Talks]").isEmpty());
    EXPECT_EQ(rows("SELECT [speakerid] FROM [Speaker Availability]"), QStringList{"1"});
}

// "north" is matched to the listed North without regard to letter case, so no congregation line is
// needed. The new speaker row keeps the spelling of its own line, unlike when the congregation is
// in the file too.
TEST_F(CongregationsTabImportTest, AddingASpeakerToAListedCongregationWritesNoSecondCongregationRow) {
    ASSERT_EQ(import(false, {CCongregationsTabFile::Separator(), Line(SpeakerLine("north", "Cid", "#12"))}),
              QString());
    EXPECT_EQ(rows("SELECT [Congregations] FROM [Congregations]"), QStringList{"North"});
    EXPECT_EQ(rows("SELECT [Congregation], [Speaker] FROM [Congregation Speakers] ORDER BY [Speaker]"),
              (QStringList{"North|Ann", "north|Cid"}));
}

TEST_F(CongregationsTabImportTest, ALineThatCannotBeReadStopsWithNothingChanged) {
    const QString separator = CCongregationsTabFile::Separator();
    struct Case {
        const char* name;
        bool replace;
        QStringList lines;
        QString message;
    };
    const Case cases[] = {
        {"blank after the comma",
         true,
         {Line(Fields("South")), separator, Line(SpeakerLine("South", "Bob", "12, 34"))},
         "unknown talk line 3  34"},
        {"a hash alone",
         true,
         {Line(Fields("South")), separator, Line(SpeakerLine("South", "Bob", "##12,#"))},
         "unknown talk line 3  0"},
        {"wrong field count", true, {QString(), Line(Fields("South").mid(1))}, "malformed line 2  0"},
        {"a second separator", true, {separator, separator}, "malformed line 2  0"},
        {"unreadable time changes",
         true,
         {Line(Fields("South", "2024-05-01", "junk"))},
         "malformed line 1  0"},
        {"congregation not in the file",
         true,
         {separator, Line(SpeakerLine("North", "Bob", ""))},
         "congregation not valid line 2 North 0"},
        {"adding a listed congregation with blanks",
         false,
         {Line(Fields(" North "))},
         "congregation exists line 1 North 0"},
        {"adding a listed speaker",
         false,
         {separator, Line(SpeakerLine("NORTH", " ann", ""))},
         "speaker exists line 2 ann 0"},
    };
    // The cases share one database without a reset, so a case that wrote something would also
    // upset those after it.
    const QStringList before = congregations();
    for (const Case& c : cases) {
        EXPECT_EQ(import(c.replace, c.lines), c.message) << c.name;
        EXPECT_EQ(congregations(), before) << c.name;
        EXPECT_EQ(rows("SELECT [Speaker] FROM [Congregation Speakers]"), QStringList{"Ann"}) << c.name;
    }
}

TEST_F(CongregationsTabImportTest, AnImpossibleDateFailsOnlyItsCongregation) {
    // Answers the question about suppressing further errors with No; it must be queued before the
    // import asks.
    messages().pushAnswer(IDNO);
    bool all = true;
    // 30 February passes the reader and fails only on insertion, so East is missing while West is
    // stored. "2024-2-3x" still counts as 3 February: single digits and trailing characters are
    // tolerated.
    ASSERT_EQ(import(false, {Line(Fields("East", "2024-02-30")), Line(Fields("West", "2024-2-3x"))}, &all),
              QString());
    EXPECT_FALSE(all);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].text,
              QStringLiteral("Unable to import entry.  Suppress further errors?"));
    EXPECT_EQ(messages().requests()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(congregations(), (QStringList{"North|1|", "West|0|2024-02-03 00:00:00"}));
}

// Later duplicates are dropped without an error. BOB equals Bob, and his talk 34 is dropped with
// him rather than merged into Bob's talks.
TEST_F(CongregationsTabImportTest, TheFirstOfTwoLinesOfOneNameCounts) {
    QStringList second = Fields("South");
    second[1] = QStringLiteral("Second");
    const QString separator = CCongregationsTabFile::Separator();
    ASSERT_EQ(
        import(true, {Line(Fields("South")), Line(second), separator, Line(SpeakerLine("South", "Bob", "12")),
                      Line(SpeakerLine("South", "BOB", "34"))}),
        QString());
    EXPECT_EQ(rows("SELECT [Coordinator] FROM [Congregations]"), QStringList{"Coord"});
    EXPECT_EQ(rows("SELECT [speaker], [talkno] FROM [Congregation Speaker Talks]"), QStringList{"Bob|12"});
}

// With the congregation in the file, speakers and talks take the spelling of its first line:
// "north" and "NORTH" are both stored as North.
TEST_F(CongregationsTabImportTest, NamesInOtherLetterCaseAreOneCongregation) {
    QStringList second = Fields("north");
    second[1] = QStringLiteral("Second");
    const QString separator = CCongregationsTabFile::Separator();
    ASSERT_EQ(
        import(true, {Line(Fields("North")), Line(second), separator, Line(SpeakerLine("north", "Bob", "12")),
                      Line(SpeakerLine("NORTH", "Cid", "34"))}),
        QString());
    EXPECT_EQ(rows("SELECT [Congregations], [Coordinator] FROM [Congregations]"), QStringList{"North|Coord"});
    EXPECT_EQ(rows("SELECT [Congregation], [Speaker] FROM [Congregation Speakers] ORDER BY [Speaker]"),
              (QStringList{"North|Bob", "North|Cid"}));
    EXPECT_EQ(rows("SELECT [congregation], [talkno] FROM [Congregation Speaker Talks] ORDER BY [talkno]"),
              (QStringList{"North|12", "North|34"}));
}

TEST_F(CongregationsTabImportTest, AFailedDeleteLeavesAllThreeTablesWhole) {
    // Makes deleting talks fail while the other two tables could still be emptied, so Ann and
    // North survive only if the three deletions stand or fall together.
    ASSERT_EQ(sqlite3_exec(db().GetHandle(),
                           "CREATE TRIGGER keep BEFORE DELETE ON \"Congregation Speaker Talks\" "
                           "BEGIN SELECT RAISE(ABORT, 'kept'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Without overlap the file is appended to the old data.
    ASSERT_EQ(import(true, {Line(Fields("West"))}), QString());
    EXPECT_EQ(messages().requests().value(0).text,
              QStringLiteral("Unable to delete table(s).  Data will be appended."));
    EXPECT_EQ(congregations(), (QStringList{"North|1|", "West|0|2024-05-01 00:00:00"}));
    EXPECT_EQ(rows("SELECT [Speaker] FROM [Congregation Speakers]"), QStringList{"Ann"});

    // With overlap nothing is added.
    messages().clear();
    // East is new and would fit, but North in the same file clashes with the row that could not be
    // deleted, so the whole file is held back.
    ASSERT_EQ(import(true, {Line(Fields("North")), Line(Fields("East"))}), QString());
    EXPECT_EQ(messages().requests().value(0).stringId, 12052);
    EXPECT_EQ(congregations(), (QStringList{"North|1|", "West|0|2024-05-01 00:00:00"}));
}

} // namespace
