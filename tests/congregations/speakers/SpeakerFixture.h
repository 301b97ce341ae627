/*
 * Builds the database the speaker tests run on and gives them tools to fill it, read it back, make
 * it fail and collect what was reported. Each test gets fresh rows from SetUp. A failure test
 * makes a table refuse a statement, copies all the rows, runs the operation and then compares the
 * rows and the reported messages. Writing goes through exec, which takes date literals between #
 * marks, while raw asks the engine directly and so shows values as they are stored.
 */
#pragma once
#include "CongregationsFixture.h"

#include <QStringList>
#include <sqlite3.h>

// A database with a local congregation "Home" and a visiting one "North".
// "John Smith" speaks for Home: talks 3 and 7 (7 his favourite), two home
// talks, an away talk, a hospitality row, a brother of that name and three
// unavailable days (one before 10 March 2024). "Peter Brown" of North has a
// talk, a home talk and one unavailable day.
class SpeakerDatabaseTest : public DefaultDatabaseTest {
protected:
    // The base class comes first because exec and rows need its database. The speakers come before
    // the away mark and the days, which are written by the ids that addSpeaker returns.
    void SetUp() override {
        DefaultDatabaseTest::SetUp();
        exec(QStringLiteral("INSERT INTO [Congregations] ([Congregations], [Local]) VALUES ('Home', -1)"));
        exec(QStringLiteral("INSERT INTO [Congregations] ([Congregations], [Local]) VALUES ('North', 0)"));
        m_john = addSpeaker(QStringLiteral("Home"), QStringLiteral("John Smith"));
        m_peter = addSpeaker(QStringLiteral("North"), QStringLiteral("Peter Brown"));
        exec(QStringLiteral("UPDATE [Congregation Speakers] SET [AwaySpeaker] = -1 WHERE [id] = ?"),
             {m_john});
        addTalk(QStringLiteral("Home"), QStringLiteral("John Smith"), 3, 0);
        addTalk(QStringLiteral("Home"), QStringLiteral("John Smith"), 7, -1);
        // Peter also has talk 3, so a statement that picks John's talk by number alone would show
        // up in his row.
        addTalk(QStringLiteral("North"), QStringLiteral("Peter Brown"), 3, 0);
        for (const char* date : {"2024 1 7", "2024 6 2"})
            exec(QStringLiteral(
                     "INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Congregation]) "
                     "VALUES (#%1#, 3, 'John Smith', 'Home')")
                     .arg(QString::fromLatin1(date)));
        exec(QStringLiteral(
            "INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Congregation]) "
            "VALUES (#2024 2 4#, 3, 'Peter Brown', 'North')"));
        // Away talks name him in [Brother], and [Congregation] here is North, not his own. Code
        // looking for his away talks under Home would miss this row.
        exec(
            QStringLiteral("INSERT INTO [Away Talks] ([Talk Date], [Talk Number], [Brother], [Congregation]) "
                           "VALUES (#2024 3 3#, 7, 'John Smith', 'North')"));
        exec(QStringLiteral("INSERT INTO [Hospitality] ([name]) VALUES ('John Smith')"));
        exec(QStringLiteral("INSERT INTO [Brothers] ([BrotherName]) VALUES ('John Smith')"));
        for (const char* date : {"2024 3 1", "2024 3 15", "2024 4 2"})
            addDay(m_john, QString::fromLatin1(date));
        // The same day as one of John's, so only the speaker id tells the two rows apart.
        addDay(m_peter, QStringLiteral("2024 3 15"));
    }

    int addSpeaker(const QString& congregation, const QString& name) {
        exec(QStringLiteral("INSERT INTO [Congregation Speakers] ([Congregation], [Speaker]) VALUES (?, ?)"),
             {congregation, name});
        // The highest id is that of the row just inserted, as long as ids grow with each insert.
        return rows("SELECT Max([id]) FROM [Congregation Speakers]").value(0).toInt();
    }
    void addTalk(const QString& congregation, const QString& speaker, int talk, int favourite) {
        exec(QStringLiteral("INSERT INTO [Congregation Speaker Talks] ([congregation], [speaker], [talkno], "
                            "[Favourite]) VALUES (?, ?, ?, ?)"),
             {congregation, speaker, talk, favourite});
    }
    // The date becomes part of the SQL text because it is written as a # literal; only the speaker
    // id is bound.
    void addDay(int speaker, const QString& date) {
        exec(QStringLiteral("INSERT INTO [Speaker Availability] ([speakerid], [date]) VALUES (?, #%1#)")
                 .arg(date),
             {speaker});
    }

    // Rows as the engine stores them (yes/no as -1), fields joined by '|'.
    QStringList raw(const char* sql) { return raw(QByteArray(sql)); }
    QStringList raw(const QByteArray& sql) {
        QStringList lines;
        sqlite3_stmt* statement = nullptr;
        // EXPECT rather than ASSERT, since ASSERT needs a function returning void. If preparing
        // fails, statement stays null, the loop is skipped and an empty list comes back.
        EXPECT_EQ(sqlite3_prepare_v2(db().GetHandle(), sql.constData(), -1, &statement, nullptr), SQLITE_OK)
            << sql.constData();
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            QStringList fields;
            // A NULL column gives a null pointer, which fromUtf8 turns into an empty string, so
            // NULL and '' look alike in the result.
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                fields << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
            lines << fields.join(u'|');
        }
        sqlite3_finalize(statement);
        return lines;
    }
    // Every row of the tables a speaker change may touch, to compare before and after.
    QStringList everything() {
        QStringList all;
        for (const char* table :
             {"Congregation Speakers", "Congregation Speaker Talks", "Speaker Availability", "Home Talks",
              "Away Talks", "Hospitality", "Brothers"})
            all << raw(
                QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(QLatin1String(table)).toUtf8());
        return all;
    }
    // Makes the engine refuse a statement: event is "INSERT", "UPDATE" or "DELETE".
    void refuse(const char* table, const char* event, const char* when = "1") {
        // The trigger runs once for each row the statement touches, so a statement that matches no
        // row is not refused. A condition in when may use NEW or OLD, such as "NEW.talkno = 12",
        // and the default "1" holds for every row. ABORT undoes the failing statement only and
        // leaves an open transaction open, so undoing earlier statements is up to the code under
        // test.
        const QByteArray sql =
            QStringLiteral("CREATE TEMP TRIGGER [Refuse%1] BEFORE %2 ON [%3] WHEN %4 BEGIN "
                           "SELECT RAISE(ABORT, 'refused'); END")
                .arg(++m_triggers)
                .arg(QLatin1String(event), QLatin1String(table), QLatin1String(when))
                .toUtf8();
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(db().GetHandle(), sql.constData(), nullptr, nullptr, &error), SQLITE_OK)
            << error;
    }
    // The texts of all messages so far, in order. A message with another icon fails the test.
    // Reading does not clear the list, so a test may call this repeatedly.
    QStringList errors() {
        QStringList texts;
        for (const MessageRequest& request : messages().requests()) {
            EXPECT_EQ(request.icon, MsgIcon::Error) << request.text.toStdString();
            texts << request.text;
        }
        return texts;
    }

    int m_john = 0;
    int m_peter = 0;
    // Numbers the triggers, so that one test can refuse several statements without a clash of
    // names.
    int m_triggers = 0;
};
