/*
 * Provides a fixture with an open, empty database file for each test, and helpers that fill it
 * with a small schedule. A test calls createSchema first and fillBaseRows after it, because the
 * rows go into the tables made by the former; neither runs by itself. Everything goes through the
 * application's own connection, so the code under test reads what the helpers wrote. Both
 * congregation names contain an apostrophe, so code that builds SQL from them has to quote it.
 */
#pragma once
#include "TestEnvironment.h"

#include <QDir>
#include <QStringList>

// These are the plain names, for comparing and for passing to the code under test. The SQL
// literals in fillBaseRows spell them with the apostrophe doubled, so both places have to change
// together.
inline constexpr const char* kLocal = "Saint Mary's";
inline constexpr const char* kVisiting = "O'Brien Hill";

// An application with an open database holding the few tables the exchange
// check and the list fillers read, in the layout the program's databases have.
class ScheduleDbTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        const QString path = QDir(tempDir()).filePath(QStringLiteral("fixture.db"));
        // The file is made in the test's temporary directory and then opened on the connection
        // that db() returns.
        CDatabase::Create(path);
        db().Open(path);
    }
    void TearDown() override {
        // The connection is reached through the application, so it is closed before the base class
        // takes its own state down.
        db().Close();
        AppTest::TearDown();
    }

    CDatabase& db() { return *app().GetDatabase(); }
    void exec(const QString& sql) { db().ExecuteSQL(sql); }
    // Runs the statements one by one in list order, so a statement that needs a table or row of
    // another has to stand after it.
    void execAll(const QStringList& statements) {
        for (const QString& sql : statements)
            exec(sql);
    }

    void createSchema() {
        // These become the columns memo1 to memo5 and CoordinatorMemo1 to CoordinatorMemo5. Joined
        // with commas, each list takes the place of %1 at the end of its table.
        QStringList memos, coordinatorMemos;
        for (int i = 1; i <= 5; ++i) {
            memos << QStringLiteral("[memo%1] VARCHAR(50)").arg(i);
            coordinatorMemos << QStringLiteral("[CoordinatorMemo%1] VARCHAR(50)").arg(i);
        }
        // The tables have no foreign keys and refer to one another by value: a speaker holds the
        // name of his congregation, a title the code of its category, and a home talk the number
        // of its talk. A misspelt name in a test's row therefore raises no error; the row just
        // matches nothing.
        execAll({
            QStringLiteral(
                "CREATE TABLE [Home Talks] ([id] COUNTER, [Last Given] TIMESTAMP, [Talk Number] INTEGER, "
                "[Speaker] VARCHAR(100), [Congregation] VARCHAR(100), [Chairman] VARCHAR(50), "
                "[Reader] VARCHAR(50), [ConfirmedExchange] BIT)"),
            QStringLiteral("CREATE TABLE [Public Talk Titles] ([id] COUNTER, [Talk Number] INTEGER, "
                           "[Theme] VARCHAR(255), [Category] VARCHAR(10))"),
            QStringLiteral("CREATE TABLE [Public Talk Categories] ([id] COUNTER, [Category] VARCHAR(10), "
                           "[Description] VARCHAR(100))"),
            QStringLiteral("CREATE TABLE [Congregations] ([id] COUNTER, [Congregations] VARCHAR(100), "
                           "[Coordinator] VARCHAR(50), [Local] BIT, [Congregation Link] VARCHAR(255), "
                           "[CoordinatorNotes] VARCHAR(100), %1)")
                .arg(coordinatorMemos.join(QStringLiteral(", "))),
            QStringLiteral("CREATE TABLE [Congregation Speakers] ([id] COUNTER, [Speaker] VARCHAR(100), "
                           "[Congregation] VARCHAR(100), [Notes] VARCHAR(100), [AwaySpeaker] BIT, "
                           "[Speaker Link] VARCHAR(255), %1)")
                .arg(memos.join(QStringLiteral(", "))),
            QStringLiteral(
                "CREATE TABLE [Brothers] ([BrotherID] COUNTER, [BrotherName] VARCHAR(50) NOT NULL, "
                "[BrotherChairman] BIT, [BrotherReader] BIT, [BrotherHost] BIT)"),
        });
    }

    // Two congregations (the local one first), their speakers, talk titles and categories.
    void fillBaseRows() {
        // Saint Mary's is the one local congregation, and Otto Outgoing the one speaker marked as
        // away. Adam Away and O'Brien Hill have different texts in their notes, memo and link
        // columns, so a mixed-up column shows; the other rows leave those NULL. Zed Local goes in
        // before Len Local, so insertion order and name order differ. [Home Talks] and [Brothers]
        // stay empty for the test to fill. Names are not unique in these tables, so a second call
        // would double the rows.
        execAll({
            QStringLiteral(
                "INSERT INTO [Congregations] ([Congregations], [Local]) VALUES ('Saint Mary''s', -1)"),
            QStringLiteral(
                "INSERT INTO [Congregations] ([Congregations], [Local], [Coordinator], [CoordinatorNotes], "
                "[CoordinatorMemo1], [CoordinatorMemo2], [CoordinatorMemo3], [CoordinatorMemo4], "
                "[CoordinatorMemo5], [Congregation Link]) VALUES ('O''Brien Hill', 0, 'Carl Coord', 'cn', "
                "'c1', 'c2', 'c3', 'c4', 'c5', 'https://obrien.example/')"),
            QStringLiteral(
                "INSERT INTO [Congregation Speakers] ([Speaker], [Congregation], [Notes], [AwaySpeaker], "
                "[memo1], [memo2], [memo3], [memo4], [memo5], [Speaker Link]) VALUES ('Adam Away', "
                "'O''Brien Hill', 'sn', 0, 'm1', 'm2', 'm3', 'm4', 'm5', 'https://adam.example/')"),
            QStringLiteral("INSERT INTO [Congregation Speakers] ([Speaker], [Congregation], [AwaySpeaker]) "
                           "VALUES ('Pat O''Neil', 'O''Brien Hill', 0)"),
            QStringLiteral("INSERT INTO [Congregation Speakers] ([Speaker], [Congregation], [AwaySpeaker]) "
                           "VALUES ('Zed Local', 'Saint Mary''s', 0)"),
            QStringLiteral("INSERT INTO [Congregation Speakers] ([Speaker], [Congregation], [AwaySpeaker]) "
                           "VALUES ('Otto Outgoing', 'Saint Mary''s', -1)"),
            QStringLiteral("INSERT INTO [Congregation Speakers] ([Speaker], [Congregation], [AwaySpeaker]) "
                           "VALUES ('Len Local', 'Saint Mary''s', 0)"),
            // Title ids differ from the home talk ids that carry the same talk.
            QStringLiteral(
                "INSERT INTO [Public Talk Titles] ([Talk Number], [Theme], [Category]) VALUES (25, "
                "'Theme 25', 'FA')"),
            QStringLiteral(
                "INSERT INTO [Public Talk Titles] ([Talk Number], [Theme], [Category]) VALUES (30, "
                "'Theme 30', 'FA')"),
            QStringLiteral(
                "INSERT INTO [Public Talk Titles] ([Talk Number], [Theme], [Category]) VALUES (1000, "
                "'To Be Arranged', 'NS')"),
            QStringLiteral(
                "INSERT INTO [Public Talk Titles] ([Talk Number], [Theme], [Category]) VALUES (9999, "
                "' ', 'NS')"),
            QStringLiteral("INSERT INTO [Public Talk Categories] ([Category], [Description]) VALUES ('NS', "
                           "'Not Specified')"),
            QStringLiteral("INSERT INTO [Public Talk Categories] ([Category], [Description]) VALUES ('FA', "
                           "'Faith')"),
        });
    }
};
