/*
 * Turns the database log into a list for display. Records are read in file order, merged by
 * lower-cased path through an index table, and sorted once the whole log has been read.
 */
#include "BackupHistory.h"

#include "Archive.h"

#include <QFile>
#include <QHash>
#include <algorithm>

bool CBackupHistory::Read(const QString& logPath, QList<CBackupHistoryEntry>& entries, QString& error) {
    entries.clear();
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString().left(260);
        return false;
    }
    QHash<QString, int> byPath;
    try {
        CArchive ar(&file, CArchive::load);
        while (!ar.AtEnd()) {
            const CArchiveDate date = ar.ReadDate();
            const QString text = ar.ReadString();
            // The first question mark parts path from password: "a.mdb?xyz" gives "a.mdb" and
            // "xyz", and without one the whole text is the path.
            const int mark = text.indexOf(QLatin1Char('?'));
            CBackupHistoryEntry entry{mark < 0 ? text : text.left(mark),
                                      mark < 0 ? QString() : text.mid(mark + 1),
                                      date.ToDateTime(Qt::UTC).toLocalTime()};
            const QString key = entry.path.toLower();
            // A repeated path overwrites its earlier entry in place, so the record latest in the
            // file wins, whatever its date.
            if (byPath.contains(key))
                entries[byPath[key]] = entry;
            else {
                byPath.insert(key, int(entries.size()));
                entries.push_back(entry);
            }
        }
    } catch (const CArchiveException& e) {
        // A damaged log yields no partial list.
        entries.clear();
        error = e.GetErrorMessage();
        return false;
    }
    // Sorting has to wait until here because byPath holds positions in the list. Entries of equal
    // date keep the order in which their paths first appeared.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const CBackupHistoryEntry& a, const CBackupHistoryEntry& b) { return a.date > b.date; });
    return true;
}
