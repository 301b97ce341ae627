/*
 * Fills a database with years of weekly talks and gives the benchmarks two helpers around it: a
 * statistic that takes the smallest of the repetition times, and a raw sqlite3 read of given
 * queries as a baseline. The fill goes through CDatabase with bound values inside one transaction,
 * into tables that must already exist, and returns how many rows went into each. The baseline
 * works on the bare sqlite3 handle, so its queries must be in SQL that SQLite itself accepts.
 */
#pragma once

#include "Database.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <vector>

// The machine may be busy: the fastest repetition is the figure to compare.
inline double FastestRepetition(const std::vector<double>& v) {
    // The vector must hold at least one value, because the iterator is dereferenced without a test
    // for the end.
    return *std::min_element(v.begin(), v.end());
}

struct BenchTalkCounts {
    int homeTalks = 0;
    int awayTalks = 0;
};

// Weekly home talks from the first Sunday on, every thirteenth week without one, and one
// or two away talks each week. overrideTimes gives every fifth home talk its own time.
inline BenchTalkCounts InsertWeeklyTalks(CDatabase& db, const QDate& firstSunday, int years,
                                         bool overrideTimes) {
    BenchTalkCounts counts;
    db.BeginTrans();
    const QDate end = firstSunday.addYears(years);
    int week = 0;
    for (QDate sunday = firstSunday; sunday < end; sunday = sunday.addDays(7), ++week) {
        // Week 0 is a multiple of thirteen too, so the first Sunday itself has no home talk; the
        // next gaps are weeks 13 and 26.
        if (week % 13 != 0) {
            db.ExecuteSQL(QStringLiteral("INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], "
                                         "[Congregation], [Chairman], [Reader], [Hospitality], [Conductor], "
                                         "[Tentative], [OverrideTime], [Interpreter]) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {sunday, week % 194 + 1, QStringLiteral("Speaker %1").arg(week % 300),
                           QStringLiteral("Congregation %1").arg(week % 60), QStringLiteral("Brother Chair"),
                           QStringLiteral("Brother Reader"), QStringLiteral(" "),
                           QStringLiteral("Brother Conductor"), week % 9 == 0 ? -1 : 0,
                           overrideTimes && week % 5 == 0 ? QVariant(QStringLiteral("10:30 AM")) : QVariant(),
                           QStringLiteral(" ")});
            ++counts.homeTalks;
        }
        // Even weeks get one away talk and odd weeks two. The second takes the next talk number
        // and congregation and has its own time of 7 PM.
        for (int away = 0; away < 1 + week % 2; ++away) {
            db.ExecuteSQL(
                QStringLiteral("INSERT INTO [Away Talks] ([Talk Date], [Talk Number], [Brother], "
                               "[Congregation], [Tentative], [OverrideTime]) VALUES (?, ?, ?, ?, ?, ?)"),
                {sunday, (week + away) % 194 + 1, QStringLiteral("Local Brother %1").arg(away),
                 QStringLiteral("Congregation %1").arg((week + away) % 60), 0,
                 away ? QVariant(QStringLiteral("7 PM")) : QVariant()});
            ++counts.awayTalks;
        }
    }
    db.CommitTrans();
    return counts;
}

// The baseline: each query's rows stepped through with every column read as text.
template <typename Queries> void ReadRawQueries(sqlite3* db, const Queries& queries) {
    qint64 bytes = 0;
    for (const char* query : queries) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, query, -1, &stmt, nullptr);
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c) {
                // The text is asked for before its length, so that the length is that of the
                // converted text.
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                bytes += sqlite3_column_bytes(stmt, c);
            }
        sqlite3_finalize(stmt);
    }
    benchmark::DoNotOptimize(bytes);
}
