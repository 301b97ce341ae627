/*
 * Packs the database, scripts, settings, labels and style sheets into one ZIP file and brings such
 * a file back into the data folder of another computer. CollectEntries decides what goes in and
 * under which names; BuildTransferArchive hands those files to libzip, which reads them through
 * ReadEntry while the archive is being closed. The import runs in strict order: check names and
 * sizes, extract to a staging folder, check the database, swap the files in with a way back, then
 * take over the settings. The two On... methods put the file dialogs and messages around this.
 */
#include "TransferArchive.h"

#include "ArchiveException.h"
#include "ArchiveProgress.h"
#include "Database.h"
#include "DatabaseBackup.h"
#include "DatabaseCopy.h"
#include "FileIdentity.h"
#include "LumevoApp.h"
#include "PreferencesSection.h"
#include "RegBackup.h"
#include "ScriptIndex.h"
#include "Services.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <zip.h>

const QString CTransferArchive::kComment = QStringLiteral("Quorvane Transfer Archive 3.00");
const QString CTransferArchive::kOlderComment = QStringLiteral("Quorvane Transfer Archive 2.00");
// This text is the beginning of the other two, so FormatOfComment has to compare whole strings; a
// prefix test would take a current archive for the oldest kind.
const QString CTransferArchive::kOldestComment = QStringLiteral("Quorvane Transfer Archive");

