#pragma once
#include "Database.h"
#include "DateTimeText.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// A date column's text as a report loader reads it. Nearly every value is in the
// database layer's own form, which is read by position; anything else goes
// through the general reader.
inline QDateTime ReadReportDateText(const QString& text) {
    QDate date;
    QTime time;
    if (text.size() == 19 && CDatabase::ParseDateText(text, date, time)) return QDateTime(date, time);
    return ReadDateText(text);
}
