/*
 * Checks the dialog for typing a raw SQL statement, whose field list is refreshed by a timer after
 * the typing stops. The tests swap in a timer they fire by hand: keys kick it, and Fire() stands
 * for the elapsed interval. Members such as the lookup flags and saved names are set before
 * open(), which hands over the timer, statement and variable names and then shows the dialog. A
 * statement counter and an SQLite progress handler measure how much database work a refresh
 * causes.
 */
#include "Database.h"
#include "EnterRawSQLDlg.h"
#include "InsertFixture.h"
#include "KickableTimer.h"
#include "Screenshot.h"
#include "StatementCount.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <sqlite3.h>

namespace {
// Fires only when the test says the interval has passed.
class RawSqlManualTimer : public CKickableTimer {
public:
    // The base class gets the dialog's own interval, but no clock runs here; time passes only
    // through Fire().
    RawSqlManualTimer() : CKickableTimer(CEnterRawSQLDlg::RefreshInterval) {}
    // Counting the calls lets a test prove that each key restarts the wait, while running stays
    // true however often it is kicked.
    void Kick() override {
        ++kicks;
        running = true;
    }
    void Stop() override { running = false; }
    bool IsRunning() const override { return running; }
    // A stopped timer stays silent, as a real one would. Fire() does not clear the flag itself, so
    // a test that finds the timer stopped afterwards knows the dialog called Stop().
    void Fire() {
        if (running) Q_EMIT Timeout();
    }
    int kicks = 0;
    bool running = false;
};

template <class Widget> Widget& rawSqlChild(QWidget& dialog, const char* name) {
    auto* found = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return *found;
}

// Entries come back in list order, so comparing them also checks the sorting.
QStringList rawSqlEntries(const QComboBox& combo) {
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i)
        entries << combo.itemText(i);
    return entries;
}

// SQLite calls this while a statement runs. Returning 0 lets the statement go on; any other value
// would interrupt it.
int countEngineStep(void* steps) {
    ++*static_cast<int*>(steps);
    return 0;
}
} // namespace

// The raw SQL dialog over a table of talks, its refresh timer fired by the test.
class RawSqlDialogTest : public InsertTest {
protected:
    void SetUp() override {
        InsertTest::SetUp();
        openNewDatabase();
        db().ExecuteSQL(
            QStringLiteral("CREATE TABLE [Home Talks] ([Talk Date] DATETIME, [Speaker] VARCHAR(50), "
                           "[Talk Number] INTEGER)"));
        // Three rows are the baseline that rowCount() is compared with after destructive
        // statements have been typed.
        for (int i = 1; i <= 3; ++i)
            db().ExecuteSQL(
                QStringLiteral("INSERT INTO [Home Talks] ([Speaker], [Talk Number]) VALUES (?, ?)"),
                {QStringLiteral("Speaker %1").arg(i), i});
    }
    void TearDown() override {
        // The handler holds the address of a local variable in the test that installed it. That
        // variable is gone by now, so the handler has to be removed before the base class tears
        // down and possibly runs more statements. Removing one that was never set does nothing.
        sqlite3_progress_handler(db().GetScriptHandle(), 0, nullptr, nullptr);
        InsertTest::TearDown();
    }
    // Sets the dialog up with a timer of the test's and shows it.
    RawSqlManualTimer& open(CEnterRawSQLDlg& dialog, const QString& sql) {
        auto* timer = new RawSqlManualTimer;
        dialog.SetRefreshTimer(timer);
        // The statement is set before show() because the first field list is built from it without
        // any kick of the timer.
        dialog.m_strSQL = sql;
        // The names are unsorted and of mixed case on purpose. The combo box lists them as answer,
        // Name, total, while a plain sort by character code would put Name first.
        dialog.m_variableNames = {QStringLiteral("total"), QStringLiteral("Name"), QStringLiteral("answer")};
        dialog.show();
        return *timer;
    }
    // Replaces the statement as a user would, by typing it.
    static void retype(CEnterRawSQLDlg& dialog, const QString& sql) {
        // Real key events replace the selected text, so every character counts as an edit and
        // kicks the timer.
        auto& statement = rawSqlChild<QPlainTextEdit>(dialog, "statement");
        statement.selectAll();
        QTest::keyClicks(&statement, sql);
    }
    QStringList fields(CEnterRawSQLDlg& dialog) {
        return rawSqlEntries(rawSqlChild<QComboBox>(dialog, "fields"));
    }
    // Stays 3 as long as no typed statement has been run against the table.
    int rowCount() { return rows("SELECT COUNT(*) FROM [Home Talks]").value(0).toInt(); }
};

