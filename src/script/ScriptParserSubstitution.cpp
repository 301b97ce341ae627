/*
 * Rewrites script text by putting values in place of markers: numbered placeholders for string
 * literals, "$" references, CURRENT fields and braced expressions. ProtectStringLiterals moves
 * literals into a table, and RestoreStringLiterals needs that same table to bring them back. The
 * three substituting methods walk the source from left to right and collect their output in a new
 * text, so an inserted value is not expanded a second time. SubstituteCurrentFields sends its
 * values through QuoteSqlValue.
 */
#include "CriteriaValues.h"
#include "ScriptParser.h"

#include <QStringView>
#include <limits>
#include <vector>

namespace {
// "$", "#" and "[" do not end a name: "$a$b" is one reference to "a$b", and a date keyword with
// its format stays in the run until it is cut off later.
const QString kNameTerminators = QStringLiteral(" \t\"')]}.,:;@!?<>=");

// The placeholder's number; -1 for a text that is none.
int placeholderIndex(const QString& placeholder) {
    static const QString head = QStringLiteral("¬STRING_TOKEN");
    if (!placeholder.startsWith(head) || !placeholder.endsWith(u'¬')) return -1;
    bool ok = false;
    const int index = placeholder.mid(head.size(), placeholder.size() - head.size() - 1).toInt(&ok);
    return ok ? index : -1;
}

// Puts the literals back, a literal's own placeholders only when they were made
// before it: a literal that names its own placeholder cannot come back forever.
QString restore(const QString& text, const PlaceholderTable& table, int below, qsizetype budget) {
    // Text is copied to out only up to from, so a placeholder that is refused as unknown, too high
    // or over budget stays in the text as it stands.
    QString out;
    qsizetype from = 0;
    for (qsizetype p = text.indexOf(u'¬'); p >= 0;) {
        const qsizetype q = text.indexOf(u'¬', p + 1);
        const QString candidate = q < 0 ? text.mid(p) : text.mid(p, q - p + 1);
        const auto found = table.find(candidate);
        const int index = placeholderIndex(candidate);
        if (found != table.end() && index < below && out.size() + found->second.size() <= budget) {
            out += text.mid(from, p - from);
            // While literal 2 is being restored, placeholders 0 and 1 inside it are replaced but 2
            // and up stay, so the limit falls at each level and the recursion must end.
            out += restore(found->second, table, index, budget - out.size());
            from = p + candidate.size();
            p = text.indexOf(u'¬', from);
        } else {
            // The closing "¬" may open the next one: in "¬b¬STRING_TOKEN0¬" the candidate "¬b¬"
            // fails and its second "¬" then starts the real placeholder.
            p = q;
        }
    }
    out += text.mid(from);
    return out;
}

// The position of each "{"'s closing "}", counting nesting; -1 for one left open.
std::vector<qsizetype> bracePartners(const QString& text) {
    std::vector<qsizetype> partner(size_t(text.size()), -1), open;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'{') {
            open.push_back(i);
        } else if (text[i] == u'}' && !open.empty()) {
            // The innermost open brace takes the "}": in "{a{b}c}" position 2 gets 4 and position
            // 0 gets 6. A "}" with nothing open is passed over.
            partner[size_t(open.back())] = i;
            open.pop_back();
        }
    }
    return partner;
}

QString sqlValueOfRow(const ScriptValueMap* rowValues, const QString& field) {
    if (!rowValues) return QString();
    const auto found = rowValues->constFind(field);
    if (found == rowValues->constEnd()) return QString();
    const QString value = *found;
    if (CScriptParser::IsNumeric(value)) return value;
    if (CScriptParser::ParseDateTime(value)) return u'#' + value + u'#';
    // Quotes inside are left single here; QuoteSqlValue doubles them afterwards, 'O'Brien'
    // becoming 'O''Brien'.
    return u'\'' + value + u'\'';
}
} // namespace

QString CScriptParser::StripDelimiters(const QString& text, QChar open, QChar close) {
    if (text.size() >= 2 && text.front() == open && text.back() == close) return text.mid(1, text.size() - 2);
    return text;
}

