/*
 * Builds the request files that the calendar bridge is run on, one temporary file per request. An
 * add request is composed in memory: the settings and labels come first, then a numbered section
 * for each talk found in the database, then one save, and after that the bridge gets the path. A
 * delete request is short and has its keys written straight to the file. The file object is
 * created first in each request, so it outlives the bridge call and its destructor removes the
 * file afterwards. Database errors while a talk is being written are shown there and do not stop
 * the rest of the request.
 */
#include "CalendarRequests.h"

#include "CalendarBridge.h"
#include "GoogleCalendarSettings.h"
#include "IniFile.h"
#include "InputBlocker.h"
#include "LabelSettings.h"
#include "LumevoApp.h"
#include "MeetingTimeCache.h"
#include "Recordset.h"
#include "Services.h"
#include "TalkEntryRecord.h"
#include "TextFileWrite.h"
#include "UiText.h"

#include <QFile>

namespace {
const QString SettingsSection = QStringLiteral("Settings");
const QString NumberTalksKey = QStringLiteral("NumberTalks");

// The labels of an add request, in the order they are written.
struct CalendarLabel {
    // Written to "Labels" exactly as spelled here, so changing a spelling changes the key in the
    // request file.
    const char* key;
    int stringId;
};
// Id 5198 is absent on purpose: that text has placeholders to fill before it is written, so
// WriteCalendarSettings handles it after this table.
constexpr CalendarLabel CalendarLabels[] = {
    {"IDS_TPL_GOOGLE_FROM_CONGREGATION", 5189},
    {"IDS_TPL_GOOGLE_TALK_COORDINATOR", 5190},
    {"IDS_TPL_GOOGLE_CONGREGATION_PHONE", 5191},
    {"IDS_TPL_GOOGLE_MEETING_ASSIGNMENTS", 5192},
    {"IDS_TPL_GOOGLE_CHAIRMAN", 5193},
    {"IDS_TPL_GOOGLE_INTERPRETOR", 5194},
    {"IDS_TPL_GOOGLE_HOSPITALITY", 5195},
    {"IDS_TPL_GOOGLE_WATCHTOWER_READER", 5196},
    {"IDS_TPL_GOOGLE_WATCHTOWER_CONDUCTOR", 5197},
    {"IDS_TPL_GOOGLE_CONGREGATION", 5199},
    {"IDS_TPL_GOOGLE_HOME_EVENT_TITLE", 5200},
    {"IDS_TPL_GOOGLE_AWAY_EVENT_TITLE", 5201},
    {"IDS_TPL_GOOGLE_SPEAKER", 5202},
    {"IDS_TPL_GOOGLE_TALK", 5203},
    {"IDS_TPL_GOOGLE_HOST", 5210},
    {"IDS_TPL_GOOGLE_COHOST", 5211},
};
constexpr int CustomAssignmentId = 5198;
constexpr int CustomDutyDefaultId = 5085;

// Shared by the home and away queries, and defined before them because both strings are built from
// it during start-up in order of definition. The column order matters as well as the names:
// GetAwayEventLocation reads by column number, so a column inserted or moved here shifts the memo
// texts it picks.
const QString TalkColumns = QStringLiteral(
    "SELECT [Public Talk Titles].Theme, Congregations.memo1 AS [CongregationMemo1], Congregations.memo2 AS "
    "[CongregationMemo2], Congregations.memo3 AS [CongregationMemo3], Congregations.memo4 AS "
    "[CongregationMemo4], Congregations.memo5 AS [CongregationMemo5], Congregations.Notes AS "
    "[CongregationNotes], Congregations.Coordinator, Congregations.CoordinatorMemo1, "
    "Congregations.CoordinatorMemo2, Congregations.CoordinatorMemo3, Congregations.CoordinatorMemo4, "
    "Congregations.CoordinatorMemo5, Congregations.CoordinatorNotes, [Congregation Speakers].memo1 AS "
    "[SpeakerMemo1], [Congregation Speakers].memo2 AS [SpeakerMemo2], [Congregation Speakers].memo3 AS "
    "[SpeakerMemo3], [Congregation Speakers].memo4 AS [SpeakerMemo4], [Congregation Speakers].memo5 AS "
    "[SpeakerMemo5], [Congregation Speakers].Notes AS [SpeakerNotes]");
const QString HomeTalkSql =
    TalkColumns +
    QStringLiteral(" FROM [Public Talk Titles], Congregations INNER JOIN [Congregation Speakers] ON "
                   "Congregations.Congregations = [Congregation Speakers].Congregation WHERE [Public Talk "
                   "Titles].[Talk Number]=%1 AND Congregations.Congregations='%2' AND [Congregation "
                   "Speakers].Speaker='%3'");
// %2 is the congregation visited and %4 the speaker's own, which is the local one. The two are not
// joined to each other, so the coordinator and congregation memos describe the host while the
// speaker is looked up at home.
const QString AwayTalkSql =
    TalkColumns +
    QStringLiteral(", [Congregation Speakers].Congregation FROM [Public Talk Titles], Congregations, "
                   "[Congregation Speakers] WHERE [Public Talk Titles].[Talk Number]=%1 AND "
                   "Congregations.Congregations='%2' AND [Congregation Speakers].Speaker='%3' AND "
                   "[Congregation Speakers].Congregation='%4'");
// GetHomeEventLocation uses a memo item's number directly as the column number in this list, so
// the order must follow the item numbering. It differs from TalkColumns, which starts with the
// theme and puts the notes before the coordinator.
const QString HomeLocationSql = QStringLiteral(
    "SELECT Congregations.memo1 AS [CongregationMemo1], Congregations.memo2 AS [CongregationMemo2], "
    "Congregations.memo3 AS [CongregationMemo3], Congregations.memo4 AS [CongregationMemo4], "
    "Congregations.memo5 AS [CongregationMemo5], Congregations.Coordinator, Congregations.Notes AS "
    "[CongregationNotes], Congregations.CoordinatorNotes, Congregations.CoordinatorMemo1, "
    "Congregations.CoordinatorMemo2, Congregations.CoordinatorMemo3, Congregations.CoordinatorMemo4, "
    "Congregations.CoordinatorMemo5 FROM Congregations WHERE Congregations.Congregations='%1' ");

// Changes the text in memory; nothing reaches the disk until CCalendarRequestText::Save.
void Put(const QString& section, const char* key, const QString& value, CIniFile& file) {
    file.SetValue(section, QString::fromLatin1(key), value);
}

// Same key and value, but written to the named file at once. The type of the last argument picks
// the overload, and a delete request uses this one because it has no text object to save.
void Put(const QString& section, const char* key, const QString& value, const QString& file) {
    CIniFile::WritePrivateProfileString(section, QString::fromLatin1(key), value, file);
}

// "NumberTalks" as the profile read of a number gives it.
int TalkCount(const CIniFile& file) {
    // Takes the leading digits alone: "12abc" gives 12, while a missing key, "abc" or "-3" leaves
    // no digits and gives 0. A number too large for an int also gives 0, since toInt fails.
    const QString text = file.GetProfileString(SettingsSection, NumberTalksKey, QString(), 32).trimmed();
    qsizetype digits = 0;
    while (digits < text.size() && text[digits].isDigit())
        ++digits;
    return text.left(digits).toInt();
}

QString YesNo(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// A single blank counts as no name, just like empty text; longer runs of blanks do not.
bool IsNoName(const QString& name) {
    return name.isEmpty() || name == QStringLiteral(" ");
}

// An invalid date gives empty text, which is what "StartDate" gets when a talk is added without a
// record.
QString DateText(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// The meeting's date with the override time, or else the congregation's meeting time then.
QString EventDateAndTime(const QDateTime& date, int hasOverride, const QDateTime& overrideTime,
                         const QString& congregation, CCalendarRequestText& request) {
    // Starts out invalid, and stays so when an override is flagged without a usable time. The
    // congregation's meeting time is not used as a fallback in that case.
    QTime time;
    if (hasOverride) {
        time = overrideTime.isValid() ? overrideTime.time() : QTime();
    } else {
        time = request.MeetingTime(congregation, date);
    }
    // The talk is still written; its "DateAndTime" then holds this text instead of a date.
    if (!date.isValid() || !time.isValid()) return QStringLiteral("Invalid DateTime");
    // Date and time are joined with nothing between them, and seconds are dropped: 9 March 2025 at
    // 10:30:45 gives "2025-03-0910:30".
    return date.date().toString(QStringLiteral("yyyy-MM-dd")) +
           QTime(time.hour(), time.minute()).toString(QStringLiteral("HH:mm"));
}

// The first row of a talk's query read by column name, with the chosen phone columns.
struct TalkDetails {
    QString theme;
    QString coordinator;
    QString speakerPhone;
    QString coordinatorPhone;
    QString congregationPhone;
};

QString ColumnOrEmpty(const CRecordset& row, const QString& column) {
    // An empty name means no phone column is chosen, so the row is not asked for a column without
    // a name.
    return column.isEmpty() ? QString() : row.GetFieldValue(column);
}

TalkDetails ReadTalkDetails(const CRecordset& row) {
    TalkDetails details;
    details.theme = row.GetFieldValue(QStringLiteral("Theme"));
    details.coordinator = row.GetFieldValue(QStringLiteral("Coordinator"));
    // The three phone settings hold column names, which must match names or aliases selected in
    // TalkColumns, such as "SpeakerMemo1".
    details.speakerPhone = ColumnOrEmpty(row, CGoogleCalendarSettings::GetGoogleSpeakerPhoneField());
    details.coordinatorPhone = ColumnOrEmpty(row, CGoogleCalendarSettings::GetGoogleCoordinatorPhoneField());
    details.congregationPhone =
        ColumnOrEmpty(row, CGoogleCalendarSettings::GetGoogleCongregationPhoneField());
    return details;
}

// Counts the next talk section in "Settings" and gives its name.
QString NextTalkSection(int count, CIniFile& file) {
    // With count 2 this stores 3 and the section becomes "Talk3". Callers must get here after
    // their last early return, or the count would include a section that was never filled.
    Put(SettingsSection, "NumberTalks", QString::number(count + 1), file);
    return QStringLiteral("Talk%1").arg(count + 1);
}

// Appends the ticked memo items in the chosen order; column gives each item's text.
template <typename ColumnText> QString JoinMemoItems(ColumnText column) {
    // order lists item numbers in sequence, while visible is indexed by item number, not by
    // position. With order 2, 0, 1 and visible 1, 0, 1, item 2 comes first, then item 0, and item
    // 1 is left out.
    QList<int> order;
    QList<int> visible;
    CGoogleCalendarSettings::ReadMemoLists(order, visible);
    QString text;
    for (int item : order) {
        // value() gives 0 for an index outside the list, so an item without a visible entry counts
        // as not ticked.
        if (!visible.value(item)) continue;
        const QString value = column(item);
        // Skipped before the separator is added, so empty memos leave no stray commas: "A", "" and
        // "B" give "A, B".
        if (value.isEmpty()) continue;
        if (!text.isEmpty()) text += QStringLiteral(", ");
        text += value;
    }
    return text;
}

// Runs the calendar program while the windows take no input; the request goes with it.
bool RunAdd(ICalendarBridge& bridge, const CCalendarRequestFile& request) {
    // Holds for the length of the call and ends on return, also if the call throws.
    const CInputBlocker block;
    return bridge.AddToCalendar(request.Path());
}
} // namespace

CCalendarRequestFile::CCalendarRequestFile(ICalendarBridge& bridge) {
    QString path;
    // Returning early leaves m_path empty, which is how IsValid reports the failure and why the
    // destructor then removes nothing.
    if (!bridge.GetTempIniFileName(path) || path.isEmpty()) return;
    CTextFileWrite file(path, CTextFileBase::Utf16LittleEndian);
    if (!file.Close()) {
        // A file that could not be completed is removed here, because the destructor knows only
        // paths stored in m_path.
        QFile::remove(path);
        return;
    }
    m_path = path;
}

CCalendarRequestFile::~CCalendarRequestFile() {
    if (!m_path.isEmpty()) QFile::remove(m_path);
}

CCalendarRequestText::CCalendarRequestText(const QString& path) : m_path(path) {
    // Set in the body because m_readable is declared before m_ini; in the initializer list it
    // would call Load on an object not yet constructed.
    m_readable = m_ini.Load(path);
}

// Defined here, where CMeetingTimeCache is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
CCalendarRequestText::~CCalendarRequestText() = default;

QTime CCalendarRequestText::MeetingTime(const QString& congregation, const QDateTime& date) {
    if (!m_meetingTimes) {
        // Loaded into a local first, so if Load throws, the member stays empty and the next talk
        // tries again instead of using a half-filled cache. Requests whose talks all have override
        // times never load it.
        auto cache = std::make_unique<CMeetingTimeCache>();
        cache->Load();
        m_meetingTimes = std::move(cache);
    }
    return m_meetingTimes->GetMeetingTime(congregation, date, false);
}

bool CCalendarRequestText::Save() const {
    // A file that exists but cannot be read is left alone rather than replaced.
    return m_readable && m_ini.Save(m_path);
}

void WriteCalendarSettings(bool bDeleteAwayTalks, bool bDeleteHomeTalks, bool bDeleteFutureDates,
                           const QDate& startDate, const QString& requestFile) {
    // Loads, changes and saves the file within one call, so successive calls on the same path
    // build on each other. Callers with several talks do better with the other overload, which
    // keeps one text and one set of meeting times.
    CCalendarRequestText request(requestFile);
    WriteCalendarSettings(bDeleteAwayTalks, bDeleteHomeTalks, bDeleteFutureDates, startDate, request);
    request.Save();
}

void WriteHomeTalkEvent(const CTalkEntryRecord* pEntry, const QString& requestFile) {
    CCalendarRequestText request(requestFile);
    WriteHomeTalkEvent(pEntry, request);
    request.Save();
}

void WriteAwayTalkEvent(const CAwayTalkRecord* pAwayTalk, const QString& requestFile) {
    CCalendarRequestText request(requestFile);
    WriteAwayTalkEvent(pAwayTalk, request);
    request.Save();
}

void WriteCalendarSettings(bool bDeleteAwayTalks, bool bDeleteHomeTalks, bool bDeleteFutureDates,
                           const QDate& startDate, CCalendarRequestText& request) {
    CIniFile& file = request.Ini();
    Put(SettingsSection, "CalendarID", CGoogleCalendarSettings::GetGoogleCalendarID(), file);
    Put(SettingsSection, "StartDate", DateText(startDate), file);
    Put(SettingsSection, "EventType", QStringLiteral("ZVQ_Assignments"), file);
    // The two delete keys are written only when set, whereas "DeleteFutureDates" is written either
    // way, as "True" or "False".
    if (bDeleteHomeTalks) Put(SettingsSection, "DeleteHomeTalks", YesNo(true), file);
    if (bDeleteAwayTalks) Put(SettingsSection, "DeleteAwayTalks", YesNo(true), file);
    Put(SettingsSection, "DeleteFutureDates", YesNo(bDeleteFutureDates), file);
    Put(SettingsSection, "SetPrivate", YesNo(CGoogleCalendarSettings::GetGooglePrivateSensitivity() != 0),
        file);
    if (bDeleteHomeTalks) {
        const bool homeReminder = CGoogleCalendarSettings::GetGoogleSetHomeReminder() != 0;
        Put(SettingsSection, "SetHomeReminder", YesNo(homeReminder), file);
        if (homeReminder)
            Put(SettingsSection, "SetHomeReminderTime",
                QString::number(CGoogleCalendarSettings::GetReminderMinutes(false)), file);
    }
    const bool awayReminder = CGoogleCalendarSettings::GetGoogleSetAwayReminder() != 0;
    Put(SettingsSection, "SetAwayReminder", YesNo(awayReminder), file);
    // The minutes are left out altogether when the reminder is off.
    if (awayReminder)
        Put(SettingsSection, "SetAwayReminderTime",
            QString::number(CGoogleCalendarSettings::GetReminderMinutes(true)), file);

    const QString labels = QStringLiteral("Labels");
    for (const CalendarLabel& label : CalendarLabels)
        Put(labels, label.key, LoadUiString(label.stringId), file);
    QString custom = LoadUiString(CustomAssignmentId);
    // The order of the two replacements matters. With the label "Sound", "{0}: {1}" becomes
    // "Sound: {1}" and then "Sound: {0}", leaving one placeholder in the written label. Swapped,
    // both placeholders would be filled with the label.
    custom.replace(QStringLiteral("{0}"),
                   GetOtherLabel(QStringLiteral("CustomBrotherAssignment"), CustomDutyDefaultId, false));
    custom.replace(QStringLiteral("{1}"), QStringLiteral("{0}"));
    Put(labels, "IDS_TPL_GOOGLE_CUSTOM_ASSIGNMENT", custom, file);
}

void WriteHomeTalkEvent(const CTalkEntryRecord* pEntry, CCalendarRequestText& request) {
    // The sections already in the text decide the next number, so talks can be appended one after
    // another to the same request.
    const int count = TalkCount(request.Ini());
    if (!pEntry || IsNoName(pEntry->Speaker) || IsNoName(pEntry->Congregation)) return;
    CLumevoApp* app = AfxGetApp();
    if (!app || !app->GetDatabase()) return;
    try {
        // Inside the try because it runs its own query and can throw; the talk is then left out
        // like after any other database error.
        const QString location = GetHomeEventLocation();
        CRecordset row(app->GetDatabase());
        // The number is turned into text so that all three values go into one arg call, which
        // fills the placeholders in a single pass. With chained calls, a name containing "%3"
        // would itself be replaced. MakeSqlText prepares the names for the quoted literals.
        row.Open(CRecordset::snapshot,
                 HomeTalkSql.arg(QString::number(pEntry->TalkNumber),
                                 CLumevoApp::MakeSqlText(pEntry->Congregation),
                                 CLumevoApp::MakeSqlText(pEntry->Speaker)),
                 CRecordset::readOnly);
        if (row.IsEOF()) return;
        const TalkDetails details = ReadTalkDetails(row);
        // A home talk takes the local congregation's meeting time, not that of the speaker's
        // congregation. This is the last step that can read the database, so an error leaves
        // neither a counted nor a half-written section.
        const QString dateAndTime =
            EventDateAndTime(pEntry->Date, pEntry->HasOverrideTime, pEntry->OverrideTime,
                             app->GetLocalCongregation(), request);
        CIniFile& file = request.Ini();
        const QString talk = NextTalkSection(count, file);
        Put(talk, "TalkNumber", QString::number(pEntry->TalkNumber), file);
        Put(talk, "TalkTheme", details.theme, file);
        Put(talk, "Speaker", pEntry->Speaker, file);
        Put(talk, "Congregation", pEntry->Congregation, file);
        Put(talk, "Host", pEntry->VideoConferenceHost, file);
        Put(talk, "Cohost", pEntry->VideoConferenceCoHost, file);
        Put(talk, "Chairman", pEntry->Chairman, file);
        Put(talk, "Conductor", pEntry->Conductor, file);
        Put(talk, "Reader", pEntry->Reader, file);
        Put(talk, "Hospitality", pEntry->Hospitality, file);
        Put(talk, "Interpreter", pEntry->Interpreter, file);
        Put(talk, "Custom", pEntry->Miscellaneous, file);
        Put(talk, "SpeakerPhone", details.speakerPhone, file);
        Put(talk, "CongregationPhone", details.congregationPhone, file);
        Put(talk, "Coordinator", details.coordinator, file);
        Put(talk, "CoordinatorPhone", details.coordinatorPhone, file);
        Put(talk, "DateAndTime", dateAndTime, file);
        Put(talk, "HomeTalk", YesNo(true), file);
        Put(talk, "Location", location, file);
    } catch (const CDBException& e) {
        CServices::message(e.m_strStateNativeOrigin, MsgIcon::None);
    }
}

void WriteAwayTalkEvent(const CAwayTalkRecord* pAwayTalk, CCalendarRequestText& request) {
    const int count = TalkCount(request.Ini());
    if (!pAwayTalk || IsNoName(pAwayTalk->Brother) || IsNoName(pAwayTalk->Congregation)) return;
    CLumevoApp* app = AfxGetApp();
    if (!app || !app->GetDatabase()) return;
    try {
        CRecordset row(app->GetDatabase());
        row.Open(CRecordset::snapshot,
                 AwayTalkSql.arg(QString::number(pAwayTalk->TalkNumber),
                                 CLumevoApp::MakeSqlText(pAwayTalk->Congregation),
                                 CLumevoApp::MakeSqlText(pAwayTalk->Brother),
                                 CLumevoApp::MakeSqlText(app->GetLocalCongregation())),
                 CRecordset::readOnly);
        if (row.IsEOF()) return;
        const TalkDetails details = ReadTalkDetails(row);
        // The phone column, read by name, is not read again for the location.
        QHash<QString, QString> readColumns;
        // The key has to be the column number that GetAwayEventLocation looks up. With phone index
        // 3, an item whose id is 3 takes the phone text from here; index 0 adds nothing.
        if (const int phoneIndex = CGoogleCalendarSettings::GetGoogleCongregationPhoneIndex();
            phoneIndex != 0)
            readColumns.insert(QString::number(phoneIndex), details.congregationPhone);
        QString location = GetAwayEventLocation(&row, readColumns);
        // Covers both the memo setting being off and ticked memos that are all empty. Home talks
        // differ: there, empty memos leave the location empty.
        if (location.isEmpty()) location = pAwayTalk->Congregation;
        // An away talk follows the meeting time of the congregation visited.
        const QString dateAndTime =
            EventDateAndTime(pAwayTalk->Date, pAwayTalk->HasOverrideTime, pAwayTalk->OverrideTime,
                             pAwayTalk->Congregation, request);
        CIniFile& file = request.Ini();
        const QString talk = NextTalkSection(count, file);
        Put(talk, "TalkNumber", QString::number(pAwayTalk->TalkNumber), file);
        Put(talk, "TalkTheme", details.theme, file);
        Put(talk, "Speaker", pAwayTalk->Brother, file);
        Put(talk, "Congregation", pAwayTalk->Congregation, file);
        Put(talk, "SpeakerPhone", details.speakerPhone, file);
        Put(talk, "CongregationPhone", details.congregationPhone, file);
        Put(talk, "Coordinator", details.coordinator, file);
        Put(talk, "CoordinatorPhone", details.coordinatorPhone, file);
        Put(talk, "DateAndTime", dateAndTime, file);
        Put(talk, "HomeTalk", YesNo(false), file);
        Put(talk, "Location", location, file);
    } catch (const CDBException& e) {
        CServices::message(e.m_strStateNativeOrigin, MsgIcon::None);
    }
}

void AddHomeTalkToCalendar(ICalendarBridge& bridge, const CTalkEntryRecord* pEntry) {
    const CCalendarRequestFile request(bridge);
    if (!request.IsValid()) return;
    CCalendarRequestText text(request.Path());
    // Without an entry the request is still sent, with an empty start date and no talk section.
    WriteCalendarSettings(false, false, false, pEntry ? pEntry->Date.date() : QDate(), text);
    WriteHomeTalkEvent(pEntry, text);
    // Has to come before the run, since the bridge gets the path and up to now the file holds
    // nothing of the text.
    text.Save();
    RunAdd(bridge, request);
}

void AddAwayTalkToCalendar(ICalendarBridge& bridge, const CAwayTalkRecord* pAwayTalk) {
    const CCalendarRequestFile request(bridge);
    if (!request.IsValid()) return;
    CCalendarRequestText text(request.Path());
    WriteCalendarSettings(false, false, false, pAwayTalk ? pAwayTalk->Date.date() : QDate(), text);
    WriteAwayTalkEvent(pAwayTalk, text);
    text.Save();
    RunAdd(bridge, request);
}

void AddDateToCalendar(ICalendarBridge& bridge, const CTalkEntryRecord* pEntry, int nEntryMode,
                       const QDate& startDate) {
    if (!pEntry) return;
    const CCalendarRequestFile request(bridge);
    if (!request.IsValid()) return;
    CCalendarRequestText text(request.Path());
    // The home talks are marked for deletion only in mode 0, the same mode in which the home talk
    // is written again below; in mode 1 neither happens.
    WriteCalendarSettings(true, nEntryMode == 0, false, startDate, text);
    if (nEntryMode == 0) WriteHomeTalkEvent(pEntry, text);
    // The request goes out even when no talk is left to write, so a date whose away talks were all
    // removed still carries its delete setting.
    for (const auto& away : pEntry->AwayTalks)
        if (away && away->EditState != 3) WriteAwayTalkEvent(away.get(), text);
    text.Save();
    RunAdd(bridge, request);
}

void DeleteTalkFromCalendar(ICalendarBridge& bridge, int nKind, const QDate& date,
                            const QString& congregation) {
    const CCalendarRequestFile request(bridge);
    if (!request.IsValid()) return;
    // These writes go to the file directly, so no save is needed before the bridge reads it.
    Put(SettingsSection, "CalendarID", CGoogleCalendarSettings::GetGoogleCalendarID(), request.Path());
    Put(SettingsSection, "Date", DateText(date), request.Path());
    Put(SettingsSection, "Congregation", congregation, request.Path());
    const CInputBlocker block;
    bridge.DeleteTalks(request.Path(), nKind);
}

QString GetHomeEventLocation() {
    CLumevoApp* app = AfxGetApp();
    if (!app) return QString();
    const QString name = app->GetLocalCongregation();
    // The plain name is also the answer when there is no database, and below when the congregation
    // has no row.
    if (!CGoogleCalendarSettings::GetGoogleIncludeMemoForWhere() || !app->GetDatabase()) return name;
    CRecordset row(app->GetDatabase());
    row.Open(CRecordset::snapshot, HomeLocationSql.arg(CLumevoApp::MakeSqlText(name)), CRecordset::readOnly);
    if (row.IsEOF()) return name;
    // In this query an item's column is its id.
    return JoinMemoItems([&row](int item) {
        QString value;
        GetFieldTextByIndex(&row, short(item), value);
        return value;
    });
}

// Empty text when the memo setting is off, which the caller replaces with the congregation's name.
// The row must still be on the talk's record, as the columns are read here on demand.
QString GetAwayEventLocation(CRecordset* pRow, QHash<QString, QString>& readColumns) {
    if (!CGoogleCalendarSettings::GetGoogleIncludeMemoForWhere()) return QString();
    return JoinMemoItems([pRow, &readColumns](int item) {
        // Item numbers are translated to column numbers of the talk query. The map is keyed by
        // column, so a column read earlier, even as empty text, is not fetched again.
        const QString key = QString::number(CGoogleCalendarSettings::GetMemoItemId(item));
        const auto known = readColumns.constFind(key);
        if (known != readColumns.constEnd()) return known.value();
        QString value;
        GetFieldTextByIndex(pRow, short(CGoogleCalendarSettings::GetMemoItemId(item)), value);
        readColumns.insert(key, value);
        return value;
    });
}

void GetFieldTextByIndex(CRecordset* pSet, short nIndex, QString& value) {
    // The old content of value is replaced in either case, so no text from an earlier column
    // survives.
    value = pSet ? pSet->GetFieldValue(nIndex) : QString();
}
