/*
 * Runs the import of a congregation file against a real database and compares tables and in-memory
 * records with what was chosen. Each test writes a file with the real writer, loads it into the
 * reader, sets the names to insert, update or delete, and calls run(). A null record asks for a
 * new congregation, which is fetched with TakeNewCongregation(); an existing one is updated and
 * its record brought into line afterwards with ApplyTo(). The failure tests take snapshots of the
 * tables first and expect them unchanged.
 */
#include "CongregationFileImport.h"
#include "CongregationFileWriter.h"
#include "CongregationsFixture.h"

#include <QDir>
#include <sqlite3.h>

namespace {

// Builds a speaker as the file holds it. Both flags are set to 1 so that the tests can tell them
// apart after an import: a new row takes the unavailability from the file but gets 0 for
// MinisterialServant.
CCongregationSpeakerRecord FileSpeaker(const QString& name, const QStringList& talks = {},
                                       const QStringList& favourites = {}) {
    CCongregationSpeakerRecord speaker;
    speaker.Speaker = name;
    speaker.Notes = name + QStringLiteral(" notes");
    speaker.Memos = QStringList{"f1", "f2", "f3", "f4", "f5"};
    speaker.Talks = talks;
    speaker.Favourites = favourites;
    speaker.NotAvailable = 1;
    speaker.MinisterialServant = 1;
    return speaker;
}

// The two blanks between the sentences are part of the text, which is compared as a whole.
const QString kSuppress = QStringLiteral("Unable to import entry.  Suppress further errors?");

QString TalksNotStored(const char* speaker) {
    return QStringLiteral(
               "The talks of the speaker \"%1\" could not be stored (a name may be longer than the "
               "database holds). Nothing has been imported.")
        .arg(QString::fromLatin1(speaker));
}

// Keeps one congregation, "South", both as table rows and as the record m_south. The two must
// agree at the start, since the import reads the record while the checks read the tables.
class CongregationFileImportTest : public DefaultDatabaseTest {
protected:
    void SetUp() override {
        DefaultDatabaseTest::SetUp();
        // A fixed time other than midnight lets a test see that the date of invitation is stored
        // without the time of day.
        clock().set(QDateTime(QDate(2024, 6, 1), QTime(15, 30)));
        exec(QStringLiteral("DELETE FROM [Congregations]"));
        exec(QStringLiteral(
            "INSERT INTO [Congregations] ([Congregations], [Local], [Last Invited], [memo1], [memo2]) "
            "VALUES ('South', -1, #2020 1 2#, 'old1', 'old2')"));
        m_south.Congregation = QStringLiteral("South");
        m_south.Id = rows("SELECT [id] FROM [Congregations]").value(0).toInt();
        m_south.Local = 1;
        m_south.Memos = QStringList{"old1", "old2", "", "", ""};
        m_south.CoordinatorMemos = QStringList{"", "", "", "", ""};
        // The order matters: Bob gets id 1 and Cid id 2, and the availability rows below and many
        // expected strings use those numbers.
        addExisting(QStringLiteral("Bob"));
        addExisting(QStringLiteral("Cid"));
        // The talk table names speakers by text and not by id. The row of the other Bob, in
        // "Other", shows whether a deletion matches the congregation as well as the speaker.
        for (const char* row : {"'South', 'Bob', 1", "'South', 'Cid', 2", "'Other', 'Bob', 3"})
            exec(QStringLiteral(
                     "INSERT INTO [Congregation Speaker Talks] ([congregation], [speaker], [talkno]) "
                     "VALUES (%1)")
                     .arg(QLatin1String(row)));
        for (int id : {1, 2})
            exec(QStringLiteral(
                     "INSERT INTO [Speaker Availability] ([speakerid], [date]) VALUES (?, #2024 7 1#)"),
                 {id});
    }
    // Adds a speaker both as a row and as a record of m_south. The memos e1 to e5 go into the
    // record alone, so "e1" in the table after an update has come from the record.
    void addExisting(const QString& name) {
        exec(QStringLiteral("INSERT INTO [Congregation Speakers] ([Congregation], [Speaker], [AwaySpeaker], "
                            "[MinisterialServant]) VALUES ('South', ?, -1, -1)"),
             {name});
        auto speaker = std::make_unique<CCongregationSpeakerRecord>();
        speaker->Speaker = name;
        // Ids grow with each insertion, so the highest one belongs to the row just added.
        speaker->Id = rows("SELECT Max([id]) FROM [Congregation Speakers]").value(0).toInt();
        speaker->AwaySpeaker = 1;
        speaker->MinisterialServant = 1;
        speaker->Memos = QStringList{"e1", "e2", "e3", "e4", "e5"};
        m_south.Speakers.push_back(std::move(speaker));
    }
    // Writes the file of the congregation named name with these speakers and reads it.
    void writeFile(const QString& name, const QList<CCongregationSpeakerRecord>& speakers) {
        CCongregationRecord cong;
        cong.Congregation = name;
        cong.Coordinator = QStringLiteral("Jo");
        cong.Time = QStringLiteral("7 PM");
        cong.Memos = QStringList{"n1", "n2", "n3", "n4", "n5"};
        // The writer takes pointers. They refer to the elements of the caller's list, which
        // outlives the call to Write().
        QList<const CCongregationSpeakerRecord*> pointers;
        for (const CCongregationSpeakerRecord& speaker : speakers)
            pointers << &speaker;
        // One file name serves all calls, so a second call in the same test replaces the file and
        // loads it anew.
        const QString path = QDir(tempDir()).filePath(QStringLiteral("file.INI"));
        ASSERT_TRUE(CCongregationFileWriter::Write(path, cong, pointers, {}));
        ASSERT_TRUE(m_file.Load(path));
        // Fills in what the user would have confirmed for the congregation. The name lists, the
        // memo maps and TimeChanges are left as they are, so a test sets those itself.
        m_choices.Congregation.Congregation = name;
        m_choices.Congregation.Coordinator = cong.Coordinator;
        m_choices.Congregation.Time = cong.Time;
        m_choices.Congregation.Memos = cong.Memos;
        m_choices.Congregation.CoordinatorMemos = QStringList{"", "", "", "", ""};
    }
    // Builds a new import object for each run and keeps it in m_import, because the results are
    // fetched from that object after Run() has returned. The error text is handed out only if the
    // caller asks for it.
    bool run(const CCongregationRecord* existing, QString* error = nullptr) {
        m_import = std::make_unique<CCongregationFileImport>(db(), m_file, m_choices);
        QString text;
        const bool done = m_import->Run(existing, clock().now(), text);
        if (error) *error = text;
        return done;
    }
    // Rows come in order of insertion with their columns joined by "|". The fixture adds three, so
    // mid(3) leaves those an import has added, provided that none of the three was deleted.
    QStringList talks() {
        return rows(
            "SELECT [congregation], [speaker], [talkno], [Favourite] FROM [Congregation Speaker Talks] "
            "ORDER BY [id]");
    }
    QStringList speakers() {
        return rows(
            "SELECT [id], [Congregation], [Speaker], [AwaySpeaker], [MinisterialServant], [notavail], "
            "[memo1] FROM [Congregation Speakers] ORDER BY [id]");
    }

