#pragma once
#include <QDate>
#include <QHash>
#include <QString>

class CRecordset;

// Fills the three meeting-time maps from the database: congregation name to
// [Time], congregation name to its changes text (only when not empty), and
// MakeOverrideTimeKey of congregation and date to a talk's override time.
// Each query that fails shows its error and the others still run; false then.
// Without overrideTimes the talks' override times are not read and overrides stays empty.
bool LoadMeetingTimeMaps(QHash<QString, QString>& times, QHash<QString, QString>& changes,
                         QHash<QString, QString>& overrides, bool overrideTimes = true);

// A date column of the current row; invalid when the field is empty or no date.
QDate ReadRecordsetDate(const CRecordset& recordset, const QString& field);
