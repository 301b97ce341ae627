/*
 * Splits a condition clause into comparisons and connectives, and rewrites a comparison into a
 * compact stored form. Parsing and evaluating share one path: literals are swapped for
 * placeholders, ClauseSplit cuts the text with the help of an upper-case twin of equal length, and
 * the literals go back into the tokens. Parsing then sends a comparison through
 * ParseCurrentReference twice, first with variables filled in to check it, then as written to
 * store it. ParseClause and EvaluateClause both use up the clause string, so a caller that still
 * needs it must keep a copy.
 */
#include "ScriptLineParser.h"
#include "ScriptParser.h"
#include "VocabularyTables.h"

#include <algorithm>

namespace {
const QString kNot = QStringLiteral("NOT ");
const QString kValidName = QStringLiteral("AValidFieldName");

// The smallest non-negative position, -1 when all are negative.
qsizetype ClauseFirstOf(std::initializer_list<qsizetype> positions) {
    qsizetype best = -1;
    for (const qsizetype p : positions)
        if (p >= 0 && (best < 0 || p < best)) best = p;
    return best;
}

// drop equals the length of text. ClauseSplit reads entries 0, 1 and 2 as AND, OR and NOT by
// index, so their order is fixed.
struct ClauseConnective {
    const char* text;
    int drop;
};

// Cuts the clause (and its upper-case twin) into tokens at the connectives.
std::vector<ClauseToken> ClauseSplit(QString& clause, QString& upper, bool evaluating) {
    static const ClauseConnective parseWords[] = {{" AND ", 5}, {" OR ", 4}, {"NOT ", 4}, {"(", 1}, {")", 1}};
    static const ClauseConnective splitWords[] = {
        {" AND ", 5}, {" OR ", 4}, {" NOT ", 5}, {"(", 1}, {")", 1}};
    const ClauseConnective* words = evaluating ? splitWords : parseWords;
    // Trimming takes away the space in front of a connective. After ")" is cut from ") AND B" the
    // rest is "AND B", and " AND " would not be found there until the space is put back on both
    // strings.
    const auto prefixConnective = [&] {
        if (upper.startsWith(QLatin1String("AND ")) || upper.startsWith(QLatin1String("OR ")) ||
            upper.startsWith(kNot)) {
            upper.prepend(u' ');
            clause.prepend(u' ');
        }
    };
    std::vector<ClauseToken> tokens;
    if (evaluating && upper.startsWith(kNot)) {
        upper.prepend(u' ');
        clause.prepend(u' ');
    }
    // In "A = 1 AND B = 2" the first pass finds " AND " at 5, stores "A = 1" and " AND ", and goes
    // on with "B = 2", which the second pass stores whole.
    while (!upper.isEmpty()) {
        if (!evaluating) prefixConnective();
        qsizetype notAt = upper.indexOf(QLatin1String(words[2].text));
        // The NOT of " ISNOT " belongs to the operator word.
        if (!evaluating && notAt >= 2 && upper.mid(notAt - 2, 5) == QLatin1String("ISNOT")) notAt = -1;
        const qsizetype split = ClauseFirstOf({upper.indexOf(QLatin1String(words[0].text)),
                                               upper.indexOf(QLatin1String(words[1].text)), notAt,
                                               upper.indexOf(u'('), upper.indexOf(u')')});
        if (split < 0) {
            tokens.push_back({0, clause});
            clause.clear();
            upper.clear();
            break;
        }
        const QString before = clause.left(split).trimmed();
        if (!before.isEmpty()) tokens.push_back({0, before});
        clause = clause.mid(split);
        bool cut = false;
        for (int i = 0; i < 5 && !cut; ++i) {
            const QLatin1String word(words[i].text);
            if (clause.startsWith(word, Qt::CaseInsensitive)) {
                tokens.push_back({1, word});
                clause = clause.mid(words[i].drop);
                cut = true;
            }
        }
        if (!cut) clause = clause.mid(1); // the twin matched where the text does not: always move on
        // Both strings end at the same place, so the tail of the twin with the length of the
        // clause matches it again. This must come before the trimming, which then removes the same
        // spaces from both.
        upper = upper.right(clause.size());
        clause = clause.trimmed();
        upper = upper.trimmed();
        if (evaluating) prefixConnective();
    }
    return tokens;
}
} // namespace