TEST_F(RawSqlDialogTest, ABurstOfKeysRefreshesTheFieldsOnceAfterTheLastKey) {
    CEnterRawSQLDlg dialog;
    // This looks at the dialog's own timer, so it has to come before open() replaces it.
    EXPECT_EQ(dialog.RefreshTimer()->Interval(), 2000);
    dialog.m_bLookupOffered = true;
    dialog.m_nFieldLookup = 1;
    // The saved field is in lower case, yet Speaker gets selected below: the match ignores case.
    dialog.m_strField = QStringLiteral("speaker");
    RawSqlManualTimer& timer = open(dialog, QStringLiteral("SELECT [Speaker]\r\nFROM [Home Talks]"));
    auto& statement = rawSqlChild<QPlainTextEdit>(dialog, "statement");
    auto& fieldBox = rawSqlChild<QComboBox>(dialog, "fields");
    // The editor holds plain line feeds. The carriage returns come back when the statement is
    // stored on OK, as the next test shows.
    EXPECT_EQ(statement.toPlainText(), QStringLiteral("SELECT [Speaker]\nFROM [Home Talks]"));
    EXPECT_EQ(fields(dialog), QStringList{"Speaker"});
    EXPECT_EQ(fieldBox.currentText(), QStringLiteral("Speaker"));
    EXPECT_EQ(timer.kicks, 0);

    QTextCursor cursor = statement.textCursor();
    // The cursor goes to position 16, the end of the first line, so the new text lands in the
    // middle of the statement.
    cursor.setPosition(int(qstrlen("SELECT [Speaker]")));
    statement.setTextCursor(cursor);
    const quint64 statements = StatementCount();
    QTest::keyClicks(&statement, QStringLiteral(", [Talk Date]"));
    // The typed text has 13 characters, so there is one kick for each. Until the timer fires, the
    // field list is old and no statement has been counted.
    EXPECT_EQ(timer.kicks, 13);
    EXPECT_EQ(fields(dialog), QStringList{"Speaker"});
    EXPECT_EQ(StatementCount(), statements);

    timer.Fire();
    EXPECT_EQ(StatementCount(), statements + 1);
    EXPECT_FALSE(timer.IsRunning());
    // The timer was stopped by the first refresh, so firing again must cost no second statement.
    timer.Fire();
    EXPECT_EQ(StatementCount(), statements + 1);
    EXPECT_EQ(fields(dialog), (QStringList{"Speaker", "Talk Date"}));
    EXPECT_EQ(fieldBox.currentText(), QStringLiteral("Speaker"));
    // The cursor is right behind the typed text, at 16 + 13 = 29. A refresh that rewrote the
    // editor's text would move it and disturb the typing.
    EXPECT_EQ(statement.textCursor().position(), int(qstrlen("SELECT [Speaker], [Talk Date]")));
    SaveScreenshot(dialog, QStringLiteral("RawSqlDialog.png"));

    // A kept field that the new statement lacks leaves no selection.
    retype(dialog, QStringLiteral("SELECT [Talk Number] FROM [Home Talks]"));
    timer.Fire();
    EXPECT_EQ(fields(dialog), QStringList{"Talk Number"});
    EXPECT_EQ(fieldBox.currentIndex(), -1);
}

