#pragma once
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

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
    static QDateTime ZeroDate() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

    // Rebuilds the day's tool-tip text from its entries: one line each, the
    // congregation and ": " first unless it is the "(None)" text, and an entry
    // longer than TooltipEntryLength cut to that many characters and "...".
    void BuildTooltipText();

    int m_nJournalID = 0;
    QDateTime m_dtDateCreate = ZeroDate();
    QDateTime m_dtDateEdit = ZeroDate();
    QString m_strCongregation;
    QString m_strEntry;
    bool m_bFlag = false;
    QDateTime m_dtDateCalendar = ZeroDate();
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
