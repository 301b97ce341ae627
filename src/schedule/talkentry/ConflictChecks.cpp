/*
 * Finds stored assignments that lie too close to a talk entry and describes them as display lines.
 * CheckTalkEntryConflicts runs the home talk's checks and then those of the away talks. Each query
 * gets its date range from GetConflictWindow and goes through AppendConflictGroup, which writes a
 * header and dates only when rows remain. The line list is the sole result:
 * CheckTalkEntryConflicts returns true as soon as it holds anything, so no step may add a line
 * without a conflict.
 */
#include "ConflictChecks.h"

#include "DBException.h"
#include "DateTimeText.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "Services.h"
#include "TalkEntryRecord.h"

#include <QLocale>
#include <QSet>

namespace {
// Each of these texts takes one insert: the talk number for the first, the speaker's name for the
// others.
constexpr int kTalkNumberHeaderId = 12337;
constexpr int kHomeSpeakerHeaderId = 12338;
constexpr int kAwaySpeakerHeaderId = 12339;
constexpr int kHomeSpeakerAlsoAwayHeaderId = 12340;
constexpr int kAwaySpeakerAlsoHomeHeaderId = 12341;
constexpr int kSameDayId = 12342;
// The talk numbers that stand for no talk: none chosen (-1), none yet (1000)
// and the home row that only carries away talks (9999).
bool IsPlaceholderTalk(int talkNumber) {
    return talkNumber == -1 || talkNumber == 1000 || talkNumber == 9999;
}
// Half a second: a stored date that close to the entry's is the same date.
constexpr qint64 kSameDateMsecs = 500;
const QString kGroupSeparator = QStringLiteral(" ");

const QString& Preferences() {
    static const QString section = QStringLiteral("Preferences");
    return section;
}

int PreferenceNumber(const char* entry, int defaultValue) {
    const CLumevoApp* app = AfxGetApp();
    return app ? app->GetNumberSetting(Preferences(), QString::fromLatin1(entry), defaultValue)
               : defaultValue;
}

QString LocalCongregation() {
    CLumevoApp* app = AfxGetApp();
    return app ? app->GetLocalCongregation() : QString();
}

QString Header(int nHeaderId, const CTextInsert& insert) {
    const CLumevoApp* app = AfxGetApp();
    return app ? app->FormatString(nHeaderId, {insert}) : QString();
}

// Runs one query and appends its group; skipDate, when valid, drops the rows on that date.
void AppendConflictGroup(const QString& sql, const QString& dateColumn, const QString& header,
                         const QDateTime& skipDate, QStringList& lines) {
    CLumevoApp* app = AfxGetApp();
    if (!app) return;
    try {
        CRecordset recordset(app->GetDatabase());
        recordset.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
        // The header waits for the first row that survives the filters. A query without such a row
        // adds nothing, so it cannot make the list look like a conflict.
        bool first = true;
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            const QDateTime date = ReadDateText(recordset.GetFieldValue(dateColumn));
            if (!date.isValid()) continue;
            // A row stored 300 ms away from skipDate is dropped and one 600 ms away is kept. An
            // invalid skipDate turns the filter off.
            if (skipDate.isValid() && qAbs(date.msecsTo(skipDate)) < kSameDateMsecs) continue;
            if (first) {
                if (!lines.isEmpty()) lines.append(kGroupSeparator);
                lines.append(header);
                first = false;
            }
            lines.append(QLatin1Char('\t') + QLocale::system().toString(date.date(), QLocale::ShortFormat));
        }
    } catch (const CDBException& e) {
        // Caught for each query, so a failure ends only this group. Lines already added stay, and
        // the caller goes on with its next check.
        CServices::message(e.m_strError, MsgIcon::Error);
    }
}
} // namespace

void GetConflictWindow(int nKind, const QDateTime& date, QDateTime& from, QDateTime& to) {
    const char* typeKey = "TalkType";
    const char* unitKey = "TalkUnit";
    // Without stored preferences the home speaker and talk number windows are one 31-day month
    // either side, and the away speaker window is four weeks.
    int typeDefault = 2;
    int unitDefault = 1;
    if (nKind == ConflictWindowHomeSpeaker) {
        typeKey = "HomeType";
        unitKey = "HomeUnit";
    } else if (nKind == ConflictWindowAwaySpeaker) {
        typeKey = "AwayType";
        unitKey = "AwayUnit";
        typeDefault = 1;
        unitDefault = 4;
    }
    const int type = PreferenceNumber(typeKey, typeDefault);
    const int unit = PreferenceNumber(unitKey, unitDefault);
    // Type 0 counts days, 1 counts weeks and any other value counts months. The away default of
    // type 1 and unit 4 gives 28 days, so 15 June is checked from 18 May to 13 July.
    const int days = type == 0 ? unit : type == 1 ? unit * 7 : unit * 31;
    from = date.addDays(-days);
    to = date.addDays(days);
}

void FindTalkNumberConflicts(const QDateTime& from, const QDateTime& to, const QDateTime& date,
                             int nTalkNumber, QStringList& lines) {
    // The SQL itself drops the entry's own date, which is why no skip date is passed on below.
    // BETWEEN includes both ends of the window.
    const QString sql =
        QStringLiteral(
            "SELECT [Last Given] FROM [Home Talks] WHERE [Talk Number]=%1 AND [Last Given] BETWEEN "
            "%2 AND %3 AND [Last Given] <> %4 ORDER BY [Last Given]")
            .arg(QString::number(nTalkNumber), CLumevoApp::FormatSqlDate(from), CLumevoApp::FormatSqlDate(to),
                 CLumevoApp::FormatSqlDate(date));
    AppendConflictGroup(sql, QStringLiteral("Last Given"), Header(kTalkNumberHeaderId, nTalkNumber),
                        QDateTime(), lines);
}

