/*
 * Fills a default database with congregations, speakers, talks and journal entries through plain
 * SQL, so tests can set up what refers to a congregation without going through the code under
 * test. Tables are read back as sorted text, and a trigger can make a chosen statement fail to
 * test error handling.
 */
#pragma once
#include "CongregationsFixture.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

// A default database with helpers that add congregations and what refers to
// them, and a way to make one kind of statement fail.
class CongregationDatabaseTest : public DefaultDatabaseTest {
protected:
    // A local congregation is stored as -1, any other as 0, and an invalid date becomes NULL.
    // Returns the id of the new row.
    int addCongregation(const QString& name, bool local = false, const QDate& lastInvited = QDate(),
                        const QString& coordinator = QStringLiteral("Coordinator")) {
        exec(QStringLiteral(
                 "INSERT INTO [Congregations] ([Congregations], [Local], [Last Invited], [Coordinator], "
                 "[Time]) VALUES (?, ?, ?, ?, '10 AM')"),
             {name, local ? -1 : 0, lastInvited.isValid() ? QVariant(lastInvited) : QVariant(), coordinator});
        return lastId(QStringLiteral("Congregations"));
    }
    int addSpeaker(const QString& congregation, const QString& speaker) {
        exec(QStringLiteral("INSERT INTO [Congregation Speakers] ([Congregation], [Speaker]) VALUES (?, ?)"),
             {congregation, speaker});
        return lastId(QStringLiteral("Congregation Speakers"));
    }
    // Refers to congregation and speaker by name, so both must be spelled as in the rows they
    // belong to.
    void addTalk(const QString& congregation, const QString& speaker, int talk) {
        exec(QStringLiteral("INSERT INTO [Congregation Speaker Talks] ([congregation], [speaker], [talkno], "
                            "[Favourite]) VALUES (?, ?, ?, 0)"),
             {congregation, speaker, talk});
    }
    // Takes the id returned by addSpeaker, unlike the talk helpers, which go by name.
    void addUnavailable(int speakerId, const QDate& date) {
        exec(QStringLiteral("INSERT INTO [Speaker Availability] ([speakerid], [date]) VALUES (?, ?)"),
             {speakerId, date});
    }
    void addHomeTalk(const QDate& date, const QString& congregation, const QString& speaker = QString()) {
        exec(QStringLiteral(
                 "INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Congregation], [Speaker]) "
                 "VALUES (?, 1, ?, ?)"),
             {date, congregation, speaker});
    }
    void addAwayTalk(const QDate& date, const QString& congregation) {
        exec(
            QStringLiteral("INSERT INTO [Away Talks] ([Talk Date], [Talk Number], [Brother], [Congregation]) "
                           "VALUES (?, 1, 'Local Brother', ?)"),
            {date, congregation});
    }
    void addJournal(const QString& congregation, const QString& entry) {
        exec(QStringLiteral(
                 "INSERT INTO [Journal] ([JournalDateCreate], [JournalCongregation], [JournalEntry]) "
                 "VALUES ('2024-01-01 00:00:00', ?, ?)"),
             {congregation, entry});
    }
    // Takes the highest id for the newest row, so call it right after the insert. The table name
    // is put into the text because SQL cannot bind identifiers.
    int lastId(const QString& table) {
        return rows(QStringLiteral("SELECT Max([id]) FROM [%1]").arg(table)).value(0).toInt();
    }
    // The values of one column of a table, sorted, joined by ';'.
    QString column(const char* table, const char* name) {
        QStringList values = rows(QStringLiteral("SELECT [%1] FROM [%2]")
                                      .arg(QString::fromLatin1(name), QString::fromLatin1(table)));
        // Sorting makes the result independent of row order, but it compares text: 10 comes before
        // 2.
        values.sort();
        return values.join(u';');
    }
    // Every statement of the kind ("INSERT", "UPDATE" or "DELETE") on the table
    // fails, for the connection's lifetime.
    void makeFail(const char* kind, const char* table) {
        // A TEMP trigger belongs to the connection and leaves the database's own schema alone. It
        // fires for each row, so an UPDATE or DELETE that matches no row still succeeds. Its name
        // holds only the kind, for example [FailDELETE], so a second call with the same kind on
        // one connection fails, even for another table.
        const QByteArray sql = QByteArray("CREATE TEMP TRIGGER [Fail") + kind + "] BEFORE " + kind + " ON [" +
                               table + "] BEGIN SELECT RAISE(ABORT, 'made to fail'); END";
        ASSERT_EQ(sqlite3_exec(db().GetHandle(), sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // The texts of the messages shown so far.
    QStringList shownTexts() {
        QStringList texts;
        for (const MessageRequest& request : messages().requests())
            texts << request.text;
        return texts;
    }
};
