/*
 * Runs the outside calendar program on one verb and one data file at a time and turns its exit
 * code, and where there is one its result file, into return values. Each operation builds a
 * command line, has RunCalendarHelper start the program and wait, then compares the exit code with
 * the few codes it cares about. Authenticate and GetCalendarList first create an empty result file
 * for the program to fill, and read it before it is removed at the end of the call. The running
 * flag is shared by all bridge objects, so a second run started during the wait fails at once,
 * whichever object asks for it.
 */
#include "GoogleCalendarBridge.h"

#include "IniFile.h"
#include "InputBlocker.h"
#include "LumevoApp.h"
#include "Services.h"
#include "UiText.h"
#include "UserDataFolder.h"
#include "WaitCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <map>

namespace {
constexpr int UpdateFailedId = 315;
// Lies outside the codes 1 to 14, so an exit code that was never set matches none of the outcomes
// tested below.
constexpr quint32 NoExitCode = 0xFFFFFFFF;
// Windows profile reads: 259 characters and the terminating null.
constexpr int ProfileBufferSize = 260;
// Four hexadecimal digits give 65536 numbers. Zero is left out, so the names run from GCA1.TMP to
// GCAFFFF.TMP, 65535 in all.
constexpr int NameCount = 0x10000;

// These values must agree with the order of CalendarResultCodes, where code n is entry n-1: 12,
// for example, is the twelfth name, RESULT_FAILED_REVOKE.
constexpr quint32 ReadCalendarOk = 1;
constexpr quint32 AddCalendarOk = 3;
constexpr quint32 FailedOAuth = 5;
constexpr quint32 FailedRevoke = 12;

// Only one run at a time: the wait dispatches messages, and a second run from
// one of them would leave the first one's caller waiting under it.
bool s_bRunning = false;

// A result file of the calendar program: it holds tokens, so it goes when the
// operation ends, whatever the outcome.
class CResultFile {
public:
    // A file that could not be made leaves the path empty. IsValid is then false and the
    // destructor has nothing to remove.
    explicit CResultFile(CGoogleCalendarBridge& bridge) {
        if (!bridge.GetTempIniFileName(m_path)) m_path.clear();
    }
    ~CResultFile() {
        if (!m_path.isEmpty()) QFile::remove(m_path);
    }
    // A copy would remove the file while the other object still reads from it.
    CResultFile(const CResultFile&) = delete;
    CResultFile& operator=(const CResultFile&) = delete;
    bool IsValid() const { return !m_path.isEmpty(); }
    const QString& Path() const { return m_path; }
    QString Read(const char* section, const QString& key) const {
        return CIniFile::GetPrivateProfileString(QString::fromLatin1(section), key, QString(),
                                                 ProfileBufferSize, m_path);
    }

private:
    QString m_path;
};

// An empty folder stays empty: a separator added to it would turn the bare program name into a
// path at the root of the disk.
QString WithSeparator(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}
} // namespace

// The position is the meaning here, so a name inserted or moved changes what the codes after it
// are called. The array is built once, on the first call.
const std::array<QString, 14>& CalendarResultCodes() {
    static const std::array<QString, 14> names = {
        QStringLiteral("RESULT_READ_CALENDAR_OK"),     QStringLiteral("RESULT_READ_CALENDAR_ERROR"),
        QStringLiteral("RESULT_ADD_CALENDAR_OK"),      QStringLiteral("RESULT_ADD_CALENDAR_ERROR"),
        QStringLiteral("RESULT_FAILED_OAUTH"),         QStringLiteral("RESULT_SUCCESS_OAUTH"),
        QStringLiteral("RESULT_DELETE_HOME_TALK_OK"),  QStringLiteral("RESULT_DELETE_HOME_TALK_ERROR"),
        QStringLiteral("RESULT_DELETE_AWAY_TALK_OK"),  QStringLiteral("RESULT_DELETE_AWAY_TALK_ERROR"),
        QStringLiteral("RESULT_FAILED_OAUTH_REFRESH"), QStringLiteral("RESULT_FAILED_REVOKE"),
        QStringLiteral("RESULT_DELETE_TOKEN_OK"),      QStringLiteral("RESULT_DELETE_TOKEN_ERROR"),
    };
    return names;
}

QString CalendarResultName(quint32 exitCode) {
    // Any other number is the program's own; show it rather than read past the table.
    if (exitCode >= 1 && exitCode <= CalendarResultCodes().size()) return CalendarResultCodes()[exitCode - 1];
    return QString::number(exitCode);
}

CGoogleCalendarBridge::CGoogleCalendarBridge(const QString& programFolder, const QString& workingFolder)
    : m_strProgramFolder(programFolder), m_strWorkingFolder(workingFolder) {}

QString CGoogleCalendarBridge::ProgramFileName() {
#ifdef Q_OS_WIN
    return QStringLiteral("VovazuVevezevUvaz.exe");
#else
    return QStringLiteral("VovazuVevezevUvaz");
#endif
}

