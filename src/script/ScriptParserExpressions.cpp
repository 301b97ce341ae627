/*
 * Evaluates script expressions given as text. EvaluateExpression spaces the text into tokens,
 * replaces calls and parenthesised groups by their values as quoted operands, and then folds the
 * operands from left to right without operator precedence. Calls and groups lead back into
 * EvaluateExpression, and a nesting count per thread limits how deep that goes. String literals
 * are swapped for entries in a placeholder table while groups and commas are being looked for. A
 * failure comes back as the error marker, which the callers here pass straight on.
 */
#include "CriteriaValues.h"
#include "LumevoApp.h"
#include "ScriptFunctionHandlers.h"
#include "ScriptParser.h"
#include "ScriptRunContext.h"

#include <algorithm>
#include <vector>

namespace {
const QString kError = QStringLiteral("<ERROR>");

// How deep groups and calls are nested in the evaluation going on, stripped
// parentheses included; scripts come from outside, so the stack must not
// follow them down.
thread_local int t_nesting = 0;

// Counts the levels one call has entered and gives them all back on leaving, the refused one
// included, so an early error return leaves t_nesting as it was found.
class NestingGuard {
public:
    ~NestingGuard() { t_nesting -= m_levels; }
    // False when the new level is one too many.
    bool Deeper() {
        ++m_levels;
        ++t_nesting;
        return t_nesting <= CScriptParser::MaxNesting;
    }

private:
    int m_levels = 0;
};

// The deepest parenthesis outside double-quoted literals: deeper than allowed
// fails at once instead of after a walk down to the limit.
int parenthesisDepth(const QString& text) {
    // In (("(") the bracket between the quotes is skipped, so the result is 2.
    int depth = 0, deepest = 0;
    bool literal = false;
    for (const QChar c : text) {
        if (c == u'"')
            literal = !literal;
        else if (!literal && c == u'(')
            deepest = std::max(deepest, ++depth);
        else if (!literal && c == u')')
            --depth;
    }
    return deepest;
}

bool isAlnum(QChar c) {
    return c.isLetterOrNumber();
}

bool isQuoted(const QString& text) {
    return text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"');
}
} // namespace

bool CScriptParser::RunStopRequested() {
    const CScriptRunContext* run = CScriptRunContext::Active();
    return run && run->m_fnStopRequested && run->m_fnStopRequested();
}

// Null outside a run, in which case ReportError yields the marker and records nothing.
const CScriptCommand* CScriptParser::CurrentCommand() {
    const CScriptRunContext* run = CScriptRunContext::Active();
    return run ? run->m_pCurrentCommand : nullptr;
}

