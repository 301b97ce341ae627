/*
 * Checks what start-up does with folders and files: choosing and creating the working folder,
 * copying support files and a default database, and reading the start-up settings. Masters are
 * written to scratch program and common folders, the app works on them, and then the copies, their
 * modification times and the recorded messages are compared. For support files the modification
 * time links a master to its copy: equal times mean nothing is copied, different times mean the
 * copy is replaced. Settings stay in force within a test, so the order of its steps matters.
 */
#include "LumevoApp.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cerrno>

namespace {
const QStringList kStyleSheets = {QStringLiteral("Colour.CSS"), QStringLiteral("Simple.CSS"),
                                  QStringLiteral("Simple-12pt.CSS")};

// Writes the system-wide settings, not the user's. sync() flushes the value, so that another
// QSettings object can read it.
void setMachineLanguage(int language) {
    QSettings machine(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Lumevo"),
                      QStringLiteral("Tessary"));
    machine.setValue(QStringLiteral("Preferences/Language"), language);
    machine.sync();
}

// ReadWrite opens the file without emptying it. The time has to be set after the contents are
// written, as writing changes it. A failed ASSERT leaves just this helper; the calling test goes
// on.
void setModified(const QString& path, const QDateTime& when) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

qint64 modifiedSecs(const QString& path) {
    return QFileInfo(path).lastModified().toSecsSinceEpoch();
}
} // namespace

class FoldersTest : public AppTest {
protected:
    // A fixed day in the past, so a copy that got the current time instead of its master's would
    // be noticed.
    const QDateTime masterTime = QDateTime(QDate(2023, 5, 1), QTime(12, 0, 0));

    QString master(const QString& name) const { return QDir(commonDir()).filePath(name); }
    QString dataFolder() const { return QDir(dataDir()).filePath(QStringLiteral("Tessary")); }
    QString outlineCopy() const { return QDir(dataFolder()).filePath(QStringLiteral("OutlineDates.ini")); }
    QString styleCopy(const QString& name) const {
        return QDir(dataFolder()).filePath(QStringLiteral("CSS/Talk Request List/") + name);
    }

    // Each style sheet contains its own name, so copies that were mixed up would differ from their
    // masters.
    void writeMasters() {
        writeAll(master(QStringLiteral("OutlineDates.ini")), "[OutlineDates-ENG]\r\nNumberTalks=0\r\n");
        setModified(master(QStringLiteral("OutlineDates.ini")), masterTime);
        for (const QString& name : kStyleSheets) {
            writeAll(master(name), "body {}\n" + name.toLatin1());
            setModified(master(name), masterTime);
        }
    }
};

TEST_F(FoldersTest, FoldersEndWithSeparatorAndComeFromTheOverrides) {
    EXPECT_EQ(app().GetWorkingFolder(), QDir(dataDir()).filePath(QStringLiteral("Tessary/")));
    EXPECT_TRUE(QFileInfo(dataFolder()).isDir());
    EXPECT_EQ(app().GetProgramFolder(), programDir() + QLatin1Char('/'));
    EXPECT_EQ(app().GetCommonDataFolder(), commonDir() + QLatin1Char('/'));

    // A stored folder without its separator still gives proper paths.
    const QString stored = QDir(tempDir()).filePath(QStringLiteral("work"));
    app().SetStringSetting(QStringLiteral("Preferences"), QStringLiteral("WorkingFolder"), stored);
    // This call has to come before the isDir check, because it is what creates the folder; the
    // test doesn't make it beforehand.
    EXPECT_EQ(app().GetWorkingFolder(), stored + QLatin1Char('/'));
    EXPECT_TRUE(QFileInfo(stored).isDir());
}

