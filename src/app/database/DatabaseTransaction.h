#pragma once
#include "Database.h"

// Opens a transaction (a savepoint when one is open already) and rolls it back
// on leaving the scope unless Commit was called, so an error thrown between
// them leaves the database as it was.
class CDatabaseTransaction {
public:
    // Throws CDBException when the transaction cannot be opened.
    explicit CDatabaseTransaction(CDatabase& database) : m_database(database) {
        if (!m_database.BeginTrans())
            throw CDBException(QStringLiteral("The database is not open."), QStringLiteral("08003"));
    }
    ~CDatabaseTransaction() {
        if (m_open) {
            try {
                m_database.Rollback();
            } catch (const CDBException&) {
                // The connection is gone or broken; nothing is left to undo.
            }
        }
    }
    CDatabaseTransaction(const CDatabaseTransaction&) = delete;
    CDatabaseTransaction& operator=(const CDatabaseTransaction&) = delete;

    void Commit() {
        m_database.CommitTrans();
        m_open = false;
    }

private:
    CDatabase& m_database;
    bool m_open = true;
};