namespace {
const QString kRegistryFile = QStringLiteral("Registry.BIN");
const QString kArchivePasswordEntry = QStringLiteral("JET Connection Info");
constexpr qint64 kCopyChunk = 65536;

// One file read into the archive, counting the bytes for the progress.
struct EntrySource {
    QFile file;
    QString name;
    quint64 size = 0;
    // Bytes read since the last open, set back to 0 when libzip opens the source again.
    quint64 done = 0;
    time_t mtime = 0;
    IArchiveProgress* progress = nullptr;
    // Holds the last failure until libzip asks for it with ZIP_SOURCE_ERROR. It must be
    // initialised before the source is created.
    zip_error_t error;
};

// The callback behind each archive entry. libzip calls it with one command at a time; a failing
// command stores its reason in the entry's error and returns -1, and libzip then fetches that
// reason. A read returning 0 marks the end of the file.
zip_int64_t ReadEntry(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* source = static_cast<EntrySource*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        if (!source->file.open(QIODevice::ReadOnly)) {
            zip_error_set(&source->error, ZIP_ER_OPEN, errno);
            return -1;
        }
        source->done = 0;
        if (source->progress)
            source->progress->Callback(IArchiveProgress::Adding, source->name, 0, source->size);
        return 0;
    case ZIP_SOURCE_READ: {
        const qint64 read = source->file.read(static_cast<char*>(data), qint64(length));
        if (read < 0) {
            zip_error_set(&source->error, ZIP_ER_READ, EIO);
            return -1;
        }
        // Counted before the callback, so the progress shows this block as done. A false answer
        // turns into ZIP_ER_CANCELLED, which makes zip_close fail and leaves the target path as it
        // was.
        source->done += quint64(read);
        if (source->progress &&
            !source->progress->Callback(IArchiveProgress::Adding, source->name, source->done, source->size)) {
            zip_error_set(&source->error, ZIP_ER_CANCELLED, 0);
            return -1;
        }
        return read;
    }
    case ZIP_SOURCE_CLOSE:
        source->file.close();
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->size = source->size;
        stat->mtime = source->mtime;
        stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        // libzip expects the size of the filled structure here, not 0.
        return sizeof(*stat);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->error, data, length);
    // The last command for a source: the entry deletes itself here, so nothing else may delete it
    // once libzip has taken it over.
    case ZIP_SOURCE_FREE:
        zip_error_fini(&source->error);
        delete source;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        // No seek command is offered, so libzip reads the file from start to end. The list of
        // commands has to end with -1.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

QString ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// Discarding closes an archive without writing changes, so an early return while building leaves
// an existing file at the path untouched.
struct ZipCloser {
    void operator()(zip_t* archive) const {
        if (archive) zip_discard(archive);
    }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// Creates the target's folder first, because rename does not. It works only within one file system
// and replaces an existing target file; on failure errno tells the reason.
bool MoveFile(const QString& from, const QString& to) {
    QDir().mkpath(QFileInfo(to).absolutePath());
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The database password the other computer stored, from its settings file;
// empty when there is none or the file cannot be read.
QString StoredPasswordOf(const QString& registryFile) {
    QFile file(registryFile);
    CRegBackup settings;
    try {
        if (!file.open(QIODevice::ReadOnly)) return QString();
        settings.Load(file);
    } catch (const CArchiveException&) {
        return QString();
    }
    for (int i = 0; i < settings.GetCount(); ++i) {
        const CRegistryValueRecord& record = *settings.GetRecord(i);
        if (record.type == CRegBackup::String && record.section == kPreferences &&
            record.entry == kArchivePasswordEntry)
            return record.text;
    }
    return QString();
}
} // namespace

CTransferArchive::CTransferArchive(CLumevoApp& app)
    : m_app(app), m_versionText(app.LoadString(12044)),
      m_trash([](const QString& path) { return QFile::moveToTrash(path); }),
      m_freeSpace([](const QString& folder) { return QStorageInfo(folder).bytesAvailable(); }) {}

CTransferArchive::Format CTransferArchive::FormatOfComment(const QString& comment) {
    if (comment == kComment) return Format::Current;
    if (comment == kOlderComment) return Format::Older;
    if (comment == kOldestComment) return Format::Oldest;
    return Format::Unknown;
}

// The path relative to the data folder, which keeps subfolders: with /data as that folder,
// /data/CSS/a.css becomes CSS/a.css. A file elsewhere, such as /other/a.css, would give
// ../other/a.css, which MapEntryName refuses, so just a.css is used.
QString CTransferArchive::EntryNameOf(const QString& file) const {
    const QDir data(m_app.GetWorkingFolder());
    const QString relative = data.relativeFilePath(QFileInfo(file).absoluteFilePath());
    if (relative.startsWith(QLatin1String("../")) || relative == QLatin1String("..") ||
        QDir::isAbsolutePath(relative))
        return QFileInfo(file).fileName();
    return relative;
}

QList<CTransferArchive::Entry> CTransferArchive::CollectEntries(const QString& databaseCopy,
                                                                const QString& registryFile) const {
    QList<Entry> entries;
    const QString database = m_app.GetCurrentDatabasePath();
    // The database has to stay the first entry: BuildTransferArchive fails when the first file is
    // missing and puts the version text on it. A copy is stored under the name of the live
    // database, not its own.
    entries.push_back({databaseCopy.isEmpty() ? database : databaseCopy, EntryNameOf(database)});

    const QDir scripts(GetScriptFolder());
    for (const QFileInfo& script :
         scripts.entryInfoList({QStringLiteral("*.CRS")}, QDir::Files | QDir::Hidden, QDir::Name))
        entries.push_back({script.absoluteFilePath(), EntryNameOf(script.absoluteFilePath())});

    if (!registryFile.isEmpty()) entries.push_back({registryFile, kRegistryFile});

    const QString labels = m_app.GetDefaultLabelsPath();
    if (QFileInfo(labels).isFile()) entries.push_back({labels, EntryNameOf(labels)});
    const QString index = GetScriptIndexPath();
    if (QFileInfo(index).isFile()) entries.push_back({index, EntryNameOf(index)});

    const QString styles = QDir(m_app.GetWorkingFolder()).filePath(QStringLiteral("CSS/Talk Request List"));
    QStringList sheets;
    QDirIterator it(styles, {QStringLiteral("*.CSS")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        sheets.push_back(it.next());
    // QDirIterator gives no fixed order, so sorting keeps the entry order the same from run to
    // run.
    sheets.sort();
    for (const QString& sheet : std::as_const(sheets))
        entries.push_back({sheet, EntryNameOf(sheet)});
    return entries;
}

QStringList CTransferArchive::EntryNames() const {
    QStringList names;
    // Only names are wanted here, so the live database path stands for the copy and the bare
    // settings name for a file that need not exist.
    for (const Entry& entry : CollectEntries(QString(), kRegistryFile))
        names.push_back(entry.name);
    return names;
}

bool CTransferArchive::BuildTransferArchive(const QString& path, QString& error) {
    error.clear();
    // The open database as a consistent copy with its own key; the settings in
    // a file of our own. Both live until the archive is closed.
    QTemporaryDir work;
    if (!work.isValid()) {
        error = work.errorString();
        return false;
    }
    QString databaseCopy;
    CDatabase* database = m_app.GetDatabase();
    // With no open database, databaseCopy stays empty and CollectEntries takes the database file
    // itself.
    if (database && database->IsOpen()) {
        databaseCopy = QDir(work.path()).filePath(QFileInfo(m_app.GetCurrentDatabasePath()).fileName());
        QString plain;
        const QString stored = m_app.GetDatabasePassword(false);
        if (!stored.isEmpty() && m_app.GetToolsLibrary().IsCreated())
            m_app.GetToolsLibrary().GetConnectionInfo(plain, stored);
        if (!CDatabaseCopy::CopyOpenDatabase(*database, plain.toUtf8(), databaseCopy, error)) return false;
    }
    QString registryFile = QDir(work.path()).filePath(kRegistryFile);
    CRegBackup settings;
    // Settings that cannot be saved do not stop the transfer; clearing the path leaves them out of
    // the archive.
    if (!settings.BackupRegistry(m_app.Settings(), registryFile)) registryFile.clear();

    int code = 0;
    // ZIP_TRUNCATE ignores what an existing file at the path holds, so no old entries are carried
    // over.
    ZipPtr archive(zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!archive) {
        error = ZipErrorText(code);
        return false;
    }
    const QByteArray comment = kComment.toUtf8();
    zip_set_archive_comment(archive.get(), comment.constData(), zip_uint16_t(comment.size()));

    bool first = true;
    for (const Entry& entry : CollectEntries(databaseCopy, registryFile)) {
        const QFileInfo info(entry.file);
        if (!info.isFile()) {
            // A file that is not there is simply missing from the archive; the
            // database is not.
            if (first) {
                error = QStringLiteral("\"%1\" cannot be read.").arg(entry.file);
                return false;
            }
            continue;
        }
        auto* source = new EntrySource;
        source->file.setFileName(entry.file);
        source->name = entry.name;
        source->size = quint64(info.size());
        source->mtime = time_t(info.lastModified().toSecsSinceEpoch());
        source->progress = m_progress;
        zip_error_init(&source->error);
        zip_source_t* zipSource = zip_source_function(archive.get(), ReadEntry, source);
        // Without a zip source the free command is never sent, so the entry is deleted by hand.
        if (!zipSource) {
            zip_error_fini(&source->error);
            delete source;
            error = QString::fromUtf8(zip_strerror(archive.get()));
            return false;
        }
        const QByteArray name = entry.name.toUtf8();
        // On success the archive owns the source. An entry of the same name is replaced, which can
        // happen when two files outside the data folder share a file name.
        const zip_int64_t index =
            zip_file_add(archive.get(), name.constData(), zipSource, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // The archive did not take the source. Freeing it sends ZIP_SOURCE_FREE, and ReadEntry
            // deletes the entry.
            zip_source_free(zipSource);
            error = QString::fromUtf8(zip_strerror(archive.get()));
            return false;
        }
        // Very small files gain nothing from deflating.
        zip_set_file_compression(archive.get(), zip_uint64_t(index),
                                 info.size() < 5 ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
        if (first) {
            const QByteArray version = m_versionText.toUtf8();
            zip_file_set_comment(archive.get(), zip_uint64_t(index), version.constData(),
                                 zip_uint16_t(version.size()), ZIP_FL_ENC_UTF_8);
            first = false;
        }
    }
    // libzip writes a temporary file beside the path and renames it only when
    // complete, so an existing archive is never left half-replaced.
    if (zip_close(archive.get()) != 0) {
        error = QString::fromUtf8(zip_strerror(archive.get()));
        return false;
    }
    // A successful zip_close has already freed the archive; the deleter must not discard it again.
    // After a failed close it still has to.
    archive.release();
    if (m_progress) m_progress->CallbackEnd(IArchiveProgress::Saving);
    return true;
}

// Turns an entry name into a path below the data folder, or an empty string when it could lead
// elsewhere. "Notes\.\a.txt" becomes "Notes/a.txt", while "/a", "C:a" and "a/../b" are refused.
QString CTransferArchive::MapEntryName(const QString& name) const {
    QString path = name;
    // Backslashes are turned first, so that "..\a" is split and caught like "../a".
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty() || path.startsWith(QLatin1Char('/'))) return QString();
    if (path.size() >= 2 && path[1] == QLatin1Char(':')) return QString();
    QStringList parts;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("..")) return QString();
        if (part == QLatin1String(".")) continue;
        if (part.contains(QChar(0))) return QString();
        parts.push_back(part);
    }
    if (parts.isEmpty()) return QString();
    // Known folder and file names are matched without regard to case and replaced by the local
    // spelling. On a case-sensitive file system "css/a.css" would otherwise land beside the CSS
    // folder instead of in it.
    if (parts.size() > 1) {
        if (parts.front().compare(QLatin1String("Scripts"), Qt::CaseInsensitive) == 0)
            parts.front() = QFileInfo(GetScriptFolder()).fileName();
        else if (parts.front().compare(QLatin1String("CSS"), Qt::CaseInsensitive) == 0)
            parts.front() = QStringLiteral("CSS");
    } else {
        for (const bool accdb : {false, true})
            if (parts.front().compare(m_app.GetDefaultDatabaseFileName(accdb), Qt::CaseInsensitive) == 0)
                parts.front() = m_app.GetDefaultDatabaseFileName(accdb);
        if (parts.front().compare(kRegistryFile, Qt::CaseInsensitive) == 0) parts.front() = kRegistryFile;
    }
    return parts.join(QLatin1Char('/'));
}

// Refused means that nothing was written. Failed means that extracting, checking or moving went
// wrong; files already moved are then put back.
CTransferArchive::ImportResult CTransferArchive::ImportTransferArchive(const QString& path, QString& error) {
    error.clear();
    int code = 0;
    ZipPtr archive(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive) {
        error = ZipErrorText(code);
        return ImportResult::Refused;
    }
    int length = 0;
    const char* raw = zip_get_archive_comment(archive.get(), &length, ZIP_FL_ENC_RAW);
    // An archive without a comment gives an empty string, which matches no format and is refused
    // below.
    const Format format = FormatOfComment(raw ? QString::fromUtf8(raw, length) : QString());
    if (format == Format::Unknown) {
        error = m_app.LoadString(12185);
        return ImportResult::Refused;
    }
    if (format == Format::Oldest)
        CServices::message(m_app.LoadString(5005), MsgIcon::Information, MsgButtons::Ok, 5005);

    // Every name and size is checked before anything is written.
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count > kMaxEntries) {
        error = m_app.FormatString(330050, {qint64(count), kMaxEntries});
        return ImportResult::Refused;
    }
    QStringList targets;
    QList<quint64> sizes;
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name =
            QString::fromUtf8(zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS));
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(archive.get(), zip_uint64_t(i), 0, &system, &attributes);
        // Entries made on Unix keep the file mode in the upper 16 bits. 0xA1FF0000 shifted gives
        // 0xA1FF, and its type bits 0xA000 are S_IFLNK, a symbolic link.
        const bool link = system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
        const QString target = MapEntryName(name);
        if (target.isEmpty() || link) {
            error = QStringLiteral("The archive holds an entry that cannot be extracted safely: \"%1\".")
                        .arg(name);
            return ImportResult::Refused;
        }
        // Folder entries get an empty target but keep their place, so targets and sizes can be
        // indexed by the entry number. Folders are created later, when a file needs them.
        targets.push_back(name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\')) ? QString()
                                                                                              : target);
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
            error = QString::fromUtf8(zip_strerror(archive.get()));
            return ImportResult::Refused;
        }
        sizes.push_back(targets.back().isEmpty() ? 0 : stat.size);
    }
    // Each size is bounded first, so the sum cannot overflow.
    quint64 total = 0;
    for (const quint64 size : std::as_const(sizes)) {
        // A declared size near the 64-bit limit is cut to one above the maximum, which is enough
        // to make the next test refuse it.
        total += qMin(size, quint64(kMaxTotalSize) + 1);
        if (total > quint64(kMaxTotalSize)) {
            error = m_app.FormatString(330051, {kMaxTotalSize >> 20});
            return ImportResult::Refused;
        }
    }
    const QString dataFolder = m_app.GetWorkingFolder();
    const qint64 available = m_freeSpace(dataFolder);
    // A negative value means that the free space is unknown, and the check is skipped.
    if (available >= 0 && total > quint64(available)) {
        // The need is rounded up and the free space down to whole megabytes: 1048577 bytes needed
        // show as 2.
        error = m_app.FormatString(330052, {qint64((total + (1 << 20) - 1) >> 20), available >> 20});
        return ImportResult::Refused;
    }

    // Extract into a staging folder beside the data, so the moves are renames.
    QTemporaryDir staging(QDir(dataFolder).filePath(QStringLiteral(".ZVQ-import-XXXXXX")));
    if (!staging.isValid()) {
        error = staging.errorString();
        return ImportResult::Failed;
    }
    QStringList staged;
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString& target = targets[int(i)];
        if (target.isEmpty()) continue;
        const quint64 declared = sizes[int(i)];
        zip_file_t* entry = zip_fopen_index(archive.get(), zip_uint64_t(i), 0);
        if (!entry) {
            error = QString::fromUtf8(zip_strerror(archive.get()));
            return ImportResult::Failed;
        }
        const QString file = QDir(staging.path()).filePath(target);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        bool ok = out.open(QIODevice::WriteOnly);
        quint64 done = 0;
        QByteArray buffer(kCopyChunk, Qt::Uninitialized);
        while (ok) {
            const zip_int64_t read = zip_fread(entry, buffer.data(), zip_uint64_t(buffer.size()));
            if (read < 0) {
                error = QString::fromUtf8(zip_error_strerror(zip_file_get_error(entry)));
                ok = false;
                break;
            }
            if (read == 0) break;
            // A deflated stream may hold far more than its entry declares.
            if (done + quint64(read) > declared) {
                error = m_app.FormatString(330053, {target});
                ok = false;
                break;
            }
            if (out.write(buffer.constData(), read) != read) {
                error = out.errorString();
                ok = false;
                break;
            }
            done += quint64(read);
            if (m_progress && !m_progress->Callback(IArchiveProgress::Extracting, target, done, declared)) {
                error = ZipErrorText(ZIP_ER_CANCELLED);
                ok = false;
            }
        }
        // Covers a file that could not be opened, where the loop never ran and no text was set.
        if (!ok && error.isEmpty()) error = out.errorString();
        zip_fclose(entry);
        out.close();
        if (!ok) return ImportResult::Failed;
        // "css/a.css" and "CSS/a.css" share one target, and the later entry overwrites the
        // earlier. Listed twice, the second move would find no staged file and undo the import.
        if (!staged.contains(target)) staged.push_back(target);
    }
    if (m_progress) m_progress->CallbackEnd(IArchiveProgress::Extracting);

    // The database must be one the next start can use, checked as start-up checks it.
    QString typedPassword;
    for (const QString& target : std::as_const(staged)) {
        // Only a file at the top level can be the database that start-up opens.
        if (target.contains(QLatin1Char('/'))) continue;
        for (const bool accdb : {false, true})
            if (target == m_app.GetDefaultDatabaseFileName(accdb) &&
                !m_app.CheckDatabaseForUse(QDir(staging.path()).filePath(target),
                                           StoredPasswordOf(QDir(staging.path()).filePath(kRegistryFile)),
                                           error, &typedPassword))
                return ImportResult::Failed;
    }

    // Into place: each replaced file is held aside until all are in.
    QTemporaryDir replaced(QDir(dataFolder).filePath(QStringLiteral(".ZVQ-replaced-XXXXXX")));
    // This folder is deleted with its content on return, so whatever must survive has to be moved
    // out or the removal switched off.
    if (!replaced.isValid()) {
        error = replaced.errorString();
        return ImportResult::Failed;
    }
    // Needed only for the way back: after a successful import the database stays closed until the
    // restart.
    const bool wasOpen = m_app.GetDatabase() && m_app.GetDatabase()->IsOpen();
    m_app.CloseDatabase();
    QStringList placed, heldAside;
    bool ok = true;
    for (const QString& target : std::as_const(staged)) {
        // The settings file never enters the data folder; it is read from staging further down.
        if (target == kRegistryFile) continue;
        const QString live = QDir(dataFolder).filePath(target);
        if (QFileInfo::exists(live)) {
            if (!MoveFile(live, QDir(replaced.path()).filePath(target))) {
                ok = false;
                break;
            }
            heldAside.push_back(target);
        }
        if (!MoveFile(QDir(staging.path()).filePath(target), live)) {
            ok = false;
            break;
        }
        placed.push_back(target);
    }
    if (!ok) {
        // errno still belongs to the move that failed; the moves that undo the work would
        // overwrite it.
        error = QStringLiteral("The data folder cannot be changed: %1")
                    .arg(QString::fromLocal8Bit(strerror(errno)));
        // If A and B both existed and placing B fails, placed holds A and heldAside holds A and B.
        // The new A is removed, then both old files return.
        for (const QString& target : std::as_const(placed))
            QFile::remove(QDir(dataFolder).filePath(target));
        for (const QString& target : std::as_const(heldAside))
            MoveFile(QDir(replaced.path()).filePath(target), QDir(dataFolder).filePath(target));
        if (wasOpen) m_app.OpenDatabaseWithPrompt();
        return ImportResult::Failed;
    }
    // What the trash refuses (a data folder on a disk without one) stays
    // in the data folder under a dated name.
    m_keptFolder.clear();
    bool refused = false;
    // The loop goes on after a refusal, so the folder ends up holding just the files the trash did
    // not take.
    for (const QString& target : std::as_const(heldAside))
        if (!m_trash(QDir(replaced.path()).filePath(target))) refused = true;
    if (refused) {
        replaced.setAutoRemove(false);
        const QString base =
            QStringLiteral("ZVQ-REPLACED-") + CDatabaseBackup::TimeStamp(CServices::clock().now());
        QString kept = QDir(dataFolder).filePath(base);
        // The first free name is used: the plain one, then with -2, -3 and so on.
        for (int n = 2; QFileInfo::exists(kept); ++n)
            kept = QDir(dataFolder).filePath(base + QStringLiteral("-%1").arg(n));
        // If the folder cannot be renamed, it stays under its temporary name, and that path is
        // reported instead.
        m_keptFolder = MoveFile(replaced.path(), kept) ? kept : replaced.path();
    }

    // The settings of the other computer, but never its data folder.
    const QString noted = m_app.GetWorkingFolder();
    CRegBackup settings;
    if (staged.contains(kRegistryFile) &&
        settings.RestoreRegistry(m_app.Settings(), QDir(staging.path()).filePath(kRegistryFile))) {
        m_app.SetStringSetting(kPreferences, QStringLiteral("WorkingFolder"), noted);
        // Archives in the older formats reset the database mode and the stored password instead of
        // taking them over.
        if (format != Format::Current) {
            m_app.SetNumberSetting(kPreferences, QStringLiteral("AccDbMode"), 0);
            m_app.SetStringSetting(kPreferences, QStringLiteral("JET Connection Info"), QString());
        }
    }
    // The password typed for the archive's database opens it at the restart.
    if (!typedPassword.isEmpty()) {
        QString sealed;
        m_app.GetToolsLibrary().EncryptDecryptText(sealed, typedPassword, true);
        if (!sealed.isEmpty()) m_app.SetStringSetting(kPreferences, kArchivePasswordEntry, sealed);
    }
    return ImportResult::Imported;
}