// A folder given to the constructor wins. Otherwise the application is asked on each call, and
// without an application the result is empty.
QString CGoogleCalendarBridge::ProgramFolder() const {
    if (!m_strProgramFolder.isEmpty()) return m_strProgramFolder;
    const CLumevoApp* app = AfxGetApp();
    return app ? app->GetProgramFolder() : QString();
}

QString CGoogleCalendarBridge::WorkingFolder() const {
    if (!m_strWorkingFolder.isEmpty()) return m_strWorkingFolder;
    const CLumevoApp* app = AfxGetApp();
    return app ? app->GetWorkingFolder() : QString();
}

// The path is set only on success. The file must exist before the program runs, because its
// creation is what reserves the name.
bool CGoogleCalendarBridge::GetTempIniFileName(QString& path) {
    const QString folder = WorkingFolder();
    if (folder.isEmpty()) return false;
    const QDir dir(folder);
    // Made here and now, never an existing file: another user's file of the same
    // name must not receive our tokens.
    const int first = int(QRandomGenerator::global()->bounded(NameCount - 1)) + 1;
    for (int i = 0; i < NameCount - 1; ++i) {
        // Counts on from the start and wraps from the last number to 1, so each number is tried
        // once. With first at 65535, i = 0 gives 65535 and i = 1 gives 1.
        const int unique = (first + i - 1) % (NameCount - 1) + 1;
        const QString candidate = dir.filePath(QStringLiteral("GCA%1.TMP").arg(unique, 0, 16).toUpper());
        QFile file(candidate);
        // NewOnly makes the check for an existing file and the creation one step, so no other
        // program can slip a file in between.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            file.close();
            path = candidate;
            return true;
        }
        // Only a clash with an existing name tries the next number.
        if (!QFileInfo::exists(candidate)) return false;
    }
    return false;
}

QString CGoogleCalendarBridge::BuildCommandLine(const QString& verb, const QString& dataFile) const {
    // Both values go into one arg call, so a "%2" inside the folder name is not taken for a
    // placeholder.
    const QString program = QStringLiteral("\"%1%2\"").arg(WithSeparator(ProgramFolder()), ProgramFileName());
    if (verb.isEmpty()) return program;
    // The verb and its file form one word, such as /authenticate["C:/data/GCA1.TMP"].
    // RunCalendarHelper takes the line apart again and relies on the single blank before the
    // slash.
    return program + QStringLiteral(" /%1[\"%2\"]").arg(verb, dataFile);
}

// Early refusals leave exitCode untouched, which is why the callers set it to NoExitCode
// themselves.
bool CGoogleCalendarBridge::RunCalendarHelper(const QString& commandLine, quint32& exitCode) {
    if (s_bRunning) return false;
    // The quoted program and, after one blank, the verb with its file as one word.
    QString program;
    QStringList arguments;
    if (commandLine.startsWith(QLatin1Char('"'))) {
        // The first quote after the opening one ends the program path; the quotes round the data
        // file come later and stay in the argument.
        const qsizetype close = commandLine.indexOf(QLatin1Char('"'), 1);
        if (close < 0) return false;
        program = commandLine.mid(1, close - 1);
        const QString rest = commandLine.mid(close + 1);
        if (rest.startsWith(QLatin1Char(' ')) && rest.size() > 1)
            arguments << rest.mid(1);
        else if (!rest.isEmpty())
            return false;
    } else {
        // Without quotes the first blank ends the program name, and what follows stays one
        // argument, blanks included.
        program = commandLine.section(QLatin1Char(' '), 0, 0);
        const QString rest = commandLine.section(QLatin1Char(' '), 1);
        if (!rest.isEmpty()) arguments << rest;
    }
    if (program.isEmpty()) return false;

    const WaitCursor wait;
    CLumevoApp* app = AfxGetApp();
    // Set before the wait begins, since messages dispatched during it may lead back into this
    // function.
    s_bRunning = true;
    if (app) app->SetExternalProgramRunning(true);
    exitCode = NoExitCode;
    int code = 0;
    bool ran = false;
    {
        // The event loop turns while the program runs; the user's input waits.
        const CInputBlocker block;
        ran = CServices::launcher().runAndWait(program, arguments, &code);
    }
    if (app) app->SetExternalProgramRunning(false);
    s_bRunning = false;
    if (!ran) return false;
    exitCode = quint32(code);
    return true;
}

void CGoogleCalendarBridge::ShowFailure(const QString& format, int stringId, quint32 exitCode) const {
    // The two "%s" in turn, so that a name or path holding "%s" stays as it is.
    const QString values[] = {CalendarResultName(exitCode), CalendarProgramLogPath()};
    QString text;
    qsizetype from = 0;
    for (const QString& value : values) {
        // The search position counts in the format, not in the text built so far, so inserted
        // values are never searched. A format with one "%s" gets the result name only.
        const qsizetype at = format.indexOf(QStringLiteral("%s"), from);
        if (at < 0) break;
        text += format.mid(from, at - from) + value;
        from = at + 2;
    }
    text += format.mid(from);
    CServices::message(text, MsgIcon::Information, MsgButtons::Ok, stringId);
}