    CCongregationRecord m_south;
    CCongregationFileReader m_file;
    CImportCongChoices m_choices;
    // Declared last and therefore destroyed first, before the reader and the choices it was built
    // from.
    std::unique_ptr<CCongregationFileImport> m_import;
};

TEST_F(CongregationFileImportTest, ANewCongregationGetsItsRowIdAndSpeakers) {
    // The apostrophe has to survive in every statement that carries the name. Talk 12 is a
    // favourite and 34 is not, which shows that the two lists stay paired.
    writeFile(QStringLiteral("O'Neil"), {FileSpeaker(QStringLiteral("Ann"), {"12", "34"}, {"1", "0"})});
    m_choices.InsertNames = {QStringLiteral("Ann")};
    ASSERT_TRUE(run(nullptr));
    EXPECT_EQ(
        rows("SELECT [id], [Local], [Last Invited], [Coordinator], [Time], [memo3] FROM [Congregations] "
             "WHERE [Congregations]='O''Neil'"),
        QStringList{"2|0|2024-06-01 00:00:00|Jo|7 PM|n3"});
    // Read as id 3 after Bob and Cid, then AwaySpeaker 0, MinisterialServant 0 although the file
    // says 1, notavail 1 from the file, and the first memo.
    EXPECT_EQ(speakers().last(), QStringLiteral("3|O'Neil|Ann|0|0|1|f1"));
    EXPECT_EQ(talks().mid(3), (QStringList{"O'Neil|Ann|12|1", "O'Neil|Ann|34|0"}));

    // Hands the record over to the caller, who owns it from here on.
    const std::unique_ptr<CCongregationRecord> record = m_import->TakeNewCongregation();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Id, 2);
    EXPECT_EQ(record->Local, 0);
    EXPECT_EQ(record->LastInvited, QDateTime(clock().now().date(), QTime(0, 0))) << "as the table holds it";
    ASSERT_EQ(record->Speakers.size(), 1u);
    EXPECT_EQ(record->Speakers[0]->Id, 3);
    EXPECT_EQ(record->Speakers[0]->Favourites, (QStringList{"1", "0"}));
    EXPECT_EQ(record->Speakers[0]->MinisterialServant, 0);
}

