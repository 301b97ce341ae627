/*
 * Turns what the loop dialog and its condition builder hold into script text, without keeping any
 * state. BuildTerm checks one criterion against the kind of its field type and writes it as a
 * term. LoopCommand joins the finished criteria lines and wraps them in an IF, LOOP or
 * LOOKUP_FIELD command. One operator index runs through it all: it picks the offered operators,
 * their name ids and the word written into the term.
 */
#include "LoopDialogTexts.h"

#include "SchemaInspection.h"
#include "VocabularyTables.h"

namespace LoopDialogTexts {

namespace {
// A name typed with its "$" is written with one.
QString WithoutDollar(const QString& name) {
    return name.startsWith(u'$') ? name.mid(1) : name;
}

bool IsExpression(const QString& text) {
    return text.size() >= 2 && text.front() == u'{' && text.back() == u'}';
}
} // namespace

// Codes without a test of their own count as text, among them 9, 10 and the default 12 of
// CriterionInput.
FieldKind KindOfType(int sqlType) {
    if (sqlType == -7) return FieldKind::YesNo;
    if (sqlType >= 2 && sqlType <= 8) return FieldKind::Numeric;
    if (sqlType == 11) return FieldKind::Date;
    return FieldKind::Text;
}

QList<int> OperatorsForType(int sqlType) {
    const FieldKind kind = KindOfType(sqlType);
    QList<int> operators{0, 1};
    if (kind == FieldKind::YesNo) return operators;
    // The order of these steps is the order of the list: a text field gets 0, 1, 7, 8, 9, 2, 3, 4,
    // 5, a numeric one 0 to 6.
    if (kind == FieldKind::Text) operators << 7 << 8 << 9;
    operators << 2 << 3 << 4 << 5;
    if (kind == FieldKind::Numeric) operators << 6;
    return operators;
}

int OperatorNameId(int op) {
    static const int ids[] = {5026, 5027, 5031, 5032, 5033, 5034, 5035, 5028, 5029, 5030};
    return op >= 0 && op < 10 ? ids[op] : 0;
}

TermCheck BuildTerm(const CriterionInput& input, QString& term) {
    term.clear();
    // Without an operator there is no word to write.
    if (input.op < 0 || input.op >= int(ConditionOperatorWords.size())) return TermCheck::Refused;
    const FieldKind kind = KindOfType(input.fieldType);
    if (kind == FieldKind::YesNo && input.op != 0 && input.op != 1) return TermCheck::YesNoOperator;
    const bool textOperator = input.op >= 7 && input.op <= 9;
    // A variable on the left lifts the ban for numeric types, but not for dates.
    if (textOperator && (kind == FieldKind::Date || (kind == FieldKind::Numeric && !input.leftVariable)))
        return TermCheck::TextOperator;
    // An empty value passes only for a text comparison with operator 0 or 1 that does not use the
    // current row; with operator 2 it is refused.
    const bool acceptable =
        !input.value.isEmpty() ||
        (!input.currentRow && (input.op == 0 || input.op == 1) && kind == FieldKind::Text);
    if (!input.leftSelected || !acceptable) return TermCheck::Refused;
    QString left = input.left;
    if (input.leftVariable && !IsExpression(left)) left.prepend(u'$');
    term = u'"' + left + u'"' + ConditionOperatorWords[input.op] +
           (input.currentRow ? QStringLiteral("CURRENT.") : QString()) + u'"' + input.value + u'"';
    return TermCheck::Built;
}

QString LoopCommand(const LoopSettings& settings, const QStringList& lines) {
    QString criteria;
    for (const QString& line : lines)
        criteria += line + u' ';
    if (settings.ifMode)
        return QStringLiteral("IF ") + (settings.negate ? QStringLiteral("NOT ") : QString()) + criteria +
               QStringLiteral("\r\nEND_IF\r\n");

    QString text;
    if (settings.lookup) {
        text = QStringLiteral("LOOKUP_FIELD \"") + settings.lookupField + QStringLiteral("\" $") +
               WithoutDollar(settings.lookupVariable) + u' ';
    } else {
        text = QStringLiteral("LOOP ");
    }
    if (settings.rawSql) {
        QString sql = TokenizeSqlKeywords(settings.sql);
        // The pair goes first, so that a Windows line break becomes one blank and not two.
        sql.replace(QLatin1String("\r\n"), QLatin1String(" "));
        sql.replace(u'\n', u' ');
        sql.replace(u'\r', u' ');
        text += QStringLiteral("SQL \"") + sql + u'"';
    } else {
        text += QStringLiteral("FROM \"") + settings.table + u'"';
        if (settings.ignoreDateRange) text += QStringLiteral(" NODATERANGE");
        if (!lines.isEmpty()) text += QStringLiteral(" WHERE ") + criteria;
        if (settings.sortRows && !settings.sortField.isEmpty())
            text +=
                (settings.reverseSort ? QStringLiteral(" REVERSE_SORTBY \"") : QStringLiteral(" SORTBY \"")) +
                settings.sortField + u'"';
    }
    const QString rowCountVariable = WithoutDollar(settings.rowCountVariable);
    if (settings.rowCount && !rowCountVariable.isEmpty())
        text += QStringLiteral(" ROW_COUNT \"$") + rowCountVariable + u'"';
    text += QStringLiteral("\r\n");
    // A lookup is a single line and has no block to close.
    if (!settings.lookup) text += QStringLiteral("END_LOOP\r\n");
    return text;
}

} // namespace LoopDialogTexts
