/*
 * Tests a library that enciphers passwords with a per-user key file and copies databases to add,
 * change or remove a password, to compact or to convert. Most tests build a database with plain
 * SQLite calls, run an operation from a source to a new target, and count rows in the result
 * through SQLite again, so the check does not lean on the library. A current password goes in as
 * its enciphered stored form, a new one as plain text. Create has to succeed before any of these
 * operations can.
 */
#include "ToolsLibrary.h"
#include "Database.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The 16 bytes include the null after the 3. A plain database starts with them and a keyed one
// does not, which is how the tests tell the two apart.
const QByteArray kPlainHeader("SQLite format 3\0", 16);

// A small database of `rows` rows with user_version 7, keyed when `key` is not empty.
void MakeDatabase(const QString& path, const QByteArray& key, int rows) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    if (!key.isEmpty()) {
        // The key must be set before the first statement, as the pages written from then on are
        // enciphered with it.
        ASSERT_EQ(sqlite3_key(db, key.constData(), int(key.size())), SQLITE_OK);
    }
    // The recursive query yields 1 before it compares with rows, so rows below 1 still gives one
    // row. Each name is padded by 200 letters to give the file real size, and user_version is a
    // setting that a copy of the tables alone would lose.
    const QByteArray sql =
        "CREATE TABLE People(id INTEGER PRIMARY KEY, name TEXT);"
        "PRAGMA user_version = 7; BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        QByteArray::number(rows) +
        ") INSERT INTO People(name) SELECT printf('person %d %.200c', i, 'x') FROM n; COMMIT;";
    ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Runs a statement that gives one number; -1 when the file does not open with the key.
int Query(const QString& path, const QByteArray& key, const char* sql) {
    sqlite3* db = nullptr;
    int result = -1;
    // Read-only, so a check can neither change the file nor create a missing one. sqlite3_key does
    // not report a wrong key; that shows when the file is first read for the statement, and the
    // result stays -1.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK &&
        (key.isEmpty() || sqlite3_key(db, key.constData(), int(key.size())) == SQLITE_OK)) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            result = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    // SQLite usually hands out a handle even when opening fails, so it is closed on each path;
    // closing or finalizing null does nothing.
    sqlite3_close(db);
    return result;
}
int Rows(const QString& path, const QByteArray& key) {
    return Query(path, key, "SELECT count(*) FROM People");
}

class ToolsLibraryTest : public TessaryTest {
protected:
    // The base goes first, since the key file and the log folder lie below folders that it
    // provides.
    void SetUp() override {
        TessaryTest::SetUp();
        tools.Create();
        tools.SetErrorLogFolder(QDir(dataDir()).filePath(QStringLiteral("ZVQToolsLibraryErrorLogs")));
    }
    QString db(const QString& name) const { return QDir(tempDir()).filePath(name); }
    QString stored(const QString& password) {
        QString result;
        tools.EncryptDecryptText(result, password, true);
        return result;
    }
    QStringList tempFolderEntries() const { return QDir(tempDir()).entryList(QDir::Files); }

    CToolsLibrary tools;
};

} // namespace

TEST_F(ToolsLibraryTest, KeyFileIsOwnerOnlyAndKeptAcrossInstances) {
    const QFileInfo info(CToolsLibrary::KeyFilePath());
    ASSERT_TRUE(info.exists());
    EXPECT_TRUE(info.filePath().startsWith(settingsDir()));
    EXPECT_EQ(info.size(), 32);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(info.filePath()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);

    // The second instance can decipher only if it takes the key from the file instead of making a
    // new one.
    CToolsLibrary second;
    second.Create();
    QString plain;
    second.EncryptDecryptText(plain, stored(QStringLiteral("secret")), false);
    EXPECT_EQ(plain, QStringLiteral("secret"));
}

