/*
 * Builds the script lines for blank lines, comments and line spacing, each ended with CR LF, and
 * turns a stored comment back into text for editing.
 */
#include "CommandDialogTexts.h"

#include "TextSnippet.h"

#include <algorithm>

namespace CommandDialogTexts {

QString BlankLinesCommand(int count, bool expressionMode, const QString& expression) {
    const QString value = expressionMode && !expression.isEmpty() ? expression : QString::number(count);
    return QStringLiteral("BLANK *") + value + QStringLiteral("\r\n");
}

QString CommentForEditing(const QString& commentText) {
    // Unescaping comes before trimming, so escaped breaks at either end of the comment are trimmed
    // away too.
    QString text = UnescapeLineBreaks(commentText).trimmed();
    if (text.startsWith(QLatin1String("//"))) text = text.mid(2).trimmed();
    return text + QStringLiteral("\r\n");
}

QString CommentCommand(const QString& text) {
    const bool prefix = !text.startsWith(QLatin1String("//")) && !text.trimmed().isEmpty();
    QString result = (prefix ? QStringLiteral("// ") : QString()) + text;
    if (result.startsWith(QLatin1String("// "))) {
        // The final CR LF is cut before escaping, so "// a\r\nb\r\n" has just the break between a
        // and b escaped.
        if (result.endsWith(QLatin1String("\r\n"))) result.chop(2);
        result = EscapeLineBreaks(result);
    }
    return result + QStringLiteral("\r\n");
}

QString LineSpacingEntry(int index) {
    // Index 3 gives 13 tenths, written "1.3". An index outside 0 to 10 is clamped, so -1 gives
    // "1.0".
    const int tenths = 10 + std::clamp(index, 0, 10);
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

QString LineSpacingCommand(int index, bool expressionMode, const QString& expression) {
    const QString value = expressionMode && !expression.isEmpty() ? expression : LineSpacingEntry(index);
    return QStringLiteral("LINESPACING ") + value + QStringLiteral("\r\n");
}

} // namespace CommandDialogTexts