TEST_F(CongregationFileImportTest, AnUpdateDeletesUpdatesAndInsertsAsChosen) {
    writeFile(QStringLiteral("South"),
              {FileSpeaker(QStringLiteral("Bob"), {"56"}, {"1"}), FileSpeaker(QStringLiteral("Ann"))});
    m_choices.UpdateNames = {QStringLiteral("Bob")};
    m_choices.InsertNames = {QStringLiteral("Ann")};
    m_choices.DeleteNames = {QStringLiteral("Cid")};
    // Position is the memo of the database, value the memo of the file counted from 1, and 0 keeps
    // what is there. Here old1 stays, old2 gives way to n1, and the rest are n3, n4 and n5.
    m_choices.CongMemoMap = {0, 1, 3, 4, 5};
    m_choices.SpeakerMemoMap = {0, 2, 3, 4, 5};
    // Kept to prove below that ApplyTo() changes Bob's record in place, so that pointers to it
    // held elsewhere stay valid.
    const CCongregationSpeakerRecord* bob = m_south.Speakers[0].get();
    ASSERT_TRUE(run(&m_south));
    // An update leaves the local flag and the invitation date alone; the date of the clock is for
    // new congregations.
    EXPECT_EQ(rows("SELECT [Local], [Last Invited], [memo1], [memo2], [memo3] FROM [Congregations]"),
              QStringList{"1|2020-01-02 00:00:00|old1|n1|n3"});
    // Cid's talks, row and days are gone; Bob keeps his id, flags and days, and his talks are the file's.
    EXPECT_EQ(talks(), (QStringList{"Other|Bob|3|0", "South|Bob|56|1"}));
    EXPECT_EQ(rows("SELECT [speakerid] FROM [Speaker Availability]"), QStringList{"1"});
    // Ann's first memo is empty because the map has 0 for it and a new row has no earlier value to
    // keep.
    EXPECT_EQ(speakers(), (QStringList{"1|South|Bob|1|1|1|e1", "3|South|Ann|0|0|1|"}));

    // Has to be compared before ApplyTo(), after which position 1 holds Ann and no longer Cid.
    ASSERT_EQ(m_import->GetDeletedSpeakers(),
              QList<const CCongregationSpeakerRecord*>{m_south.Speakers[1].get()});
    m_import->ApplyTo(m_south);
    ASSERT_EQ(m_south.Speakers.size(), 2u);
    EXPECT_EQ(m_south.Speakers[0].get(), bob);
    EXPECT_EQ(bob->Id, 1);
    EXPECT_EQ(bob->AwaySpeaker, 1);
    EXPECT_EQ(bob->Talks, QStringList{"56"});
    // The speaker map has 0 in front, so e1 stays and f2 to f5 come from the file.
    EXPECT_EQ(bob->Memos, (QStringList{"e1", "f2", "f3", "f4", "f5"}));
    EXPECT_EQ(m_south.Speakers[1]->Speaker, QStringLiteral("Ann"));
    EXPECT_EQ(m_south.Speakers[1]->Id, 3);
    EXPECT_EQ(m_south.Memos, (QStringList{"old1", "n1", "n3", "n4", "n5"}));
    EXPECT_EQ(m_south.Local, 1);
}

