#pragma once
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class CTabDelimitedReader;

// Reads the lines of a categories file: the description and the code, which is
// taken in capitals. The first line of a description or code counts; later
// lines with either are skipped. Needs no window and no database.
class CCategoriesFileReader {
public:
    static constexpr int FieldCount = 2;
    enum class Status { Read, Malformed, DescriptionExists, CodeExists };

    struct Result {
        Status status = Status::Read;
        // The line that stopped the reading, and the description or code found
        // in the table.
        int line = 0;
        QString value;
        // (code, description) in file order.
        QList<QPair<QString, QString>> categories;
        // Every line's description and code were new to the table.
        bool allNew = true;
    };

    // codes and descriptions: the table's pairs, each way round (exact keys).
    // When adding, a description or code the table has stops the reading.
    static Result Read(CTabDelimitedReader& reader, const QHash<QString, QString>& codes,
                       const QHash<QString, QString>& descriptions, bool adding);
};