TEST_F(ToolsLibraryTest, CreateRefusesAnUnsafeOrDamagedKeyFile) {
    const QString path = CToolsLibrary::KeyFilePath();
    // Kept to put the file back after each case, as the next one must start from a good key.
    const QByteArray good = readAll(path);
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"readable by others",
         [&] { QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther); }},
        {"readable by the group", [&] { QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup); }},
        {"writable by others", [&] { QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOther); }},
        {"unreadable", [&] { QFile::setPermissions(path, QFile::WriteOwner | QFile::WriteUser); }},
        {"too short", [&] { writeAll(path, good.left(10)); }},
        {"a symbolic link",
         [&] {
             // Through the link the same good bytes and mode are found, so the link itself has to
             // be the reason for refusal.
             QFile::rename(path, path + QStringLiteral(".real"));
             QFile::link(path + QStringLiteral(".real"), path);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (::geteuid() == 0 && QByteArray(c.what) == "unreadable") continue; // root reads anything
        c.spoil();
        CToolsLibrary other;
        try {
            other.Create();
            ADD_FAILURE() << "Create accepted a key file that is " << c.what;
        } catch (const CToolsLibraryException& e) {
            EXPECT_TRUE(e.ErrorMessage().contains(path));
        }
        // A refused Create leaves the object unusable: enciphering then gives an empty text and
        // not the plain one.
        EXPECT_FALSE(other.IsCreated());
        QString result;
        other.EncryptDecryptText(result, QStringLiteral("x"), true);
        EXPECT_TRUE(result.isEmpty());
        // Back to the good key for the next case.
        QFile::remove(path);
        QFile::remove(path + QStringLiteral(".real"));
        // The link is already removed, or this would write through it. The new file gets its mode
        // from the umask, often readable by others, so the mode is set afterwards.
        writeAll(path, good);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
}

TEST_F(ToolsLibraryTest, EncipheringRoundTrips) {
    for (const QString& text : {QString(), QStringLiteral("secret"), QStringLiteral("Pässwörd ✓ 密码"),
                                QStringLiteral(" blank "), QString(500, QLatin1Char('z'))}) {
        // Even an empty text has a non-empty stored form, so an empty password differs from none
        // stored.
        const QString once = stored(text), twice = stored(text);
        EXPECT_FALSE(once.isEmpty());
        EXPECT_NE(once, twice); // a fresh nonce every time
        // Every string contains the empty one, so the check would fail for it.
        if (!text.isEmpty()) {
            EXPECT_FALSE(once.contains(text));
        }
        QString plain, connection;
        tools.EncryptDecryptText(plain, once, false);
        tools.GetConnectionInfo(connection, twice);
        EXPECT_EQ(plain, text);
        EXPECT_EQ(connection, text);
    }
}

TEST_F(ToolsLibraryTest, StoredFormsThatDoNotDecipherGiveNothing) {
    // A stored form made under another user's key.
    QTemporaryDir otherConfig;
    // The folder named by this variable is where Create finds or makes its key, so this instance
    // gets one of its own. It is set back below before the fixture's library is used again.
    qputenv("TESSARY_CONFIG_DIR", otherConfig.path().toUtf8());
    CToolsLibrary elsewhere;
    elsewhere.Create();
    QString foreign;
    elsewhere.EncryptDecryptText(foreign, QStringLiteral("secret"), true);
    qputenv("TESSARY_CONFIG_DIR", settingsDir().toUtf8());

    QString tampered = stored(QStringLiteral("secret"));
    // Always a different character, whatever stood there. A changed form must be refused as a
    // whole and not deciphered to other text.
    tampered[10] = tampered[10] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    for (const QString& form :
         {foreign, tampered, QStringLiteral("secret"), QStringLiteral("c2VjcmV0"),
          QStringLiteral("***not base64***"), QString(), stored(QStringLiteral("x")).left(20)}) {
        // Filled beforehand, because a failure must clear the result and not leave old text in it.
        QString plain = QStringLiteral("left over"), connection = QStringLiteral("left over");
        tools.EncryptDecryptText(plain, form, false);
        tools.GetConnectionInfo(connection, form);
        EXPECT_TRUE(plain.isEmpty()) << form.toStdString();
        EXPECT_TRUE(connection.isEmpty()) << form.toStdString();
    }
}

// Each result is the source of the next step: added, changed, removed. With the original that
// leaves four files in the folder.
TEST_F(ToolsLibraryTest, PasswordCanBeAddedChangedAndRemoved) {
    const QString plainDb = db(QStringLiteral("Data.accdb"));
    MakeDatabase(plainDb, {}, 50);
    const QByteArray original = readAll(plainDb);

    const QString added = db(QStringLiteral("added.tmp"));
    ASSERT_TRUE(tools.AddDatabasePassword(plainDb, added, QStringLiteral("Pässwort")));
    EXPECT_EQ(readAll(plainDb), original); // the source stays as it was
    EXPECT_FALSE(readAll(added).startsWith(kPlainHeader));
    // The file is keyed with the password's UTF-8 bytes, so a different case of one letter is a
    // wrong key.
    EXPECT_EQ(Rows(added, "Pässwort"), 50);
    EXPECT_EQ(Rows(added, {}), -1);
    EXPECT_EQ(Rows(added, "pässwort"), -1);
    EXPECT_EQ(Query(added, "Pässwort", "PRAGMA user_version"), 7);

    const QString changed = db(QStringLiteral("changed.tmp"));
    ASSERT_TRUE(tools.ChangeDatabasePassword(added, changed, stored(QStringLiteral("Pässwort")),
                                             QStringLiteral("new one")));
    EXPECT_FALSE(readAll(changed).startsWith(kPlainHeader));
    EXPECT_EQ(Rows(changed, "new one"), 50);
    EXPECT_EQ(Rows(changed, "Pässwort"), -1);

    const QString removed = db(QStringLiteral("removed.tmp"));
    ASSERT_TRUE(tools.RemoveDatabasePassword(changed, removed, stored(QStringLiteral("new one"))));
    EXPECT_TRUE(readAll(removed).startsWith(kPlainHeader));
    EXPECT_EQ(Rows(removed, {}), 50);
    EXPECT_EQ(Query(removed, {}, "PRAGMA user_version"), 7);

    // Only the results are left: no temporary copies.
    EXPECT_EQ(tempFolderEntries().size(), 4);
}

TEST_F(ToolsLibraryTest, CompactionKeepsRowsAndPasswordAndShrinksTheFile) {
    // The key's length, 0 or 2, also names the files, so the two rounds do not meet.
    for (const QByteArray& key : {QByteArray(), QByteArray("pw")}) {
        SCOPED_TRACE(key.constData());
        const QString source = db(QStringLiteral("Big%1.mdb").arg(key.size()));
        MakeDatabase(source, key, 2000);
        sqlite3* handle = nullptr;
        sqlite3_open(QFile::encodeName(source).constData(), &handle);
        if (!key.isEmpty()) sqlite3_key(handle, key.constData(), int(key.size()));
        // Deleting 1900 of 2000 rows frees pages inside the file, but SQLite does not give them
        // back by default, so the source stays large for the comparison.
        ASSERT_EQ(sqlite3_exec(handle, "DELETE FROM People WHERE id > 100", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(handle);

        const QString target = db(QStringLiteral("compact%1.tmp").arg(key.size()));
        // No password is passed as an empty string, not as an enciphered empty one.
        const QString current = key.isEmpty() ? QString() : stored(QString::fromUtf8(key));
        ASSERT_TRUE(tools.CompactDatabase(source, target, current, QString(), CToolsLibrary::Compact));
        EXPECT_EQ(Rows(target, key), 100);
        // A twentieth of the rows is left; asking for a quarter of the size leaves room for pages
        // that do not shrink with them.
        EXPECT_LT(QFileInfo(target).size() * 4, QFileInfo(source).size());
        EXPECT_EQ(readAll(target).startsWith(kPlainHeader), key.isEmpty());
    }
}

TEST_F(ToolsLibraryTest, ConversionWritesTheSameDataUnderTheOtherName) {
    const QString mdb = db(QStringLiteral("Data.mdb"));
    MakeDatabase(mdb, "pw", 30);
    const QString accdb = db(QStringLiteral("Data.accdb"));
    // The flag is true towards accdb and false towards mdb. Both are SQLite files, so the data and
    // the key have to come through unchanged.
    ASSERT_TRUE(tools.ConvertDatabase(mdb, accdb, stored(QStringLiteral("pw")), true));
    EXPECT_EQ(Rows(accdb, "pw"), 30);
    const QString back = db(QStringLiteral("Back.mdb"));
    ASSERT_TRUE(tools.ConvertDatabase(accdb, back, stored(QStringLiteral("pw")), false));
    EXPECT_EQ(Rows(back, "pw"), 30);
    EXPECT_EQ(Query(back, "pw", "PRAGMA user_version"), 7);
}

TEST_F(ToolsLibraryTest, FailuresLeaveTheSourceAndNoTargetAndAreLogged) {
    const QString source = db(QStringLiteral("Data.accdb"));
    MakeDatabase(source, "pw", 10);
    const QByteArray original = readAll(source);
    const QString notADatabase = db(QStringLiteral("notes.txt"));
    writeAll(notADatabase, QByteArray(4096, 'n'));
    // Opens and reads, but its index names a collation no connection of ours has,
    // so the export stops part way.
    const QString foreignIndex = db(QStringLiteral("Foreign.mdb"));
    MakeDatabase(foreignIndex, {}, 10);
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(foreignIndex).constData(), &raw), SQLITE_OK);
        const auto reverse = [](void*, int a, const void* x, int b, const void* y) {
            return -std::memcmp(x, y, size_t(std::min(a, b)));
        };
        // The function exists on this connection alone; the file keeps just the name Reverse in
        // its schema.
        sqlite3_create_collation(raw, "Reverse", SQLITE_UTF8, nullptr, reverse);
        EXPECT_EQ(sqlite3_exec(raw, "CREATE INDEX ByName ON People(name COLLATE Reverse)", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    }

    struct Case {
        const char* what;
        std::function<bool(const QString& target)> run;
    };
    // A current password is refused for the wrong case, PW for pw, and also for coming in plain:
    // pw is the right password here but not in its stored form.
    const Case cases[] = {
        {"wrong current password",
         [&](const QString& t) {
             return tools.RemoveDatabasePassword(source, t, stored(QStringLiteral("PW")));
         }},
        {"undecipherable current password",
         [&](const QString& t) {
             return tools.ChangeDatabasePassword(source, t, QStringLiteral("pw"), QStringLiteral("x"));
         }},
        {"no current password for a keyed file",
         [&](const QString& t) { return tools.CompactDatabase(source, t, QString(), QString(), 0); }},
        {"add to a keyed file",
         [&](const QString& t) { return tools.AddDatabasePassword(source, t, QStringLiteral("x")); }},
        {"missing source",
         [&](const QString& t) {
             return tools.CompactDatabase(db(QStringLiteral("none.mdb")), t, QString(), QString(), 0);
         }},
        {"not a database",
         [&](const QString& t) { return tools.ConvertDatabase(notADatabase, t, QString(), true); }},
        {"target is the source",
         [&](const QString&) {
             return tools.CompactDatabase(source, source, stored(QStringLiteral("pw")), QString(), 0);
         }},
        {"unknown operation",
         [&](const QString& t) {
             return tools.CompactDatabase(source, t, stored(QStringLiteral("pw")), QString(), 6);
         }},
        {"export fails part way",
         [&](const QString& t) { return tools.CompactDatabase(foreignIndex, t, QString(), QString(), 0); }},
    };
    // The listing must be the same after each case, which rules out a target, a partial copy and a
    // journal.
    const QStringList before = tempFolderEntries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed per case, so the entry read below belongs to this failure.
        QFile::remove(tools.ErrorLogPath());
        EXPECT_FALSE(c.run(db(QStringLiteral("target.tmp"))));
        EXPECT_EQ(tempFolderEntries(), before);
        EXPECT_EQ(readAll(source), original);
        const QByteArray log = readAll(tools.ErrorLogPath());
        // The expected time is fixed, so the test environment has to supply the clock.
        EXPECT_TRUE(log.startsWith("2024-03-09 10:00:00")) << log.constData();
        EXPECT_FALSE(log.contains("pw")) << log.constData(); // never a password in the log
    }
}

TEST_F(ToolsLibraryTest, WithoutCreateEverythingFails) {
    CToolsLibrary none;
    const QString source = db(QStringLiteral("Data.mdb"));
    MakeDatabase(source, {}, 3);
    const QString target = db(QStringLiteral("t.tmp"));
    // The source is a good database and the stored forms come from the created library, so the
    // missing Create is the one reason for failure.
    EXPECT_FALSE(none.CompactDatabase(source, target, QString(), QString(), 0));
    EXPECT_FALSE(none.ConvertDatabase(source, target, QString(), true));
    EXPECT_FALSE(none.AddDatabasePassword(source, target, QStringLiteral("x")));
    EXPECT_FALSE(
        none.ChangeDatabasePassword(source, target, stored(QStringLiteral("a")), QStringLiteral("x")));
    EXPECT_FALSE(none.RemoveDatabasePassword(source, target, stored(QStringLiteral("a"))));
    QString text = QStringLiteral("left over");
    none.GetConnectionInfo(text, stored(QStringLiteral("a")));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(ToolsLibraryTest, ShowErrorLogOpensTheLogInTheDataFolder) {
    tools.ShowErrorLog(); // nothing logged yet: the folder
    // A missing source is a cheap way to get an entry written to the log.
    EXPECT_FALSE(tools.CompactDatabase(db(QStringLiteral("none.mdb")), db(QStringLiteral("t.tmp")), QString(),
                                       QString(), 0));
    tools.ShowErrorLog();
    const QString folder = QDir(dataDir()).filePath(QStringLiteral("ZVQToolsLibraryErrorLogs"));
    ASSERT_EQ(launcher().launches().size(), 2);
    EXPECT_EQ(launcher().launches()[0].target, QUrl::fromLocalFile(folder).toString());
    EXPECT_EQ(launcher().launches()[1].target, QUrl::fromLocalFile(tools.ErrorLogPath()).toString());
    EXPECT_TRUE(tools.ErrorLogPath().startsWith(folder));
}

TEST_F(ToolsLibraryTest, DatabaseOfTheProgramsOwnLayerIsExported) {
    // Its text columns use the layer's collation, which a bare connection lacks.
    const QString source = db(QStringLiteral("Layer.mdb"));
    CDatabase::Create(source);
    {
        // The inner block closes the connection, so the file is complete before it is copied.
        CDatabase layer;
        layer.Open(source);
        layer.ExecuteSQL(
            QStringLiteral("CREATE TABLE [Notes] ([id] Autoincrement, [text] VARCHAR(50) NOT NULL)"));
        // Copying the rows fills this index too, and that calls the collation, so the exporting
        // connection must have it installed.
        layer.ExecuteSQL(QStringLiteral("CREATE INDEX [ByText] ON [Notes] ([text])"));
        layer.ExecuteSQL(QStringLiteral("INSERT INTO [Notes] ([text]) VALUES ('Äpfel')"));
    }
    const QString target = db(QStringLiteral("Layer.copy"));
    ASSERT_TRUE(tools.AddDatabasePassword(source, target, QStringLiteral("pw")))
        << readAll(tools.ErrorLogPath()).toStdString();
    CDatabase copy;
    // Opened through the layer, with the key as raw bytes and not in stored form.
    copy.Open(target, QByteArrayLiteral("pw"));
    EXPECT_EQ(copy.GetColumns(QStringLiteral("Notes")).size(), 2);
}