TEST_F(FoldersTest, ANewDataFolderIsItsOwnersAloneAnExistingOneKeepsItsPermissions) {
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const auto open = ownerOnly | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                      QFileDevice::ExeOther;
    // In octal, ownerOnly is 700, open is 755 and others is 077, the mask for what a closed folder
    // must not grant.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The default folder comes first, because the later rows store a WorkingFolder setting that
    // stays in force.
    const struct {
        const char* name;
        const char* setting; // below the scratch folder; nullptr: the default folder
        bool exists;
        QFileDevice::Permissions expected; // of the owner, group and others
    } cases[] = {
        {"default folder", nullptr, false, ownerOnly},
        {"stored folder below a new folder", "new/data", false, ownerOnly},
        {"existing folder", "shared", true, open},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder =
            c.setting ? QDir(tempDir()).filePath(QString::fromLatin1(c.setting)) : dataFolder();
        if (c.setting)
            app().SetStringSetting(QStringLiteral("Preferences"), QStringLiteral("WorkingFolder"), folder);
        if (c.exists) {
            ASSERT_TRUE(QDir().mkpath(folder));
            // Set explicitly, because the permissions mkpath gives depend on the umask.
            ASSERT_TRUE(QFile::setPermissions(folder, open));
        }
        EXPECT_EQ(app().GetWorkingFolder(), folder + QLatin1Char('/'));
        // QFile::permissions also reports the current user's rights in separate flags. The mask
        // removes them, as they would spoil the comparison.
        EXPECT_EQ(QFile::permissions(folder) & (ownerOnly | others), c.expected);
    }
    // What start-up puts there stays inside the closed folder.
    app().SetStringSetting(QStringLiteral("Preferences"), QStringLiteral("WorkingFolder"), QString());
    writeMasters();
    writeAll(QDir(programDir()).filePath(QStringLiteral("Databases/English.mdb")), "default database");
    ASSERT_TRUE(app().CopyDefaultSupportFiles());
    ASSERT_TRUE(app().EnsureDefaultDatabase());
    // Checked on the folder, not on the files: without rights on it, other users can't reach what
    // lies inside.
    EXPECT_EQ(QFile::permissions(dataFolder()) & others, QFileDevice::Permissions());
    EXPECT_TRUE(QFileInfo::exists(QDir(dataFolder()).filePath(QStringLiteral("Tessary.mdb"))));
}

TEST_F(FoldersTest, FirstStartInstallsFoldersAndFiles) {
    writeMasters();
    writeAll(QDir(programDir()).filePath(QStringLiteral("Databases/English.mdb")), "default database");
    // The master is made read-only because a plain copy would take that over, yet the user's
    // database has to be writable.
    QFile::setPermissions(QDir(programDir()).filePath(QStringLiteral("Databases/English.mdb")),
                          QFileDevice::ReadOwner);

    ASSERT_TRUE(app().CopyDefaultSupportFiles());
    ASSERT_TRUE(app().EnsureDefaultDatabase());
    EXPECT_TRUE(messages().requests().isEmpty());

    EXPECT_EQ(readAll(outlineCopy()), readAll(master(QStringLiteral("OutlineDates.ini"))));
    // The copy carries its master's time, not the time of copying, which lets the next start
    // recognise it as unchanged.
    EXPECT_EQ(modifiedSecs(outlineCopy()), masterTime.toSecsSinceEpoch());
    for (const QString& name : kStyleSheets) {
        EXPECT_EQ(readAll(styleCopy(name)), readAll(master(name))) << name.toStdString();
        EXPECT_EQ(modifiedSecs(styleCopy(name)), masterTime.toSecsSinceEpoch());
    }
    const QString database = QDir(dataFolder()).filePath(QStringLiteral("Tessary.mdb"));
    EXPECT_EQ(readAll(database), QByteArray("default database"));
    EXPECT_TRUE(QFileInfo(database).isWritable());
}

