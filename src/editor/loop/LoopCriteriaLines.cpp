/*
 * Turns condition clauses into a list of text lines, one term to a line, and edits those lines as
 * text without building a tree. A line has a fixed order: conjunction, NOT of a group, opening
 * brackets, NOT of the term, the term, closing brackets. The splitters cut these parts from the
 * string passed in, so they must be called in that order. The editing functions take a line apart,
 * change one part and join it again. No state is kept between calls: the caller owns the list, and
 * a selection arrives as indexes into it.
 */
#include "LoopCriteriaLines.h"

#include "ScriptParser.h"
#include "VocabularyTables.h"

#include <vector>

namespace LoopCriteriaLines {

namespace {
const QString kCurrentPrefix = QStringLiteral("CURRENT.");
const QString kMarker = QStringLiteral("¬¬");

// The words passed in end with a space, so a term that merely begins with the same letters is left
// alone. Case is ignored, and the callers return their own upper-case spelling, so "and x" is
// joined again as "AND x".
bool CutWord(QString& line, const QString& word) {
    if (!line.startsWith(word, Qt::CaseInsensitive)) return false;
    line = line.mid(word.size()).trimmed();
    return true;
}

bool isCriteriaExpression(const QString& text) {
    return text.size() >= 2 && text.front() == u'{' && text.back() == u'}';
}

QString StripQuotes(const QString& text) {
    if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"') return text.mid(1, text.size() - 2);
    return text;
}

// The position of the operator word after the left operand's closing quote (braces
// inside the operand skipped), or -1; op receives its index.
qsizetype FindWordAfterLeftOperand(const QString& term, int& op) {
    if (!term.startsWith(u'"')) return -1;
    int braces = 0;
    for (qsizetype i = 1; i < term.size(); ++i) {
        const QChar c = term.at(i);
        if (c == u'{')
            ++braces;
        else if (c == u'}' && braces > 0)
            --braces;
        else if (c == u'"' && braces == 0) {
            // A quote ends the operand only if an operator word follows at once; other quotes are
            // passed over as part of the text. The words are tried in table order, so if one
            // begins with another, the earlier entry wins.
            for (int w = 0; w < int(ConditionOperatorWords.size()); ++w) {
                if (QStringView(term).mid(i + 1).startsWith(ConditionOperatorWords[w])) {
                    op = w;
                    return i + 1;
                }
            }
        }
    }
    return -1;
}
} // namespace

QString SplitConjunction(QString& line) {
    line = line.trimmed();
    if (CutWord(line, QStringLiteral("AND "))) return QStringLiteral("AND ");
    if (CutWord(line, QStringLiteral("OR "))) return QStringLiteral("OR ");
    return {};
}

QString SplitNegation(QString& line) {
    line = line.trimmed();
    return CutWord(line, QStringLiteral("NOT ")) ? QStringLiteral("NOT ") : QString();
}

// Leading mode returns the opening brackets and leaves trailing untouched; the other mode appends
// the closing ones to trailing and returns an empty string. Spacing is made uniform, so "((" comes
// back as "( ( ". Brackets inside a quoted operand stay, because the cutting stops at the quote.
QString SplitBrackets(QString& line, bool leading, QString& trailing) {
    line = line.trimmed();
    QString brackets;
    if (leading) {
        while (line.startsWith(u'(')) {
            line = line.mid(1).trimmed();
            brackets += QStringLiteral("( ");
        }
        return brackets;
    }
    while (line.endsWith(u')')) {
        line.chop(1);
        line = line.trimmed();
        trailing += QStringLiteral(" )");
    }
    return {};
}

// The position applies to the first line only and should be that of the opening bracket to match,
// as the count starts at zero there. Quoted text is skipped, and the quote state starts afresh on
// each line.
int FindClosingLine(const QStringList& lines, int position) {
    int count = 0;
    for (int index = 0; index < lines.size(); ++index) {
        const QString& line = lines.at(index);
        bool quoted = false;
        for (qsizetype i = index == 0 ? qMax(position, 0) : 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (c == u'"')
                quoted = !quoted;
            else if (quoted)
                continue;
            else if (c == u'(')
                ++count;
            else if (c == u')' && --count == 0)
                return index;
        }
    }
    return -1;
}

bool IsBracketedGroup(const QStringList& lines, int first, int last) {
    if (first < 0 || last <= first || last >= lines.size()) return false;
    QString head = lines.at(first);
    SplitConjunction(head);
    SplitNegation(head);
    QString unused;
    QString tail = lines.at(last);
    if (SplitBrackets(head, true, unused).isEmpty()) return false;
    QString closing;
    SplitBrackets(tail, false, closing);
    if (closing.isEmpty()) return false;

    // An opening bracket at the head and a closing one at the tail are not enough: "( a )" and
    // "AND ( b )" have both, but the first bracket closes on its own line. So each opening bracket
    // before the first quote is followed to its partner. With "( ( a", "AND b )", "AND c )" the
    // outer one reaches the third line and the inner one the second, so both ranges count as
    // groups.
    QStringList group;
    for (int i = first; i <= last; ++i) {
        QString line = lines.at(i);
        SplitConjunction(line);
        SplitNegation(line);
        group << line;
    }
    const QString& opener = group.constFirst();
    for (qsizetype at = 0; at < opener.size() && opener.at(at) != u'"'; ++at)
        if (opener.at(at) == u'(' && FindClosingLine(group, int(at)) == last - first) return true;
    return false;
}

QString NormaliseTerm(const QString& term) {
    int position = -1;
    const int op = CScriptParser::FindConditionOperator(term, &position);
    if (op < 0 || position < 0) return term;
    QString left = term.left(position);
    if (left.endsWith(kMarker)) left = left.chopped(2).trimmed();
    QString right = term.mid(position + 2).trimmed();
    // The double marker must go before the test for a single ¬, or its first character would be
    // taken for the current-row sign. The CURRENT. prefix then stands outside the quotes, where
    // ReadCriterion looks for it.
    if (right.startsWith(kMarker)) right = right.mid(2).trimmed();
    QString current;
    if (right.startsWith(u'¬')) {
        right = right.mid(1);
        current = kCurrentPrefix;
    }
    return u'"' + left + u'"' + ConditionOperatorWords[op] + current + u'"' + right + u'"';
}

QStringList SplitClauseIntoLines(const QString& clause) {
    QString text = clause;
    text.replace(u'\t', u' ');
    // The pairs work in sequence: ")AND(" first becomes ") AND(" and then ") AND (".
    static const char* const spacing[][2] = {{")AND", ") AND"}, {")OR", ") OR"}, {")NOT", ") NOT"},
                                             {"AND(", "AND ("}, {"OR(", "OR ("}, {"NOT(", "NOT ("}};
    for (const auto& pair : spacing)
        text.replace(QLatin1String(pair[0]), QLatin1String(pair[1]));
    QString upper = CScriptParser::UpperSameLength(text);
    const std::vector<ClauseToken> tokens = CScriptParser::EvaluateClause(text, upper);

    QStringList lines;
    // Connectives gather here until the next term, which takes them as its prefix; a closing
    // bracket goes to the line before instead. The tokens A, AND, (, B, OR, C, ) give the lines A,
    // "AND ( B" and "OR C )".
    QString pending;
    // Guards lines.last(), which must not be called on an empty list.
    bool termBefore = false;
    for (const ClauseToken& token : tokens) {
        if (token.bConnective == 0) {
            if (token.strText.isEmpty()) continue;
            lines << pending + NormaliseTerm(token.strText);
            pending.clear();
            termBefore = true;
            continue;
        }
        const QString word = token.strText.trimmed().toUpper();
        if (word == QLatin1String(")") && termBefore)
            lines.last() += QStringLiteral(" )");
        else
            pending += word + u' ';
    }
    // Connectives after the last term have nothing to stand before.
    return lines;
}

QStringList LinesFromClauses(const QStringList& clauses) {
    QStringList lines;
    for (const QString& clause : clauses) {
        QStringList more = SplitClauseIntoLines(clause);
        if (!lines.isEmpty() && !more.isEmpty()) {
            // SplitConjunction works on a copy, so a clause that brings its own AND or OR keeps
            // its first line as it was.
            QString first = more.constFirst();
            if (SplitConjunction(first).isEmpty()) more.first() = QStringLiteral("AND ") + first;
        }
        lines += more;
    }
    return lines;
}

// NOT is cut twice because it can stand before the brackets and inside them, as in "AND NOT ( NOT
// term )".
QString TermOf(const QString& line) {
    QString term = line;
    QString closing;
    SplitConjunction(term);
    SplitNegation(term);
    SplitBrackets(term, true, closing);
    SplitNegation(term);
    SplitBrackets(term, false, closing);
    return term;
}

CriterionParts ReadCriterion(const QString& line) {
    CriterionParts parts;
    const QString term = TermOf(line);
    int op = -1;
    qsizetype at = FindWordAfterLeftOperand(term, op);
    if (at < 0) {
        // Without a quoted left operand that an operator word follows, the first word in table
        // order found anywhere in the term is used. If none is found, the parts go back as
        // constructed.
        for (int w = 0; w < int(ConditionOperatorWords.size()) && at < 0; ++w) {
            at = term.indexOf(ConditionOperatorWords[w]);
            if (at >= 0) op = w;
        }
    }
    if (at < 0) return parts;
    parts.op = op;
    parts.left = StripQuotes(term.left(at).trimmed());
    QString right = term.mid(at + ConditionOperatorWords[op].size()).trimmed();
    if (right.startsWith(QLatin1String("\"$"))) {
        parts.valueVariable = true;
        // Only the dollar sign goes; the opening quote stays so that StripQuotes still sees a
        // pair. "$Max" in quotes gives the value Max with valueVariable set.
        right.remove(1, 1);
    } else if (right.startsWith(kCurrentPrefix)) {
        parts.currentRow = true;
        right = right.mid(kCurrentPrefix.size());
    }
    // $RowNumber keeps its dollar sign and is not marked as a variable. An expression in braces is
    // marked as one but keeps its braces.
    if (parts.left.startsWith(u'$') && parts.left != QLatin1String("$RowNumber")) {
        parts.leftVariable = true;
        parts.left = parts.left.mid(1);
    } else if (isCriteriaExpression(parts.left)) {
        parts.leftVariable = true;
    }
    parts.value = StripQuotes(right);
    return parts;
}

QString NewLine(const QStringList& lines, const QString& term) {
    return lines.isEmpty() ? term : QStringLiteral("AND ") + term;
}

QString ReplaceTerm(const QString& line, const QString& term) {
    QString rest = line;
    QString closing;
    const QString conjunction = SplitConjunction(rest);
    const QString groupNegation = SplitNegation(rest);
    const QString opening = SplitBrackets(rest, true, closing);
    // Without brackets a NOT has already been taken as groupNegation, so a second one is looked
    // for only after an opening bracket.
    const QString termNegation = opening.isEmpty() ? QString() : SplitNegation(rest);
    SplitBrackets(rest, false, closing);
    return conjunction + groupNegation + opening + termNegation + term + closing;
}

bool SetConjunction(QStringList& lines, int index, bool alternative) {
    // The first line has nothing to be joined to, so index 0 is refused.
    if (index <= 0 || index >= lines.size()) return false;
    QString rest = lines.at(index);
    SplitConjunction(rest);
    lines[index] = (alternative ? QStringLiteral("OR ") : QStringLiteral("AND ")) + rest;
    return true;
}

bool SetBrackets(QStringList& lines, int first, int last, bool on) {
    if (first < 0 || last <= first || last >= lines.size()) return false;
    QString rest = lines.at(first);
    const QString conjunction = SplitConjunction(rest);
    const QString negation = SplitNegation(rest);
    QString tail = lines.at(last);
    if (on) {
        lines[first] = conjunction + negation + QStringLiteral("( ") + rest;
        lines[last] = lines.at(last) + QStringLiteral(" )");
        return true;
    }
    // Only brackets are taken away: a line that has none keeps its text.
    if (!rest.startsWith(u'(') || !tail.trimmed().endsWith(u')')) return false;
    lines[first] = conjunction + negation + rest.mid(1).trimmed();
    tail = lines.at(last).trimmed();
    lines[last] = tail.chopped(1).trimmed();
    return true;
}

// For one line the NOT goes inside the brackets, next to the term: "AND ( a" becomes "AND ( NOT
// a". For a bracketed group it goes before the bracket. An existing NOT is cut first, so switching
// on twice does not double it. Several lines that form no group are refused.
bool Negate(QStringList& lines, int first, int last, int count, bool on) {
    if (first < 0 || first >= lines.size()) return false;
    const QString negation = on ? QStringLiteral("NOT ") : QString();
    if (count == 1) {
        QString rest = lines.at(first);
        QString unused;
        const QString conjunction = SplitConjunction(rest);
        const QString opening = SplitBrackets(rest, true, unused);
        SplitNegation(rest);
        lines[first] = conjunction + opening + negation + rest;
        return true;
    }
    if (count < 2 || !IsBracketedGroup(lines, first, last)) return false;
    QString rest = lines.at(first);
    const QString conjunction = SplitConjunction(rest);
    SplitNegation(rest);
    lines[first] = conjunction + negation + rest;
    return true;
}

RemoveResult RemoveLine(QStringList& lines, int index, int& caret) {
    caret = index;
    if (index < 0 || index >= lines.size()) return RemoveResult::Nothing;
    QString rest = lines.at(index);
    QString closing;
    SplitConjunction(rest);
    SplitNegation(rest);
    const QString opening = SplitBrackets(rest, true, closing);
    SplitBrackets(rest, false, closing);
    // A line may go only if it opens as many brackets as it closes: "( a )" can be removed, while
    // "( a" would leave its partner on a later line without an opening.
    if ((!opening.isEmpty() || !closing.isEmpty()) && opening.count(u'(') != closing.count(u')'))
        return RemoveResult::UnbalancedBrackets;
    lines.removeAt(index);
    // The new first line loses its AND or OR, since nothing stands before it any more.
    if (index == 0 && !lines.isEmpty()) {
        QString first = lines.constFirst();
        SplitConjunction(first);
        lines.first() = first;
    }
    // The caret stays on the line that moved up, or on the new last line; -1 means the list is
    // empty.
    caret = lines.isEmpty() ? -1 : qMin(index, int(lines.size()) - 1);
    return RemoveResult::Removed;
}

CriteriaButtons ButtonStates(const QStringList& lines, int first, int last, int count) {
    CriteriaButtons states;
    if (count <= 0 || first < 0 || first >= lines.size()) return states;
    QString head = lines.at(first);
    states.alternative = SplitConjunction(head) == QLatin1String("OR ");
    if (count >= 2 && IsBracketedGroup(lines, first, last)) {
        states.brackets = true;
        states.negate = !SplitNegation(head).isEmpty();
    } else if (count == 1) {
        QString unused;
        const QString groupNegation = SplitNegation(head);
        const QString opening = SplitBrackets(head, true, unused);
        // A NOT before a bracket belongs to the group, so with only that line selected "NOT ( a"
        // shows negate as off, but "( NOT a" shows it as on.
        states.negate = opening.isEmpty() ? !groupNegation.isEmpty() : !SplitNegation(head).isEmpty();
        states.andOrEnabled = first > 0;
    }
    states.bracketsEnabled = count >= 2;
    // Needs states.brackets from above: several lines can be negated only as a bracketed group,
    // the same condition Negate checks.
    states.negateEnabled = count == 1 || states.brackets;
    states.editEnabled = count == 1;
    return states;
}

} // namespace LoopCriteriaLines
