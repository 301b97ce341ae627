/*
 * Works out what stands at a position in an expression and rewrites the text around it.
 * WordAtCaret, InsertVariable and ApplyFormat each look the token up afresh through CScriptParser,
 * so they keep no state between calls. The edits join the text before start, the new word and the
 * text from end on, which makes end the position just behind the token. WordAtCaret takes apart
 * the same "#" suffixes that FormatSuffix builds, so the two have to change together.
 */
#include "ExpressionEditorRules.h"

#include "FormatUtility.h"
#include "ScriptParser.h"

#include <algorithm>

namespace ExpressionEditorRules {

// "_" ends a variable but not a function name. "#" is in neither list, so a variable's format is
// not cut off at it.
const QString VariableDelimiters = QStringLiteral(" .+-*/\\%^()\"_[],");
const QString FunctionDelimiters = QStringLiteral(" .+-*/\\%^()\"[],");
const QString AllowedCharacters = QStringLiteral("$# .+-*/\\%^()\"_[],&");

namespace {
const QString ShortDateSuffix = QStringLiteral("#SHORTDATE");
const QString LongDateSuffix = QStringLiteral("#LONGDATE");
const QString CustomDateSuffix = QStringLiteral("#CUSTOMDATE");

// The word up to its first "#".
QString withoutFormat(const QString& word) {
    const qsizetype hash = word.indexOf(u'#');
    return hash < 0 ? word : word.left(hash);
}
} // namespace

// The order matters: the dialog fills its list from it, and MatchingPreset returns positions in it
// plus one.
const QStringList& PresetFormats() {
    static const QStringList formats{
        QStringLiteral("%d/%m/%y"),  QStringLiteral("%d/%m/%Y"),  QStringLiteral("%#d/%#m/%y"),
        QStringLiteral("%m/%d/%y"),  QStringLiteral("%m/%d/%Y"),  QStringLiteral("%#m/%#d/%y"),
        QStringLiteral("%d %b %Y"),  QStringLiteral("%d %b %y"),  QStringLiteral("%d %b"),
        QStringLiteral("%a, %b %d"), QStringLiteral("%b %d, %Y"), QStringLiteral("#%Y %m %d#")};
    return formats;
}

int MatchingPreset(const QString& format) {
    const QStringList& formats = PresetFormats();
    for (int i = 0; i < formats.size(); ++i)
        if (QString::localeAwareCompare(formats.at(i), format) == 0) return i + 1;
    return 0;
}

bool IsTypingAllowed(const QString& text, int selectionEnd) {
    bool inQuotes = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Characters from selectionEnd on are not tested, so odd text behind the caret does not
        // block typing. With selectionEnd at the end of the text, a;b is refused, while "a;b" in
        // quotes passes.
        if (!c.isLetterOrNumber() && !AllowedCharacters.contains(c) && !inQuotes && i < selectionEnd)
            return false;
        if (c == u'"') inQuotes = !inQuotes;
    }
    return true;
}

CaretWord WordAtCaret(const QString& text, int position) {
    CaretWord result;
    int start = 0;
    int end = 0;
    quint8 inQuotes = 0;
    const QString word =
        CScriptParser::GetTokenAtPosition(text, position, VariableDelimiters, &start, &end, &inQuotes);
    // Quoted text takes this branch too, so no function word is looked up inside a string.
    if (word.startsWith(u'$') || inQuotes) {
        result.onVariable = true;
        const QString name = word.mid(1);
        const qsizetype hash = name.indexOf(u'#');
        result.variable = hash < 0 ? name : name.left(hash);
        // The part keeps its "#", as the suffix constants have it. For $day#LONGDATE the variable
        // is "day" and the part "#LONGDATE".
        result.formatPart = hash < 0 ? QString() : name.mid(hash);
    } else {
        result.functionWord =
            CScriptParser::GetTokenAtPosition(text, position, FunctionDelimiters, nullptr, nullptr);
    }
    if (result.formatPart == ShortDateSuffix) {
        result.formatAsDate = true;
        result.dateKind = ShortDate;
    } else if (result.formatPart == LongDateSuffix) {
        result.formatAsDate = true;
        result.dateKind = LongDate;
    } else if (result.formatPart.startsWith(CustomDateSuffix)) {
        result.formatAsDate = true;
        result.dateKind = CustomDate;
        result.customFormat =
            CScriptParser::StripDelimiters(result.formatPart.mid(CustomDateSuffix.size()), u'[', u']');
    }
    return result;
}

QString InsertVariable(const QString& text, int selectionStart, int selectionEnd, const QString& name) {
    int start = 0;
    int end = 0;
    const QString word =
        CScriptParser::GetTokenAtPosition(text, selectionStart, VariableDelimiters, &start, &end);
    // On a variable the whole token is replaced and the selection's end is ignored. With "b" as
    // name, $a#SHORTDATE + 1 becomes $b#SHORTDATE + 1.
    if (word.startsWith(u'$')) {
        const qsizetype hash = word.indexOf(u'#');
        const QString format = hash < 0 ? QString() : word.mid(hash);
        return text.left(start) + u'$' + name + format + text.mid(end);
    }
    // Accepts the two ends in either order and limits them to the text.
    const int from = std::clamp(std::min(selectionStart, selectionEnd), 0, int(text.size()));
    const int to = std::clamp(std::max(selectionStart, selectionEnd), 0, int(text.size()));
    return text.left(from) + u'$' + name + text.mid(to);
}

QString FormatSuffix(bool formatAsDate, int dateKind, const QString& customFormat) {
    if (!formatAsDate) return {};
    if (dateKind == ShortDate) return ShortDateSuffix;
    if (dateKind == LongDate) return LongDateSuffix;
    // Reached for each kind other than short and long, not just CustomDate.
    return CustomDateSuffix + u'[' + CFormatUtility::ValidateDateFormat(customFormat) + u']';
}

bool ApplyFormat(QString& text, int position, const QString& suffix) {
    int start = 0;
    int end = 0;
    quint8 inQuotes = 0;
    const QString word =
        CScriptParser::GetTokenAtPosition(text, position, VariableDelimiters, &start, &end, &inQuotes);
    if (!word.startsWith(u'$') && !inQuotes) return false;
    // left() with a negative count returns the whole string, which would double the text.
    if (start < 0) return false;
    // An empty suffix removes the format: $d#LONGDATE+1 becomes $d+1.
    text = text.left(start) + withoutFormat(word) + suffix + text.mid(end);
    return true;
}

} // namespace ExpressionEditorRules
