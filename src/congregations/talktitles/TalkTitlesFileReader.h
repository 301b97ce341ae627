#pragma once
#include "TalkTitleRecord.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class CTabDelimitedReader;

// Reads the lines of a talk titles file into records: number, theme, category
// (taken in capitals), times heard, last heard, outline date, digital media,
// exclude, exclude from and notes. Of several lines with one talk number, read
// as a number, the first counts. Needs no window and no database.
class CTalkTitlesFileReader {
public:
    static constexpr int FieldCount = 10;
    enum class Status { Read, Malformed, NumberExists, InvalidCategory };

    struct Result {
        Status status = Status::Read;
        // The line that stopped the reading, and its number or category text.
        int line = 0;
        QString value;
        // In file order.
        std::vector<std::unique_ptr<CTalkTitleRecord>> talks;
        // Every line's category was a key of the category map.
        bool allCategoriesValid = true;
    };

    // categories: the category map (codes and descriptions as keys). When adding, a
    // number for which numberExists answers true and a category that is no key stop the
    // reading; when replacing, such a category is kept.
    static Result Read(CTabDelimitedReader& reader, const QHash<QString, QString>& categories, bool adding,
                       const std::function<bool(int)>& numberExists);

    // The ten fields of a line as a record.
    static std::unique_ptr<CTalkTitleRecord> MakeRecord(const QStringList& fields);
    // "year-month-day" as three numbers; any other text, or numbers that form no date,
    // give a date that is not valid.
    static QDateTime ReadDate(const QString& field);
};
