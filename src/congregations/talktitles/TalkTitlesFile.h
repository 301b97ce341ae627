#pragma once
#include <QList>
#include <QString>
#include <QStringList>

struct CTalkTitleRecord;

// The talk titles file: the header and one line per talk with its number,
// theme, category, times heard, last heard, outline date, digital media, exclude,
// exclude from and notes; and the statement that imports one such talk.
class CTalkTitlesFile {
public:
    static QString Header();
    static QStringList LineFields(const CTalkTitleRecord& record);
    // False when the file could not be written whole.
    static bool Export(const QString& path, const QList<const CTalkTitleRecord*>& talks);
    // The INSERT of the record into [Public Talk Titles]; a date that is not valid
    // makes a statement that fails.
    static QString InsertStatement(const CTalkTitleRecord& record);
};
