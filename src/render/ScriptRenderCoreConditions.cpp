// The tests of IF clauses against the current row and the variables.
#include "CriteriaValues.h"
#include "LumevoApp.h"
#include "ScriptParser.h"
#include "ScriptRenderCore.h"
#include "VocabularyTables.h"

#include <QLoggingCategory>
#include <cmath>

// The default level is warning, so the clause traces below appear only when logging rules enable
// debug output for this category.
Q_LOGGING_CATEGORY(lcScriptConditions, "tessary.render.conditions", QtWarningMsg)

namespace {

// Partial results are written back into the clause as these words and compared as text, so every
// step has to use the same spelling.
const QString kConditionTrue = QStringLiteral("TRUE");
const QString kConditionFalse = QStringLiteral("FALSE");
const QString kConditionMark = QStringLiteral("¬¬");

// Decides how two operands are compared and which operators can hold: ordering fails for YesNo,
// the contains, starts and ends tests need Text, and the multiple test needs Number.
enum class ConditionKind { Text, Date, Number, YesNo };

// The flag is checked as well as the word, so an operand that happens to read OR is not taken for
// a connective.
bool ConditionIsConnective(const ClauseToken& token, const char* word) {
    return token.bConnective && token.strText.trimmed() == QLatin1String(word);
}

// A value as a date: the user's forms first, then a date literal.
bool ConditionReadDate(const QString& value, double& days) {
    CArchiveDate date;
    if (!CScriptParser::ParseUserDate(value, date, QLocale::system())) {
        date = CScriptParser::ParseDateLiteral(value);
        if (date.status != CArchiveDate::valid) return false;
    }
    // The fraction is cut off, so times on the same day compare equal: 45000.25 and 45000.75 both
    // give 45000.
    days = std::trunc(date.value);
    return true;
}

// Expects text already in upper case. Anything not listed counts as no.
bool ConditionIsYes(const QString& upper) {
    return upper == QLatin1String("TRUE") || upper == QLatin1String("YES") || upper == QLatin1String("1") ||
           upper == QLatin1String("-1");
}

// Parts joined by the connective, from the right: a part, the connective and a part become one.
void ConditionJoin(std::vector<ClauseToken>& parts, const char* word, bool both) {
    // Starting at the last but one part and stopping at 1 guarantees a neighbour on both sides.
    // TRUE OR FALSE OR FALSE first joins the last three parts to FALSE, then TRUE OR FALSE to
    // TRUE.
    for (qsizetype i = qsizetype(parts.size()) - 2; i >= 1; --i) {
        if (!ConditionIsConnective(parts[size_t(i)], word)) continue;
        const bool left = parts[size_t(i - 1)].strText == kConditionTrue;
        const bool right = parts[size_t(i + 1)].strText == kConditionTrue;
        parts[size_t(i - 1)] = {0, (both ? left && right : left || right) ? kConditionTrue : kConditionFalse};
        // The result sits in the left part, so the connective and the right part go; going
        // leftwards keeps the indices still to be visited valid.
        parts.erase(parts.begin() + i, parts.begin() + i + 2);
    }
}

} // namespace

bool CScriptRenderCore::TestClause(const QString& table, const QStringList& criteria, ScriptValueMap* rowMap,
                                   bool rawSql, const QString& sqlText) {
    // An empty list does not hold; otherwise all criteria must, and the first that fails ends the
    // test.
    if (criteria.isEmpty()) return false;
    for (const QString& criterion : criteria) {
        qCDebug(lcScriptConditions).noquote() << "*** Testing clause: " + criterion;
        // Evaluation rewrites its text as groups collapse, so it works on a copy and the criterion
        // stays intact for the next row.
        QString clause = criterion;
        // A substitution that failed leaves its mark: no evaluation can hold then.
        const bool holds = !clause.contains(QLatin1String("<ERROR>")) &&
                           EvaluateClauseText(table, clause, rowMap, rawSql, sqlText);
        qCDebug(lcScriptConditions).noquote() << (holds ? "***     Result = true" : "***     Result = false");
        if (!holds) return false;
    }
    qCDebug(lcScriptConditions).noquote() << "***     Full result = true";
    return true;
}

// Replaces each bracketed group in the clause by its truth value, so (A OR B) AND C becomes TRUE
// AND C when A holds. Inner groups are resolved by the recursion through EvaluateClauseText.
bool CScriptRenderCore::ResolveParentheses(const QString& table, QString& clause, ScriptValueMap* rowMap,
                                           bool rawSql, const QString& sqlText, int depth) {
    for (qsizetype from = 0;;) {
        const qsizetype open = clause.indexOf(u'(', from);
        if (open < 0) break;
        qsizetype end = 0;
        QString inner;
        if (!CScriptParser::ExtractBracketed(clause, open, end, inner)) break;
        // Deeper than any script needs: the clause fails instead of the stack.
        if (depth >= CScriptParser::MaxNesting) return false;
        const QString& value = EvaluateClauseText(table, inner, rowMap, rawSql, sqlText, depth + 1)
                                   ? kConditionTrue
                                   : kConditionFalse;
        clause.replace(open, end - open + 1, value);
        // The search resumes behind the inserted word, since the text has changed length and end
        // no longer fits it.
        from = open + value.size();
    }
    return true;
}