void FindHomeSpeakerConflicts(const QString& speaker, const QString& congregation, const QDateTime& from,
                              const QDateTime& to, const QDateTime& date, QStringList& lines, int nHeaderId) {
    // Name and congregation must both match, so a man of the same name from another congregation
    // is not reported.
    const QString sql =
        QStringLiteral(
            "SELECT [Last Given] FROM [Home Talks] WHERE [Speaker]='%1' AND [Congregation]='%2' AND "
            "[Last Given] BETWEEN %3 AND %4 AND [Last Given] <> %5 ORDER BY [Last Given]")
            .arg(CLumevoApp::MakeSqlText(speaker), CLumevoApp::MakeSqlText(congregation),
                 CLumevoApp::FormatSqlDate(from), CLumevoApp::FormatSqlDate(to),
                 CLumevoApp::FormatSqlDate(date));
    AppendConflictGroup(sql, QStringLiteral("Last Given"), Header(nHeaderId, speaker), QDateTime(), lines);
}

void FindAwayTalkConflicts(const QString& speaker, const QDateTime& from, const QDateTime& to,
                           const QDateTime& date, QStringList& lines, int nHeaderId, bool bSkipSameDate) {
    // Away talks are matched by the brother's name alone, so callers pass names of the local
    // congregation. The own date is not excluded in the SQL; AppendConflictGroup does it on
    // request.
    const QString sql =
        QStringLiteral("SELECT [Talk Date] FROM [Away Talks] WHERE [Brother]='%1' AND [Talk Date] "
                       "BETWEEN %2 AND %3 ORDER BY [Talk Date]")
            .arg(CLumevoApp::MakeSqlText(speaker), CLumevoApp::FormatSqlDate(from),
                 CLumevoApp::FormatSqlDate(to));
    AppendConflictGroup(sql, QStringLiteral("Talk Date"), Header(nHeaderId, speaker),
                        bSkipSameDate ? date : QDateTime(), lines);
}

void CheckHomeTalkConflicts(const QString& speaker, const QString& congregation, int nTalkNumber,
                            const QDateTime& date, QStringList& lines, bool bSkipSameDate) {
    const bool combined = PreferenceNumber("CombinedDetection", 0) != 0;
    QDateTime from, to;
    // A placeholder number skips only this check; the speaker is still checked below.
    if (!IsPlaceholderTalk(nTalkNumber)) {
        GetConflictWindow(ConflictWindowTalkNumber, date, from, to);
        FindTalkNumberConflicts(from, to, date, nTalkNumber, lines);
    }
    // A single blank stands for no speaker; an empty name is checked like any other.
    if (speaker == QLatin1String(" ")) return;
    GetConflictWindow(ConflictWindowHomeSpeaker, date, from, to);
    FindHomeSpeakerConflicts(speaker, congregation, from, to, date, lines, kHomeSpeakerHeaderId);
    // [Away Talks] carries local brothers, so a visiting speaker is not looked up there. The
    // search keeps the home speaker's window and does not switch to the away one.
    if (combined && congregation == LocalCongregation())
        FindAwayTalkConflicts(speaker, from, to, date, lines, kHomeSpeakerAlsoAwayHeaderId, bSkipSameDate);
}

bool CheckTalkEntryConflicts(const CTalkEntryRecord& entry, bool bAwayOnly, QStringList& lines) {
    const bool combined = PreferenceNumber("CombinedDetection", 0) != 0;
    lines.clear();
    bool homeSpeakerIsLocal = false;
    if (!bAwayOnly) {
        CheckHomeTalkConflicts(entry.Speaker, entry.Congregation, entry.TalkNumber, entry.Date, lines, true);
        homeSpeakerIsLocal = entry.Congregation == LocalCongregation();
    }
    QDateTime from, to;
    GetConflictWindow(ConflictWindowAwaySpeaker, entry.Date, from, to);
    QSet<QString> awaySpeakers;
    for (const auto& away : entry.AwayTalks) {
        // Empty slots and talks with EditState 3 take no part, neither in the queries nor in the
        // same-day test below.
        if (!away || away->EditState == 3) continue;
        if (away->Brother.isEmpty() || away->Brother == QLatin1String(" ")) continue;
        awaySpeakers.insert(away->Brother);
        FindAwayTalkConflicts(away->Brother, from, to, entry.Date, lines, kAwaySpeakerHeaderId, true);
        // The reverse of the combined check for the home speaker: it searches the home talks for
        // the away brother, using the away window.
        if (combined)
            FindHomeSpeakerConflicts(away->Brother, LocalCongregation(), from, to, entry.Date, lines,
                                     kAwaySpeakerAlsoHomeHeaderId);
    }
    // The queries leave out the entry's own date, so a brother who is home speaker and away
    // speaker on that very day shows up only by comparing the entry with itself.
    if (combined && !bAwayOnly && homeSpeakerIsLocal && awaySpeakers.contains(entry.Speaker)) {
        lines.append(kGroupSeparator);
        lines.append(Header(kSameDayId, entry.Speaker));
    }
    return !lines.isEmpty();
}
