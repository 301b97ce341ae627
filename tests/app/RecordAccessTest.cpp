/*
 * Checks how the application works with records: it builds SQL texts and date literals, finds a
 * column's maximum, caches field texts per record set, reads a row into a map, renames values and
 * encodes HTML. The fixture opens a new database for each test and makes two empty tables in it,
 * so a test inserts just the rows it needs. Statements go in through db(), and results come back
 * through a CRecordset or through app(). Where a database error should be shown to the user, the
 * test looks for it in messages().
 */
#include "TestEnvironment.h"

#include <QDir>
#include <memory>

namespace {

class RecordAccessTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        openNewDatabase();
        db().ExecuteSQL(
            "CREATE TABLE [Congregations] ([id] Autoincrement, [Congregations] VARCHAR(60), [Local] BIT)");
        db().ExecuteSQL("CREATE TABLE [Public Talk Titles] ([Talk Number] INTEGER, [Theme] VARCHAR(255), "
                        "[Last Given] TIMESTAMP)");
    }
};

TEST_F(RecordAccessTest, MakeSqlText) {
    // A text of exactly one blank is kept, while two blanks trim to nothing. Other texts lose the
    // white space at both ends and get each apostrophe doubled, even one that is already doubled:
    // a''b becomes a''''b. So a value has to pass through here once and no more.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{" ", " "},         {"  ", ""},     {" O'Neil ", "O''Neil"},
                 {"a''b", "a''''b"}, {"\tx\n", "x"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CLumevoApp::MakeSqlText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(RecordAccessTest, SqlDatesAreFoundAtTheDayBoundary) {
    const QDateTime when(QDate(2024, 3, 9), QTime(14, 5, 7));
    EXPECT_EQ(CLumevoApp::FormatSqlDate(when), QStringLiteral("#2024 03 09#"));
    EXPECT_EQ(CLumevoApp::FormatSqlDateTime(when), QStringLiteral("#2024 03 09 14:05:07#"));

    // The literal has no time, and the value is stored with midnight added to it, as the read
    // below shows.
    db().ExecuteSQL(
        QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Last Given]) VALUES (1, %1)")
            .arg(CLumevoApp::FormatSqlDate(when)));
    CRecordset rs(&db());
    rs.Open(CRecordset::snapshot, QStringLiteral("SELECT [Last Given] FROM [Public Talk Titles]"));
    EXPECT_EQ(rs.GetFieldValue(short(0)), QStringLiteral("2024-03-09 00:00:00"));
    // The date in the condition has to become the same midnight text as the stored value. As a
    // bare date it would be the shorter text and so the smaller one: ">=" would still match, but
    // "<=" and "=" would find nothing.
    for (const char* op : {">=", "<=", "="}) {
        CRecordset found(&db());
        found.Open(CRecordset::snapshot,
                   QStringLiteral("SELECT * FROM [Public Talk Titles] WHERE [Last Given] %1 #2024 03 09#")
                       .arg(QLatin1String(op)));
        EXPECT_EQ(found.GetRecordCount(), 1) << op;
    }
}

TEST_F(RecordAccessTest, MaxValue) {
    // An empty table has no maximum, and the answer is 0 rather than an error.
    EXPECT_EQ(app().GetMaxValue("[Public Talk Titles]", "[Talk Number]"), 0);
    // The maximum of [Theme] is taken as text before it is read as a number. 'abc' sorts after '
    // 7x', so the 7 plays no part in the result.
    db().ExecuteSQL("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (12, ' 7x')");
    db().ExecuteSQL("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (194, 'abc')");
    EXPECT_EQ(app().GetMaxValue("[Public Talk Titles]", "[Talk Number]"), 194);
    EXPECT_EQ(app().GetMaxValue("[Public Talk Titles]", "[Theme]"), 0); // "abc" has no digits
    // A missing table reaches the caller as an exception, so it can't be mistaken for the 0 of an
    // empty one.
    EXPECT_THROW(app().GetMaxValue("[No Such Table]", "[x]"), CDBException);
}

TEST_F(RecordAccessTest, FieldValueCacheFollowsTheRecordSet) {
    db().ExecuteSQL("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (1, 'First')");
    db().ExecuteSQL("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (2, 'Second')");
    const QString sql = QStringLiteral("SELECT * FROM [Public Talk Titles] ORDER BY [Talk Number]");

    CRecordset rs(&db());
    rs.Open(CRecordset::snapshot, sql);
    // Field names match by case, so "theme" is unknown here. An unknown field and a null record
    // set both give the error text instead of throwing.
    EXPECT_EQ(app().GetFieldValueText(&rs, "theme"), QStringLiteral("<ERROR>"));
    EXPECT_EQ(app().GetFieldValueText(nullptr, "Theme"), QStringLiteral("<ERROR>"));
    EXPECT_EQ(app().GetFieldValueText(&rs, "Theme"), QStringLiteral("First"));
    // Moving to another row does not renew the cached text. A caller that steps through rows has
    // to release the record set's cache after a move, or it keeps getting the first row's text.
    rs.MoveNext();
    EXPECT_EQ(app().GetFieldValueText(&rs, "Theme"), QStringLiteral("First")); // cached
    app().ReleaseRecordsetCache(&rs);
    EXPECT_EQ(app().GetFieldValueText(&rs, "Theme"), QStringLiteral("Second"));

    // A record set made where a destroyed one lived never sees its texts.
    auto first = std::make_unique<CRecordset>(&db());
    first->Open(CRecordset::snapshot, sql);
    EXPECT_EQ(app().GetFieldValueText(first.get(), "Theme"), QStringLiteral("First"));
    // Destroying the first record set before making the second lets the allocator hand out the
    // same address again. A cache that went by address alone would then answer "First" for the
    // second row.
    first.reset();
    auto second = std::make_unique<CRecordset>(&db());
    second->Open(CRecordset::snapshot, sql);
    second->MoveNext();
    EXPECT_EQ(app().GetFieldValueText(second.get(), "Theme"), QStringLiteral("Second"));
    app().FreeRecordsetCaches();
}

