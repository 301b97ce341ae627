/*
 * Keeps a secret key in a file of the user's configuration folder, seals and opens stored
 * passwords with it, and rewrites database files with the same, a new or no password. Create()
 * must succeed first: it loads the key, and without it text calls give an empty result and
 * database operations return false. The public database operations all pass through
 * DatabaseOperation(), which works out the source and target keys, and then Export(), which copies
 * into a temporary file and renames it over the target. Problems with the key file are thrown as
 * exceptions, while failed database operations return false and leave a line in the error log.
 */
#include "ToolsLibrary.h"

#include "Services.h"
#include "SqlFunctionRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kKeyFileName = "ToolsLibrary.key";
const char* const kLogFileName = "ToolsLibrary.log";

// Owns one sqlite3 connection for the length of an operation.
class Connection {
public:
    // sqlite3_open_v2 can leave a handle behind even when it fails, and that one has to be closed
    // as well.
    ~Connection() {
        if (m_db) sqlite3_close_v2(m_db);
    }
    bool Open(const QString& path, const QByteArray& key, QString& error) {
        const QByteArray name = QFile::encodeName(path);
        // Without the create flag a missing file is an error and no empty database is made in its
        // place.
        if (sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return Fail(error);
        // The key has to be set before anything reads the file. With an empty key the call is left
        // out and the file is opened as a plain database.
        if (!key.isEmpty() && sqlite3_key(m_db, key.constData(), int(key.size())) != SQLITE_OK)
            return Fail(error);
        // A wrong key or a file that is no database shows on the first read.
        if (!Exec("SELECT count(*) FROM sqlite_master", error)) return false;
        // The schema names the layer's collation; the export copies indexes that use it.
        return CSqlFunctionRegistry::Install(m_db, error);
    }
    bool Exec(const char* sql, QString& error) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK) return Fail(error);
        return Run(statement, error);
    }
    // Runs a prepared statement to its end and finalizes it.
    bool Run(sqlite3_stmt* statement, QString& error, int* firstColumn = nullptr) {
        // With several rows firstColumn ends up with the last row's value; with none it keeps what
        // the caller put there, so the caller should initialise it.
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            if (firstColumn) *firstColumn = sqlite3_column_int(statement, 0);
        // Finalizing comes before Fail() and still leaves the failed step's error on the
        // connection, so the message read there is the right one.
        sqlite3_finalize(statement);
        return rc == SQLITE_DONE || Fail(error);
    }
    bool Fail(QString& error) {
        // A null handle after an open means that the engine could not even allocate the
        // connection, so there is nothing to ask for a message. The constant false lets callers
        // fail in one return statement.
        error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
        return false;
    }
    sqlite3* Handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

QString ConfigFolder() {
    // The environment variable replaces the whole folder, not just its root; set but empty, it
    // counts as unset.
    const QString overridden = qEnvironmentVariable("TESSARY_CONFIG_DIR");
    if (!overridden.isEmpty()) return overridden;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Lumevo/Tessary"));
}

bool SamePath(const QString& a, const QString& b) {
    const QFileInfo infoA(a), infoB(b);
    // Canonical paths see through symbolic links but are empty for a missing file, so two
    // different missing files would look the same. Unless both exist, the cleaned absolute paths
    // are compared instead.
    if (infoA.exists() && infoB.exists()) return infoA.canonicalFilePath() == infoB.canonicalFilePath();
    return QDir::cleanPath(infoA.absoluteFilePath()) == QDir::cleanPath(infoB.absoluteFilePath());
}

