/*
 * Judges an open database in two stages, the cheap one first: the catalogue is asked for each core
 * table, then SQLite scans the pages. A missing table ends the check before that scan, so a
 * foreign file is reported as such and not searched for damage. A CDBException during the first
 * stage counts as Damaged, because the lookup itself failed.
 */
#include "DatabaseFileCheck.h"

#include "Database.h"

#include <sqlite3.h>

const QStringList& CDatabaseFileCheck::CoreTables() {
    static const QStringList tables{
        QStringLiteral("Home Talks"),         QStringLiteral("Away Talks"),
        QStringLiteral("Public Talk Titles"), QStringLiteral("Public Talk Categories"),
        QStringLiteral("Congregations"),      QStringLiteral("Congregation Speakers"),
    };
    return tables;
}

CDatabaseFileCheck::Result CDatabaseFileCheck::Check(CDatabase& database, QString& error) {
    error.clear();
    QStringList missing;
    try {
        for (const QString& table : CoreTables())
            if (!database.HasTable(table)) missing << QStringLiteral("[%1]").arg(table);
    } catch (const CDBException& e) {
        error = e.m_strError;
        return Result::Damaged;
    }
    if (!missing.isEmpty()) {
        error = missing.join(QStringLiteral(", "));
        return Result::NotProgramDatabase;
    }

    // The quick check reads every page but compares no index with its table:
    // enough to find a damaged file at each start without a long wait.
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database.GetHandle(), "PRAGMA quick_check(20)", -1, &statement, nullptr) !=
        SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(database.GetHandle()));
        sqlite3_finalize(statement);
        return Result::Damaged;
    }
    QStringList findings;
    int rc;
    // A sound file gives the single row ok, a damaged one up to 20 findings. A step that ends in
    // an error adds the engine's message as one more finding, so an ok row followed by an error is
    // not taken for Usable.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        findings << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    if (rc != SQLITE_DONE) findings << QString::fromUtf8(sqlite3_errmsg(database.GetHandle()));
    sqlite3_finalize(statement);
    if (findings == QStringList{QStringLiteral("ok")}) return Result::Usable;
    error = findings.join(u'\n');
    return Result::Damaged;
}
