#pragma once
#include "ReportRow.h"
#include "ReportSetup.h"

#include <QDateTime>
#include <QString>

// The setup of a Hospitality List: its period, -1 for each part of a date that was invalid.
class CHospitalitySetup : public CReportSetup {
public:
    int FromDay = -1, FromMonth = -1, FromYear = -1;
    int ToDay = -1, ToMonth = -1, ToYear = -1;
    bool DisplayAll = false;
};

// One home talk of the Hospitality List.
class CHospitalityRecord : public CReportRow {
public:
    CHospitalityRecord() = default;
    // A loader's row starts with its date, not with the zero date it would replace.
    explicit CHospitalityRecord(const QDateTime& lastGiven) : LastGiven(lastGiven) {}

    QDateTime LastGiven = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    QString Speaker;
    QString Congregation;
    QString Hospitality;
};