TEST_F(CongregationFileImportTest, TwoNewSectionsOfOneNameGiveTwoRowsWithTheirOwnIds) {
    writeFile(QStringLiteral("South"),
              {FileSpeaker(QStringLiteral("Ann"), {"1"}), FileSpeaker(QStringLiteral("Ann"), {"2"})});
    // One chosen name covers both sections that bear it.
    m_choices.InsertNames = {QStringLiteral("Ann")};
    ASSERT_TRUE(run(&m_south));
    m_import->ApplyTo(m_south);
    ASSERT_EQ(m_south.Speakers.size(), 4u);
    EXPECT_EQ(m_south.Speakers[2]->Id, 3);
    EXPECT_EQ(m_south.Speakers[3]->Id, 4);
    // Talks belong to a name, not to a row id, so the second Ann's record lists the talks of both
    // sections.
    EXPECT_EQ(m_south.Speakers[3]->Talks, (QStringList{"1", "2"})) << "the table's talks of the name";
    EXPECT_EQ(talks().mid(3), (QStringList{"South|Ann|1|0", "South|Ann|2|0"}));
}

TEST_F(CongregationFileImportTest, AChangedNameRenamesTheRowsThatNameTheCongregation) {
    // A further table that refers to the congregation by its name, and would point to nothing if
    // the change of name did not reach it.
    exec(QStringLiteral("INSERT INTO [Home Talks] ([Congregation], [Speaker]) VALUES ('South', 'Bob')"));
    writeFile(QStringLiteral("Southside"), {FileSpeaker(QStringLiteral("Bob"), {"9"})});
    m_choices.UpdateNames = {QStringLiteral("Bob")};
    ASSERT_TRUE(run(&m_south));
    EXPECT_EQ(rows("SELECT [Congregations] FROM [Congregations]"), QStringList{"Southside"});
    EXPECT_EQ(rows("SELECT DISTINCT [Congregation] FROM [Congregation Speakers]"), QStringList{"Southside"});
    // Cid's row is renamed where it stands and the row of "Other" is untouched. Bob was chosen for
    // update, so his old talk is gone and the file's talk 9 comes last as a new row.
    EXPECT_EQ(talks(), (QStringList{"Southside|Cid|2|0", "Other|Bob|3|0", "Southside|Bob|9|0"}));
    EXPECT_EQ(rows("SELECT [Congregation] FROM [Home Talks] WHERE [Speaker]='Bob'"),
              QStringList{"Southside"});
}

TEST_F(CongregationFileImportTest, FailuresChangeNothing) {
    exec(QStringLiteral("INSERT INTO [Congregations] ([Congregations]) VALUES ('North')"));
    struct Case {
        const char* name;
        const char* file;
        bool update;
        const char* message;
    };
    // The first two rows differ from "North" in case alone and must still count as duplicates,
    // once when South would take the name and once for a new congregation. The third has a free
    // name and fails later, at the trigger, whose text must reach the caller.
    const Case cases[] = {
        {"another congregation bears the file's name", "north", true,
         "This entry already exists in the database."},
        {"a new congregation of an existing name", "NORTH", false,
         "This entry already exists in the database."},
        {"a speaker row fails", "South", true, "kept"},
    };
    ASSERT_EQ(sqlite3_exec(db().GetHandle(),
                           "CREATE TRIGGER keep BEFORE INSERT ON \"Congregation Speakers\" "
                           "BEGIN SELECT RAISE(ABORT, 'kept'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Taken after the extra row and the trigger are in place. The same snapshots serve all cases,
    // which works because a failed run leaves nothing behind for the next.
    const QStringList congregations = rows("SELECT * FROM [Congregations] ORDER BY [id]");
    const QStringList before = speakers();
    const QStringList talksBefore = talks();
    for (const Case& c : cases) {
        writeFile(QString::fromLatin1(c.file), {FileSpeaker(QStringLiteral("Ann"))});
        m_choices.InsertNames = {QStringLiteral("Ann")};
        QString error;
        EXPECT_FALSE(run(c.update ? &m_south : nullptr, &error)) << c.name;
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.message))) << c.name << ": " << error.toStdString();
        EXPECT_EQ(rows("SELECT * FROM [Congregations] ORDER BY [id]"), congregations) << c.name;
        EXPECT_EQ(speakers(), before) << c.name;
        EXPECT_EQ(talks(), talksBefore) << c.name;
        // No record is offered after a failure, whether the run was an update or a new
        // congregation.
        EXPECT_FALSE(m_import->TakeNewCongregation()) << c.name;
    }
}

