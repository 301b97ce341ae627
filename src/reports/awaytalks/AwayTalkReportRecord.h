#pragma once
#include "ReportRow.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// One away talk of the Away Talks report, with the memo values of the congregation
// visited, one for each memo item of the setup.
class CAwayTalkReportRecord : public CReportRow {
public:
    CAwayTalkReportRecord() = default;
    // A loader gives each row its date at once: a local date and time costs a
    // time-zone lookup for each one made.
    explicit CAwayTalkReportRecord(const QDateTime& date) : Date(date) {}

    QDateTime Date = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    QString Congregation;
    int TalkNumber = 0;
    QString ThemeText;
    QString Brother;
    QString MeetingTimeText;
    QStringList MemoValues;
    bool Tentative = false;
};
