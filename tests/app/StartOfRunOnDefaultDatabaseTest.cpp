/*
 * Builds a new default database and runs the start-of-run work on it in one long test, to show
 * that the statements fit the real table layout. The steps share that database: rows go in first,
 * then the time changes, the statistics, the time maps and the exchange check run, and one query
 * reads back what they wrote. The list fillers come last. Messages pile up all the while and are
 * checked at the very end, so a failed statement that was reported anywhere shows there.
 */
#include "TestEnvironment.h"

#include "DefaultDatabaseBuilder.h"
#include "ListFillers.h"
#include "TimeChanges.h"

#include <QComboBox>
#include <QDir>

namespace {
// Answers yes to each question and counts it in the test's own variable, because the dialog itself
// is handed over to the application and the test keeps no pointer to it.
class AlwaysYes : public IExchangeConfirmDialog {
public:
    explicit AlwaysYes(int& asked) : m_asked(asked) {}
    int ConfirmTalk(const CConfirmTalkDetails&) override {
        ++m_asked;
        return IDYES;
    }

private:
    int& m_asked;
};
} // namespace

using ShippedLayoutTest = AppTest;

// The statements of the start-of-run work, the exchange check and the list
// fillers must all run on the layout the program ships.
TEST_F(ShippedLayoutTest, StartOfRunWorkRunsOnANewDefaultDatabase) {
    const QString path = QDir(tempDir()).filePath(QStringLiteral("English.mdb"));
    QString error;
    ASSERT_TRUE(CDefaultDatabaseBuilder::Build(app(), path, 0, error)) << error.toStdString();
    app().SetDatabasePath(path);
    ASSERT_TRUE(app().OpenDatabase());
    CDatabase& db = *app().GetDatabase();
    // The clock stands between the two talks added below: the one of 1 March is past, the one of 7
    // July still to come.
    clock().set(QDateTime(QDate(2024, 7, 2), QTime(10, 0)));
    // The apostrophe in the name tests the quoting in the statements that use it. The change dated
    // 1 January is due, so 7:30 PM has to become 10 AM, which the time map shows further down.
    db.ExecuteSQL(
        QStringLiteral("INSERT INTO [Congregations] ([Congregations], [Time], [Local], [Last Invited], "
                       "[CongMeetTimeChanges], [Coordinator]) VALUES (?, '7:30 PM', 0, #2024 1 1#, ?, 'C')"),
        {QStringLiteral("O'Brien Hill"),
         QStringLiteral("1930|01\\01\\2024|06|1000|06|1930").replace(u'|', TimeChangesSeparator)});
    db.ExecuteSQL(
        QStringLiteral("INSERT INTO [Congregations] ([Congregations], [Local]) VALUES ('Home', -1)"));
    db.ExecuteSQL(QStringLiteral("INSERT INTO [Congregation Speakers] ([Congregation], [Speaker]) "
                                 "VALUES ('O''Brien Hill', 'Adam')"));
    db.ExecuteSQL(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme], [Last Heared], "
                                 "[Times Heared]) VALUES (25, 'T', #2024 1 1#, 0)"));
    for (const char* date : {"2024 3 1", "2024 7 7"})
        db.ExecuteSQL(QStringLiteral("INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], "
                                     "[Congregation]) VALUES (#%1#, 25, 'Adam', 'O''Brien Hill')")
                          .arg(QString::fromLatin1(date)));

    app().ApplyMeetingTimeChanges();
    EXPECT_TRUE(app().UpdateStatistics(2, 2));
    QHash<QString, QString> times, changes, overrides;
    EXPECT_TRUE(app().LoadMeetingTimeMaps(times, changes, overrides));
    EXPECT_EQ(times.value(QStringLiteral("O'Brien Hill")), QStringLiteral("10 AM"));

    int asked = 0;
    app().SetExchangeConfirmDialog(std::make_unique<AlwaysYes>(asked));
    for (const char* name : {"ConfirmExchange", "CheckUnassigned"})
        app().SetNumberSetting(QStringLiteral("Preferences"), QString::fromLatin1(name), 1);
    app().CheckExchangeConfirmations(true);
    // Two talks are stored but one question is expected, since only the July talk lies ahead of
    // the clock.
    EXPECT_EQ(asked, 1);
    CRecordset rs(&db);
    // The three tables are not joined to each other. A condition on each one picks out the row of
    // interest, so a single record shows the results of both the statistics and the exchange
    // check.
    rs.Open(CRecordset::snapshot,
            QStringLiteral("SELECT [Last Invited], [Times Heared], [Last Heared], [ConfirmedExchange] FROM "
                           "[Congregations], [Public Talk Titles], [Home Talks] WHERE [Local] = 0 AND "
                           "[Public Talk Titles].[Talk Number] = 25 AND "
                           "[Home Talks].[Last Given] > #2024 7 2#"));
    ASSERT_FALSE(rs.IsEOF());
    // The date moves from 1 January to 1 March and the count from 0 to 1; the July talk has not
    // been held and must not count.
    EXPECT_EQ(rs.GetFieldValue(short(0)), QStringLiteral("2024-03-01 00:00:00"));
    EXPECT_EQ(rs.GetFieldValue(short(1)), QStringLiteral("1"));
    EXPECT_EQ(rs.GetFieldValue(short(2)), QStringLiteral("2024-03-01 00:00:00"));
    EXPECT_EQ(rs.GetFieldValue(short(3)), QStringLiteral("1"));
    rs.Close();

    QStringList list;
    QComboBox combo;
    // What the fillers put in the lists is not compared. They are run for their statements, whose
    // errors would turn up among the messages.
    app().FillListForSpeakerKind(&list, &combo, QStringLiteral("Congregation"));
    app().FillListForSpeakerKind(&list, &combo, QStringLiteral("LocalAndAwaySpeaker"));
    FillBrothersByFlag(&db, QStringLiteral("BrotherChairman"), &combo, &list, true, true);
    FillTalkCategoryList(&db, &combo, nullptr);
    FillCongregationSpeakerList(&db, QStringLiteral("O'Brien Hill"), &combo);

    const QStringList shown = MessageTexts(messages());
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
    app().CloseDatabase();
}