// Reduces the clause step by step: groups, single conditions, NOT, OR, then AND. It changes the
// caller's text, and a clause without parts is false.
bool CScriptRenderCore::EvaluateClauseText(const QString& table, QString& clause, ScriptValueMap* rowMap,
                                           bool rawSql, const QString& sqlText, int depth) {
    if (!ResolveParentheses(table, clause, rowMap, rawSql, sqlText, depth)) return false;
    clause.replace(u'\t', u' ');
    QString upper;
    std::vector<ClauseToken> parts = CScriptParser::EvaluateClause(clause, upper);
    for (ClauseToken& part : parts)
        if (!part.bConnective)
            part.strText = EvaluateCondition(part.strText, table, rowMap, rawSql, sqlText) ? kConditionTrue
                                                                                           : kConditionFalse;
    // Going from the right lets repeated NOTs cancel out: for NOT NOT a, the inner one flips a and
    // is removed, then the outer one flips it back.
    for (qsizetype i = qsizetype(parts.size()) - 1; i >= 1; --i) {
        if (!ConditionIsConnective(parts[size_t(i - 1)], "NOT")) continue;
        ClauseToken& part = parts[size_t(i)];
        part.strText = part.strText == kConditionFalse ? kConditionTrue : kConditionFalse;
        part.bConnective = 0;
        parts.erase(parts.begin() + i - 1);
    }
    // OR is taken before AND: a AND b OR c reads a AND (b OR c).
    ConditionJoin(parts, "OR", false);
    // With a false and b and c true, a AND b OR c has become FALSE AND TRUE here and gives false,
    // where the usual precedence would give true.
    ConditionJoin(parts, "AND", true);
    return !parts.empty() && parts.front().strText == kConditionTrue;
}

int CScriptRenderCore::ConditionFieldType(const QString& table, const QString& field, bool rawSql,
                                          const QString& sqlText) {
    CLumevoApp* app = AfxGetApp();
    if (!app) return 0;
    // Each learnt costs a query (a raw loop's whole statement): once per run, not per row.
    const QString key = table + u'\n' + field + u'\n' + (rawSql ? sqlText : QString());
    if (m_running)
        if (const auto known = m_schema.fieldTypes.constFind(key); known != m_schema.fieldTypes.cend())
            return known.value();
    const int type = app->GetFieldSqlType(Database, table, field, rawSql, sqlText);
    // Stored only during a run, because the cache is dropped at the start and end of each one.
    if (m_running) m_schema.fieldTypes.insert(key, type);
    return type;
}