// QString::toUpper can lengthen text, as "ß" becomes "SS", and positions found in the result would
// no longer fit the original. Going character by character keeps them aligned.
QString CScriptParser::UpperSameLength(const QString& text) {
    QString upper = text;
    for (QChar& c : upper)
        c = c.toUpper();
    return upper;
}

void CScriptParser::RestoreClauseLiterals(std::vector<ClauseToken>& tokens, const PlaceholderTable& table) {
    for (ClauseToken& token : tokens)
        if (token.bConnective == 0) RestoreStringLiterals(token.strText, table);
}

// Appends one string to stored and one to validated for the whole clause. The return value is that
// of SubstituteVariables for a copy of the finished stored text.
int CScriptParser::ParseClause(QStringList& stored, QStringList& validated, QString& clause,
                               const QString& localCongregation, const QString& rangeStart,
                               const QString& rangeEnd, const ScriptValueMap* variables) {
    PlaceholderTable table;
    // Done first, so that a bracket or an AND inside quotes is hidden from the spacing step and
    // from ClauseSplit.
    ProtectStringLiterals(clause, table, u'"', u'"');
    clause.replace(u'\t', u' ');
    static const char* const spacing[][2] = {{")AND", ") AND"}, {"AND(", "AND ("}, {")OR", ") OR"},
                                             {"OR(", "OR ("},   {")NOT", ") NOT"}, {"NOT(", "NOT ("}};
    for (const auto& pair : spacing)
        clause.replace(QLatin1String(pair[0]), QLatin1String(pair[1]));
    QString upper = UpperSameLength(clause);
    std::vector<ClauseToken> tokens = ClauseSplit(clause, upper, false);
    RestoreClauseLiterals(tokens, table);

    QString storedText, validatedText;
    for (ClauseToken& token : tokens) {
        if (token.bConnective) {
            storedText += token.strText;
            validatedText += token.strText;
            continue;
        }
        QString check = token.strText;
        check.replace(QLatin1String("$RowNumber"), kValidName);
        CScriptLineParser::MaskBuiltInVariables(check);
        SubstituteVariables(check, localCongregation, rangeStart, rangeEnd, variables, true, true);
        check.replace(QLatin1String("???"), kValidName);
        QStringList result, substituted;
        ParseCurrentReference(result, substituted, check, localCongregation, rangeStart, rangeEnd, variables,
                              true);
        if (result.isEmpty()) {
            // Kept as written: the run reports what it cannot read instead of leaving it out.
            validatedText += token.strText.trimmed();
            storedText += token.strText.trimmed();
            continue;
        }
        validatedText += result.constLast();
        QStringList written, writtenSubstituted;
        // Second pass, from the text as written and without name checks, so the stored clause
        // keeps its variables unreplaced.
        QString comparison = token.strText;
        ParseCurrentReference(written, writtenSubstituted, comparison, localCongregation, rangeStart,
                              rangeEnd, variables, false);
        if (!written.isEmpty()) token.strText = written.constLast();
        storedText += token.strText;
    }
    stored.append(storedText);
    validated.append(validatedText);
    QString copy = storedText;
    return SubstituteVariables(copy, localCongregation, rangeStart, rangeEnd, variables, false, true);
}

