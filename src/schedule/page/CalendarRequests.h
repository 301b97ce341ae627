#pragma once
#include "IniFile.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTime>
#include <memory>

class CMeetingTimeCache;
class CRecordset;
class ICalendarBridge;
struct CAwayTalkRecord;
struct CTalkEntryRecord;

// The request files the calendar program reads: "Settings" and "Labels" of an
// add request with one "Talk%d" section per talk, or the "Settings" of a delete
// request. Keys go in the order written; names, phones and memos travel in
// clear text, so a request file lives only as long as its one run.

// An empty UTF-16 little-endian request file with its byte-order mark, made by
// the bridge and removed when this goes.
class CCalendarRequestFile {
public:
    explicit CCalendarRequestFile(ICalendarBridge& bridge);
    ~CCalendarRequestFile();
    CCalendarRequestFile(const CCalendarRequestFile&) = delete;
    CCalendarRequestFile& operator=(const CCalendarRequestFile&) = delete;

    // False when the bridge made no file or it could not be emptied.
    bool IsValid() const { return !m_path.isEmpty(); }
    const QString& Path() const { return m_path; }

private:
    QString m_path;
};

// A request file's text while it is written, put on disk whole by Save; the
// meeting times it needs are read once for all its talks.
class CCalendarRequestText {
public:
    // Starts from the file as it stands; nothing is saved when it cannot be read.
    explicit CCalendarRequestText(const QString& path);
    ~CCalendarRequestText();
    CCalendarRequestText(const CCalendarRequestText&) = delete;
    CCalendarRequestText& operator=(const CCalendarRequestText&) = delete;

    CIniFile& Ini() { return m_ini; }
    // The congregation's meeting time on the date. Throws CDBException.
    QTime MeetingTime(const QString& congregation, const QDateTime& date);
    bool Save() const;

private:
    QString m_path;
    bool m_readable;
    CIniFile m_ini;
    std::unique_ptr<CMeetingTimeCache> m_meetingTimes;
};

// The "Settings" keys of an add request and its "Labels".
void WriteCalendarSettings(bool bDeleteAwayTalks, bool bDeleteHomeTalks, bool bDeleteFutureDates,
                           const QDate& startDate, CCalendarRequestText& request);
void WriteCalendarSettings(bool bDeleteAwayTalks, bool bDeleteHomeTalks, bool bDeleteFutureDates,
                           const QDate& startDate, const QString& requestFile);
// Appends the talk's section and counts it in "NumberTalks"; a talk without
// speaker or congregation, or that the database does not know, is left out.
// A database error is shown, and the talk left out.
void WriteHomeTalkEvent(const CTalkEntryRecord* pEntry, CCalendarRequestText& request);
void WriteHomeTalkEvent(const CTalkEntryRecord* pEntry, const QString& requestFile);
void WriteAwayTalkEvent(const CAwayTalkRecord* pAwayTalk, CCalendarRequestText& request);
void WriteAwayTalkEvent(const CAwayTalkRecord* pAwayTalk, const QString& requestFile);

// Whole requests, each on a new file that is removed after its run, while no
// window takes input. The bridge's own message is all the user sees of a failure.
// The home talk alone, or one away talk, on its date; nothing is deleted first.
void AddHomeTalkToCalendar(ICalendarBridge& bridge, const CTalkEntryRecord* pEntry);
void AddAwayTalkToCalendar(ICalendarBridge& bridge, const CAwayTalkRecord* pAwayTalk);
// One date as an entry command saved it: in entry mode 0 its home talk and its
// away talks after the date's home and away talks are deleted, in mode 1 its
// away talks after the away talks are deleted. Away talks marked removed (3)
// are not sent.
void AddDateToCalendar(ICalendarBridge& bridge, const CTalkEntryRecord* pEntry, int nEntryMode,
                       const QDate& startDate);
// Kind 0 the home and away talks of the date, 1 the home talk, 2 the away talk.
void DeleteTalkFromCalendar(ICalendarBridge& bridge, int nKind, const QDate& date,
                            const QString& congregation);

// "Location" of a home talk: the local congregation, or with
// "GoogleIncludeMemoForWhere" its ticked memo items (possibly none). Throws CDBException.
QString GetHomeEventLocation();
// The memo part of an away talk's "Location" from the current row of its query;
// readColumns holds the columns read already by their number and takes those read here.
QString GetAwayEventLocation(CRecordset* pRow, QHash<QString, QString>& readColumns);
// The text of the column of the current row; empty without a record set.
void GetFieldTextByIndex(CRecordset* pSet, short nIndex, QString& value);
