#pragma once
#include "CongregationDataFixture.h"

#include <sqlite3.h>

// The default database on a fixed day (10 March 2024) with helpers for the schedule's rows.
class ScheduleTest : public CongregationDataTest {
protected:
    int addHomeRow(const QVariant& date, int talk, const QString& speaker = QString(),
                   const QString& congregation = QString()) {
        exec(QStringLiteral(
                 "INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Congregation]) "
                 "VALUES (?, ?, ?, ?)"),
             {date, talk, speaker, congregation});
        return app().GetMaxValue(QStringLiteral("[Home Talks]"), QStringLiteral("id"));
    }
    int addTitle(int talk, const QString& theme) {
        exec(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (?, ?)"),
             {talk, theme});
        return talk;
    }
    // SQL the program would never run, straight to the engine.
    void rawSql(const char* sql) {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(db().GetHandle(), sql, nullptr, nullptr, &error), SQLITE_OK) << error;
    }
};
