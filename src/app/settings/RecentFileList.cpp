/*
 * Keeps a list of file paths in numbered settings entries. Files reads the entries into a list,
 * Add and Remove edit that copy, and Write stores it back over all the slots. Nothing is cached,
 * so the settings store holds the only state.
 */
#include "RecentFileList.h"

#include "SettingsStore.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kSection = QStringLiteral("Recent File List");

QString entryName(int index) {
    return QStringLiteral("File%1").arg(index + 1);
}

bool samePath(const QString& a, const QString& b) {
#ifdef Q_OS_WIN
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
#else
    return QDir::cleanPath(a) == QDir::cleanPath(b);
#endif
}
} // namespace

QStringList CRecentFileList::Files() const {
    QStringList files;
    for (int i = 0; i < kSize; ++i) {
        const QString file = m_settings.GetString(kSection, entryName(i), QString());
        // Gaps are skipped: File1 and File3 come back as neighbours, and the next Write closes the
        // gap.
        if (!file.isEmpty()) files << file;
    }
    return files;
}

void CRecentFileList::Add(const QString& path) {
    if (path.isEmpty()) return;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList files = Files();
    files.removeIf([&](const QString& file) { return samePath(file, absolute); });
    files.prepend(absolute);
    Write(files.mid(0, kSize));
}

void CRecentFileList::Remove(const QString& path) {
    QStringList files = Files();
    files.removeIf([&](const QString& file) { return samePath(file, path); });
    Write(files);
}

void CRecentFileList::Write(const QStringList& files) {
    // Every slot is visited, so a shorter list leaves no stale entries: with 3 files, File4 to
    // File10 are removed.
    for (int i = 0; i < kSize; ++i) {
        if (i < files.size())
            m_settings.SetString(kSection, entryName(i), files[i]);
        else
            m_settings.Remove(kSection, entryName(i));
    }
}