void CScriptParser::ProtectStringLiterals(QString& text, PlaceholderTable& table, QChar open, QChar close) {
    if (text.isEmpty()) return;
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = text.indexOf(open, from);
        if (p < 0) break;
        out += text.mid(from, p - from);
        const qsizetype q = text.indexOf(close, p + 1);
        QString literal;
        if (q >= 0) {
            literal = text.mid(p, q - p + 1);
            from = q + 1;
        } else {
            // An unclosed literal runs to the end of the text and gains a closing delimiter in the
            // table.
            literal = text.mid(p) + close;
            from = text.size();
        }
        // Numbers come from the table's size, so a table reused over several calls keeps counting,
        // and a placeholder caught inside a later literal has the lower number that restore asks
        // for.
        const QString placeholder = QStringLiteral("¬STRING_TOKEN%1¬").arg(table.size());
        table[placeholder] = literal;
        out += placeholder;
    }
    out += text.mid(from);
    text = out;
}

void CScriptParser::RestoreStringLiterals(QString& text, const PlaceholderTable& table) {
    if (table.empty() || !text.contains(u'¬')) return;
    text = restore(text, table, std::numeric_limits<int>::max(), MaxValueLength);
}

int CScriptParser::SubstituteVariables(QString& text, const QString& localCongregation,
                                       const QString& rangeStart, const QString& rangeEnd,
                                       const ScriptValueMap* variables, bool checkMode,
                                       bool keepEmptyString) {
    // One walk along the text: each part is read once, never copied again as
    // "what is left" after every reference.
    const QString source = text;
    const qsizetype n = source.size();
    QString result;
    int found = 0;
    // The run of name characters last measured, [runStart, runEnd): a name
    // starting inside it ends where it ends.
    qsizetype runStart = 0, runEnd = -1;
    // The first "]" at or after the last position asked for; -2 before the first ask.
    qsizetype nextClose = -2;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype dollar = source.indexOf(u'$', pos);
        if (dollar < 0) break;
        result += QStringView(source).mid(pos, dollar - pos);
        pos = dollar + 1;
        if (pos < runStart || pos > runEnd) {
            runStart = pos;
            runEnd = pos;
            while (runEnd < n && !kNameTerminators.contains(source[runEnd]))
                ++runEnd;
        }
        qsizetype length = runEnd - pos;
        // The "=" that ends the name may close a "#=" that starts inside it: the
        // symbol is a comparison, not a date keyword. ("=" never stands inside a name.)
        if (length > 0 && source[pos + length - 1] == u'#' && pos + length < n &&
            source[pos + length] == u'=')
            --length;
        const QStringView name(source.constData() + pos, length);
        if (name.isEmpty()) {
            result += u'$';
            continue;
        }
        found = 1;
        // "$$x" gives a plain "$" and goes on at the second "$", which then starts the reference
        // to x.
        if (name.startsWith(u'$')) {
            result += u'$';
            continue;
        }
        qsizetype keywordAt = -1;
        for (qsizetype i = 0; i < name.size(); ++i) {
            if (name[i] != u'#') continue;
            if (i > 0) {
                // A "#" after the first character is no keyword when another "#" follows it, so
                // "a##b" splits into the name "a#" and the keyword "#b"; one at the front is a
                // keyword in any case.
                const bool next = i + 1 < name.size() && (name[i + 1] == u'=' || name[i + 1] == u'#');
                if (next || name[i - 1] == u'=') continue;
            }
            keywordAt = i;
            break;
        }
        qsizetype nameSize = name.size();
        qsizetype formatAt = -1;
        if (keywordAt >= 0) {
            const qsizetype bracket = name.indexOf(u'[', keywordAt);
            if (bracket >= 0) {
                // A name holds no "]", so the one found for an earlier name still
                // comes first unless it lies before this name's end.
                const qsizetype from = pos + nameSize;
                // -1 stands for no "]" in the rest of the text, and stays, so the search is not
                // repeated for later names.
                if (nextClose == -2 || (nextClose >= 0 && nextClose < from))
                    nextClose = source.indexOf(u']', from);
                if (nextClose >= 0) {
                    // The format may hold blanks and other name terminators: "$d#k[a b]" is first
                    // measured as "d#k[a" and grows to "d#k[a b]", giving the name "d", the
                    // keyword "#k" and the format "[a b]".
                    nameSize = nextClose - pos + 1;
                    formatAt = bracket;
                } else {
                    nameSize = bracket;
                }
            }
        }
        const QString full = source.mid(pos, nameSize);
        const QString format = formatAt >= 0 ? full.mid(formatAt) : QString();
        const qsizetype keywordEnd = formatAt >= 0 ? formatAt : full.size();
        const QString keyword = keywordAt >= 0 ? full.mid(keywordAt, keywordEnd - keywordAt) : QString();
        const QString plain = keywordAt >= 0 ? full.left(keywordAt) : full;

        const bool keepName =
            keepEmptyString && plain.compare(QLatin1String("EmptyString"), Qt::CaseInsensitive) == 0;
        // A result equal to the name counts as unresolved and is written back as "$" and the name,
        // without keyword or format; keepName forces that outcome for EmptyString.
        const QString first =
            keepName ? plain : GetCriteriaValue(plain, localCongregation, rangeStart, rangeEnd, variables);
        QString value;
        if (checkMode)
            value = QStringLiteral("AValidFieldName");
        else if (first == QLatin1String("???"))
            value = first;
        else if (first == plain)
            value = u'$' + plain;
        else
            value = FormatDateKeyword(first, keyword, format);
        result += value;
        pos += nameSize;
    }
    result += QStringView(source).mid(pos);
    // Runs after the walk, so it also reaches a "&speech" that came in with a value.
    result.replace(QLatin1String("&speech"), QLatin1String("\""));
    text = result;
    return found;
}

