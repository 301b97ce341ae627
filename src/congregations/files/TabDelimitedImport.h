#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class CDatabase;

// The database side of a tab-delimited import. Everything runs in one
// transaction: when replacing, the table is emptied first, then each entry's
// INSERT runs. A failed INSERT asks "Unable to import entry.  Suppress further
// errors?" (until the user answers Yes) and the next entry follows; any other
// failure shows the database's text and undoes the whole change, so a replace
// never stops half way with the table emptied.
class CTabDelimitedImport {
public:
    enum class Result { AllImported, NotAllImported, NothingChanged };

    CTabDelimitedImport(CDatabase& database, const QString& table);
    // Several tables, which a replace empties together or not at all.
    CTabDelimitedImport(CDatabase& database, const QStringList& tables);

    // overlapsTable: some entry of the file is in the table already. When the
    // DELETE of a replace fails, such an import stops with nothing changed, any
    // other goes on as an append.
    void SetReplace(bool replace, bool overlapsTable);
    void AddInsert(const QString& sql) { m_inserts << QStringList{sql}; }
    // The statements of one entry: when one fails, the entry's later ones are skipped.
    void AddInsertGroup(const QStringList& statements) { m_inserts << statements; }
    // Runs after the inserts, inside the transaction; a CDBException from it
    // undoes the import.
    void SetFinishingStep(std::function<void(CDatabase&)> step) { m_finish = std::move(step); }

    Result Run();
    // A replace whose DELETE failed and which appended instead.
    bool Appended() const { return m_appended; }

private:
    // False when the import is to stop.
    bool emptyTable(int depth);
    bool insertAll(int depth);

    CDatabase& m_database;
    QStringList m_tables;
    QList<QStringList> m_inserts;
    std::function<void(CDatabase&)> m_finish;
    bool m_replace = false;
    bool m_overlaps = false;
    bool m_appended = false;
};