TEST_F(RawSqlDialogTest, TypedVariablesSurviveRefreshesAndComeBackAfterInsert) {
    CEnterRawSQLDlg dialog;
    dialog.m_bLookupOffered = true;
    dialog.m_nSaveRowCount = 1;
    dialog.m_strRowCountVariable = QStringLiteral("NAME");
    dialog.m_strOKLabel = QStringLiteral("Update");
    RawSqlManualTimer& timer = open(dialog, QStringLiteral("SELECT * FROM [Home Talks]"));
    auto& rowCountBox = rawSqlChild<QComboBox>(dialog, "rowCountVariable");
    auto& lookupBox = rawSqlChild<QComboBox>(dialog, "lookupVariable");
    EXPECT_EQ(rawSqlEntries(rowCountBox), (QStringList{"answer", "Name", "total"}));
    EXPECT_EQ(rowCountBox.currentIndex(), 1); // found without regard to case
    EXPECT_TRUE(rowCountBox.isEnabled());
    // Without the lookup ticked its variable box is disabled, though it already shows the first
    // name of the sorted list.
    EXPECT_FALSE(lookupBox.isEnabled());
    EXPECT_EQ(lookupBox.currentText(), QStringLiteral("answer"));
    EXPECT_EQ(rawSqlChild<QPushButton>(dialog, "ok").text(), QStringLiteral("Update"));

    rawSqlChild<QCheckBox>(dialog, "fieldLookup").click();
    EXPECT_TRUE(lookupBox.isEnabled());
    // Neither name is in the list of variables. A refresh that filled these boxes again would
    // replace them with a listed name.
    rowCountBox.setEditText(QStringLiteral("rows"));
    lookupBox.setEditText(QStringLiteral("found"));
    auto& fieldBox = rawSqlChild<QComboBox>(dialog, "fields");
    fieldBox.setCurrentIndex(fieldBox.findText(QStringLiteral("Talk Number")));
    Q_EMIT fieldBox.activated(fieldBox.currentIndex());
    // In the sorted lists Talk Number is at index 1 for the first statement and index 2 for the
    // second, so the selection has to be found again by name and not by position.
    for (const char* sql :
         {"SELECT [Talk Number], [Speaker] FROM [Home Talks]", "SELECT * FROM [Home Talks]"}) {
        retype(dialog, QString::fromLatin1(sql));
        timer.Fire();
        EXPECT_EQ(rowCountBox.currentText(), QStringLiteral("rows"));
        EXPECT_EQ(lookupBox.currentText(), QStringLiteral("found"));
        EXPECT_EQ(fieldBox.currentText(), QStringLiteral("Talk Number"));
    }
    // Return starts a new line in the statement and does not press OK. The timer is not fired
    // after this typing, so OK must take the text from the editor even while a refresh is pending.
    QTest::keyClick(&rawSqlChild<QPlainTextEdit>(dialog, "statement"), Qt::Key_Return);
    QTest::keyClicks(&rawSqlChild<QPlainTextEdit>(dialog, "statement"), QStringLiteral("ORDER BY [Speaker]"));
    rawSqlChild<QPushButton>(dialog, "ok").click();
    EXPECT_EQ(dialog.result(), int(IDOK));
    EXPECT_EQ(dialog.m_strSQL, QStringLiteral("SELECT * FROM [Home Talks]\r\nORDER BY [Speaker]"));
    EXPECT_EQ(dialog.m_nSaveRowCount, 1);
    EXPECT_EQ(dialog.m_strRowCountVariable, QStringLiteral("rows"));
    // The typed name matches no listed variable, so there is no index and only the name identifies
    // it.
    EXPECT_EQ(dialog.m_nRowCountIndex, -1);
    EXPECT_EQ(dialog.m_nFieldLookup, 1);
    EXPECT_EQ(dialog.m_strField, QStringLiteral("Talk Number"));
    EXPECT_EQ(dialog.m_strLookupVariable, QStringLiteral("found"));
}

