/*
 * Runs a move, copy, delete or rename over a list of sources, one after another, and stops at the
 * first that fails. The lists and the operation are set first; Execute then checks them, adds up
 * the bytes, works out a target for each source and calls the copy, move or delete helper. The
 * helpers return 0 or an errno value and share m_error for the message. Copies and moves also
 * share the running byte count, through which the progress function can cancel. Items finished
 * before a failure or a cancel stay done.
 */
#include "ShellFileOperation.h"

#include "Services.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
constexpr qint64 kChunk = 65536;

// A missing path counts as 0 and is left for the later step to report. A folder counts the files
// below it: two of 100 and 50 bytes give 150.
qint64 sizeOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.isDir()) return info.size();
    qint64 total = 0;
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        total += QFileInfo(it.next()).size();
    return total;
}

// The error number left by a failed Qt file call, or the fallback.
int lastErrno(int fallback) {
    return errno != 0 ? errno : fallback;
}
} // namespace

bool CShellFileOperation::AddSourceFile(const QString& path) {
    m_sources.push_back(path);
    return true;
}

bool CShellFileOperation::AddDestinationFile(const QString& path) {
    m_destinations.push_back(path);
    return true;
}

void CShellFileOperation::SetOperation(unsigned operation, QObject* owner, quint16 flags) {
    m_operation = operation;
    m_owner = owner;
    m_flags = flags;
    m_configured = true;
}

// The progress function is kept for the next operation. Execute refuses to run until SetOperation
// has been called again.
void CShellFileOperation::Reset() {
    m_configured = false;
    m_started = false;
    m_sources.clear();
    m_destinations.clear();
    m_operation = 0;
    m_owner = nullptr;
    m_flags = 0;
    m_title.clear();
    m_error.clear();
}

// False only when the progress function asks to cancel. It is called just when the whole
// percentage changes: of 1000000 bytes, a first chunk of 65536 gives 6, the next one 13.
bool CShellFileOperation::report(qint64 done) {
    m_done += done;
    if (!m_progress) return true;
    const int percent = m_total > 0 ? int(m_done * 100 / m_total) : 100;
    if (percent == m_lastPercent) return true;
    m_lastPercent = percent;
    return m_progress(m_title, percent);
}

// /a/x.txt and /b/y.txt into the one destination /out become /out/x.txt and /out/y.txt. A single
// source whose destination is not an existing folder takes that path as its new name.
QString CShellFileOperation::targetOf(int index) const {
    if (m_destinations.size() > 1) return m_destinations[index];
    const QString& destination = m_destinations.front();
    // Several sources into one destination: it is the folder they go into.
    if (m_sources.size() > 1 || QFileInfo(destination).isDir())
        return QDir(destination).filePath(QFileInfo(m_sources[index]).fileName());
    return destination;
}

int CShellFileOperation::copyFile(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("\"%1\": %2").arg(from, source.errorString());
        return lastErrno(ENOENT);
    }
    // Created in the target's own folder, so the rename below stays within one file system. On an
    // early return the destructor removes it.
    QTemporaryFile copy(QDir(QFileInfo(to).absolutePath()).filePath(QStringLiteral(".ZVQXXXXXX.tmp")));
    if (!copy.open()) {
        m_error = QStringLiteral("\"%1\": %2").arg(to, copy.errorString());
        return lastErrno(EACCES);
    }
    QByteArray buffer;
    while (!source.atEnd()) {
        buffer = source.read(kChunk);
        if (buffer.isEmpty() && source.error() != QFileDevice::NoError) {
            m_error = QStringLiteral("\"%1\": %2").arg(from, source.errorString());
            return EIO;
        }
        if (copy.write(buffer) != buffer.size()) {
            m_error = QStringLiteral("\"%1\": %2").arg(to, copy.errorString());
            return lastErrno(ENOSPC);
        }
        if (!report(buffer.size())) {
            m_aborted = true;
            return ECANCELED;
        }
    }
    // Buffered bytes must be written out before the rename, or the target could appear incomplete
    // under its final name.
    if (!copy.flush()) return lastErrno(ENOSPC);
    // A read-only source still gives a copy that its owner can write.
    copy.setPermissions(source.permissions() | QFileDevice::WriteOwner);
    // rename(2) replaces an existing target in one step.
    if (std::rename(QFile::encodeName(copy.fileName()).constData(), QFile::encodeName(to).constData()) != 0) {
        const int error = errno;
        m_error = QStringLiteral("\"%1\": %2").arg(to, QString::fromLocal8Bit(std::strerror(error)));
        return error;
    }
    copy.setAutoRemove(false);
    return 0;
}