// Evaluates one comparison without connectives: finds the operator, looks up both operands, picks
// the kind of comparison and applies the operator. A leading NOT is remembered and applied to the
// result.
bool CScriptRenderCore::EvaluateCondition(const QString& condition, const QString& table,
                                          ScriptValueMap* rowMap, bool rawSql, const QString& sqlText) {
    QString text = condition.trimmed();
    bool negate = false;
    if (text.startsWith(QLatin1String("NOT "))) {
        negate = true;
        text = text.mid(4);
    }
    // Groups already resolved arrive here as plain words and need no operator.
    if (text == kConditionTrue) return !negate;
    if (text == kConditionFalse) return negate;

    QString left, op, right;
    int position = -1;
    if (CScriptParser::FindConditionOperator(text, &position) < 0 || position < 0) {
        // An operand the scan stops in (a point, as in 2.5) still has its operator after it.
        position = -1;
        for (const QLatin1String symbol : ConditionOperatorSymbols) {
            // The earliest symbol wins, and it must have text before it to serve as left operand.
            // In 2.5>>1 it is found at 3, giving 2.5, >> and 1.
            const qsizetype at = text.indexOf(symbol);
            if (at > 0 && (position < 0 || at < position)) position = int(at);
        }
    }
    if (position < 0) {
        // A lone operand is a variable or a field of the row; other text is a condition the
        // script could not have meant, and says so.
        const QString operand = CScriptParser::StripDelimiters(text, u'[', u']');
        if (!operand.startsWith(u'$') && !(rowMap && rowMap->contains(operand))) {
            QString ignored;
            CScriptParser::ReportError(ignored, CScriptParser::CurrentCommand(), 12589, text);
            return false;
        }
        // A lone operand is tested as different from 0: a row field holding YES becomes 1 against
        // 0 and holds, one holding NO becomes 0 and does not.
        left = operand;
        op = QStringLiteral("!=");
        right = QStringLiteral("0");
    } else {
        left = text.left(position).trimmed();
        if (left.endsWith(kConditionMark)) left.chop(kConditionMark.size());
        // Operators are two characters long, which is why the right operand starts at position +
        // 2.
        op = text.mid(position, 2);
        right = text.mid(position + 2).trimmed();
        if (right.startsWith(kConditionMark)) right.remove(0, kConditionMark.size());
    }
    left = CScriptParser::StripDelimiters(left, u'"', u'"');
    right = CScriptParser::StripDelimiters(right, u'"', u'"');

    // A "$" name is a criteria value or a variable; any other operand a field of the row or itself.
    const auto operandValue = [&](const QString& operand, QString& value) {
        // $RowNumber is excluded because it is looked up in the row map like a field.
        if (operand.startsWith(u'$') && operand != QLatin1String("$RowNumber")) {
            if (GetCriteriaVariableValue(operand, LocalCongregation, PeriodStartText, PeriodEndText,
                                         VariableValues, value))
                return true;
            QString ignored;
            CScriptParser::ReportError(ignored, CScriptParser::CurrentCommand(), 12591, operand);
            return false;
        }
        // An operand that is no field of the row stands for itself, so 18 stays 18. A literal
        // spelled like a field name is therefore replaced by that field's value.
        value = rowMap ? rowMap->value(operand, operand) : operand;
        return true;
    };
    QString leftValue, rightValue;
    if (!operandValue(left, leftValue)) return false;
    if (!operandValue(right, rightValue)) return negate;

    // The type is asked for the left operand's name, not its value; 0 means unknown and leaves the
    // choice to the values.
    const int type = table.isEmpty() ? 0 : ConditionFieldType(table, left, rawSql, sqlText);

    double leftDays = 0, rightDays = 0;
    const bool leftDate = ConditionReadDate(leftValue, leftDays);
    const bool rightDate = ConditionReadDate(rightValue, rightDays);
    // Both sides are put in upper case, so text comparisons ignore case and the yes/no words match
    // in any spelling.
    leftValue = leftValue.toUpper();
    rightValue = rightValue.toUpper();

    // Later tests override earlier ones: text is the default, a date replaces it, and a number or
    // yes/no replaces either.
    ConditionKind kind = ConditionKind::Text;
    double compared = leftValue.compare(rightValue);
    if (type == SqlType::DateTime || (leftDate && rightDate)) {
        kind = ConditionKind::Date;
        compared = leftDays - rightDays;
    }
    // Apart from the column type, only the left value makes this a yes/no test; the right one is
    // then converted to match, so YES == -1 compares 1 with 1.
    const bool yesNo = type == SqlType::Bit || leftValue == QLatin1String("TRUE") ||
                       leftValue == QLatin1String("YES") || leftValue == QLatin1String("FALSE") ||
                       leftValue == QLatin1String("NO");
    if (yesNo) {
        leftValue = ConditionIsYes(leftValue) ? QStringLiteral("1") : QStringLiteral("0");
        rightValue = ConditionIsYes(rightValue) ? QStringLiteral("1") : QStringLiteral("0");
        kind = ConditionKind::YesNo;
    } else if ((type >= SqlType::Numeric && type <= SqlType::Double) ||
               (CScriptParser::IsNumeric(leftValue) && CScriptParser::IsNumeric(rightValue))) {
        kind = ConditionKind::Number;
    }
    // Read after the yes/no conversion, so such values arrive here as 1 or 0.
    const double leftNumber = CScriptParser::StringToDouble(leftValue);
    const double rightNumber = CScriptParser::StringToDouble(rightValue);
    if (kind == ConditionKind::YesNo || kind == ConditionKind::Number)
        compared = std::trunc(leftNumber * 100) - std::trunc(rightNumber * 100);
    // Placed last to override any difference worked out above: a blank left value gives 0, so ==
    // holds, and any other gives 1.
    if (rightValue == QLatin1String("$EMPTYSTRING")) compared = leftValue.trimmed().isEmpty() ? 0 : 1;

    bool result = true;
    if (op == QLatin1String("=="))
        result = compared == 0;
    else if (op == QLatin1String("!="))
        result = compared != 0;
    else if (op == QLatin1String("<<"))
        result = kind != ConditionKind::YesNo && compared < 0;
    else if (op == QLatin1String("<="))
        result = kind != ConditionKind::YesNo && compared <= 0;
    else if (op == QLatin1String(">>"))
        result = kind != ConditionKind::YesNo && compared > 0;
    else if (op == QLatin1String(">="))
        result = kind != ConditionKind::YesNo && compared >= 0;
    else if (op == QLatin1String("##"))
        result = kind == ConditionKind::Text && leftValue.contains(rightValue);
    else if (op == QLatin1String("#="))
        result = kind == ConditionKind::Text && leftValue.startsWith(rightValue);
    else if (op == QLatin1String("=#"))
        result = kind == ConditionKind::Text && leftValue.endsWith(rightValue);
    else if (op == QLatin1String("=*")) {
        // A divisor within 0.01 of zero gives no quotient, and NaN then makes the test fail
        // instead of dividing by zero.
        const double quotient = kind == ConditionKind::Number && std::fabs(rightNumber) > 0.01
                                    ? leftNumber / rightNumber
                                    : std::nan("");
        // Holds when the left number is a multiple of the right one, with a small tolerance: 12 by
        // 4 gives 3 and holds, 10 by 4 gives 2.5 and does not.
        result = !std::isnan(quotient) && quotient - std::floor(quotient) < 0.01;
    }
    return negate ? !result : result;
}