// Reads the key file, refusing anything others could read or replace.
QByteArray ReadKeyFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // O_NOFOLLOW makes the open fail when the name itself is a symbolic link. The checks below use
    // the open descriptor, so they concern the very file that is read, even if the name is given
    // to another one meanwhile.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throw CToolsLibraryException(QStringLiteral("The key file \"%1\" cannot be read: %2")
                                         .arg(path, QString::fromLocal8Bit(strerror(errno))));
    struct stat status {};
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    bool ok = ::fstat(fd, &status) == 0;
    QString problem;
    // The chain stops at the first problem, so the key is read only after type, owner, mode and
    // size have passed. Mode 0600 has no group or other bits and passes; 0640 has the group's read
    // bit and is refused.
    if (!ok || !S_ISREG(status.st_mode))
        problem = QStringLiteral("The key file \"%1\" is not a regular file.");
    else if (status.st_uid != ::geteuid() || (status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        problem = QStringLiteral("The key file \"%1\" may be read or changed by other users. "
                                 "Make it readable by its owner only (chmod 600).");
    else if (status.st_size != off_t(key.size()) || ::read(fd, key.data(), size_t(key.size())) != key.size())
        problem = QStringLiteral("The key file \"%1\" is damaged.");
    ::close(fd);
    if (!problem.isEmpty()) {
        // A short read may have put part of the key into the buffer, so it is wiped before the
        // exception leaves.
        sodium_memzero(key.data(), size_t(key.size()));
        throw CToolsLibraryException(problem.arg(path));
    }
    return key;
}

// Writes a new random key; the file is owner-only from its first byte and
// appears under its name only when whole.
void MakeKeyFile(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw CToolsLibraryException(QStringLiteral("The folder \"%1\" cannot be created.").arg(folder));
    // Made in the key's own folder because a hard link cannot cross file systems. The object
    // removes its temporary name when it goes out of scope; the linked name stays.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX")); // made with owner-only permissions
    if (!file.open())
        throw CToolsLibraryException(
            QStringLiteral("The key file \"%1\" cannot be created: %2").arg(path, file.errorString()));
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    randombytes_buf(key.data(), size_t(key.size()));
    // The bytes are forced to disk before the link below gives the file its final name, so that
    // name does not come to stand for contents still unwritten.
    const bool written = file.write(key) == key.size() && file.flush() && ::fsync(file.handle()) == 0;
    // Wiped before the result is looked at, so the throwing path leaves no key in this buffer
    // either.
    sodium_memzero(key.data(), size_t(key.size()));
    if (!written)
        throw CToolsLibraryException(
            QStringLiteral("The key file \"%1\" cannot be written: %2").arg(path, file.errorString()));
    // link() never replaces: when another instance made the key meanwhile, that one stays.
    const QByteArray from = QFile::encodeName(file.fileName()), to = QFile::encodeName(path);
    // An existing file counts as success. Create() then reads the key back from the file, so
    // instances starting together end up with the same one.
    if (::link(from.constData(), to.constData()) != 0 && errno != EEXIST)
        throw CToolsLibraryException(QStringLiteral("The key file \"%1\" cannot be created: %2")
                                         .arg(path, QString::fromLocal8Bit(strerror(errno))));
}

} // namespace

CToolsLibrary::CToolsLibrary() = default;

CToolsLibrary::~CToolsLibrary() {
    WipeKey();
}

void CToolsLibrary::WipeKey() {
    // Overwritten first, because clear() only lets go of the memory and leaves its contents.
    if (!m_key.isEmpty()) sodium_memzero(m_key.data(), size_t(m_key.size()));
    m_key.clear();
    // This flag is what the text and database methods check, so they refuse work as soon as the
    // key is gone.
    m_created = false;
}

QString CToolsLibrary::KeyFilePath() {
    return QDir(ConfigFolder()).filePath(QString::fromLatin1(kKeyFileName));
}

void CToolsLibrary::Create() {
    // The old key goes first: if a later step throws, the object is left without a key and not
    // with a stale one.
    WipeKey();
    if (sodium_init() < 0)
        throw CToolsLibraryException(QStringLiteral("The encryption library cannot be started."));
    const QString path = KeyFilePath();
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, so links are tested separately. No
    // key is made in that case, and ReadKeyFile() then refuses the link.
    if (!info.exists() && !info.isSymLink()) MakeKeyFile(path);
    m_key = ReadKeyFile(path);
    m_created = true;
}

void CToolsLibrary::SetErrorLogFolder(const QString& folder) {
    m_errorLogFolder = folder;
}

QString CToolsLibrary::ErrorLogPath() const {
    // An empty path means that no folder has been set; logging and showing the log then do
    // nothing.
    if (m_errorLogFolder.isEmpty()) return {};
    return QDir(m_errorLogFolder).filePath(QString::fromLatin1(kLogFileName));
}

void CToolsLibrary::ShowErrorLog() {
    const QString log = ErrorLogPath();
    if (log.isEmpty()) return;
    if (QFileInfo::exists(log)) {
        CServices::launcher().openUrl(QUrl::fromLocalFile(log));
        return;
    }
    // With nothing logged yet the folder is opened instead, and made first so that there is
    // something to show.
    QDir().mkpath(m_errorLogFolder);
    CServices::launcher().openUrl(QUrl::fromLocalFile(m_errorLogFolder));
}

void CToolsLibrary::LogError(const QString& text) {
    const QString log = ErrorLogPath();
    // Logging is best effort: when the folder or file cannot be had, the message is dropped and
    // the caller's own result is unaffected.
    if (log.isEmpty() || !QDir().mkpath(m_errorLogFolder)) return;
    QFile file(log);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;
    const QString stamp = CServices::clock().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    file.write(QStringLiteral("%1  %2\n").arg(stamp, text).toUtf8());
}

