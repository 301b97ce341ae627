/*
 * Carries out the text functions of script expressions, such as len(), replace() and tab(). Each
 * handler first checks the number of arguments, then that the numeric ones are integers, and
 * returns once an error has gone to Report, so the indexing that follows stays in range. Answers
 * go back through result as expression text: texts pass through Enclose, numbers through
 * FormatNumber. Positions count from 0 in UTF-16 code units. Searches that ignore case run on a
 * copy made by comparable, whose positions fit the original text.
 */
#include "ScriptFunctionHandlers.h"

namespace {
using ScriptFunctions::Report;

QString textValue(const QString& text) {
    return CScriptParser::Enclose(text, u'"');
}

QString numberValue(qint64 value) {
    return CScriptParser::FormatNumber(double(value));
}

// True means that the error is reported and the caller must return. Both bounds are allowed
// counts, so 2 and 3 make the third argument optional.
bool wrongCount(QString& result, const ScriptArguments& arguments, size_t low, size_t high,
                const char* label) {
    if (arguments.size() >= low && arguments.size() <= high) return false;
    Report(result, 12603, QLatin1String(label));
    return true;
}

// Reads the integer arguments from index from on; reports 12603 when one is none.
bool readIntegers(QString& result, const ScriptArguments& arguments, size_t from, std::vector<int>& values,
                  const char* label) {
    // With no argument at from, values stays empty and the call succeeds; the handlers read that
    // as an optional argument left out.
    values.clear();
    for (size_t i = from; i < arguments.size(); ++i) {
        if (!CScriptParser::IsNumberArgument(arguments[i])) {
            Report(result, 12603, QLatin1String(label));
            return false;
        }
        values.push_back(CScriptParser::ToInt(arguments[i]));
    }
    return true;
}

// Upper-cased one code unit at a time, so that positions in it are positions in the text.
QString comparable(const QString& text, bool ignoreCase) {
    if (!ignoreCase) return text;
    // QString::toUpper() would turn ß into SS and shift all that follows; QChar::toUpper() leaves
    // ß as it is.
    QString upper = text;
    for (QChar& c : upper)
        c = c.toUpper();
    return upper;
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// A blank at position itself counts. The text's length stands for no blank found, and a negative
// position starts at 0.
qint64 nextSpace(const QString& text, qint64 position) {
    const qint64 length = text.size();
    if (position >= length) return length;
    for (qint64 i = std::max<qint64>(position, 0); i < length; ++i)
        if (isBlank(text[i])) return i;
    return length;
}

// Searches backwards, position included. A position past the end starts at the last character, and
// -1 means that there is no blank.
qint64 prevSpace(const QString& text, qint64 position) {
    if (position < 0) return -1;
    for (qint64 i = std::min<qint64>(position, text.size() - 1); i >= 0; --i)
        if (isBlank(text[i])) return i;
    return -1;
}

// The text and position arguments of the space functions.
bool spaceArguments(QString& result, const ScriptArguments& arguments, const char* label, int& position) {
    std::vector<int> values;
    // The count comes first and || stops there, so a bad call gives one report, and values[0]
    // exists afterwards.
    if (wrongCount(result, arguments, 2, 2, label) || !readIntegers(result, arguments, 1, values, label))
        return false;
    position = values[0];
    return true;
}
} // namespace

void ScriptFunctions::Len(QString& result, const ScriptArguments& arguments) {
    if (wrongCount(result, arguments, 1, 1, "len()")) return;
    result = numberValue(arguments[0].size());
}

void ScriptFunctions::Left(QString& result, const ScriptArguments& arguments) {
    std::vector<int> values;
    if (wrongCount(result, arguments, 2, 2, "left()") ||
        !readIntegers(result, arguments, 1, values, "left()"))
        return;
    // QString::left() gives the whole text for a negative length, so 0 and below are turned into
    // an empty text here; Right does the same.
    result = textValue(values[0] <= 0 ? QString() : arguments[0].left(values[0]));
}

void ScriptFunctions::Right(QString& result, const ScriptArguments& arguments) {
    std::vector<int> values;
    if (wrongCount(result, arguments, 2, 2, "right()") ||
        !readIntegers(result, arguments, 1, values, "right()"))
        return;
    result = textValue(values[0] <= 0 ? QString() : arguments[0].right(values[0]));
}

void ScriptFunctions::Mid(QString& result, const ScriptArguments& arguments) {
    std::vector<int> values;
    if (wrongCount(result, arguments, 2, 3, "mid()") || !readIntegers(result, arguments, 1, values, "mid()"))
        return;
    const QString& text = arguments[0];
    // A negative start moves to 0 without shortening the length: abcdef with -2 and 3 gives abc.
    const qsizetype start = std::max(values[0], 0);
    // A negative length is caught here because QString::mid() takes -1 to mean the rest of the
    // text.
    if (start >= text.size() || (values.size() == 2 && values[1] < 0)) {
        result = textValue(QString());
        return;
    }
    result = textValue(values.size() == 2 ? text.mid(start, values[1]) : text.mid(start));
}

void ScriptFunctions::LowerCase(QString& result, const ScriptArguments& arguments) {
    if (wrongCount(result, arguments, 1, 1, "lower_case()")) return;
    result = textValue(arguments[0].toLower());
}

void ScriptFunctions::UpperCase(QString& result, const ScriptArguments& arguments) {
    if (wrongCount(result, arguments, 1, 1, "upper_case()")) return;
    result = textValue(arguments[0].toUpper());
}

void ScriptFunctions::Trim(QString& result, const ScriptArguments& arguments) {
    if (wrongCount(result, arguments, 1, 1, "trim()")) return;
    result = textValue(arguments[0].trimmed());
}

void ScriptFunctions::Count(QString& result, const ScriptArguments& arguments) {
    std::vector<int> values;
    if (wrongCount(result, arguments, 2, 3, "count()") ||
        !readIntegers(result, arguments, 2, values, "count()"))
        return;
    const bool ignoreCase = values.empty() || values[0] != 0;
    const QString part = comparable(arguments[0], ignoreCase);
    const QString text = comparable(arguments[1], ignoreCase);
    qint64 count = 0;
    // An empty part counts 0; searched for, it would match at the same place for ever. Stepping
    // past each match keeps matches from overlapping, so aa is found twice in aaaa.
    if (!part.isEmpty())
        for (qsizetype at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + part.size()))
            ++count;
    result = numberValue(count);
}

