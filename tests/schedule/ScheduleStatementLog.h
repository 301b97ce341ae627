/*
 * Records what one SQLite connection does, through its trace and commit hooks. The constructor
 * registers this object as the context of both hooks, the callbacks fill the public members, and
 * the destructor removes the hooks, so the database must outlive the log.
 */
#pragma once
#include "Database.h"

#include <QString>
#include <QStringList>
#include <sqlite3.h>

// The statements a connection runs and the transactions it commits while this
// lives; the hooks go with it.
class ScheduleStatementLog {
public:
    explicit ScheduleStatementLog(CDatabase& database) : m_db(database.GetHandle()) {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &ScheduleStatementLog::trace, this);
        sqlite3_commit_hook(m_db, &ScheduleStatementLog::committed, this);
    }
    ~ScheduleStatementLog() {
        sqlite3_commit_hook(m_db, nullptr, nullptr);
        sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
    }
    // The hooks hold the address of this very object, and a copy's destructor would remove them
    // while the first is still recording.
    ScheduleStatementLog(const ScheduleStatementLog&) = delete;
    ScheduleStatementLog& operator=(const ScheduleStatementLog&) = delete;

    // The queries that name the table.
    int reading(const QString& table) const {
        // Both tests are on plain text: a statement that begins with WITH is not counted, and a
        // longer name containing the table's name is.
        int count = 0;
        for (const QString& statement : statements)
            if (statement.startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive) &&
                statement.contains(table, Qt::CaseInsensitive))
                ++count;
        return count;
    }

    QStringList statements;
    int commits = 0;

private:
    static int trace(unsigned, void* context, void* statement, void*) {
        // This is the text as prepared, with its question marks instead of the bound values.
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        static_cast<ScheduleStatementLog*>(context)->statements << QString::fromUtf8(sql ? sql : "");
        return 0;
    }
    static int committed(void* context) {
        ++static_cast<ScheduleStatementLog*>(context)->commits;
        // Zero lets the commit go on; any other value would make SQLite roll it back.
        return 0;
    }
    sqlite3* m_db;
};
