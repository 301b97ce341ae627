#pragma once
#include "ReportRow.h"
#include "ReportSetup.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class CLumevoApp;

// The setup of a Talks Summary: one year's chosen meeting dates and the grid's look.
class CTalkSummarySetup : public CReportSetup {
public:
    int TalkYear = 0;
    // 1 = Sunday ... 7 = Saturday.
    int TalkMeetingDay = 0;
    bool ShowHorzGrid = false;
    bool ShowVertGrid = false;
    bool HighlightTentative = false;
    // Every date of the page's list was chosen, so a refresh takes the dates anew.
    bool AllDatesSelected = false;
    // yyyymmdd, ascending.
    QList<quint32> MeetingDates;
    QString ReportTitle;
    QString HeadingDate;
    QString HeadingHomeSpeaker;
    QString HeadingHomeTalkNo;
    QString HeadingHomeCong;
    QString HeadingAwaySpeaker;
    QString HeadingAwayTalkNo;
    QString HeadingAwayCong;
    quint32 TentativeTextColourCR = 0x02FF0000;
};

// One meeting date of the Talks Summary with its home talk and its away talks; the
// four away lists run in parallel.
class CTalkSummaryRecord : public CReportRow {
public:
    QDateTime Date = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    bool HasHomeTalk = false;
    bool HasAwayTalks = false;
    bool HomeTentative = false;
    QString HomeSpeaker;
    QString HomeTalkNumber;
    QString HomeCongregation;
    QStringList AwaySpeakers;
    QStringList AwayTalkNumbers;
    QStringList AwayCongregations;
    QList<quint32> AwayTentative;

    // The grid lines the row takes.
    int LineCount() const { return qMax(1, int(AwaySpeakers.size())); }
};

// The dates a Talks Summary offers for one year: every meeting weekday of the year
// and, between the first and the last of them, the other dates that hold a talk.
class CTalkSummaryDates {
public:
    // (year × 100 + month) × 100 + day; an invalid date counts each part as -1.
    static quint32 DateToNumber(const QDate& date);
    // Weekday 1 = Sunday; a weekday outside 1 to 7 counts as Sunday. A database
    // error is shown, and the dates found before it are kept.
    static QList<QDate> Build(CLumevoApp& app, int year, int weekday);
    // The setup's dates made anew from its year and meeting day; nothing for no setup.
    static void RefreshMeetingDates(CLumevoApp& app, CTalkSummarySetup* setup);
};
