/*
 * Runs collected SQL statements as one import inside an outer transaction. Run empties the tables
 * if asked, executes the entries in the order they were added, calls the finishing step and
 * commits. Failures that leave the outer transaction alive are handled where they occur; those
 * that end it are rethrown up to Run, which reports them and gives up the import.
 */
#include "TabDelimitedImport.h"

#include "DatabaseTransaction.h"
#include "LumevoApp.h"
#include "Services.h"

namespace {
constexpr int DeleteFailedAppendingId = 12035;
constexpr int DeleteFailedOverlapId = 12052;
constexpr int SuppressErrorsId = 12076;

QString text(int id) {
    const CLumevoApp* app = AfxGetApp();
    return app ? app->LoadString(id) : QString();
}

// Whether the engine ended the transaction by itself after a failed statement.
bool transactionLost(const CDatabase& database, int depth) {
    // The depth is taken once the outer transaction is open. If it was 1 then and is 0 after a
    // failure, that transaction is gone; an equal or greater depth means it is still there.
    return database.GetTransactionDepth() < depth;
}
} // namespace

CTabDelimitedImport::CTabDelimitedImport(CDatabase& database, const QString& table)
    : m_database(database), m_tables{table} {}

CTabDelimitedImport::CTabDelimitedImport(CDatabase& database, const QStringList& tables)
    : m_database(database), m_tables(tables) {}

void CTabDelimitedImport::SetReplace(bool replace, bool overlapsTable) {
    m_replace = replace;
    m_overlaps = overlapsTable;
}

CTabDelimitedImport::Result CTabDelimitedImport::Run() {
    m_appended = false;
    try {
        CDatabaseTransaction transaction(m_database);
        const int depth = m_database.GetTransactionDepth();
        // Leaving here skips Commit; emptyTable has already told the user why.
        if (m_replace && !emptyTable(depth)) return Result::NothingChanged;
        const bool all = insertAll(depth);
        // Runs even when some entries failed. Its exception lands in the handler below, before
        // Commit is reached.
        if (m_finish) m_finish(m_database);
        transaction.Commit();
        return all ? Result::AllImported : Result::NotAllImported;
    } catch (const CDBException& e) {
        // The transaction object is destroyed before this handler is entered, so it is no longer
        // open while the message box waits.
        CServices::message(e.m_strError, MsgIcon::Error);
        return Result::NothingChanged;
    }
}

bool CTabDelimitedImport::emptyTable(int depth) {
    try {
        // An inner transaction groups the DELETEs: if the second table fails, the first one's
        // deletion is dropped too, and the outer transaction can still take the appended entries.
        CDatabaseTransaction tables(m_database);
        for (const QString& table : std::as_const(m_tables))
            m_database.ExecuteSQL(QStringLiteral("DELETE FROM [%1]").arg(table));
        tables.Commit();
        return true;
    } catch (const CDBException&) {
        // Appending is possible only while the outer transaction lives; otherwise the error goes
        // on to Run.
        if (transactionLost(m_database, depth)) throw;
        if (m_overlaps) {
            CServices::message(text(DeleteFailedOverlapId), MsgIcon::Error, MsgButtons::Ok,
                               DeleteFailedOverlapId);
            return false;
        }
        CServices::message(text(DeleteFailedAppendingId), MsgIcon::Warning, MsgButtons::Ok,
                           DeleteFailedAppendingId);
        m_appended = true;
        return true;
    }
}

bool CTabDelimitedImport::insertAll(int depth) {
    bool all = true;
    bool ask = true;
    for (const QStringList& entry : std::as_const(m_inserts)) {
        try {
            for (const QString& sql : entry)
                m_database.ExecuteSQL(sql);
        } catch (const CDBException&) {
            // After a failure that ended the transaction the rest would run
            // outside it: the whole import is given up instead.
            if (transactionLost(m_database, depth)) throw;
            all = false;
            // Yes only silences the question: later entries are still tried, and the result stays
            // NotAllImported. The test of ask comes first so that no message appears after a Yes.
            if (ask && CServices::message(text(SuppressErrorsId), MsgIcon::Warning, MsgButtons::YesNo,
                                          SuppressErrorsId) == IDYES)
                ask = false;
        }
    }
    return all;
}