void ScriptFunctions::IndexOf(QString& result, const ScriptArguments& arguments) {
    std::vector<int> values;
    if (wrongCount(result, arguments, 2, 4, "index_of()") ||
        !readIntegers(result, arguments, 2, values, "index_of()"))
        return;
    // Case is ignored by default. The flag is the fourth argument, so a start must be given to set
    // it.
    const bool ignoreCase = values.size() < 2 || values[1] != 0;
    const QString part = comparable(arguments[0], ignoreCase);
    const QString text = comparable(arguments[1], ignoreCase);
    // Comes before the range check, since no start is in range in an empty text: the answer is -1
    // and not error 12604.
    if (text.isEmpty()) {
        result = numberValue(-1);
        return;
    }
    qsizetype start = 0;
    if (!values.empty()) {
        if (values[0] < 0 || values[0] >= text.size()) {
            Report(result, 12604, QStringLiteral("index_of()"));
            return;
        }
        start = values[0];
    }
    result = numberValue(text.indexOf(part, start));
}

void ScriptFunctions::LastIndexOf(QString& result, const ScriptArguments& arguments) {
    std::vector<int> values;
    if (wrongCount(result, arguments, 2, 4, "last_index_of()") ||
        !readIntegers(result, arguments, 2, values, "last_index_of()"))
        return;
    const bool ignoreCase = values.size() < 2 || values[1] != 0;
    const QString part = comparable(arguments[0], ignoreCase);
    const QString text = comparable(arguments[1], ignoreCase);
    if (text.isEmpty()) {
        result = numberValue(-1);
        return;
    }
    qsizetype last = text.size() - 1;
    if (!values.empty()) {
        if (values[0] < 0 || values[0] >= text.size()) {
            Report(result, 12604, QStringLiteral("last_index_of()"));
            return;
        }
        last = values[0];
    }
    // The occurrence whose last character stands furthest right, at or before last.
    const qsizetype latestStart = last - part.size() + 1;
    // In abcab the part ab with last 4 gives latestStart 3, a match at 3 and the result 4; with
    // last 3, latestStart is 2, the match is at 0 and the result 1. A negative latestStart is kept
    // from lastIndexOf(), which would count it from the end of the text.
    const qsizetype at = latestStart < 0 ? -1 : text.lastIndexOf(part, latestStart);
    result = numberValue(at < 0 ? -1 : at + part.size() - 1);
}

// Gives the text before the first match, ignoring case: Hello World and WOR give "Hello " with its
// blank. No match or an empty text gives the number -1, while a match at the very start gives an
// empty text.
void ScriptFunctions::SpanTo(QString& result, const ScriptArguments& arguments) {
    if (wrongCount(result, arguments, 2, 2, "span_to()")) return;
    const QString& text = arguments[0];
    const qsizetype at = text.isEmpty() ? -1 : comparable(text, true).indexOf(comparable(arguments[1], true));
    result = at < 0 ? numberValue(-1) : textValue(text.left(at));
}