TEST_F(FoldersTest, SecondStartCopiesNothing) {
    writeMasters();
    ASSERT_TRUE(app().CopyDefaultSupportFiles());
    // Same time, other contents: only a copy would bring the master's contents back.
    for (const QString& copy : {outlineCopy(), styleCopy(QStringLiteral("Simple.CSS"))}) {
        writeAll(copy, "untouched");
        setModified(copy, masterTime);
    }
    ASSERT_TRUE(app().CopyDefaultSupportFiles());
    EXPECT_EQ(readAll(outlineCopy()), QByteArray("untouched"));
    EXPECT_EQ(readAll(styleCopy(QStringLiteral("Simple.CSS"))), QByteArray("untouched"));
}

// Any difference in time counts, so a copy older than the master is replaced just like a newer
// one, and the user's edits are lost.
TEST_F(FoldersTest, ChangedCopyIsReplaced) {
    struct Case {
        const char* name;
        QDateTime copyTime;
        bool readOnly;
    };
    const Case cases[] = {
        {"edited", QDateTime(QDate(2024, 3, 9), QTime(9, 0)), false},
        {"older than the master", QDateTime(QDate(2020, 1, 1), QTime(0, 0)), false},
        {"read-only", QDateTime(QDate(2024, 3, 9), QTime(9, 0)), true},
    };
    writeMasters();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(app().CopyDefaultSupportFiles());
        const QString copy = styleCopy(QStringLiteral("Colour.CSS"));
        writeAll(copy, "edited by the user");
        setModified(copy, c.copyTime);
        // Comes last, because writeAll and setModified need to open the file for writing.
        if (c.readOnly) QFile::setPermissions(copy, QFileDevice::ReadOwner);

        ASSERT_TRUE(app().CopyDefaultSupportFiles());
        EXPECT_EQ(readAll(copy), readAll(master(QStringLiteral("Colour.CSS"))));
        EXPECT_EQ(modifiedSecs(copy), masterTime.toSecsSinceEpoch());
    }
}

// Installing stops at the first master that is missing, so Simple-12pt.CSS isn't copied in either
// round although its master is there.
TEST_F(FoldersTest, MissingMasterEndsStartUpWithItsMessage) {
    for (const QString& missing : {QStringLiteral("OutlineDates.ini"), QStringLiteral("Simple.CSS")}) {
        SCOPED_TRACE(missing.toStdString());
        // Removes the copies of the earlier round. writeMasters below brings back the master
        // deleted there, so one file is missing at a time.
        QDir(dataFolder()).removeRecursively();
        messages().clear();
        writeMasters();
        QFile::remove(master(missing));

        EXPECT_FALSE(app().CopyDefaultSupportFiles());
        ASSERT_EQ(messages().requests().size(), 1);
        const MessageRequest& request = messages().requests().front();
        EXPECT_TRUE(request.isTaskDialog);
        EXPECT_EQ(request.stringId, 313);
        EXPECT_EQ(request.mainInstruction, QStringLiteral("Installing Application Files"));
        EXPECT_EQ(request.caption, QStringLiteral("Tessary"));
        EXPECT_EQ(request.icon, MsgIcon::Error);
        // The first line is the system's text for ENOENT, followed by the full path of the master,
        // not of the copy.
        EXPECT_EQ(request.text,
                  QStringLiteral("No such file or directory\n\n%1\n\nTessary will now close down.")
                      .arg(master(missing)));
        EXPECT_TRUE(request.footer.contains(QStringLiteral("mailto:")));
        // Nothing after the missing file was installed.
        EXPECT_FALSE(QFileInfo::exists(styleCopy(QStringLiteral("Simple-12pt.CSS"))));
    }
}

TEST_F(FoldersTest, StyleFolderThatCannotBeMadeEndsStartUp) {
    writeMasters();
    // A plain file of that name blocks the folder even when the tests run as root, which
    // permissions wouldn't.
    writeAll(QDir(dataFolder()).filePath(QStringLiteral("CSS")), "a file where the folder belongs");
    EXPECT_FALSE(app().CopyDefaultSupportFiles());
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().front().stringId, 312);
    EXPECT_EQ(messages().requests().front().mainInstruction, QStringLiteral("Creating Working Data Folder"));
}

