#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

class CDatabase;

// The last five home talks of the number before the date, latest first, as
// "date - speaker (congregation)" lines; a row whose date cannot be read is
// passed over. Throws CDBException; the lines read before stay.
void ReadLastGivenBy(CDatabase* pDatabase, const QString& talkNumber, const QDateTime& date,
                     QStringList& lines);