TEST_F(CongregationFileImportTest, ATalkNumberThatIsNoWholeNumberIsAskedAboutAndSkipped) {
    // The favourite mark 1 belongs to "x7". When that key is skipped its mark must go with it, so
    // 34 keeps its own 0 instead of taking over the 1.
    writeFile(QStringLiteral("South"),
              {FileSpeaker(QStringLiteral("Bob"), {"12", "x7", "34"}, {"0", "1", "0"})});
    m_choices.UpdateNames = {QStringLiteral("Bob")};
    // The answer No means that errors are not suppressed. One odd key gives one question, so one
    // answer is enough.
    messages().pushAnswer(IDNO);
    ASSERT_TRUE(run(&m_south));
    EXPECT_EQ(talks(), (QStringList{"South|Cid|2|0", "Other|Bob|3|0", "South|Bob|12|0", "South|Bob|34|0"}));
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].text, kSuppress);
    EXPECT_EQ(messages().requests()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Warning);
}

TEST_F(CongregationFileImportTest, FiveHundredOddTalkKeysAskOnceWhenSuppressed) {
    QStringList odd;
    for (int i = 1; i <= 500; ++i)
        odd << QStringLiteral("x%1").arg(i);
    writeFile(QStringLiteral("South"), {FileSpeaker(QStringLiteral("Ann"), odd, QStringList(500, "0"))});
    m_choices.InsertNames = {QStringLiteral("Ann")};
    // The first odd key is answered with No and asked about again at the second, which is answered
    // with Yes. The other 498 must pass without a question.
    messages().pushAnswer(IDNO);
    messages().pushAnswer(IDYES);
    ASSERT_TRUE(run(&m_south));
    EXPECT_EQ(MessageTexts(messages()), (QStringList{kSuppress, kSuppress}));
}

} // namespace