TEST_F(RawSqlDialogTest, WithoutTheLookupItsControlsAreHiddenAndTheListStillRefreshes) {
    CEnterRawSQLDlg dialog;
    // m_bLookupOffered keeps its default here, and the statement is empty, which gives an empty
    // field list and no failure.
    RawSqlManualTimer& timer = open(dialog, QString());
    // Looking the children up as plain QWidget lets one loop cover check box, labels and combo
    // boxes.
    for (const char* name : {"fieldLookup", "fieldLabel", "fields", "variableLabel", "lookupVariable"})
        EXPECT_FALSE(rawSqlChild<QWidget>(dialog, name).isVisible()) << name;
    EXPECT_TRUE(rawSqlChild<QCheckBox>(dialog, "saveRowCount").isVisible());
    EXPECT_FALSE(rawSqlChild<QComboBox>(dialog, "rowCountVariable").isEnabled());
    EXPECT_TRUE(fields(dialog).isEmpty());
    retype(dialog, QStringLiteral("SELECT [Speaker] FROM [Home Talks]"));
    timer.Fire();
    EXPECT_EQ(fields(dialog), QStringList{"Speaker"});
    SaveScreenshot(dialog, QStringLiteral("RawSqlDialogWithoutLookup.png"));
}

TEST_F(RawSqlDialogTest, EachWayOutHasItsResult) {
    // Revert, Escape and closing the window share one result, while the Cancel button has its own,
    // so a caller can tell the two apart.
    const struct {
        const char* how;
        int result;
    } cases[] = {{"ok", IDOK},
                 {"revert", IDCANCEL},
                 {"cancel", CEnterRawSQLDlg::ResultCancel},
                 {"escape", IDCANCEL},
                 {"close", IDCANCEL}};
    for (const auto& c : cases) {
        CEnterRawSQLDlg dialog;
        open(dialog, QStringLiteral("SELECT * FROM [Home Talks]"));
        const QString how = QString::fromLatin1(c.how);
        // Escape and close are not button names and need their own branches; every other entry
        // doubles as the object name of the button to click.
        if (how == QLatin1String("escape"))
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else if (how == QLatin1String("close"))
            dialog.close();
        else
            rawSqlChild<QPushButton>(dialog, c.how).click();
        EXPECT_FALSE(dialog.isVisible()) << c.how;
        EXPECT_EQ(dialog.result(), c.result) << c.how;
    }
}

TEST_F(RawSqlDialogTest, TypedTextCannotChangeTheDatabaseNorReadEveryRow) {
    // The big table is filled through the main handle before the step counter is installed on the
    // script handle, so this work is not counted.
    ASSERT_EQ(sqlite3_exec(db().GetHandle(),
                           "CREATE TABLE [Many Talks] ([n] INTEGER, [Title] VARCHAR(40));"
                           "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 200000) "
                           "INSERT INTO [Many Talks] SELECT i, 'Talk ' || i FROM c;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    CEnterRawSQLDlg dialog;
    dialog.m_bLookupOffered = true;
    RawSqlManualTimer& timer = open(dialog, QStringLiteral("SELECT [Speaker] FROM [Home Talks]"));
    int steps = 0;
    // An interval of 1 asks for a call at about every engine instruction, so even the start of a
    // run would show. The ORDER BY typed next would have to sort 200000 rows if it were run; the
    // column names are known once the statement is prepared.
    sqlite3_progress_handler(db().GetScriptHandle(), 1, &countEngineStep, &steps);
    retype(dialog, QStringLiteral("SELECT [Title], [n] FROM [Many Talks] ORDER BY [Title]"));
    timer.Fire();
    EXPECT_EQ(fields(dialog), (QStringList{"n", "Title"}));
    EXPECT_EQ(steps, 0); // no row was read

    // A DELETE has no result columns. The other two begin with a valid SELECT and go on with a
    // second statement, and even then the list must be empty instead of showing the columns of the
    // first part.
    for (const char* sql :
         {"DELETE FROM [Home Talks]", "SELECT * FROM [Home Talks]; DELETE FROM [Home Talks]",
          "SELECT * FROM [Home Talks] WHERE [Talk Number] = 1;  DROP TABLE [Home Talks]"}) {
        retype(dialog, QString::fromLatin1(sql));
        timer.Fire();
        EXPECT_TRUE(fields(dialog).isEmpty()) << sql;
        EXPECT_EQ(rowCount(), 3) << sql;
    }
    // The count also spans the rowCount() queries in the loop, so those must not run on the script
    // handle.
    EXPECT_EQ(steps, 0);
}
