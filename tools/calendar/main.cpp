// The calendar program the schedule keeps in step with: driven by one verb and
// an INI data file on its command line ("/verb["file"]"), it answers through
// its exit code and the data file, against a calendar store of its own in the
// data folder: one iCalendar file holding one calendar. Nothing here goes over
// the network; "authenticate" signs nothing in.
#include "ICalendar.h"
#include "IniFile.h"
#include "LumevoApp.h"
#include "Services.h"
#include "UserDataFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUuid>
#include <map>

namespace {
// The numbers leave the program as its exit code, so changing one changes what the caller reads. 0
// is not among them: main() returns it when no verb was carried out.
enum ExitCode : int {
    ReadCalendarOk = 1,
    ReadCalendarError = 2,
    AddCalendarOk = 3,
    AddCalendarError = 4,
    FailedOAuth = 5,
    SuccessOAuth = 6,
    DeleteHomeOk = 7,
    DeleteHomeError = 8,
    DeleteAwayOk = 9,
    DeleteAwayError = 10,
    DeleteTokenOk = 13,
    DeleteTokenError = 14,
};

const QString StoreFileName = QStringLiteral("TalkCalendar.ics");
const QString TokenFileName = QStringLiteral("TalkCalendarToken.ini");
const QString DefaultCalendarName = QStringLiteral("Talks");
constexpr int ProfileBufferSize = 260;
constexpr int TalkMinutes = 60;

// Messages of the application object go to the log; nobody is there to answer.
class SilentMessageBox : public IMessageBoxService {
public:
    int show(const MessageRequest&) override { return IDOK; }
};

class CLog {
public:
    void Write(const QString& text) const {
        QFile file(CalendarProgramLogPath());
        // The file is opened for each line and closed again on return. Owner-only rights apply
        // when the file is first made. A log that cannot be opened is passed over, so it does not
        // change a verb's result.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return;
        file.write(
            (QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ') + text + QLatin1Char('\n'))
                .toUtf8());
    }
};
const CLog Log;

QString Fill(const QString& pattern, const QStringList& values) {
    // One pass, so that a value holding "{1}" stays as it is.
    QString text;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // A placeholder is exactly a brace, one digit and a brace; "{12}" or a "{1" at the end is
        // copied as it stands. The bound on i + 2 keeps the look ahead inside the pattern.
        if (pattern[i] == QLatin1Char('{') && i + 2 < pattern.size() && pattern[i + 1].isDigit() &&
            pattern[i + 2] == QLatin1Char('}')) {
            const int index = pattern[i + 1].digitValue();
            // With the values "12" and "Smith", "{0}: {1}" gives "12: Smith", while "{2}" has no
            // value and adds nothing.
            text += index < values.size() ? values[index] : QString();
            i += 2;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

// Holds the whole calendar in memory. The order is Load(), changes through Calendar(), then
// Save(), which writes everything anew; changes without a Save() end with the object.
class CCalendarStore {
public:
    explicit CCalendarStore(const QString& folder) : m_path(QDir(folder).filePath(StoreFileName)) {}

    // False when the store exists but cannot be read or is damaged; a missing store starts empty.
    bool Load() {
        QFile file(m_path);
        if (!file.exists()) {
            m_calendar.name = DefaultCalendarName;
            // The new id lives only in memory until Save(). Without one, the next run would make
            // up a different id.
            m_calendar.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            return true;
        }
        if (!file.open(QIODevice::ReadOnly)) return false;
        const auto calendar = ReadICalendar(file.readAll());
        // A calendar without an id counts as damaged, since requests are matched to the store by
        // that id.
        if (!calendar || calendar->id.isEmpty()) return false;
        m_calendar = *calendar;
        return true;
    }
    // Through a temporary file, so that a failed write leaves the old store whole.
    bool Save() const {
        QSaveFile file(m_path);
        if (!file.open(QIODevice::WriteOnly)) return false;
        // Set on the temporary file before the calendar's bytes go in.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QByteArray bytes = WriteICalendar(m_calendar);
        // A short write, as on a full disk, is given up here. The old store is replaced only by a
        // commit() that succeeds.
        if (file.write(bytes) != bytes.size()) {
            file.cancelWriting();
            return false;
        }
        return file.commit();
    }
    CICalCalendar& Calendar() { return m_calendar; }

private:
    QString m_path;
    CICalCalendar m_calendar;
};

// Load() reads the file once, and Get(), Flag() and TalkSections() answer from that copy.
// Progress() writes to the file on disk by its path instead, so the copy does not see the progress
// entries.
class CRequest {
public:
    explicit CRequest(const QString& path) : m_path(path) {}
    bool Load() { return !m_path.isEmpty() && QFile::exists(m_path) && m_file.Load(m_path); }
    QString Get(const QString& section, const char* key) const {
        // A missing key reads as an empty string, so callers cannot tell it from an empty value.
        return m_file.GetProfileString(section, QString::fromLatin1(key), QString(), ProfileBufferSize);
    }
    bool Flag(const QString& section, const char* key) const {
        // Nothing but "True", in any letter case, switches a flag on; "1", "yes" and a missing key
        // are all off.
        return Get(section, key).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    }
    // The talk sections the file holds, in their order of number.
    QStringList TalkSections() const {
        // Numbers have no leading zero and at most nine digits, so "Talk0" and "Talk01" are passed
        // over and toInt() cannot overflow: 999999999 still fits an int.
        static const QRegularExpression name(QStringLiteral("^Talk([1-9][0-9]{0,8})$"),
                                             QRegularExpression::CaseInsensitiveOption);
        // The map sorts by number, so Talk2 comes before Talk10, which sorting by text would
        // reverse. Of two names with the same number, such as "talk3" and "Talk3", emplace() keeps
        // the first.
        std::map<int, QString> sections;
        for (const QString& section : m_file.SectionNames()) {
            const QRegularExpressionMatch match = name.match(section);
            if (match.hasMatch()) sections.emplace(match.captured(1).toInt(), section);
        }
        QStringList list;
        for (const auto& entry : sections)
            list << entry.second;
        return list;
    }
    void Progress(const QString& action, int percent) const {
        const QString section = QStringLiteral("Progress");
        // Percent is written before Action, in two separate writes, so a reader in between can see
        // the new percentage with the old action.
        CIniFile::WritePrivateProfileString(section, QStringLiteral("Percent"), QString::number(percent),
                                            m_path);
        CIniFile::WritePrivateProfileString(section, QStringLiteral("Action"), action, m_path);
    }

private:
    QString m_path;
    CIniFile m_file;
};

QString RandomToken() {
    QString token;
    for (int i = 0; i < 4; ++i)
        token += QString::number(QRandomGenerator::system()->generate64(), 16)
                     .rightJustified(16, QLatin1Char('0'));
    return token;
}

// The program's own token lives beside the store, for its owner alone.
QString TokenPath(const QString& folder) {
    return QDir(folder).filePath(TokenFileName);
}

QString ReadToken(const QString& folder) {
    return CIniFile::GetPrivateProfileString(QStringLiteral("Token"), QStringLiteral("AccessToken"),
                                             QString(), ProfileBufferSize, TokenPath(folder));
}

int Authenticate(const QString& folder, const QString& resultFile) {
    const QString access = RandomToken();
    const QString refresh = RandomToken();
    CIniFile token;
    token.SetValue(QStringLiteral("Token"), QStringLiteral("AccessToken"), access);
    // The access token is kept before it is handed out, so the one the caller receives is the one
    // ReadToken() finds later. The refresh token goes to the result file alone.
    if (!token.Save(TokenPath(folder)) ||
        !QFile::setPermissions(TokenPath(folder), QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        Log.Write(QStringLiteral("authenticate: the token could not be kept"));
        return FailedOAuth;
    }
    CIniFile result;
    // The chain stops at the first step that fails, so Save() is reached only when the file was
    // loaded and both values were set.
    if (!result.Load(resultFile) ||
        !result.SetValue(QStringLiteral("Authenticate"), QStringLiteral("AccessToken"), access) ||
        !result.SetValue(QStringLiteral("Authenticate"), QStringLiteral("RefreshToken"), refresh) ||
        !result.Save(resultFile)) {
        Log.Write(QStringLiteral("authenticate: the result file could not be written"));
        return FailedOAuth;
    }
    Log.Write(QStringLiteral("authenticate: signed in"));
    return SuccessOAuth;
}

int CalendarList(const QString& folder, const QString& resultFile) {
    CCalendarStore store(folder);
    if (!store.Load()) {
        Log.Write(QStringLiteral("calendarlist: the calendar store is damaged or cannot be read"));
        return ReadCalendarError;
    }
    // On a first run Load() has just made up the id. It has to be on disk before it is listed, or
    // a later request naming it would be turned away by IsOurCalendar().
    if (!QFile::exists(QDir(folder).filePath(StoreFileName)) && !store.Save()) {
        Log.Write(QStringLiteral("calendarlist: the calendar store could not be made"));
        return ReadCalendarError;
    }
    const QString section = QStringLiteral("Calendars");
    CIniFile result;
    // The list has one entry, numbered from 1. The token is empty when nobody has signed in.
    if (!result.Load(resultFile) || !result.SetValue(section, QStringLiteral("Count"), QStringLiteral("1")) ||
        !result.SetValue(section, QStringLiteral("CalendarName1"), store.Calendar().name) ||
        !result.SetValue(section, QStringLiteral("CalendarID1"), store.Calendar().id) ||
        !result.SetValue(section, QStringLiteral("Token"), ReadToken(folder)) || !result.Save(resultFile)) {
        Log.Write(QStringLiteral("calendarlist: the result file could not be written"));
        return ReadCalendarError;
    }
    Log.Write(QStringLiteral("calendarlist: one calendar listed"));
    return ReadCalendarOk;
}

// The request names the store's calendar, or none.
bool IsOurCalendar(const CRequest& request, CCalendarStore& store) {
    // The store must be loaded first, as its id is empty until then. The name is not compared,
    // just the id.
    const QString id = request.Get(QStringLiteral("Settings"), "CalendarID");
    return id.isEmpty() || id == store.Calendar().id;
}

// Turns one talk section into an event with a new uid. The wording of title and description comes
// from the request's Labels section, so the caller chooses the language. Gives no value when the
// start does not read.
std::optional<CICalEvent> MakeEvent(const CRequest& request, const QString& talk, const QString& eventType,
                                    bool isPrivate) {
    const QString labels = QStringLiteral("Labels");
    auto value = [&](const char* key) { return request.Get(talk, key); };
    auto label = [&](const char* key) { return request.Get(labels, key); };
    // Day and hour follow each other without a space in this format; text that has one there does
    // not read.
    const QDateTime start = QDateTime::fromString(value("DateAndTime"), QStringLiteral("yyyy-MM-ddHH:mm"));
    if (!start.isValid()) return std::nullopt;
    CICalEvent event;
    event.uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    event.start = start;
    // The request's end is not asked for: 60 minutes are 3600 seconds, so a talk at 10:00 ends at
    // 11:00.
    event.end = start.addSecs(TalkMinutes * 60);
    event.location = value("Location");
    event.isPrivate = isPrivate;
    event.eventType = eventType;
    event.homeTalk = request.Flag(talk, "HomeTalk");
    event.congregation = value("Congregation");
    const QString settings = QStringLiteral("Settings");
    // Home and away talks have their own pair of reminder settings.
    const char* reminder = event.homeTalk ? "SetHomeReminder" : "SetAwayReminder";
    const char* reminderTime = event.homeTalk ? "SetHomeReminderTime" : "SetAwayReminderTime";
    if (request.Flag(settings, reminder)) {
        bool ok = false;
        const int minutes = request.Get(settings, reminderTime).toInt(&ok);
        // Missing, negative or non-numeric minutes leave the event without a reminder; 0 is
        // accepted.
        if (ok && minutes >= 0) event.reminderMinutes = minutes;
    }
    QStringList lines;
    auto add = [&](const char* key, const QStringList& values) {
        // Drops a line when all its values together are blank. One filled value is enough, so a
        // coordinator without a phone number still gets a line.
        if (values.join(QString()).trimmed().isEmpty()) return;
        lines << Fill(label(key), values);
    };
    if (event.homeTalk) {
        // The pattern picks by position: {0} is the number, {1} the speaker, {2} the congregation
        // and {3} the theme. The away title below passes no theme, so {3} would come out empty
        // there.
        event.summary =
            Fill(label("IDS_TPL_GOOGLE_HOME_EVENT_TITLE"),
                 {value("TalkNumber"), value("Speaker"), value("Congregation"), value("TalkTheme")});
        add("IDS_TPL_GOOGLE_FROM_CONGREGATION", {value("Congregation")});
        add("IDS_TPL_GOOGLE_TALK_COORDINATOR", {value("Coordinator"), value("CoordinatorPhone")});
        add("IDS_TPL_GOOGLE_CONGREGATION_PHONE", {value("CongregationPhone")});
        // Added directly and not through add(), so the speaker, the talk and the heading after
        // them appear even when their values are blank.
        lines << Fill(label("IDS_TPL_GOOGLE_SPEAKER"), {value("Speaker"), value("SpeakerPhone")});
        lines << Fill(label("IDS_TPL_GOOGLE_TALK"), {value("TalkNumber"), value("TalkTheme")});
        lines << label("IDS_TPL_GOOGLE_MEETING_ASSIGNMENTS");
        add("IDS_TPL_GOOGLE_CHAIRMAN", {value("Chairman")});
        add("IDS_TPL_GOOGLE_WATCHTOWER_CONDUCTOR", {value("Conductor")});
        add("IDS_TPL_GOOGLE_WATCHTOWER_READER", {value("Reader")});
        add("IDS_TPL_GOOGLE_HOSPITALITY", {value("Hospitality")});
        add("IDS_TPL_GOOGLE_HOST", {value("Host")});
        add("IDS_TPL_GOOGLE_COHOST", {value("Cohost")});
        add("IDS_TPL_GOOGLE_INTERPRETOR", {value("Interpreter")});
        add("IDS_TPL_GOOGLE_CUSTOM_ASSIGNMENT", {value("Custom")});
    } else {
        event.summary = Fill(label("IDS_TPL_GOOGLE_AWAY_EVENT_TITLE"),
                             {value("TalkNumber"), value("Speaker"), value("Congregation")});
        lines << Fill(label("IDS_TPL_GOOGLE_TALK"), {value("TalkNumber"), value("TalkTheme")});
        add("IDS_TPL_GOOGLE_CONGREGATION", {value("Congregation")});
        add("IDS_TPL_GOOGLE_CONGREGATION_PHONE", {value("CongregationPhone")});
        add("IDS_TPL_GOOGLE_TALK_COORDINATOR", {value("Coordinator"), value("CoordinatorPhone")});
    }
    event.description = lines.join(QLatin1Char('\n'));
    return event;
}

// Loads the request and the store, removes old events if asked, adds the talks and saves once at
// the end. Everything before Save() happens in memory, so an early return also undoes the
// removals. The progress entries in the request file are written as the work goes on and stay.
int AddToCalendar(const QString& folder, const QString& requestFile) {
    CRequest request(requestFile);
    CCalendarStore store(folder);
    if (!request.Load()) {
        Log.Write(QStringLiteral("addtocalendar: the request cannot be read"));
        return AddCalendarError;
    }
    if (!store.Load()) {
        Log.Write(QStringLiteral("addtocalendar: the calendar store is damaged or cannot be read"));
        return AddCalendarError;
    }
    if (!IsOurCalendar(request, store)) {
        Log.Write(QStringLiteral("addtocalendar: the request names another calendar"));
        return AddCalendarError;
    }
    const QString settings = QStringLiteral("Settings");
    const QString eventType = request.Get(settings, "EventType");
    const QDate startDate =
        QDate::fromString(request.Get(settings, "StartDate"), QStringLiteral("yyyy-MM-dd"));
    const bool deleteHome = request.Flag(settings, "DeleteHomeTalks");
    const bool deleteAway = request.Flag(settings, "DeleteAwayTalks");
    const bool future = request.Flag(settings, "DeleteFutureDates");
    // A reference into the store, so the changes below are what Save() writes.
    QList<CICalEvent>& events = store.Calendar().events;
    // The start date matters only for removing; a request that just adds talks may leave it out.
    if ((deleteHome || deleteAway) && !startDate.isValid()) {
        Log.Write(QStringLiteral("addtocalendar: the start date does not read"));
        return AddCalendarError;
    }
    for (const bool home : {true, false}) {
        if (!(home ? deleteHome : deleteAway)) continue;
        const QString action = home ? QStringLiteral("DeleteHome") : QStringLiteral("DeleteAway");
        request.Progress(action, 0);
        // An event goes when its type, its side and its date all match. For a start on the 10th,
        // the event of the 10th goes; with the future flag the one of the 17th goes too, and the
        // one of the 3rd stays.
        events.removeIf([&](const CICalEvent& event) {
            const QDate date = event.start.date();
            return event.eventType == eventType && event.homeTalk == home &&
                   (date == startDate || (future && date > startDate));
        });
        request.Progress(action, 100);
    }
    // All talks or none: a talk that cannot be stored leaves the store as it was.
    const QStringList talks = request.TalkSections();
    const bool isPrivate = request.Flag(settings, "SetPrivate");
    request.Progress(QStringLiteral("Insert"), 0);
    for (qsizetype i = 0; i < talks.size(); ++i) {
        const auto event = MakeEvent(request, talks[i], eventType, isPrivate);
        if (!event) {
            Log.Write(QStringLiteral("addtocalendar: %1 has no start that reads").arg(talks[i]));
            return AddCalendarError;
        }
        events.push_back(*event);
        // Three talks report 33, 66 and 100. With no talks the loop does not run, so there is no
        // division by zero.
        request.Progress(QStringLiteral("Insert"), int((i + 1) * 100 / talks.size()));
    }
    if (!store.Save()) {
        Log.Write(QStringLiteral("addtocalendar: the calendar store could not be written"));
        return AddCalendarError;
    }
    // A request without talks has reported 0 so far and reaches 100 here.
    request.Progress(QStringLiteral("Insert"), 100);
    Log.Write(QStringLiteral("addtocalendar: %1 events added").arg(talks.size()));
    return AddCalendarOk;
}

// Removes the events of one day, home, away or both, whatever their event type. When both are
// asked for, the home codes are returned.
int DeleteTalks(const QString& folder, const QString& requestFile, bool home, bool away) {
    const int ok = home ? DeleteHomeOk : DeleteAwayOk;
    const int error = home ? DeleteHomeError : DeleteAwayError;
    CRequest request(requestFile);
    CCalendarStore store(folder);
    if (!request.Load() || !store.Load() || !IsOurCalendar(request, store)) {
        Log.Write(QStringLiteral("delete: the request or the calendar store cannot be read"));
        return error;
    }
    const QString settings = QStringLiteral("Settings");
    const QDate date = QDate::fromString(request.Get(settings, "Date"), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) {
        Log.Write(QStringLiteral("delete: the date does not read"));
        return error;
    }
    const QString congregation = request.Get(settings, "Congregation");
    const qsizetype removed = store.Calendar().events.removeIf([&](const CICalEvent& event) {
        if (event.start.date() != date) return false;
        // Home events go by the date alone. The congregation narrows down away events, and an
        // empty one matches every away event of that day.
        if (event.homeTalk) return home;
        return away && (congregation.isEmpty() || event.congregation == congregation);
    });
    // When nothing matched, the file is not rewritten and the result is still a success, so the
    // same request can be repeated.
    if (removed > 0 && !store.Save()) {
        Log.Write(QStringLiteral("delete: the calendar store could not be written"));
        return error;
    }
    Log.Write(QStringLiteral("delete: %1 events removed").arg(removed));
    return ok;
}

int DeleteToken(const QString& folder) {
    const QString path = TokenPath(folder);
    // A token that is not there counts as forgotten; the error is kept for a file that exists and
    // cannot be removed.
    if (QFile::exists(path) && !QFile::remove(path)) {
        Log.Write(QStringLiteral("deletetoken: the token could not be removed"));
        return DeleteTokenError;
    }
    Log.Write(QStringLiteral("deletetoken: the token is forgotten"));
    return DeleteTokenOk;
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    // Qt builds per-application paths and settings from these two names, so they are set before
    // the application object asks for a folder.
    QCoreApplication::setOrganizationName(QStringLiteral("Lumevo"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessary"));
    // In place before CLumevoApp is made, so a message raised while it starts does not wait for an
    // answer.
    CServices::setMessageBox(std::make_unique<SilentMessageBox>());
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) return 0;
    // /addtocalendar["request.ini"] gives the verb addtocalendar and the file request.ini. The
    // file part runs to the closing quote and bracket at the end, so a path may hold brackets
    // itself, and it may be empty.
    static const QRegularExpression form(QStringLiteral("^/([A-Za-z]+)\\[\"(.*)\"\\]$"));
    const QRegularExpressionMatch match = form.match(arguments[1]);
    if (!match.hasMatch()) {
        Log.Write(QStringLiteral("the command line does not read"));
        return 0;
    }
    // Lowered so that the verb is accepted in any letter case.
    const QString verb = match.captured(1).toLower();
    const QString file = match.captured(2);
    // The data folder as the program finds it.
    const CLumevoApp app;
    const QString folder = app.GetWorkingFolder();
    if (verb == QLatin1String("authenticate")) return Authenticate(folder, file);
    if (verb == QLatin1String("calendarlist")) return CalendarList(folder, file);
    if (verb == QLatin1String("addtocalendar")) return AddToCalendar(folder, file);
    if (verb == QLatin1String("deletehomeawaytalk")) return DeleteTalks(folder, file, true, true);
    if (verb == QLatin1String("deletehometalk")) return DeleteTalks(folder, file, true, false);
    if (verb == QLatin1String("deleteawaytalk")) return DeleteTalks(folder, file, false, true);
    // This verb uses no file, but the command line still needs the quoted part, as in
    // /deletetoken[""].
    if (verb == QLatin1String("deletetoken")) return DeleteToken(folder);
    Log.Write(QStringLiteral("unknown verb"));
    return 0;
}