void CToolsLibrary::EncryptDecryptText(QString& result, const QString& text, bool encrypt) {
    // Cleared before text is read, so the two must not be the same string. After a failure the
    // result stays empty, which a caller cannot tell from a sealed empty text.
    result.clear();
    if (!m_created) return;
    if (!encrypt) {
        QByteArray plain;
        if (Decipher(text, plain)) result = QString::fromUtf8(plain);
        sodium_memzero(plain.data(), size_t(plain.size()));
        return;
    }
    QByteArray plain = text.toUtf8();
    // Layout is nonce, authentication code, then ciphertext as long as the text. Five bytes of
    // text make 24 + 16 + 5 = 45 bytes, or 60 Base64 characters. Decipher() relies on the same
    // order.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    // A fresh random nonce for each call, as the cipher must not meet the same nonce twice under
    // one key. The same text therefore seals differently each time, and sealed texts cannot be
    // compared for equality.
    randombytes_buf(out, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.constData()), quint64(plain.size()),
                          out, reinterpret_cast<const unsigned char*>(m_key.constData()));
    sodium_memzero(plain.data(), size_t(plain.size()));
    result = QString::fromLatin1(sealed.toBase64());
}

bool CToolsLibrary::Decipher(const QString& storedText, QByteArray& plain) const {
    plain.clear();
    if (!m_created || storedText.isEmpty()) return false;
    const auto decoded =
        QByteArray::fromBase64Encoding(storedText.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Exactly the overhead is accepted: that is a sealed empty text, which gives true with plain
    // empty. Anything shorter cannot hold nonce and code, and would make the size below negative.
    if (!decoded || decoded.decoded.size() < overhead) return false;
    const auto* in = reinterpret_cast<const unsigned char*>(decoded.decoded.constData());
    plain.resize(decoded.decoded.size() - overhead);
    // Checks the authentication code before it decrypts, so a text sealed with another key or
    // altered since fails here instead of giving garbage.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   in + crypto_secretbox_NONCEBYTES,
                                   quint64(decoded.decoded.size()) - crypto_secretbox_NONCEBYTES, in,
                                   reinterpret_cast<const unsigned char*>(m_key.constData())) != 0) {
        plain.clear();
        return false;
    }
    return true;
}

void CToolsLibrary::GetConnectionInfo(QString& result, const QString& storedText) {
    EncryptDecryptText(result, storedText, false);
}

bool CToolsLibrary::CompactDatabase(const QString& source, const QString& target,
                                    const QString& currentPassword, const QString& newPassword,
                                    int operation) {
    // The operation decides which passwords count: the new one is used only when adding or
    // changing, the current one is ignored when adding.
    return DatabaseOperation(source, target, currentPassword, newPassword, operation);
}

bool CToolsLibrary::ConvertDatabase(const QString& source, const QString& target, const QString& password,
                                    bool toAccdb) {
    // The password is in stored form. The second one is not used, since a conversion takes the
    // source's key over to the target.
    return DatabaseOperation(source, target, password, password, toAccdb ? ConvertToAccdb : ConvertToMdb);
}

bool CToolsLibrary::AddDatabasePassword(const QString& source, const QString& target,
                                        const QString& newPassword) {
    return DatabaseOperation(source, target, QString(), newPassword, AddPassword);
}

bool CToolsLibrary::ChangeDatabasePassword(const QString& source, const QString& target,
                                           const QString& currentPassword, const QString& newPassword) {
    return DatabaseOperation(source, target, currentPassword, newPassword, ChangePassword);
}

bool CToolsLibrary::RemoveDatabasePassword(const QString& source, const QString& target,
                                           const QString& currentPassword) {
    return DatabaseOperation(source, target, currentPassword, QString(), RemovePassword);
}