QString CScriptParser::QuoteSqlValue(const QString& value) {
    if (IsNumeric(value)) return value;
    if (value.trimmed().isEmpty()) return u'\'' + value + u'\'';
    if (value.size() >= 2 && value.startsWith(u'\'') && value.endsWith(u'\'')) {
        // Must run once per value: a second pass would double the doubled quotes again.
        QString inner = value.mid(1, value.size() - 2);
        inner.replace(QLatin1String("'"), QLatin1String("''"));
        return u'\'' + inner + u'\'';
    }
    return value;
}

void CScriptParser::SubstituteCurrentFields(QString& text, const ScriptValueMap* rowValues) {
    static const QString current = QStringLiteral("CURRENT");
    // The search goes on after each inserted value: a value may itself hold "CURRENT".
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = text.indexOf(current, from);
        if (p < 0) break;
        // A bare CURRENT becomes '*'; the row is looked up only when a "." follows.
        QString value = QStringLiteral("'*'");
        qsizetype end = p + current.size();
        if (end < text.size() && text[end] == u'.') {
            const qsizetype start = end + 1;
            QString field;
            const QChar first = start < text.size() ? text[start] : QChar();
            if (first == u'"' || first == u'[') {
                qsizetype close = text.indexOf(first == u'"' ? u'"' : u']', start + 1);
                if (close < 0) close = text.size() - 1;
                field = text.mid(start + 1, close - start - 1);
                end = close + 1;
            } else {
                qsizetype stop = start;
                // Only a blank, a tab or the text's end stops a bare field name; one with blanks
                // in it needs quotes or brackets around it.
                while (stop < text.size() && text[stop] != u' ' && text[stop] != u'\t')
                    ++stop;
                field = text.mid(start, stop - start);
                end = stop;
            }
            value = sqlValueOfRow(rowValues, field);
        }
        out += QStringView(text).mid(from, p - from);
        out += QuoteSqlValue(value);
        from = end;
    }
    if (from == 0) return;
    out += QStringView(text).mid(from);
    text = out;
}

void CScriptParser::ExpandBracedExpressions(QString& text, ScriptValueMap* variables,
                                            ScriptValueMap* rowValues, const TalkThemeMap* talkTitles,
                                            bool noPadding) {
    // Every brace's partner found in one pass; the values go to a new text, so
    // nothing after a value is moved or read twice.
    std::vector<qsizetype> partner;
    QString out;
    qsizetype from = 0;
    for (qsizetype search = 0;;) {
        const qsizetype open = text.indexOf(u'{', search);
        if (open < 0) break;
        // The first "{{" ends expansion for all the text after it; the replacements at the end
        // then turn it into a plain "{".
        if (open + 1 < text.size() && text[open + 1] == u'{') break;
        if (partner.empty()) partner = bracePartners(text);
        const qsizetype close = partner[size_t(open)];
        if (close < 0) {
            // The open brace stays as text, and from is left alone so that it gets copied; in "{a
            // {b}" the search goes on to find "{b}".
            search = open + 1;
            continue;
        }
        // The outermost pair comes first, so nested braces reach EvaluateExpression inside its
        // text.
        QString value = EvaluateExpression(text.mid(open + 1, close - open - 1), variables, rowValues,
                                           talkTitles, QString());
        if (!noPadding) value = u' ' + value + u' ';
        out += QStringView(text).mid(from, open - from);
        out += value;
        // On after the value: a value is never expanded again.
        from = search = close + 1;
    }
    if (from > 0) {
        out += QStringView(text).mid(from);
        text = out;
    }
    text.replace(QLatin1String("{{"), QLatin1String("{"));
    text.replace(QLatin1String("}}"), QLatin1String("}"));
}