// Puts blanks between tokens so that later steps can split on them: "2*-3" becomes "2 * - 3",
// while "a_b", "1.5" and "<=" stay whole.
QString CScriptParser::SeparateTokens(const QString& source) {
    QString text = source.trimmed();
    const qsizetype n = text.size();
    // One flag per character. The first pass swaps characters one for one, so the positions hold
    // for all three passes.
    std::vector<char> inSpan(size_t(n), 0), opensQuote(size_t(n), 0), closesQuote(size_t(n), 0);
    auto mark = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i <= to; ++i)
            inSpan[size_t(i)] = 1;
    };
    static const QString customDate = QStringLiteral("CUSTOMDATE[");
    for (qsizetype from = 0;;) {
        const qsizetype at = text.indexOf(customDate, from, Qt::CaseInsensitive);
        if (at < 0) break;
        const qsizetype open = at + customDate.size() - 1;
        const qsizetype close = text.indexOf(u']', open);
        if (close < 0) {
            from = at + 1;
            continue;
        }
        // A format such as [d MMM yyyy] must stay within one token, so its blanks become "¬" until
        // EvaluateTerm turns them back.
        for (qsizetype i = at; i < close; ++i)
            if (text[i] == u' ') text[i] = u'¬';
        mark(open, close);
        from = close + 1;
    }
    for (qsizetype from = 0;;) {
        const qsizetype open = text.indexOf(u'"', from);
        if (open < 0) break;
        const qsizetype close = text.indexOf(u'"', open + 1);
        if (close < 0) break;
        mark(open, close);
        opensQuote[size_t(open)] = 1;
        closesQuote[size_t(close)] = 1;
        from = close + 1;
    }
    for (qsizetype from = 0;;) {
        const qsizetype open = text.indexOf(u'¬', from);
        if (open < 0) break;
        const qsizetype close = text.indexOf(u'¬', open + 1);
        if (close < 0) break;
        mark(open, close);
        from = close + 1;
    }

    QString out;
    out.reserve(n * 2);
    for (qsizetype i = 0; i < n; ++i) {
        out.append(text[i]);
        if (i + 1 >= n) break;
        const QChar c = text[i], next = text[i + 1];
        bool blank;
        // The first test that fits decides, so the order matters: the span test has to come before
        // those for "$", "-" and the change of character kind, or the inside of a literal would be
        // spaced out too.
        if (c == u'$')
            blank = false;
        else if ((isAlnum(c) && next == u'_') || (c == u'_' && isAlnum(next)))
            blank = false;
        else if ((next == u'"' && opensQuote[size_t(i + 1)]) || (c == u'"' && closesQuote[size_t(i)]))
            blank = true;
        else if (inSpan[size_t(i)] || inSpan[size_t(i + 1)])
            blank = false;
        else if (next == u'$')
            blank = true;
        else if (!isAlnum(c) && next == u'.')
            blank = true;
        else if (!isAlnum(c) && c != u'-' && next == u'-')
            blank = true;
        else if (c == u'.' || next == u'.' || c == u'#' || next == u'#')
            blank = false;
        else
            blank = isAlnum(c) != isAlnum(next);
        if (blank) out.append(u' ');
    }

    QString result;
    result.reserve(out.size());
    for (QChar c : out) {
        // Outside a literal a line break can go without joining two words: the pass above has put
        // blanks around it, and one of them remains.
        if (c == u'\r' || c == u'\n') continue;
        if (c == u'\t') c = u' ';
        if (c == u' ' && result.endsWith(u' ')) continue;
        result.append(c);
    }
    return result;
}

// Finds the bracket that closes the one at open: in "(a(b)c)d" from 0 that is at 6, with "a(b)c"
// as inner. Without a match, end is the size of the text and inner is all the rest.
bool CScriptParser::ExtractBracketed(const QString& text, qsizetype open, qsizetype& end, QString& inner,
                                     const QString& pair) {
    const QChar opening = pair.size() == 2 ? pair[0] : QChar(u'(');
    const QChar closing = pair.size() == 2 ? pair[1] : QChar(u')');
    int depth = 0;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        if (text[i] == opening) {
            ++depth;
        } else if (text[i] == closing) {
            if (depth == 0) {
                end = i;
                inner = text.mid(open + 1, i - open - 1);
                return true;
            }
            --depth;
        }
    }
    end = text.size();
    inner = text.mid(open + 1);
    return false;
}

// Looks backwards from a bracket for a name. In "2 * LEN ( x )" with position 8 it moves position
// to 4 and gives "LEN ( x )" as the call; without a valid name both stay untouched.
bool CScriptParser::GetFunctionNameAt(const QString& text, qsizetype& position, qsizetype closing,
                                      QString& call) {
    qsizetype end = position;
    while (end > 0 && text[end - 1].isSpace())
        --end;
    qsizetype start = end;
    while (start > 0 && text[start - 1] != u' ' && text[start - 1] != u'\t')
        --start;
    if (start == end) return false;
    if (!(text[start].isLetter() || text[start] == u'_')) return false;
    for (qsizetype i = start; i < end; ++i)
        if (!(isAlnum(text[i]) || text[i] == u'_')) return false;
    position = start;
    call = text.mid(start, closing - start + 1);
    return true;
}

// The first of several choices is the default; a single choice, or no entry, counts as having
// none.
QString CScriptParser::GetDefaultValue(const QString& name) {
    const CScriptRunContext* run = CScriptRunContext::Active();
    if (run && run->m_pVariableChoices) {
        const auto found = run->m_pVariableChoices->constFind(name);
        if (found != run->m_pVariableChoices->constEnd()) {
            QStringList fields;
            CLumevoApp::SplitFields(*found, -1, fields, u',');
            if (fields.size() > 1) return fields.first();
        }
    }
    return QStringLiteral("<NO DEFAULT>");
}