namespace {

TEST_F(CongregationFileImportTest, AFailedDeletionUndoesTheImportAndIsShownOnce) {
    // Fires when Cid's day is removed, so the import fails in the middle of a deletion and not at
    // an insertion.
    ASSERT_EQ(sqlite3_exec(db().GetHandle(),
                           "CREATE TRIGGER keep BEFORE DELETE ON \"Speaker Availability\" "
                           "BEGIN SELECT RAISE(ABORT, 'kept'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    writeFile(QStringLiteral("South"), {FileSpeaker(QStringLiteral("Ann"))});
    m_choices.InsertNames = {QStringLiteral("Ann")};
    m_choices.DeleteNames = {QStringLiteral("Cid")};
    const QStringList before = speakers();
    const QStringList talksBefore = talks();
    QString error;
    EXPECT_FALSE(run(&m_south, &error));
    // The failure has already been shown as a message, so the error text stays empty; otherwise a
    // caller that displays it would tell the user twice.
    EXPECT_EQ(error, QString());
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_TRUE(messages().requests()[0].text.contains(QStringLiteral("kept")));
    EXPECT_EQ(speakers(), before);
    EXPECT_EQ(talks(), talksBefore);
    // The file's coordinator is "Jo"; an empty column proves that the change to the congregation
    // row was undone too.
    EXPECT_EQ(rows("SELECT [Coordinator] FROM [Congregations]"), QStringList{""});
}

TEST_F(CongregationFileImportTest, TalkRowsThatFailUndoTheImportWithOneMessage) {
    // The first makes the engine end the transaction itself, as a full disk does;
    // the second is a name longer than the talk table's column.
    const struct {
        // The text names the case in failures. A null trigger means that the data itself is to
        // cause the failure.
        const char* what;
        QString congregation;
        const char* trigger;
    } cases[] = {
        {"a rollback in the talk rows", QStringLiteral("East"),
         "CREATE TEMP TRIGGER lost BEFORE INSERT ON \"Congregation Speaker Talks\" WHEN NEW.talkno = 12 "
         "BEGIN SELECT RAISE(ROLLBACK, 'disk full'); END"},
        {"a 55-character congregation", QString(55, u'E'), nullptr},
    };
    const QStringList congregations = rows("SELECT * FROM [Congregations] ORDER BY [id]");
    const QStringList speakersBefore = speakers();
    const QStringList talksBefore = talks();
    for (const auto& c : cases) {
        if (c.trigger) {
            ASSERT_EQ(sqlite3_exec(db().GetHandle(), c.trigger, nullptr, nullptr, nullptr), SQLITE_OK);
        }
        writeFile(c.congregation, {FileSpeaker(QStringLiteral("Ann"), {"12", "34"}, {"0", "0"})});
        m_choices.InsertNames = {QStringLiteral("Ann")};
        QString error;
        EXPECT_FALSE(run(nullptr, &error)) << c.what;
        // Both causes end in the same text, returned to the caller and not shown by the import
        // itself.
        EXPECT_EQ(error, TalksNotStored("Ann")) << c.what;
        EXPECT_TRUE(messages().requests().isEmpty())
            << c.what << ": " << MessageTexts(messages()).join(u'\n').toStdString();
        EXPECT_EQ(rows("SELECT * FROM [Congregations] ORDER BY [id]"), congregations) << c.what;
        EXPECT_EQ(speakers(), speakersBefore) << c.what;
        EXPECT_EQ(talks(), talksBefore) << c.what;
        EXPECT_FALSE(m_import->TakeNewCongregation()) << c.what;
        // In the first case the engine has already ended the transaction, so the connection's own
        // count must come back to 0 without relying on a rollback that still finds one open.
        EXPECT_EQ(db().GetTransactionDepth(), 0) << c.what;
        // The second case imports talk 12 as well and would otherwise run into this trigger
        // instead of the long name. IF EXISTS lets the line run there too, where no trigger was
        // made.
        sqlite3_exec(db().GetHandle(), "DROP TRIGGER IF EXISTS lost", nullptr, nullptr, nullptr);
    }
}

TEST_F(CongregationFileImportTest, MeetingTimeChangesThatCannotBeReadAreDroppedWithAMessage) {
    writeFile(QStringLiteral("East"), {});
    // Set after writeFile(), which does not fill in this choice.
    m_choices.Congregation.TimeChanges = QStringLiteral("every summer 9:30");
    ASSERT_TRUE(run(nullptr));
    ASSERT_EQ(
        MessageTexts(messages()),
        QStringList{QStringLiteral("The meeting time changes \"every summer 9:30\" of the file cannot be "
                                   "read; they have not been imported.")});
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(rows("SELECT [CongMeetTimeChanges] FROM [Congregations] WHERE [Congregations]='East'"),
              QStringList{""});
    EXPECT_EQ(m_import->TakeNewCongregation()->TimeChanges, QString());

    // An update keeps the changes it has.
    exec(QStringLiteral("UPDATE [Congregations] SET [CongMeetTimeChanges]=? WHERE [id]=?"),
         {QStringLiteral("1000\u00ac01\\09\\2024\u00ac6\u00ac0930"), m_south.Id});
    // Read back from the table so that record and row agree before the update; the check at the
    // end then compares with exactly this value.
    m_south.TimeChanges =
        rows("SELECT [CongMeetTimeChanges] FROM [Congregations] WHERE [Congregations]='South'").value(0);
    writeFile(QStringLiteral("South"), {});
    m_choices.Congregation.TimeChanges = QStringLiteral("every summer 9:30");
    ASSERT_TRUE(run(&m_south));
    EXPECT_EQ(rows("SELECT [CongMeetTimeChanges] FROM [Congregations] WHERE [Congregations]='South'"),
              QStringList{m_south.TimeChanges});
}

TEST_F(CongregationFileImportTest, TheRecordsHoldWhatWasStored) {
    writeFile(QStringLiteral("East"), {FileSpeaker(QStringLiteral("Ann"), {"34", "12"}, {"0", "1"})});
    m_choices.InsertNames = {QStringLiteral("Ann")};
    ASSERT_TRUE(run(nullptr));
    const std::unique_ptr<CCongregationRecord> record = m_import->TakeNewCongregation();
    ASSERT_TRUE(record);
    ASSERT_EQ(record->Speakers.size(), 1u);
    // The file lists 34 before 12, the stored order is 12 before 34. The marks move along: 12
    // keeps its 1 and 34 its 0.
    EXPECT_EQ(record->Speakers[0]->Talks, (QStringList{"12", "34"}));
    EXPECT_EQ(record->Speakers[0]->Favourites, (QStringList{"1", "0"}));
}

} // namespace