namespace {
QString AuthenticationFailedText() {
    return QStringLiteral("Google calendar authentication failed, error: %s\n\n%s");
}
} // namespace

bool CGoogleCalendarBridge::Authenticate(QString& accessToken, QString& refreshToken) {
    accessToken.clear();
    refreshToken.clear();
    // Declared before the run, so it outlives the reads below and its destructor removes the file
    // on each return after it.
    const CResultFile result(*this);
    if (!result.IsValid()) return false;
    quint32 exitCode = NoExitCode;
    if (!RunCalendarHelper(BuildCommandLine(QStringLiteral("authenticate"), result.Path()), exitCode))
        return false;
    // Only this code counts as a failure. After any other the tokens are read, so a true result
    // does not promise that they are filled.
    if (exitCode == FailedOAuth) {
        ShowFailure(AuthenticationFailedText(), 0, exitCode);
        return false;
    }
    accessToken = result.Read("Authenticate", QStringLiteral("AccessToken"));
    refreshToken = result.Read("Authenticate", QStringLiteral("RefreshToken"));
    return true;
}

bool CGoogleCalendarBridge::GetCalendarList(QStringList& names, QStringList& ids, QString& token) {
    names.clear();
    ids.clear();
    token.clear();
    const CResultFile result(*this);
    if (!result.IsValid()) return false;
    quint32 exitCode = NoExitCode;
    if (!RunCalendarHelper(BuildCommandLine(QStringLiteral("calendarlist"), result.Path()), exitCode) ||
        exitCode != ReadCalendarOk)
        return false;
    const QString section = QStringLiteral("Calendars");
    // Used only as an upper limit. With Count 2 and the keys CalendarName1, CalendarName2 and
    // CalendarName7, the third is left out; a missing Count gives empty lists, still with true.
    const int count = CIniFile::GetPrivateProfileInt(section, QStringLiteral("Count"), 0, result.Path());
    CIniFile file;
    if (!file.Load(result.Path())) return false;
    // Only the numbers the file holds, in order: the count is the program's word,
    // not a number of reads to make.
    static const QRegularExpression nameKey(QStringLiteral("^CalendarName([1-9][0-9]{0,9})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // The map serves as a sorted set: calendar 2 comes before 10, which text order would reverse,
    // and a number found twice counts once.
    std::map<qint64, bool> numbers;
    for (const QString& key : file.KeyNames(section)) {
        const QRegularExpressionMatch match = nameKey.match(key);
        if (!match.hasMatch()) continue;
        const qint64 number = match.captured(1).toLongLong();
        if (number <= count) numbers[number] = true;
    }
    for (const auto& entry : numbers) {
        const QString number = QString::number(entry.first);
        const QString name = file.GetProfileString(section, QStringLiteral("CalendarName") + number,
                                                   QString(), ProfileBufferSize);
        const QString id = file.GetProfileString(section, QStringLiteral("CalendarID") + number, QString(),
                                                 ProfileBufferSize);
        // A calendar lacking either part is dropped from both lists, so names and ids keep the
        // same length and the same index.
        if (name.isEmpty() || id.isEmpty()) continue;
        names << name;
        ids << id;
    }
    token = file.GetProfileString(section, QStringLiteral("Token"), QString(), ProfileBufferSize);
    return true;
}

bool CGoogleCalendarBridge::AddToCalendar(const QString& requestFile) {
    quint32 exitCode = NoExitCode;
    if (!RunCalendarHelper(BuildCommandLine(QStringLiteral("addtocalendar"), requestFile), exitCode))
        return false;
    if (exitCode == AddCalendarOk) return true;
    ShowFailure(LoadUiString(UpdateFailedId), UpdateFailedId, exitCode);
    return false;
}

bool CGoogleCalendarBridge::DeleteTalks(const QString& requestFile, int nKind) {
    static const char* const verbs[] = {"deletehomeawaytalk", "deletehometalk", "deleteawaytalk"};
    // Keeps the index within the three verbs, which stand in the order of nKind.
    if (nKind < 0 || nKind > 2) return false;
    quint32 exitCode = NoExitCode;
    return RunCalendarHelper(BuildCommandLine(QString::fromLatin1(verbs[nKind]), requestFile), exitCode) &&
           exitCode != FailedOAuth;
}

bool CGoogleCalendarBridge::DeleteToken() {
    quint32 exitCode = NoExitCode;
    // This verb needs no file, so the empty name makes the argument /deletetoken[""].
    if (!RunCalendarHelper(BuildCommandLine(QStringLiteral("deletetoken"), QString()), exitCode))
        return false;
    if (exitCode == FailedRevoke) {
        ShowFailure(AuthenticationFailedText(), 0, exitCode);
        return false;
    }
    return true;
}
