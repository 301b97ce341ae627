/*
 * Turns the lines of a talk titles file into records, one line at a time, until the file ends or a
 * line stops the reading. Read checks the number and the category of a line first, then drops
 * repeated numbers, and lets MakeRecord convert what is left. Talks read before a stop stay in the
 * result, so a caller has to look at the status before using them.
 */
#include "TalkTitlesFileReader.h"

#include "TabDelimitedReader.h"
#include "TextNumbers.h"

#include <QRegularExpression>
#include <QSet>

namespace {
const QString kYes = QStringLiteral("Yes");
// This date in a file stands for "no date": MakeRecord sets NeverHeard or NoOutlineDate when it
// meets it.
const QDate kNever(1931, 7, 26);
} // namespace

QDateTime CTalkTitlesFileReader::ReadDate(const QString& field) {
    // At most nine digits a part keep every number within an int. The end is not anchored, so
    // "2024-5-7 10:00" reads as 7 May 2024, while "2023-02-29" matches but forms no date.
    static const QRegularExpression form(
        QStringLiteral("^\\s*([+-]?\\d{1,9})-([+-]?\\d{1,9})-([+-]?\\d{1,9})"));
    const QRegularExpressionMatch match = form.match(field);
    if (!match.hasMatch()) return {};
    const QDate date(WideAtoi(match.captured(1)), WideAtoi(match.captured(2)), WideAtoi(match.captured(3)));
    return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
}

// Indexes the fields unchecked, so the list must hold at least ten.
std::unique_ptr<CTalkTitleRecord> CTalkTitlesFileReader::MakeRecord(const QStringList& fields) {
    auto record = std::make_unique<CTalkTitleRecord>();
    record->TalkNumber = WideAtoi(fields[0]);
    record->Theme = fields[1];
    record->Category = fields[2].toUpper();
    record->TimesHeard = WideAtoi(fields[3]);
    record->LastHeard = ReadDate(fields[4]);
    record->NeverHeard = record->LastHeard.date() == kNever ? 1 : 0;
    record->OutlineDate = ReadDate(fields[5]);
    record->NoOutlineDate = record->OutlineDate.date() == kNever ? 1 : 0;
    record->DigitalMedia = fields[6] == kYes ? 1 : 0;
    record->Exclude = fields[7] == kYes ? 1 : 0;
    record->ExcludeFrom = ReadDate(fields[8]);
    record->Notes = fields[9];
    return record;
}

CTalkTitlesFileReader::Result CTalkTitlesFileReader::Read(CTabDelimitedReader& reader,
                                                          const QHash<QString, QString>& categories,
                                                          bool adding,
                                                          const std::function<bool(int)>& numberExists) {
    Result result;
    QSet<int> seenNumbers;
    QStringList fields;
    for (;;) {
        const CTabDelimitedReader::Line line = reader.ReadFields(FieldCount, fields);
        if (line == CTabDelimitedReader::Line::End) return result;
        // Set for each line, so after a complete read it holds the last line read, not 0.
        result.line = reader.GetLineNumber();
        if (line == CTabDelimitedReader::Line::Malformed) {
            result.status = Status::Malformed;
            return result;
        }
        const int number = WideAtoi(fields[0]);
        const QString category = fields[2].toUpper();
        if (adding && numberExists(number)) {
            result.status = Status::NumberExists;
            result.value = fields[0];
            return result;
        }
        // Runs before the check for repeated numbers, so a repeated line with an unknown category
        // still stops an adding or clears allCategoriesValid.
        if (!categories.contains(category)) {
            if (adding) {
                result.status = Status::InvalidCategory;
                result.value = category;
                return result;
            }
            result.allCategoriesValid = false;
        }
        // Compared as numbers: "012" after "12" would otherwise be a second talk 12.
        if (seenNumbers.contains(number)) continue;
        seenNumbers.insert(number);
        result.talks.push_back(MakeRecord(fields));
    }
}