int CShellFileOperation::copyItem(const QString& from, const QString& to) {
    const QFileInfo info(from);
    if (!info.exists()) {
        m_error = QStringLiteral("\"%1\" does not exist.").arg(from);
        return ENOENT;
    }
    if (!info.isDir()) return copyFile(from, to);
    // An existing folder is no error: the entries are merged into it.
    if (!QDir().mkpath(to)) return EACCES;
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries)
        if (const int error = copyItem(entry.filePath(), QDir(to).filePath(entry.fileName()))) return error;
    return 0;
}

int CShellFileOperation::moveItem(const QString& from, const QString& to) {
    if (!QFileInfo::exists(from)) {
        m_error = QStringLiteral("\"%1\" does not exist.").arg(from);
        return ENOENT;
    }
    const qint64 size = sizeOf(from);
    // A cancel reported here comes after the rename, so this item is already moved and only the
    // later ones are skipped.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return report(size) ? 0 : (m_aborted = true, ECANCELED);
    if (errno != EXDEV) {
        const int error = errno;
        m_error = QStringLiteral("\"%1\": %2").arg(from, QString::fromLocal8Bit(std::strerror(error)));
        return error;
    }
    // Another file system: copy, then remove the source.
    if (const int error = copyItem(from, to)) return error;
    // With AllowUndo set, the source of such a move goes to the trash too.
    return deleteItem(from) == 0 ? 0 : EACCES;
}

int CShellFileOperation::deleteItem(const QString& path) {
    const QFileInfo info(path);
    // exists() follows links, so a link whose target is gone needs the second test to be
    // deletable.
    if (!info.exists() && !info.isSymLink()) return ENOENT;
    errno = 0;
    bool done = false;
    if (m_flags & AllowUndo)
        done = QFile::moveToTrash(path);
    else
        done = info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
    if (!done) {
        m_error = QStringLiteral("\"%1\" cannot be removed.").arg(path);
        return lastErrno(EACCES);
    }
    return 0;
}

bool CShellFileOperation::Execute(int* started, int* result, bool* aborted) {
    m_started = false;
    if (started) *started = 0;
    if (result) *result = 0;
    if (aborted) *aborted = false;
    m_error.clear();
    const bool needsDestination = m_operation != Delete;
    if (!m_configured || m_operation < Move || m_operation > Rename || m_sources.isEmpty()) return false;
    // One destination serves the whole list; otherwise the counts must match, which keeps the
    // index in targetOf within range. Three sources with two destinations are refused.
    if (needsDestination && m_destinations.size() != 1 && m_destinations.size() != m_sources.size())
        return false;
    if (needsDestination && m_destinations.size() > 1) m_flags |= MultiDestFiles;

    m_started = true;
    if (started) *started = 1;
    m_aborted = false;
    m_done = 0;
    // No percentage equals -1, so the first report goes through even at 0.
    m_lastPercent = -1;
    m_total = 0;
    for (const QString& source : std::as_const(m_sources))
        m_total += sizeOf(source);
    report(0);

    int code = 0;
    for (int i = 0; i < m_sources.size() && code == 0; ++i) {
        const QString& source = m_sources[i];
        if (m_operation == Delete) {
            code = deleteItem(source);
            continue;
        }
        const QString target = targetOf(i);
        if (QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath()) {
            m_error = QStringLiteral("\"%1\" cannot be copied onto itself.").arg(source);
            code = EINVAL;
            break;
        }
        if (QFileInfo::exists(target) && !(m_flags & NoConfirmation) &&
            CServices::message(QStringLiteral("Replace \"%1\"?").arg(target), MsgIcon::Question,
                               MsgButtons::YesNo) != IDYES) {
            m_aborted = true;
            code = ECANCELED;
            break;
        }
        // Rename takes the same path as Move.
        code = m_operation == Copy ? copyItem(source, target) : moveItem(source, target);
    }
    if (result) *result = code;
    if (aborted) *aborted = m_aborted;
    return code == 0;
}
