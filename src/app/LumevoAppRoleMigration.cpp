#include "LumevoApp.h"

#include "Services.h"

#include <QMap>

namespace {
// The old one-table-per-duty layout, in the order of the duty marks.
struct OldRoleTable {
    const char* table;
    const char* nameColumn;
};
const OldRoleTable kOldRoleTables[] = {
    {"Watchtower Readers", "Readers"},
    {"Chairmen", "Chairman"},
    {"WT Conductors", "Conductor"},
    {"Hospitality", "name"},
};
// Dropped with the others, never read.
const char* const kAwayBrothers = "Away Brothers";
} // namespace

bool CLumevoApp::MigrateOldRoleTables(QString* error) {
    if (!m_database->IsOpen()) return true;
    CDatabase& db = *m_database;
    const int depth = db.GetTransactionDepth();
    try {
        // Name -> one 'Y'/'N' per old table; names compared exactly as read.
        QMap<QString, QString> marks;
        QStringList existing;
        for (int index = 0; index < int(std::size(kOldRoleTables)); ++index) {
            const QString table = QString::fromLatin1(kOldRoleTables[index].table);
            // A table an older layout never had holds no names.
            if (!db.HasTable(table)) continue;
            existing << table;
            QString column = db.FindColumn(table, QString::fromLatin1(kOldRoleTables[index].nameColumn));
            if (column.isEmpty()) column = QString::fromLatin1(kOldRoleTables[index].nameColumn);
            CRecordset rs(&db);
            rs.Open(CRecordset::snapshot, QStringLiteral("SELECT * FROM [%1]").arg(table),
                    CRecordset::readOnly);
            for (; !rs.IsEOF(); rs.MoveNext()) {
                const QString name = rs.GetFieldValue(column);
                QString& duties = marks[name];
                if (duties.isEmpty()) duties = QStringLiteral("NNNN");
                duties[index] = u'Y';
            }
        }
        if (db.HasTable(QString::fromLatin1(kAwayBrothers))) existing << QString::fromLatin1(kAwayBrothers);

        // The names are in [Brothers] before their old tables go, and all of it
        // is one change: a failure anywhere keeps the old tables and names.
        db.BeginTrans();
        for (auto it = marks.cbegin(); it != marks.cend(); ++it) {
            const QString& duties = it.value();
            auto flag = [&duties](int index) { return duties.at(index) == u'Y' ? -1 : 0; };
            db.ExecuteSQL(
                QStringLiteral("INSERT INTO [Brothers] ([BrotherName], [BrotherReader], [BrotherChairman], "
                               "[BrotherConductorWT], [BrotherHospitality]) VALUES ('%1', %2, %3, %4, %5)")
                    .arg(MakeSqlText(it.key()))
                    .arg(flag(0))
                    .arg(flag(1))
                    .arg(flag(2))
                    .arg(flag(3)));
        }
        if (!existing.isEmpty())
            db.ExecuteSQL(QStringLiteral("DROP TABLE [") + existing.join(QStringLiteral("], [")) +
                          QLatin1Char(']'));
        db.CommitTrans();
        return true;
    } catch (const CDBException& e) {
        try {
            while (db.GetTransactionDepth() > depth)
                db.Rollback();
        } catch (const CDBException&) {
        }
        CServices::message(e.m_strError, MsgIcon::Error);
        if (error) *error = e.m_strError;
        return false;
    }
}
