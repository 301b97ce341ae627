#include "LumevoApp.h"

#include "Services.h"

#include <QMap>
#include <QTextBoundaryFinder>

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

// The longest start of name that holds at most limit characters (as the
// engine counts them) and ends between two whole characters.
QString Shortened(const QString& name, int limit) {
    if (limit <= 0 || name.toUcs4().size() <= limit) return name;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, name);
    qsizetype cut = 0;
    for (qsizetype next = characters.toNextBoundary(); next > 0; next = characters.toNextBoundary()) {
        if (QStringView(name).left(next).toUcs4().size() > limit) break;
        cut = next;
    }
    return name.left(cut);
}
} // namespace

bool CLumevoApp::MigrateOldRoleTables(QString* error) {
    if (!m_database->IsOpen()) return true;
    CDatabase& db = *m_database;
    const int depth = db.GetTransactionDepth();
    try {
        // A longer name than [Brothers] takes is shortened; both forms are named to the user.
        int limit = 0;
        for (const CDBColumnInfo& column : db.GetColumns(QStringLiteral("Brothers")))
            if (column.name.compare(QLatin1String("BrotherName"), Qt::CaseInsensitive) == 0)
                limit = column.size;
        QMap<QString, QString> shortened;

        // Name as stored -> one 'Y'/'N' per old table; names compared exactly.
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
                const QString read = rs.GetFieldValue(column);
                const QString name = Shortened(read, limit);
                if (name != read) shortened.insert(read, name);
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
        if (!shortened.isEmpty()) {
            QString list;
            for (auto it = shortened.cbegin(); it != shortened.cend(); ++it)
                list += QStringLiteral("\n%1\n    now: %2").arg(it.key(), it.value());
            CServices::message(
                QStringLiteral("These names were longer than the %1 characters a brother's name "
                               "may have, and have been shortened:\n%2")
                    .arg(limit)
                    .arg(list),
                MsgIcon::Warning);
        }
        return true;
    } catch (const CDBException& e) {
        try {
            while (db.GetTransactionDepth() > depth)
                db.Rollback();
        } catch (const CDBException&) {
        }
        // A caller that takes the message shows it; shown here as well, it would come twice.
        if (error)
            *error = e.m_strError;
        else
            CServices::message(e.m_strError, MsgIcon::Error);
        return false;
    }
}