void ScriptFunctions::Replace(QString& result, const ScriptArguments& arguments) {
    std::vector<int> values;
    if (wrongCount(result, arguments, 3, 4, "replace()") ||
        !readIntegers(result, arguments, 3, values, "replace()"))
        return;
    const bool ignoreCase = values.empty() || values[0] != 0;
    const QString& replacement = arguments[1];
    const QString& text = arguments[2];
    const QString part = comparable(arguments[0], ignoreCase);
    // An empty substring would match everywhere without end: nothing to replace.
    if (part.isEmpty()) {
        result = textValue(text);
        return;
    }
    // Matches are found in copy but the pieces are cut from text, so what is not replaced keeps
    // its case.
    const QString copy = comparable(text, ignoreCase);
    QString out;
    qsizetype from = 0;
    for (qsizetype at = copy.indexOf(part); at >= 0; at = copy.indexOf(part, from)) {
        out += QStringView(text).mid(from, at - from);
        out += replacement;
        // The search goes on behind the part in the source and does not look at the replacement,
        // so replacing a by aa comes to an end.
        from = at + part.size();
        // Tests the length the result would have if nothing more were replaced, inside the loop,
        // so a growing text stops early. A text already longer than MaxValueLength passes as long
        // as it does not grow.
        if (out.size() + (text.size() - from) >
            std::max<qsizetype>(CScriptParser::MaxValueLength, text.size())) {
            Report(result, 12604, QStringLiteral("replace()"));
            return;
        }
    }
    out += QStringView(text).mid(from);
    result = textValue(out);
}

void ScriptFunctions::Ellipsis(QString& result, const ScriptArguments& arguments) {
    std::vector<int> values;
    if (wrongCount(result, arguments, 2, 2, "ellipsis()") ||
        !readIntegers(result, arguments, 1, values, "ellipsis()"))
        return;
    const QString& text = arguments[0];
    const qint64 maximum = values[0];
    if (text.size() <= maximum) {
        result = textValue(text);
        return;
    }
    // Cuts before a whole word: "The quick brown fox" with 10 looks at "The quic", tail counts the
    // 4 characters of quic, kept is 10 - 3 - 4 = 3 and the result is "The ...". With no blank in
    // that stretch kept falls below 0 and " ..." stands alone.
    const qint64 considered = std::max<qint64>(maximum - 2, 0);
    qint64 tail = 0;
    while (tail < considered && !isBlank(text[considered - 1 - tail]))
        ++tail;
    const qint64 kept = maximum - 3 - tail;
    result = textValue((kept > 0 ? text.left(kept) : QString()) + QLatin1String(" ..."));
}

void ScriptFunctions::NextSpace(QString& result, const ScriptArguments& arguments) {
    int position = 0;
    if (!spaceArguments(result, arguments, "next_space()", position)) return;
    result = numberValue(nextSpace(arguments[0], position));
}

void ScriptFunctions::PrevSpace(QString& result, const ScriptArguments& arguments) {
    int position = 0;
    if (!spaceArguments(result, arguments, "prev_space()", position)) return;
    result = numberValue(prevSpace(arguments[0], position));
}

void ScriptFunctions::NearestSpace(QString& result, const ScriptArguments& arguments) {
    int position = 0;
    if (!spaceArguments(result, arguments, "nearest_space()", position)) return;
    const qint64 previous = prevSpace(arguments[0], position);
    const qint64 next = nextSpace(arguments[0], position);
    // A tie goes to the blank before: in "ab cde f" position 4 lies two from both blanks and gives
    // 2, while 5 gives 6. A side without a blank counts as -1 or as the text's length, and either
    // can be the answer.
    result = numberValue(next - position < position - previous ? next : previous);
}

void ScriptFunctions::TitleCase(QString& result, const ScriptArguments& arguments) {
    if (wrongCount(result, arguments, 1, 1, "title_case()")) return;
    const QString text = arguments[0].toLower();
    QString out;
    qsizetype i = 0;
    for (;;) {
        while (i < text.size() && !text[i].isLetterOrNumber())
            out += text[i++];
        if (i >= text.size()) break;
        const qsizetype start = i;
        // An apostrophe belongs to the word only when a letter follows, so don't becomes Don't and
        // not Don'T.
        while (i < text.size()) {
            if (text[i].isLetterOrNumber())
                ++i;
            else if (text[i] == u'\'' && i + 1 < text.size() && text[i + 1].isLetter())
                i += 2;
            else
                break;
        }
        QString word = text.mid(start, i - start);
        // The word is not empty, as the loop above stopped at a letter or digit. A leading digit
        // stays as it is, so 3rd keeps its small r.
        word[0] = word[0].toUpper();
        out += word;
    }
    result = textValue(out);
}

void ScriptFunctions::Tab(QString& result, const ScriptArguments& arguments) {
    if (wrongCount(result, arguments, 1, 3, "tab()")) return;
    if (!CScriptParser::IsNumberArgument(arguments[0])) {
        Report(result, 13032, arguments[0], QStringLiteral("tab()"));
        return;
    }
    const int count = CScriptParser::ToInt(arguments[0]);
    const QString mode = arguments.size() > 1 ? arguments[1].toUpper() : QString();
    const QString alignment = arguments.size() > 2 ? arguments[2].toUpper() : QString();
    QString before, after;
    // A missing mode or alignment goes in as an empty text. If before and after stay empty, a
    // count of 3 gives "$TAB 3 ".
    CScriptParser::ParseTabAlignment(mode, alignment, before, after);
    result = textValue(QStringLiteral("$TAB %1%2%3 ").arg(before).arg(count).arg(after));
}