QString CScriptParser::EvaluateTerm(const QString& token, ScriptValueMap* variables,
                                    const PlaceholderTable& table) {
    const auto literal = table.find(token);
    QString term = literal != table.end() ? literal->second : token;
    bool negate = false;
    if (term.startsWith(u'-')) {
        term = term.mid(1).trimmed();
        negate = true;
    }
    QString value;
    if (term.startsWith(u'$')) {
        QString name = term, keyword, format;
        const qsizetype hash = name.indexOf(u'#');
        if (hash >= 0) {
            keyword = name.mid(hash);
            name.truncate(hash);
            // "$DATE#CUSTOMDATE[d¬MMM]" splits into "$DATE", "#CUSTOMDATE" and "[d MMM]".
            keyword.replace(u'¬', u' ');
            const qsizetype bracket = keyword.indexOf(u'[');
            if (bracket >= 0) {
                format = keyword.mid(bracket);
                keyword.truncate(bracket);
            }
        }
        QString error;
        if (!variables) {
            ReportError(error, CurrentCommand(), 12591, name);
            return kError;
        }
        const QString plain = name.mid(1);
        // A script variable hides a criteria value of the same name.
        const auto found = variables->constFind(plain);
        if (found != variables->constEnd()) {
            value = *found;
        } else if (GetContextCriteriaValue(plain, value)) {
            if (value == kError) return kError;
        } else {
            ReportError(error, CurrentCommand(), 12591, name);
            return kError;
        }
        if (!keyword.isEmpty()) value = FormatDateKeyword(value, keyword, format);
    } else {
        value = StripDelimiters(term, u'"', u'"');
    }
    // A value that is not a number stays as it is here, whereas a separate "-" token before one is
    // an error in EvaluateExpression.
    if (negate && IsNumeric(value)) value = FormatNumber(-ToNumber(value));
    return value;
}

// False stands for a stop request, a missing closing bracket, nesting that is too deep or a failed
// inner value. The first three record no message here.
bool CScriptParser::EvaluateCallsAndGroups(QString& text, PlaceholderTable& table, ScriptValueMap* variables,
                                           ScriptValueMap* rowValues, const TalkThemeMap* talkTitles,
                                           const QString& assignedVariable) {
    ProtectStringLiterals(text, table, u'"', u'"');
    // One walk from left to right: each group's value goes to the output and
    // the text after it is read on, never the whole text again.
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(u'(', from);
        if (open < 0) break;
        if (RunStopRequested()) return false;
        qsizetype end = 0;
        QString inner;
        if (!ExtractBracketed(text, open, end, inner)) return false;
        NestingGuard level;
        if (!level.Deeper()) return false;
        // The name of a call ends before the value of a group before it.
        const QString before = text.mid(from, open - from);
        qsizetype start = open - from;
        QString call, value;
        // The start counts from the end of the previous group, not from the start of the text. For
        // a call it moves back to the first letter of the name, so the name is not copied to the
        // output; for a group it stays at the bracket.
        if (GetFunctionNameAt(before + text.mid(open, end - open + 1), start, end - from, call)) {
            RestoreStringLiterals(call, table);
            value = EvaluateArguments(call, variables, rowValues, talkTitles, assignedVariable);
        } else {
            RestoreStringLiterals(inner, table);
            // The assigned variable reaches calls at this level; groups and arguments get an empty
            // one.
            value = EvaluateExpression(inner, variables, rowValues, talkTitles, QString());
        }
        if (value == kError) return false;
        // The value goes on as one text operand: a value (a variable's, say) is
        // never read again as expression text.
        QString content = isQuoted(value) ? value.mid(1, value.size() - 2) : value;
        // A quote in the value would end the literal early, so say "hi" travels as say ''hi'' and
        // the last step of EvaluateExpression restores it.
        content.replace(u'"', QLatin1String("''"));
        value = u'"' + content + u'"';
        ProtectStringLiterals(value, table, u'"', u'"');
        out += QStringView(before).left(start);
        out += u' ';
        out += value;
        out += u' ';
        from = end + 1;
    }
    if (from == 0) return true;
    out += QStringView(text).mid(from);
    text = SeparateTokens(out);
    return true;
}