// The machine language picks the master's name, and AccDbMode picks the extension of both master
// and copy: language 1 copies Spanish.mdb to Tessary.mdb, mode 1 copies English.accdb to
// Tessary.accdb. Languages 4, 7 and 31 get the English one. In the last row mode 1 finds just an
// .mdb, so nothing is copied and a message appears.
TEST_F(FoldersTest, DefaultDatabaseByMachineLanguageAndKind) {
    struct Case {
        int machineLanguage; // -1: none set
        int accDbMode;       // -1: none set
        const char* master;  // file in Databases, empty for none
        const char* copied;  // file expected in the data folder, empty for none
        bool ok;
    };
    const Case cases[] = {
        {-1, -1, "English.mdb", "Tessary.mdb", true},
        {1, -1, "Spanish.mdb", "Tessary.mdb", true},
        {4, -1, "English.mdb", "Tessary.mdb", true}, // Dutch installs the English one
        {7, 0, "English.mdb", "Tessary.mdb", true},  // and so does Swedish
        {31, -1, "English.mdb", "Tessary.mdb", true},
        {-1, 1, "English.accdb", "Tessary.accdb", true},
        {-1, 1, "English.mdb", "", false}, // no master of this kind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.machineLanguage << " " << c.accDbMode << " " << c.master);
        QDir(dataFolder()).removeRecursively();
        // Leaves the row's own master as the sole candidate. Its contents are its name, so the
        // copy shows which file it came from.
        QDir(QDir(programDir()).filePath(QStringLiteral("Databases"))).removeRecursively();
        messages().clear();
        QSettings machine(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Lumevo"),
                          QStringLiteral("Tessary"));
        machine.clear();
        machine.sync();
        if (c.machineLanguage >= 0) setMachineLanguage(c.machineLanguage);
        // A value left from the row before would decide this one, so -1 removes the setting
        // instead of skipping it.
        if (c.accDbMode >= 0)
            app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("AccDbMode"), c.accDbMode);
        else
            app().Settings().Remove(QStringLiteral("Preferences"), QStringLiteral("AccDbMode"));
        writeAll(QDir(programDir()).filePath(QStringLiteral("Databases/") + QLatin1String(c.master)),
                 QByteArray(c.master));

        EXPECT_EQ(app().EnsureDefaultDatabase(), c.ok);
        if (c.ok) {
            EXPECT_EQ(readAll(QDir(dataFolder()).filePath(QLatin1String(c.copied))), QByteArray(c.master));
            EXPECT_TRUE(messages().requests().isEmpty());
        } else {
            ASSERT_EQ(messages().requests().size(), 1);
            EXPECT_EQ(messages().requests().front().text,
                      QStringLiteral("The default database does not exist!"));
            EXPECT_EQ(messages().requests().front().icon, MsgIcon::Error);
        }
    }
}

// The two files differ in contents, so the check shows that a default database doesn't overwrite
// the user's own data.
TEST_F(FoldersTest, ExistingDatabaseIsKept) {
    writeAll(QDir(dataFolder()).filePath(QStringLiteral("Tessary.mdb")), "mine");
    writeAll(QDir(programDir()).filePath(QStringLiteral("Databases/English.mdb")), "default");
    EXPECT_TRUE(app().EnsureDefaultDatabase());
    EXPECT_EQ(readAll(QDir(dataFolder()).filePath(QStringLiteral("Tessary.mdb"))), QByteArray("mine"));
}

