#pragma once
#include "ReportRow.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

// An away talk's date and time of day as read, made a local date-time only when
// something asks for one: a local date-time costs a time-zone lookup for each one
// made, and most rows only show their day.
class CAwayTalkDate {
public:
    CAwayTalkDate() : m_when(QDateTime(QDate(1899, 12, 30), QTime(0, 0))) {}
    // Not explicit: a report file gives its rows' dates as date-times.
    CAwayTalkDate(const QDateTime& when) : m_when(when), m_made(true) {}
    CAwayTalkDate(const QDate& date, const QTime& time) : m_date(date), m_time(time), m_made(false) {}

    // The day of the local date-time, which keeps its day even where the clock
    // skips its time.
    QDate date() const { return m_made ? m_when.date() : m_date; }
    bool isValid() const { return ToDateTime().isValid(); }
    QDateTime ToDateTime() const {
        if (!m_made) {
            m_when = QDateTime(m_date, m_time);
            m_made = true;
        }
        return m_when;
    }
    // Whether the local date-time has been made.
    bool IsMade() const { return m_made; }

    friend bool operator==(const CAwayTalkDate& date, const QDateTime& when) {
        return date.ToDateTime() == when;
    }
    friend bool operator!=(const CAwayTalkDate& date, const QDateTime& when) { return !(date == when); }

private:
    QDate m_date;
    QTime m_time;
    mutable QDateTime m_when;
    mutable bool m_made = true;
};

// One away talk of the Away Talks report, with the memo values of the congregation
// visited, one for each memo item of the setup.
class CAwayTalkReportRecord : public CReportRow {
public:
    CAwayTalkReportRecord() = default;
    // A loader gives each row its date at once.
    explicit CAwayTalkReportRecord(const CAwayTalkDate& date) : Date(date) {}

    CAwayTalkDate Date;
    QString Congregation;
    int TalkNumber = 0;
    QString ThemeText;
    QString Brother;
    QString MeetingTimeText;
    QStringList MemoValues;
    bool Tentative = false;
};
