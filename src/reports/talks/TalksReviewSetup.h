#pragma once
#include "ReportRow.h"
#include "ReportSetup.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The setup of a Talks Annual Review: the talks up to a number over a range of years.
class CTalksReviewSetup : public CReportSetup {
public:
    bool IncludeCount = false;
    bool IncludeSpeaker = false;
    bool IncludeMargin = false;
    int TalkLimit = 0;
    int YearMin = 0;
    int YearMax = 0;
    // 0 "%b %d", 1 "%d %b", 2 "%b".
    int DateSetting = 0;

    // The years of the range; none when the range is upside down.
    int YearCount() const { return qMax(0, YearMax - YearMin + 1); }
};

// One talk of the review with, per year of the range, its latest home talk and how
// often it was given; year index k stands for YearMin + k.
class CTalksReviewRow : public CReportRow {
public:
    int TalkNumber = 0;
    QString Theme;
    int YearCount = 0;
    // The zero date for a year without the talk; invalid when the stored date did not read.
    QList<QDateTime> LastGiven;
    QList<quint32> Counts;
    QStringList Speakers;
    QStringList Congregations;

    static QDateTime ZeroDate() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }
};
