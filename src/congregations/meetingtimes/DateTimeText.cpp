#include "DateTimeText.h"

#include "Database.h"
#include "DateFormatter.h"

#include <QDate>
#include <QTime>

QDateTime ReadDateText(const QString& text, const QLocale& userLocale) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return {};
    // The database layer's own form, read by position: nearly every value is in it.
    QDate date;
    QTime time;
    if (trimmed.size() == 19 && CDatabase::ParseDateText(trimmed, date, time)) {
        const QDateTime read(date, time);
        // A time the clocks skip is left to the general reader.
        if (read.isValid() && read.time() == time) return read;
    }
    const QDateTime stored = QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (stored.isValid()) return stored;
    return CDateFormatter::ParseDateText(trimmed, userLocale);
}

QTime ReadTimeText(const QString& text, const QLocale& userLocale) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return {};
    // The C locale's AM and PM are the ones the stored texts use.
    const QLocale c = QLocale::c();
    for (const auto* form : {"h AP", "h:mm AP", "h:mm:ss AP"}) {
        const QTime time = c.toTime(trimmed, QLatin1String(form));
        if (time.isValid()) return time;
    }
    return CDateFormatter::ParseTimeText(trimmed, userLocale);
}
