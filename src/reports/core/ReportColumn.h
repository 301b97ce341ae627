#pragma once
#include "Recordset.h"

#include <QLatin1String>
#include <QString>

// The position of a field a loader reads on every row, looked up once. An unknown name
// fails as reading it by name would, as soon as there is a row to read it from.
inline short ReportColumn(const CRecordset& recordset, const char* name) {
    const QString field = QLatin1String(name);
    const int index = recordset.GetFieldIndexByName(field);
    if (index < 0 && !recordset.IsEOF()) (void)recordset.GetFieldValue(field);
    return short(index);
}