bool CTransferArchive::ChooseTransferFile(bool open, QString& path) {
    path.clear();
    const QString filter = QStringLiteral("ZIP Files (*.ZIP)");
    path = open ? CServices::fileDialog().getOpenFileName(m_app.LoadString(12249), QString(), filter)
                : CServices::fileDialog().getSaveFileName(m_app.LoadString(12250), QString(), filter);
    // "move" becomes "move.ZIP", while a name that already has an extension, such as "move.bak",
    // is kept.
    if (!open && !path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".ZIP");
    return !path.isEmpty();
}

void CTransferArchive::OnTransferToAnotherPc() {
    QString path;
    if (!ChooseTransferFile(false, path)) return;
    // Writing the archive to this path would replace the live database.
    if (CFileIdentity::IsSameFile(path, m_app.GetCurrentDatabasePath())) {
        CServices::message(m_app.LoadString(12063), MsgIcon::Warning, MsgButtons::Ok, 12063);
        return;
    }
    QString error;
    if (BuildTransferArchive(path, error))
        CServices::message(m_app.LoadString(12182), MsgIcon::Information, MsgButtons::Ok, 12182);
    else
        CServices::message(error, MsgIcon::Error);
}

// True only after a complete import. The question comes before the archive is opened, so answering
// no changes nothing.
bool CTransferArchive::OnTransferFromAnotherPc() {
    QString path;
    if (!ChooseTransferFile(true, path)) return false;
    if (CServices::message(m_app.FormatString(298, {QFileInfo(path).fileName()}), MsgIcon::Question,
                           MsgButtons::YesNo, 298) != IDYES)
        return false;
    QString error;
    if (ImportTransferArchive(path, error) != ImportResult::Imported) {
        CServices::message(error, MsgIcon::Error);
        return false;
    }
    // The user is told where the replaced files are, since they did not reach the trash.
    if (!GetKeptFolder().isEmpty())
        CServices::message(m_app.FormatString(330054, {QDir::toNativeSeparators(GetKeptFolder())}),
                           MsgIcon::Warning, MsgButtons::Ok, 330054);
    CServices::message(m_app.LoadString(12186), MsgIcon::Information, MsgButtons::Ok, 12186);
    return true;
}
