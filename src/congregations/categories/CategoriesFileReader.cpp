/*
 * Turns the lines of a categories file into pairs ready for import, stopping at the first
 * malformed line or, when adding, at the first one the table already knows. The result carries the
 * status along with the pairs gathered so far.
 */
#include "CategoriesFileReader.h"

#include "TabDelimitedReader.h"

#include <QSet>
#include <QStringList>

CCategoriesFileReader::Result CCategoriesFileReader::Read(CTabDelimitedReader& reader,
                                                          const QHash<QString, QString>& codes,
                                                          const QHash<QString, QString>& descriptions,
                                                          bool adding) {
    Result result;
    QSet<QString> seenCodes;
    QSet<QString> seenDescriptions;
    QStringList fields;
    for (;;) {
        const CTabDelimitedReader::Line line = reader.ReadFields(FieldCount, fields);
        if (line == CTabDelimitedReader::Line::End) return result;
        result.line = reader.GetLineNumber();
        if (line == CTabDelimitedReader::Line::Malformed) {
            result.status = Status::Malformed;
            return result;
        }
        const QString description = fields[0];
        // Capitals come before the lookups, so "a" in the file matches a stored "A".
        const QString code = fields[1].toUpper();
        const bool oldDescription = descriptions.contains(description);
        const bool oldCode = codes.contains(code);
        if (adding && (oldDescription || oldCode)) {
            // When both are known, the description is the one reported.
            result.status = oldDescription ? Status::DescriptionExists : Status::CodeExists;
            result.value = oldDescription ? description : code;
            return result;
        }
        if (oldDescription || oldCode) result.allNew = false;
        const bool repeated = seenCodes.contains(code) || seenDescriptions.contains(description);
        // Skipped lines are remembered too: after Music/A and Art/A, a line Art/B is also dropped,
        // because Art was seen on the skipped line.
        seenCodes.insert(code);
        seenDescriptions.insert(description);
        if (!repeated) result.categories.push_back({code, description});
    }
}