TEST_F(RecordAccessTest, AReadRecordSetLeavesTheValueCacheWhenDestroyed) {
    db().ExecuteSQL("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (1, 'First')");
    const QString sql = QStringLiteral("SELECT * FROM [Public Talk Titles]");
    CRecordset kept(&db());
    kept.Open(CRecordset::snapshot, sql);
    app().GetFieldValueText(&kept, "Theme");
    for (int i = 0; i < 3; ++i) {
        CRecordset passing(&db());
        passing.Open(CRecordset::snapshot, sql);
        app().GetFieldValueText(&passing, "Theme");
        // Releasing drops the texts but not the record set's entry: the count stays at 2, for kept
        // and passing, until passing is destroyed at the end of the pass. Without that removal the
        // count would grow by one with each pass.
        app().ReleaseRecordsetCache(&passing);
        EXPECT_EQ(app().CachedRecordsetCount(), 2);
    }
    EXPECT_EQ(app().CachedRecordsetCount(), 1);
    EXPECT_EQ(app().GetFieldValueText(&kept, "Theme"), QStringLiteral("First"));
}

TEST_F(RecordAccessTest, ReadRowIntoMap) {
    db().ExecuteSQL("INSERT INTO [Public Talk Titles] ([Talk Number]) VALUES (5)");
    CRecordset rs(&db());
    rs.Open(CRecordset::snapshot, QStringLiteral("SELECT * FROM [Public Talk Titles]"));
    QMap<QString, QString> row;
    // The old entry must be gone after the read. The keys then come out in the sorted order of a
    // QMap, not in the order of the table's columns.
    row.insert("stale", "x");
    app().ReadRowIntoMap(&rs, &row, true);
    EXPECT_EQ(row.keys(), (QStringList{"Last Given", "Talk Number", "Theme"}));
    EXPECT_EQ(row.value("Talk Number"), QStringLiteral("5"));
    EXPECT_EQ(row.value("Theme"), QString()); // NULL
    // A null record set leaves the three entries of the earlier read in place.
    app().ReadRowIntoMap(nullptr, &row, false);
    EXPECT_EQ(row.size(), 3);
}

TEST_F(RecordAccessTest, LocalCongregationIsFoundHoweverYesWasWritten) {
    // Without a local row the answer is an empty text, and no message is shown for it.
    EXPECT_EQ(app().GetLocalCongregation(), QString());
    db().ExecuteSQL("INSERT INTO [Congregations] ([Congregations], [Local]) VALUES ('Away', 0)");
    // Yes is written as -1 here, and the row must be found all the same; the 0 above marks the row
    // to pass over.
    db().ExecuteSQL("INSERT INTO [Congregations] ([Congregations], [Local]) VALUES ('Home', -1)");
    EXPECT_EQ(app().GetLocalCongregation(), QStringLiteral("Home"));
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(RecordAccessTest, RenameInTableAndTalkThemes) {
    db().ExecuteSQL("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (3, 'Old''s')");
    // Callers pass plain names: the apostrophes in both need no doubling here, unlike the one in
    // the INSERT literal above.
    CLumevoApp::RenameInTable("Old's", "New's", "Public Talk Titles", "Theme");
    TalkThemeMap themes;
    app().LoadTalkThemeMap(themes);
    EXPECT_EQ(themes.value(3), std::optional<QString>(QStringLiteral("New's")));
    CLumevoApp::ClearTalkThemeMap(themes);
    EXPECT_TRUE(themes.isEmpty());

    // A failed rename does not throw. It ends in a single error message to the user.
    CLumevoApp::RenameInTable("a", "b", "No Such Table", "Theme");
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().front().icon, MsgIcon::Error);
}

TEST_F(RecordAccessTest, EncodeHtmlText) {
    EXPECT_EQ(CLumevoApp::EncodeHtmlText(QStringLiteral("a&b \"c\"")),
              QStringLiteral("a&amp;b &quot;c&quot;"));
    // Text that looks encoded gets no special treatment, so encoding it a second time changes it
    // again. The function has to be given plain text.
    EXPECT_EQ(CLumevoApp::EncodeHtmlText(QStringLiteral("&amp;")), QStringLiteral("&amp;amp;"));
    EXPECT_EQ(CLumevoApp::EncodeHtmlText(QStringLiteral("<b>")), QStringLiteral("&lt;b&gt;"));
}

} // namespace
