#pragma once
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

// A local date and time that is made only when first asked for: making a local
// QDateTime goes through the C library's clock, and most records are read for
// one of their dates only. Once made it is the QDateTime(date, time) it stands for.
class CJournalDateTime {
public:
    CJournalDateTime(const QDate& date, const QTime& time) : m_date(date), m_time(time) {}
    CJournalDateTime(const QDateTime& value) : m_value(value), m_made(true) {}
    CJournalDateTime& operator=(const QDateTime& value) {
        m_value = value;
        m_made = true;
        return *this;
    }

    const QDateTime& Get() const {
        if (!m_made) {
            m_value = QDateTime(m_date, m_time);
            m_made = true;
        }
        return m_value;
    }
    operator const QDateTime&() const { return Get(); }
    // For callers that fill a QDateTime in place.
    operator QDateTime&() {
        Get();
        return m_value;
    }

    // Not made yet: Day and TimeOfDay are what it will be made from.
    bool IsPending() const { return !m_made; }
    const QDate& Day() const { return m_date; }
    const QTime& TimeOfDay() const { return m_time; }

    bool isValid() const { return Get().isValid(); }
    QDate date() const { return Get().date(); }
    QTime time() const { return Get().time(); }
    qint64 toMSecsSinceEpoch() const { return Get().toMSecsSinceEpoch(); }

private:
    QDate m_date;
    QTime m_time;
    mutable QDateTime m_value;
    mutable bool m_made = false;
};

// The journal's one record type. A row record holds one [Journal] row in its
// first eight fields; a day record holds every calendar entry of one day in its
// last four, which the month calendar reads for its tool tips and menu. It lives
// here, beside the calendar, so that the calendar, the journal page and the
// schedule share it without the calendar knowing either of them.
class CJournalRecord {
public:
    // An entry longer than this is cut short in a rebuilt tool tip.
    static constexpr int TooltipEntryLength = 50;

    // The zero date of a new record.
    static QDateTime ZeroDate() { return ZeroDay(); }
    // The same, made only when first asked for.
    static CJournalDateTime ZeroDay() { return CJournalDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

    // Rebuilds the day's tool-tip text from its entries: one line each, the
    // congregation and ": " first unless it is the "(None)" text, and an entry
    // longer than TooltipEntryLength cut to that many characters and "...".
    void BuildTooltipText();

    int m_nJournalID = 0;
    CJournalDateTime m_dtDateCreate = ZeroDay();
    CJournalDateTime m_dtDateEdit = ZeroDay();
    QString m_strCongregation;
    QString m_strEntry;
    bool m_bFlag = false;
    CJournalDateTime m_dtDateCalendar = ZeroDay();
    bool m_bCalendarFlag = false;

    QString m_strTooltip;
    // Index-parallel: entry i of the day is (id i, congregation i, text i).
    QStringList m_arrDayEntries;
    QStringList m_arrDayCongregations;
    QList<int> m_arrDayJournalIDs;
};

// The key of a day in the day records, "%Y-%m-%d" (such as 2024-03-05).
QString JournalDayKey(const QDate& date);

// Day records by their day's key. The map holds the records themselves, so
// emptying it frees them.
using JournalDayMap = QHash<QString, CJournalRecord>;
