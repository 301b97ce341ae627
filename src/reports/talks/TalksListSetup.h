#pragma once
#include "ReportRow.h"
#include "ReportSetup.h"

#include <QDateTime>
#include <QString>

// The setup of a Talks List: the included columns, the one sort column, the order, the
// grid lines and whether booked dates are shown.
class CTalksListSetup : public CReportSetup {
public:
    int IncludeNumber = 0;
    int IncludeTheme = 0;
    int IncludeCategory = 0;
    int IncludeDate = 0;
    int IncludeHeard = 0;
    int SortByNumber = 0;
    int SortByTheme = 0;
    int SortByCategory = 0;
    int SortByDate = 0;
    int SortByHeard = 0;
    int Ascending = 0;
    int ShowVertGrid = 0;
    int ShowHorzGrid = 0;
    int ShowBooked = 0;
};

// One talk title of the Talks List; the excluded columns hold -2, empty texts or an
// invalid date.
class CTalksListRow : public CReportRow {
public:
    static constexpr int NotIncluded = -2;

    int TalkNumber = NotIncluded;
    QString Theme;
    QString Category;
    // The last heard or the later booked date; 31 December 9999 when never heard.
    QDateTime LastHeard;
    int TimesHeard = NotIncluded;
    int Booked = 0;
};
