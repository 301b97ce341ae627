#include "TextTokens.h"

#include <QList>

namespace {
const QString CustomDateKeyword = QStringLiteral("CUSTOMDATE[");
} // namespace

QString CTextTokens::GetTokenAtPosition(const QString& text, int position, const QString& separators,
                                        int* start, int* end, quint8* inQuotes) {
    // A date format may hold blanks and separators: mask it so that the walk
    // goes through it.
    QString masked = text;
    for (qsizetype found = masked.indexOf(CustomDateKeyword, 0, Qt::CaseInsensitive); found >= 0;
         found = masked.indexOf(CustomDateKeyword, found + 1, Qt::CaseInsensitive)) {
        const qsizetype open = found + CustomDateKeyword.size() - 1;
        const qsizetype close = masked.indexOf(QLatin1Char(']'), open);
        const qsizetype last = close < 0 ? masked.size() - 1 : close;
        for (qsizetype i = open; i <= last; ++i)
            masked[i] = QLatin1Char('#');
    }

    int first = -1;
    int after = -1;
    if (position >= 0 && position <= masked.size()) {
        first = position;
        while (first > 0 && !separators.contains(masked.at(first - 1)))
            --first;
        after = position;
        while (after < masked.size() && !separators.contains(masked.at(after)))
            ++after;
    }
    if (inQuotes) *inQuotes = first >= 0 && masked.left(position).count(QLatin1Char('"')) % 2 == 1 ? 1 : 0;
    if (start) *start = first;
    if (end) *end = after;
    // The masked text has the original's length, so the place fits the original.
    return first < 0 ? QString() : text.mid(first, after - first);
}