bool CToolsLibrary::DatabaseOperation(const QString& source, const QString& target,
                                      const QString& currentPassword, const QString& newPassword,
                                      int operation) {
    if (!m_created) return false;
    // Takes the operation codes as one unbroken run from Compact to RemovePassword; a new code has
    // to lie inside it to be accepted.
    if (operation < Compact || operation > RemovePassword) {
        LogError(QStringLiteral("Unknown database operation %1.").arg(operation));
        return false;
    }
    // The current password comes in stored form (none for an add); a new one comes plain.
    QByteArray sourceKey;
    // An empty current password means an unprotected source and leaves the key empty. Adding a
    // password ignores the current one, so that source is opened as plain.
    if (operation != AddPassword && !currentPassword.isEmpty() && !Decipher(currentPassword, sourceKey)) {
        LogError(QStringLiteral("%1: the stored database password cannot be deciphered.").arg(source));
        return false;
    }
    QByteArray targetKey;
    // Removing falls through both branches and leaves the target key empty, which makes Export()
    // write a plain file.
    if (operation == AddPassword || operation == ChangePassword)
        targetKey = newPassword.toUtf8();
    else if (operation != RemovePassword)
        targetKey = sourceKey; // compaction and conversion keep the password

    QString error;
    const bool ok = Export(source, target, sourceKey, targetKey, error);
    // Reached on failure too, as Export() reports by its return value. When both arrays share one
    // buffer, data() detaches the first, so each call wipes a buffer of its own.
    sodium_memzero(sourceKey.data(), size_t(sourceKey.size()));
    sodium_memzero(targetKey.data(), size_t(targetKey.size()));
    if (!ok)
        LogError(QStringLiteral("Operation %1 from \"%2\" to \"%3\" failed: %4")
                     .arg(operation)
                     .arg(source, target, error));
    return ok;
}

bool CToolsLibrary::Export(const QString& source, const QString& target, const QByteArray& sourceKey,
                           const QByteArray& targetKey, QString& error) {
    if (!QFileInfo(source).isFile()) {
        error = QStringLiteral("the database file does not exist");
        return false;
    }
    // Compared by file and not by spelling, so a link to the source is caught as well; otherwise
    // the final rename could replace the database being copied.
    if (target.isEmpty() || SamePath(source, target)) {
        error = QStringLiteral("the target must be another file than the database");
        return false;
    }
    // The copy is written under a temporary name next to the target and takes
    // the target's name only when complete and readable with its key.
    const QString targetFolder = QFileInfo(target).absolutePath();
    // Being in the target's folder keeps the final rename within one file system. Each early
    // return removes the unfinished copy, as the object deletes its file when it goes out of
    // scope.
    QTemporaryFile copy(QDir(targetFolder).filePath(QStringLiteral("ZVQ_XXXXXX.tmp")));
    if (!copy.open()) {
        error = QStringLiteral("no temporary file in \"%1\": %2").arg(targetFolder, copy.errorString());
        return false;
    }
    // Closing keeps the file and its name. The engine opens it by path below and takes an empty
    // file for a new database.
    copy.close();
    const QString copyPath = QFileInfo(copy.fileName()).absoluteFilePath();

    {
        // The block closes this connection before the copy is opened again for the check.
        Connection db;
        if (!db.Open(source, sourceKey, error)) return false;
        int userVersion = 0;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db.Handle(), "PRAGMA main.user_version", -1, &statement, nullptr) != SQLITE_OK)
            return db.Fail(error);
        // The export carries schema and rows but not user_version, so the number is read here and
        // set on the copy afterwards.
        if (!db.Run(statement, error, &userVersion)) return false;

        // Path and key are bound, never spliced into the SQL; an empty key makes a plain file.
        if (sqlite3_prepare_v2(db.Handle(), "ATTACH ? AS target KEY ?", -1, &statement, nullptr) != SQLITE_OK)
            return db.Fail(error);
        const QByteArray copyName = QFile::encodeName(copyPath);
        sqlite3_bind_text(statement, 1, copyName.constData(), int(copyName.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, targetKey.isEmpty() ? "" : targetKey.constData(),
                          int(targetKey.size()), SQLITE_TRANSIENT);
        if (!db.Run(statement, error)) return false;
        const QByteArray setVersion =
            QByteArrayLiteral("PRAGMA target.user_version = ") + QByteArray::number(userVersion);
        const bool exported =
            db.Exec("SELECT sqlcipher_export('target')", error) && db.Exec(setVersion.constData(), error);
        QString detachError;
        // Detached even when the export failed, with a message string of its own so that the
        // export's error is not overwritten.
        const bool detached = db.Exec("DETACH DATABASE target", detachError);
        if (!exported) return false;
        if (!detached) {
            error = detachError;
            return false;
        }
    }
    {
        // Open() reads the schema, so opening the copy with the target key shows that the key fits
        // before anything takes the target's name.
        Connection check;
        if (!check.Open(copyPath, targetKey, error)) return false;
    }
    std::error_code renameError;
    // The rename replaces an existing target in one step; until then the target keeps its old
    // contents, and an error leaves them in place. The error_code form reports a failure without
    // throwing.
    std::filesystem::rename(QFile::encodeName(copyPath).toStdString(),
                            QFile::encodeName(target).toStdString(), renameError);
    if (renameError) {
        error = QStringLiteral("the copy cannot take the name \"%1\": %2")
                    .arg(target, QString::fromLocal8Bit(renameError.message()));
        return false;
    }
    return true;
}