// ReadStartupSettings returns false when no WorkingFolder is stored; it then leaves the path as it
// was but still writes the accdb flag. That flag starts as true so that its change to false is
// visible. The password keeps its old value until a JET Connection Info entry exists.
TEST_F(FoldersTest, StartupSettings) {
    QString path = QStringLiteral("unchanged");
    QString password = QStringLiteral("kept");
    bool accdb = true;
    EXPECT_FALSE(app().ReadStartupSettings(path, accdb, password));
    EXPECT_FALSE(accdb);
    EXPECT_EQ(path, QStringLiteral("unchanged"));

    app().SetStringSetting(QStringLiteral("Preferences"), QStringLiteral("WorkingFolder"),
                           QStringLiteral("/data/x"));
    ASSERT_TRUE(app().ReadStartupSettings(path, accdb, password));
    EXPECT_EQ(path, QStringLiteral("/data/x/Tessary.mdb"));
    EXPECT_FALSE(accdb);
    EXPECT_EQ(password, QStringLiteral("kept"));

    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("AccDbMode"), 1);
    app().SetStringSetting(QStringLiteral("Preferences"), QStringLiteral("JET Connection Info"),
                           QStringLiteral("sealed"));
    ASSERT_TRUE(app().ReadStartupSettings(path, accdb, password));
    EXPECT_EQ(path, QStringLiteral("/data/x/Tessary.accdb"));
    EXPECT_TRUE(accdb);
    EXPECT_EQ(password, QStringLiteral("sealed"));

    // An empty or blank folder means the default data folder, as for every other reader.
    for (const QString& blank : {QString(), QStringLiteral("  ")}) {
        app().SetStringSetting(QStringLiteral("Preferences"), QStringLiteral("WorkingFolder"), blank);
        ASSERT_TRUE(app().ReadStartupSettings(path, accdb, password));
        EXPECT_EQ(path, QDir(app().GetWorkingFolder()).filePath(QStringLiteral("Tessary.accdb")));
        EXPECT_EQ(path, QDir(dataFolder()).filePath(QStringLiteral("Tessary.accdb")));
    }
}

// POSIX mkdir reports EEXIST for an existing folder and an existing file alike. Here the two
// differ: the folder counts as success and gives 0, the file gives ENOTDIR. A missing parent isn't
// created and gives ENOENT.
TEST_F(FoldersTest, CreateFolderCodes) {
    const QDir temp(tempDir());
    writeAll(temp.filePath(QStringLiteral("file")), "x");
    EXPECT_EQ(CLumevoApp::CreateFolder(tempDir()), 0u);
    EXPECT_EQ(CLumevoApp::CreateFolder(temp.filePath(QStringLiteral("new"))), 0u);
    EXPECT_TRUE(QFileInfo(temp.filePath(QStringLiteral("new"))).isDir());
    EXPECT_EQ(CLumevoApp::CreateFolder(temp.filePath(QStringLiteral("a/b"))),
              DWORD(ENOENT)); // one level only
    EXPECT_EQ(CLumevoApp::CreateFolder(temp.filePath(QStringLiteral("file"))), DWORD(ENOTDIR));
}

TEST_F(FoldersTest, DeleteToRecycleBinUsesTheTrash) {
    // Keep the trash inside the test's own folders.
    const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
    const QString home = QDir(tempDir()).filePath(QStringLiteral("xdg"));
    ASSERT_TRUE(QDir().mkpath(home));
    // The environment belongs to the whole process. After this line the test uses EXPECT and no
    // ASSERT of its own, so a failed check still reaches the lines that put the old value back.
    qputenv("XDG_DATA_HOME", home.toUtf8());
    const QString file = QDir(tempDir()).filePath(QStringLiteral("old.CRS"));
    writeAll(file, "script");

    // Starts at a value that is no expected code, so the check for 0 shows that the call wrote it.
    DWORD result = 99;
    EXPECT_TRUE(DeleteToRecycleBin(file, result));
    EXPECT_EQ(result, 0u);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo::exists(QDir(home).filePath(QStringLiteral("Trash/files/old.CRS"))));
    EXPECT_FALSE(DeleteToRecycleBin(file, result));
    EXPECT_EQ(result, DWORD(ENOENT));

    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing, so isNull keeps the two apart.
    if (oldHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldHome);
}
