/*
 * Reads a brothers file line by line into a map from name to joined duty text, stopping at the
 * first malformed line or, when adding, at the first name the table already holds. Duty later
 * picks single duties out of that text by position.
 */
#include "BrothersFileReader.h"

#include "TabDelimitedReader.h"

#include <QStringList>

CBrothersFileReader::Result CBrothersFileReader::Read(CTabDelimitedReader& reader,
                                                      const std::function<bool(const QString&)>& inTable,
                                                      bool adding) {
    Result result;
    QStringList fields;
    for (;;) {
        const CTabDelimitedReader::Line line = reader.ReadFields(FieldCount, fields);
        if (line == CTabDelimitedReader::Line::End) return result;
        result.line = reader.GetLineNumber();
        if (line == CTabDelimitedReader::Line::Malformed) {
            result.status = Status::Malformed;
            return result;
        }
        const QString& name = fields.front();
        if (inTable(name)) {
            result.overlapsTable = true;
            if (adding) {
                result.status = Status::AlreadyInTable;
                result.name = name;
                return result;
            }
        }
        if (!result.brothers.contains(name)) result.brothers.insert(name, fields.mid(1).join(QString()));
    }
}

bool CBrothersFileReader::Duty(const QString& duties, int k) {
    // Positions past the end read as not set: in "YN" duty 0 is set, duties 1 and 2 are not.
    return k >= 0 && k < duties.size() && duties[k] == u'Y';
}
