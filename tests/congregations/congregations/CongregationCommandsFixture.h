#pragma once
#include "CongregationDataFixture.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

// The congregation data fixture with what else refers to a congregation, and a
// way to make one kind of statement fail.
class CongregationDatabaseTest : public CongregationDataTest {
protected:
    void addUnavailable(int speakerId, const QDate& date) {
        exec(QStringLiteral("INSERT INTO [Speaker Availability] ([speakerid], [date]) VALUES (?, ?)"),
             {speakerId, date});
    }
    void addJournal(const QString& congregation, const QString& entry) {
        exec(QStringLiteral(
                 "INSERT INTO [Journal] ([JournalDateCreate], [JournalCongregation], [JournalEntry]) "
                 "VALUES (#2024 1 1#, ?, ?)"),
             {congregation, entry});
    }
    int lastId(const QString& table) {
        return app().GetMaxValue(QStringLiteral("[%1]").arg(table), QStringLiteral("id"));
    }
    // The values of one column of a table, sorted, joined by ';'.
    QString column(const char* table, const char* name) {
        QStringList values = rows(QStringLiteral("SELECT [%1] FROM [%2]")
                                      .arg(QString::fromLatin1(name), QString::fromLatin1(table)));
        values.sort();
        return values.join(u';');
    }
    // Every statement of the kind ("INSERT", "UPDATE" or "DELETE") on the table
    // fails, for the connection's lifetime.
    void makeFail(const char* kind, const char* table) {
        const QByteArray sql = QByteArray("CREATE TEMP TRIGGER [Fail") + kind + "] BEFORE " + kind + " ON [" +
                               table + "] BEGIN SELECT RAISE(ABORT, 'made to fail'); END";
        ASSERT_EQ(sqlite3_exec(db().GetHandle(), sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // The texts of the messages shown so far.
    QStringList shownTexts() { return MessageTexts(messages()); }
};
