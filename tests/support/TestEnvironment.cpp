/*
 * Gives each test a private world: a temporary folder tree, settings and environment variables
 * that point into it, and scripted doubles for message boxes, file dialogs, launcher and clock.
 * AppTest builds the application object on top of that and adds database helpers. Set-up goes from
 * folders to services to application, and tear-down runs the other way. The free functions at the
 * end wait for conditions while keeping Qt's event loop going.
 */
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QThread>

void TessaryTest::SetUp() {
    m_root = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_root->isValid());
    for (const char* sub :
         {"appdata", "program", "common", "tmp", "settings/user", "settings/system", "xdgdata"})
        ASSERT_TRUE(QDir(m_root->path()).mkpath(QString::fromLatin1(sub)));

    // Settings never touch the real user's store.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       m_root->filePath(QStringLiteral("settings/user")));
    // setPath affects only QSettings objects made later, so these calls must precede anything that
    // reads settings. Native and INI formats are both redirected, each for user and system scope.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                       m_root->filePath(QStringLiteral("settings/system")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       m_root->filePath(QStringLiteral("settings/user")));
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope,
                       m_root->filePath(QStringLiteral("settings/system")));
    // Environment variables belong to the whole process and pass to child processes, so programs
    // started by a test use the same folders. Each SetUp points them at its new root.
    qputenv("TESSARY_APPDATA_DIR", dataDir().toUtf8());
    qputenv("TESSARY_PROGRAM_DIR", programDir().toUtf8());
    qputenv("TESSARY_COMMON_DIR", commonDir().toUtf8());
    qputenv("TESSARY_CONFIG_DIR", settingsDir().toUtf8());
    // The desktop entries a start writes stay out of the user's own folders.
    // It exists, so that a file moved to the trash goes to the trash there, not to the current folder.
    QDir().mkpath(m_root->filePath(QStringLiteral("xdgdata")));
    qputenv("XDG_DATA_HOME", m_root->filePath(QStringLiteral("xdgdata")).toUtf8());

    auto messages = std::make_unique<ScriptedMessageBox>();
    // CServices takes ownership below; the raw pointer is kept so that the test can script and
    // inspect the double. It must not be used after TearDown. The other three doubles follow the
    // same pattern.
    m_messages = messages.get();
    CServices::setMessageBox(std::move(messages));
    auto dialogs = std::make_unique<ScriptedFileDialog>();
    m_fileDialogs = dialogs.get();
    CServices::setFileDialog(std::move(dialogs));
    auto launcher = std::make_unique<RecordingProcessLauncher>();
    m_launcher = launcher.get();
    CServices::setLauncher(std::move(launcher));
    auto clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 9), QTime(10, 0)));
    m_clock = clock.get();
    CServices::setClock(std::move(clock));
}

// The services are reset while the folder still exists; dropping m_root then deletes the whole
// tree from disk.
void TessaryTest::TearDown() {
    CServices::reset();
    m_root.reset();
}

// Like the other folder getters, valid only between SetUp and TearDown, because it goes through
// m_root.
QString TessaryTest::dataDir() const {
    return m_root->filePath(QStringLiteral("appdata"));
}
QString TessaryTest::programDir() const {
    return m_root->filePath(QStringLiteral("program"));
}
QString TessaryTest::commonDir() const {
    return m_root->filePath(QStringLiteral("common"));
}
QString TessaryTest::tempDir() const {
    return m_root->filePath(QStringLiteral("tmp"));
}
// The executable's path serves to find the built Databases folder next to it. QFile::copy does not
// overwrite, so a second call within one test fails.
void TessaryTest::InstallProgramFiles(const QString& executable) {
    for (const char* name : {"OutlineDates.ini", "Colour.CSS", "Simple.CSS", "Simple-12pt.CSS"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(TESSARY_SOURCE_DIR "/resources/common/") + QLatin1String(name),
                                QDir(commonDir()).filePath(QLatin1String(name))));
    ASSERT_TRUE(QDir(programDir()).mkpath(QStringLiteral("Databases")));
    const QDir built = QFileInfo(executable).dir();
    ASSERT_TRUE(QFile::copy(built.filePath(QStringLiteral("Databases/English.mdb")),
                            QDir(programDir()).filePath(QStringLiteral("Databases/English.mdb"))));
}

QString TessaryTest::settingsDir() const {
    return m_root->filePath(QStringLiteral("settings"));
}

// A file that cannot be opened looks the same as an empty one; test for existence where the
// difference matters.
QByteArray TessaryTest::readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// Makes missing parent folders and replaces an old file. The bytes go out unchanged, line ends
// included, and are on disk on return because the QFile closes there.
void TessaryTest::writeAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void AppTest::SetUp() {
    TessaryTest::SetUp();
    // Created last, so that the application starts with the redirected folders and the doubles in
    // place.
    m_app = std::make_unique<CLumevoApp>();
}

// Leaves a new, open database in the temporary folder; rows() needs one to be open.
void AppTest::openNewDatabase() {
    const QString path = QDir(tempDir()).filePath(QStringLiteral("Tessary.mdb"));
    CDatabase::Create(path);
    m_app->SetDatabasePath(path);
    ASSERT_TRUE(m_app->OpenDatabase());
}

// Gives one string per record with the fields joined by a bar, so the values 1 and Intro become
// "1|Intro". No records give an empty list.
QStringList AppTest::rows(const QString& sql) {
    QStringList lines;
    CRecordset rs(&db());
    rs.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QStringList fields;
        for (short i = 0; i < rs.GetODBCFieldCount(); ++i)
            fields << rs.GetFieldValue(i);
        lines << fields.join(u'|');
    }
    return lines;
}

void AppTest::TearDown() {
    // The application goes first, while the services and folders it may use are still there.
    m_app.reset();
    TessaryTest::TearDown();
}

QStringList MessageTexts(const ScriptedMessageBox& messages) {
    QStringList texts;
    for (const MessageRequest& request : messages.requests())
        texts << request.text;
    return texts;
}

// The condition is tested before the deadline, so one that already holds succeeds even with a wait
// of 0. Handling events lets timers and signals make it true, and the short sleep keeps the loop
// from spinning.
bool WaitFor(const std::function<bool()>& condition, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

bool WaitForOutput(QProcess& process, QByteArray& output, const char* text, int milliseconds) {
    return WaitFor(
        [&] {
            // Adds to the caller's buffer instead of replacing it, so a text that arrives in two
            // pieces is still found. After a time-out the buffer holds all that was read.
            output += process.readAll();
            return output.contains(text);
        },
        milliseconds);
}
