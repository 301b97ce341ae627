/*
 * Runs imports of queued INSERT statements against a Brothers table that starts with the single
 * row Old, and judges them by their result, their messages and the rows left behind. SQLite
 * triggers cause most of the failures, so a test chooses the exact statement that goes wrong.
 * RAISE(ABORT) undoes that one statement and leaves the transaction open, while RAISE(ROLLBACK)
 * ends the transaction itself, and the import has to react differently to the two.
 */
#include "TabDelimitedImport.h"
#include "MaintPageFixture.h"

namespace {
using Result = CTabDelimitedImport::Result;
const QString kSuppress = QStringLiteral("Unable to import entry.  Suppress further errors?");

class TabDelimitedImportTest : public MaintPageTest {
protected:
    void SetUp() override {
        MaintPageTest::SetUp();
        exec(QStringLiteral("INSERT INTO [Brothers] ([BrotherName]) VALUES ('Old')"));
    }
    static QString insert(const char* name) {
        return QStringLiteral("INSERT INTO [Brothers] ([BrotherName]) VALUES ('%1')")
            .arg(QString::fromLatin1(name));
    }
    // Queues the inserts in the order given without running them, so a test can still queue
    // answers or set a finishing step before Run. Whether the data overlaps is stated by the
    // caller, not worked out from the names.
    CTabDelimitedImport import(bool replace, bool overlaps, std::initializer_list<const char*> names) {
        CTabDelimitedImport brothers(db(), QStringLiteral("Brothers"));
        brothers.SetReplace(replace, overlaps);
        for (const char* name : names)
            brothers.AddInsert(insert(name));
        return brothers;
    }
    QStringList names() { return rows("SELECT [BrotherName] FROM [Brothers] ORDER BY [BrotherID]"); }
};

TEST_F(TabDelimitedImportTest, FailedEntriesAskUntilSuppressedAndTheOthersGoIn) {
    rawSql("CREATE TRIGGER refuse BEFORE INSERT ON Brothers WHEN NEW.BrotherName LIKE 'bad%' "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    CTabDelimitedImport brothers = import(true, false, {"bad1", "Ann", "bad2", "bad3", "Ben"});
    // bad1 asks and gets No, bad2 asks again and gets Yes, bad3 then fails in silence: three
    // failures, two questions.
    messages().pushAnswer(IDNO);
    messages().pushAnswer(IDYES);
    EXPECT_EQ(brothers.Run(), Result::NotAllImported);
    EXPECT_EQ(shown(), (QStringList{kSuppress, kSuppress}));
    EXPECT_EQ(messages().requests().size(), 0);
    EXPECT_EQ(names(), (QStringList{"Ann", "Ben"}));
}

TEST_F(TabDelimitedImportTest, AFailedDeleteAppendsOrStops) {
    rawSql("CREATE TRIGGER keep BEFORE DELETE ON Brothers BEGIN SELECT RAISE(ABORT, 'kept'); END");
    const struct {
        const char* what;
        bool overlaps;
        Result result;
        const char* message;
        QStringList names;
    } cases[] = {
        {"no overlap",
         false,
         Result::AllImported,
         "Unable to delete table(s).  Data will be appended.",
         {"Old", "Ann"}},
        {"overlap",
         true,
         Result::NothingChanged,
         "We could not delete the database and the import\ndata is invalid for appending because it "
         "duplicates\nexisting data in the table.",
         {"Old", "Ann"}},
    };
    // The rounds share one table: in the overlap case Ann is the row the first round appended, and
    // the second import adds nothing.
    for (const auto& c : cases) {
        CTabDelimitedImport brothers = import(true, c.overlaps, {"Ann"});
        EXPECT_EQ(brothers.Run(), c.result) << c.what;
        EXPECT_EQ(brothers.Appended(), !c.overlaps) << c.what;
        EXPECT_EQ(shown(), QStringList{QString::fromUtf8(c.message)}) << c.what;
        EXPECT_EQ(names(), c.names) << c.what;
    }
}

TEST_F(TabDelimitedImportTest, AFailureAfterTheInsertsUndoesTheWholeReplace) {
    CTabDelimitedImport brothers = import(true, false, {"Ann", "Ben"});
    // The step runs after the delete and both inserts, so its error must bring Old back as well as
    // take Ann and Ben out.
    brothers.SetFinishingStep(
        [](CDatabase& database) { database.ExecuteSQL(QStringLiteral("SELECT * FROM [Nowhere]")); });
    EXPECT_EQ(brothers.Run(), Result::NothingChanged);
    const QStringList texts = shown();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Nowhere"))) << texts[0].toStdString();
    EXPECT_EQ(names(), QStringList{"Old"});
}

} // namespace

namespace {

TEST_F(TabDelimitedImportTest, AFailureThatEndedTheTransactionStopsTheWholeImport) {
    // The engine rolls the transaction back by itself (a full disk, an I/O error);
    // nothing after it may run outside the transaction.
    const struct {
        const char* what;
        const char* trigger;
        bool replace;
    } cases[] = {
        {"in an insert",
         "CREATE TEMP TRIGGER lost BEFORE INSERT ON Brothers WHEN NEW.BrotherName = 'Ann' "
         "BEGIN SELECT RAISE(ROLLBACK, 'disk full'); END",
         false},
        {"in the emptying of the table",
         "CREATE TEMP TRIGGER lost BEFORE DELETE ON Brothers BEGIN SELECT RAISE(ROLLBACK, 'disk full'); END",
         true},
    };
    for (const auto& c : cases) {
        rawSql(c.trigger);
        CTabDelimitedImport brothers = import(c.replace, false, {"Ann", "Ben"});
        messages().pushAnswer(IDNO);
        EXPECT_EQ(brothers.Run(), Result::NothingChanged) << c.what;
        const QStringList texts = shown();
        ASSERT_EQ(texts.size(), 1) << c.what;
        EXPECT_TRUE(texts[0].startsWith(QStringLiteral("disk full"))) << c.what;
        // If the import went on after the lost transaction, Ben would be stored on its own and
        // show up here.
        EXPECT_EQ(names(), QStringList{"Old"}) << c.what;
        // The engine ended the transaction unasked, and the database object's own count has to
        // follow.
        EXPECT_EQ(db().GetTransactionDepth(), 0) << c.what;
        // The next round creates a trigger of the same name.
        rawSql("DROP TRIGGER lost");
    }
}

} // namespace
