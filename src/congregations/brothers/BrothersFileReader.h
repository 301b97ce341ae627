#pragma once
#include <QMap>
#include <QString>
#include <functional>

class CTabDelimitedReader;

// Reads the lines of a brothers file: the name and the ten duties as "Y" or
// "N" (chairman, reader, conductor, interpreter, hospitality, host, co-host,
// custom duties 1 to 3). The duty fields are kept joined in file order; duty k
// is set exactly when the k-th character of the joined text is "Y", so a longer
// field moves the duties after it along. Needs no window and no database.
class CBrothersFileReader {
public:
    static constexpr int FieldCount = 11;
    enum class Status { Read, Malformed, AlreadyInTable };

    struct Result {
        Status status = Status::Read;
        // The line that stopped the reading, and the name found in the table.
        int line = 0;
        QString name;
        // Name (exact) to joined duties; the first line of a name counts.
        QMap<QString, QString> brothers;
        // Some name of the file is in the table already.
        bool overlapsTable = false;
    };

    // inTable tells whether the table holds a name; when adding, such a name
    // stops the reading.
    static Result Read(CTabDelimitedReader& reader, const std::function<bool(const QString&)>& inTable,
                       bool adding);
    // Duty k (0 to 9, in file order) of a joined duty text.
    static bool Duty(const QString& duties, int k);
};