QString CScriptParser::EvaluateArguments(const QString& call, ScriptValueMap* variables,
                                         ScriptValueMap* rowValues, const TalkThemeMap* talkTitles,
                                         const QString& assignedVariable) {
    const qsizetype open = call.indexOf(u'(');
    const QString name = call.left(open).trimmed();
    // DEFAULT_VALUE needs the name of a variable, not its value, so "$x" stays "$x".
    const bool keepAsWritten = name.toUpper() == QLatin1String("DEFAULT_VALUE");
    QString list = StripDelimiters(call.mid(open).trimmed(), u'(', u')');
    PlaceholderTable table;
    // Inner calls are resolved and literals put away before the split, so their commas do not
    // count: LEFT("a,b", 1) has two arguments.
    if (!EvaluateCallsAndGroups(list, table, variables, rowValues, talkTitles, QString())) return kError;

    ScriptArguments arguments;
    // An empty list gives no arguments, but an empty item between commas fails, because an empty
    // expression is an error; DEFAULT_VALUE alone skips that evaluation.
    if (!list.trimmed().isEmpty()) {
        for (const QString& piece : list.split(u',')) {
            QString argument = piece.trimmed();
            RestoreStringLiterals(argument, table);
            if (!keepAsWritten) {
                argument = EvaluateExpression(argument, variables, rowValues, talkTitles, QString());
                if (argument == kError) return kError;
            }
            arguments.push_back(StripDelimiters(argument, u'"', u'"'));
        }
    }
    QString result;
    CallFunction(result, name, arguments, rowValues, talkTitles, assignedVariable);
    return result;
}

QString CScriptParser::EvaluateExpression(const QString& expression, ScriptValueMap* variables,
                                          ScriptValueMap* rowValues, const TalkThemeMap* talkTitles,
                                          const QString& assignedVariable) {
    QString text = expression;
    // "&speech" means a double quote. As two single quotes it cannot open a literal, and the last
    // step makes it a real one.
    text.replace(QLatin1String("&speech"), QLatin1String("''"));
    if (t_nesting == 0 && parenthesisDepth(text) > MaxNesting) return kError;
    text = SeparateTokens(text).trimmed();
    // Lives until the return, so stripped parentheses still count while inner calls and groups
    // run.
    NestingGuard stripped;
    while (text.startsWith(u'(') && text.endsWith(u')')) {
        qsizetype end = 0;
        QString inner;
        // "(1) + (2)" also starts and ends with parentheses, but the first one closes early, so
        // nothing is stripped.
        if (!ExtractBracketed(text, 0, end, inner) || end != text.size() - 1) break;
        if (!stripped.Deeper()) return kError;
        text = inner.trimmed();
    }
    PlaceholderTable table;
    if (!EvaluateCallsAndGroups(text, table, variables, rowValues, talkTitles, assignedVariable))
        return kError;

    QString accumulated, pending, error;
    // Operands and operators take turns: a + b * c is worked out as (a + b) * c, and any other
    // order needs a group. A "-" where an operand is due is a sign, so in 5 - - 3 the second one
    // makes the operand -3.
    bool haveValue = false, negate = false, expectOperator = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        qsizetype blank = text.indexOf(u' ', i);
        if (blank < 0) blank = n;
        const QString token = text.mid(i, blank - i);
        i = blank;
        while (i < n && text[i].isSpace())
            ++i;
        if (token.isEmpty()) continue;
        if (expectOperator) {
            pending = token;
            expectOperator = false;
            continue;
        }
        if (token == QLatin1String("-")) {
            negate = true;
            continue;
        }
        QString value = EvaluateTerm(token, variables, table);
        if (value == kError) return kError;
        if (negate) {
            if (!IsNumeric(value)) {
                ReportError(error, CurrentCommand(), 12599);
                return kError;
            }
            value = FormatNumber(-ToNumber(value));
            negate = false;
        }
        if (!haveValue) {
            accumulated = value;
            haveValue = true;
        } else {
            accumulated = ApplyOperator(accumulated, pending, value);
            if (accumulated == kError) return kError;
        }
        expectOperator = true;
    }
    // Reached with an empty expression, an operator at the end or a sign with nothing after it.
    if (!expectOperator) {
        ReportError(error, CurrentCommand(), 12598, LoadMessage(12600), LoadMessage(12601));
        return kError;
    }
    accumulated.replace(QLatin1String("''"), QLatin1String("\""));
    return accumulated;
}
