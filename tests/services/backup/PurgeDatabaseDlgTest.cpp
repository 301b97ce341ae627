/*
 * Checks the dialog that deletes talks dated before a chosen day and then compacts the database.
 * The fixture puts the same three dates in the home and away tables and counts the steps of the
 * file replacement, so a count above zero means that compaction ran. The tests cover a normal
 * purge, a delete that fails halfway and a closed database. The dialog ends with IDOK in all
 * three, so the rows, messages and step count carry the real outcome.
 */
#include "PurgeDatabaseDlg.h"

#include "Database.h"
#include "DefaultDatabaseBuilder.h"
#include "LumevoApp.h"
#include "Screenshot.h"
#include "TestEnvironment.h"

#include <QDateEdit>
#include <QDir>
#include <sqlite3.h>

namespace {

class PurgeDatabaseDlgTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(app().CreateToolsLibrary().isEmpty());
        // The dialog starts at the current day, so the clock is fixed to make 15 March 2024 the
        // expected date.
        clock().set(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        const QString path = QDir(tempDir()).filePath(QStringLiteral("Tessary.mdb"));
        QString error;
        ASSERT_TRUE(CDefaultDatabaseBuilder::Build(app(), path, 0, error)) << error.toStdString();
        app().SetDatabasePath(path);
        ASSERT_TRUE(app().OpenDatabase());
        // Both tables are emptied first so that the rows counted later are exactly the ones
        // inserted below.
        db().ExecuteSQL(QStringLiteral("DELETE FROM [Home Talks]"));
        db().ExecuteSQL(QStringLiteral("DELETE FROM [Away Talks]"));
        // The times surround the start of 10 March. With that day as cut-off, 9 March 19:30 goes,
        // while midnight itself and 19:30 on the 10th stay.
        for (const QDateTime& when :
             {QDateTime(QDate(2024, 3, 9), QTime(19, 30)), QDateTime(QDate(2024, 3, 10), QTime(0, 0)),
              QDateTime(QDate(2024, 3, 10), QTime(19, 30))}) {
            // The formatted value goes into the statement without added quotes, so it has to be a
            // complete SQL literal already.
            const QString date = CLumevoApp::FormatSqlDateTime(when);
            db().ExecuteSQL(
                QStringLiteral("INSERT INTO [Home Talks] ([Last Given], [Talk Number]) VALUES (%1, 1)")
                    .arg(date));
            db().ExecuteSQL(
                QStringLiteral("INSERT INTO [Away Talks] ([Talk Date], [Talk Number]) VALUES (%1, 1)")
                    .arg(date));
        }
        // Installed after OpenDatabase, so the count starts at zero for the purge itself.
        app().SetReplaceStepObserver([this](CLumevoApp::ReplaceStep) { ++m_replaceSteps; });
    }
    void TearDown() override {
        // The observer captures this fixture, so it is removed before the database is closed and
        // the base class tears down.
        app().SetReplaceStepObserver(nullptr);
        app().CloseDatabase();
        AppTest::TearDown();
    }
    QStringList talkDays(const char* table, const char* column) {
        return rows(QStringLiteral("SELECT [%2] FROM [%1] ORDER BY [%2]")
                        .arg(QLatin1String(table), QLatin1String(column)));
    }
    // Calls the handler directly without running the dialog's event loop, then returns the result
    // code it set.
    int purge(const QDate& cutOff) {
        CPurgeDatabaseDlg dialog(app());
        dialog.SetCutOff(cutOff);
        dialog.OnPurge();
        return dialog.result();
    }

    int m_replaceSteps = 0;
};

TEST_F(PurgeDatabaseDlgTest, StartsAtTodayInTheLongDateForm) {
    CPurgeDatabaseDlg dialog(app());
    EXPECT_EQ(dialog.GetCutOff(), QDate(2024, 3, 15));
    auto* picker = dialog.findChild<QDateEdit*>(QStringLiteral("cutOffDate"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->displayFormat(), QStringLiteral("MMMM dd yyyy"));
    EXPECT_EQ(picker->date(), QDate(2024, 3, 15));
    SaveScreenshot(dialog, QStringLiteral("purge-database.png"));
}

TEST_F(PurgeDatabaseDlgTest, TalksBeforeTheCutOffDayGoAndTheDatabaseIsCompacted) {
    EXPECT_EQ(purge(QDate(2024, 3, 10)), int(IDOK));
    const QStringList kept{QStringLiteral("2024-03-10 00:00:00"), QStringLiteral("2024-03-10 19:30:00")};
    EXPECT_EQ(talkDays("Home Talks", "Last Given"), kept);
    EXPECT_EQ(talkDays("Away Talks", "Talk Date"), kept);
    EXPECT_GT(m_replaceSteps, 0);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].stringId, 12149);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Information);
}

TEST_F(PurgeDatabaseDlgTest, AFailedDeleteUndoesBothTablesAndCompactsNothing) {
    // The trigger makes deletes on Away Talks fail with a known text, while Home Talks has nothing
    // to stop its own delete. Home Talks still holding three rows therefore shows that the two
    // deletes stand or fall together.
    ASSERT_EQ(sqlite3_exec(db().GetHandle(),
                           "CREATE TRIGGER KeepAway BEFORE DELETE ON [Away Talks] "
                           "BEGIN SELECT RAISE(ABORT, 'away talks are locked'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(purge(QDate(2024, 3, 10)), int(IDOK));
    EXPECT_EQ(talkDays("Home Talks", "Last Given").size(), 3);
    EXPECT_EQ(talkDays("Away Talks", "Talk Date").size(), 3);
    EXPECT_EQ(m_replaceSteps, 0);
    ASSERT_EQ(messages().requests().size(), 1);
    // The database's own error text must reach the user, in a message with the error icon.
    EXPECT_TRUE(messages().requests()[0].text.contains(QStringLiteral("away talks are locked")))
        << messages().requests()[0].text.toStdString();
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
}

TEST_F(PurgeDatabaseDlgTest, WithoutADatabaseNothingHappensAndTheDialogCloses) {
    app().CloseDatabase();
    EXPECT_EQ(purge(QDate(2024, 3, 10)), int(IDOK));
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_EQ(m_replaceSteps, 0);
    // Reopened only to read the tables, which must still hold the row from 9 March.
    ASSERT_TRUE(app().OpenDatabase());
    EXPECT_EQ(talkDays("Home Talks", "Last Given").size(), 3);
}

} // namespace