// Brings one comparison into the form left, symbol, right. With no operator or, under check, with
// a bad name it returns 0 and adds nothing, and ParseClause goes by the empty list. Otherwise both
// lists gain one entry and comparison is overwritten with the substituted form.
int CScriptParser::ParseCurrentReference(QStringList& result, QStringList& substituted, QString& comparison,
                                         const QString& localCongregation, const QString& rangeStart,
                                         const QString& rangeEnd, const ScriptValueMap* variables,
                                         bool check) {
    // Operator words inside quotes or braces are part of a value.
    QString upper = UpperSameLength(comparison);
    bool quoted = false;
    for (qsizetype i = 0, braces = 0; i < upper.size(); ++i) {
        const QChar c = upper.at(i);
        // A quote inside braces and a brace inside quotes are plain content. Masking swaps
        // characters one for one, so positions in upper still fit comparison.
        if (c == u'"' && braces == 0)
            quoted = !quoted;
        else if (c == u'{' && !quoted)
            ++braces;
        else if (c == u'}' && !quoted && braces > 0)
            --braces;
        else if (quoted || braces > 0)
            upper[i] = u'¬';
    }
    int op = -1;
    qsizetype at = -1;
    // The first word in table order that occurs wins, not the leftmost one, so the order of
    // ConditionOperatorWords matters. Its index also selects the symbol, so both tables must run
    // in parallel.
    for (int i = 0; i < int(ConditionOperatorWords.size()); ++i) {
        at = upper.indexOf(ConditionOperatorWords[i]);
        if (at >= 0) {
            op = i;
            break;
        }
    }
    qsizetype wordLength = op >= 0 ? ConditionOperatorWords[op].size() : 0;
    if (op < 0) {
        // The symbol forms ("==", "!=", ...) the language writes as well.
        int position = -1;
        op = FindConditionOperator(comparison, &position);
        if (op < 0 || position < 0) return 0;
        at = position;
        wordLength = 2;
    }
    const QString left =
        StripDelimiters(StripDelimiters(comparison.left(at).trimmed(), u'"', u'"'), u'[', u']');
    QString right = comparison.mid(at + wordLength).trimmed();
    bool reference = false;
    // Tested before the quotes are stripped, so a quoted "CURRENT.x" stays a plain value.
    if (right.left(8).compare(QLatin1String("CURRENT."), Qt::CaseInsensitive) == 0) {
        reference = true;
        right = right.mid(8);
    }
    right = StripDelimiters(right, u'"', u'"');
    if (check) {
        const auto braced = [](const QString& text) {
            return !text.isEmpty() && text.front() == u'{' && text.back() == u'}';
        };
        // The left side must be a valid name or a braced expression. The right side is checked
        // only as a reference, since a value may be free text.
        if (!IsValidVariableName(left) && !braced(left)) return 0;
        if (!braced(right) && reference && !IsValidVariableName(right)) return 0;
    }
    // [Name] == CURRENT.Speaker is stored as "Name==¬Speaker"; the ¬ keeps the reference apart
    // from a value "Speaker".
    const QString storedForm =
        left + ConditionOperatorSymbols[op] + (reference ? QStringLiteral("¬") : QString()) + right;
    result.append(storedForm);
    QString substitutedForm = storedForm;
    const int found =
        SubstituteVariables(substitutedForm, localCongregation, rangeStart, rangeEnd, variables, false, true);
    substituted.append(substitutedForm);
    comparison = substitutedForm;
    return found;
}

int CScriptParser::FindConditionOperator(const QString& text, int* position) {
    const auto matchAt = [&](qsizetype at) {
        const QString two = text.mid(at, 2);
        for (int i = 0; i < int(ConditionOperatorSymbols.size()); ++i) {
            if (two == ConditionOperatorSymbols[i]) {
                if (position) *position = int(at);
                return i;
            }
        }
        if (position) *position = -1;
        return -1;
    };
    const QString mark = QStringLiteral("¬¬");
    const qsizetype marked = text.indexOf(mark);
    // With two ¬¬ marks the operator is taken right after the first, so "x¬¬==¬¬y" is read at
    // position 3 without a scan.
    if (marked >= 0 && text.indexOf(mark, marked + 2) >= 0) return matchAt(marked + 2);

    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u'$')
        ++i;
    bool braced = false;
    bool quoted = false;
    static const QString passed = QStringLiteral(" -_[]{}()");
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'{') {
            braced = true;
            continue;
        }
        if (c == u'}') {
            braced = false;
            continue;
        }
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        if (braced || quoted) continue;
        if (c.isLetterOrNumber() || passed.contains(c)) continue;
        // In "Item#2" the # is part of the name; next to = or another # it may begin an operator.
        if (c == u'#') {
            const auto joins = [&](qsizetype at) {
                return at >= 0 && at < text.size() && (text.at(at) == u'=' || text.at(at) == u'#');
            };
            if (!joins(i - 1) && !joins(i + 1)) continue;
        }
        // The first character that cannot belong to a name decides: if no symbol starts there the
        // answer is -1 and no later place is tried.
        return matchAt(i);
    }
    if (position) *position = -1;
    return -1;
}

std::vector<ClauseToken> CScriptParser::EvaluateClause(QString& clause, QString& upperCopy) {
    PlaceholderTable table;
    ProtectStringLiterals(clause, table, u'{', u'}');
    ProtectStringLiterals(clause, table, u'"', u'"');
    upperCopy = UpperSameLength(clause);
    std::vector<ClauseToken> tokens = ClauseSplit(clause, upperCopy, true);
    // A clause without connectives comes back from ClauseSplit with its outer spaces. Trimming
    // before the restore leaves the literals alone.
    for (ClauseToken& token : tokens)
        if (token.bConnective == 0) token.strText = token.strText.trimmed();
    RestoreClauseLiterals(tokens, table);
    return tokens;
}
