#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The texts the database loop dialog and its condition builder write.
namespace LoopDialogTexts {

// Field types as the builder uses them.
enum class FieldKind { Text, Numeric, Date, YesNo };
FieldKind KindOfType(int sqlType);
// The operator indexes the builder offers for a field type, in the order it lists them.
QList<int> OperatorsForType(int sqlType);
// The string id of an operator's name in the list.
int OperatorNameId(int op);

// What the builder holds for one term.
struct CriterionInput {
    QString left; // field, variable name (without "$") or expression
    bool leftVariable = false;
    bool leftSelected = false;
    int op = -1; // -1: no operator selected
    bool currentRow = false;
    QString value;
    int fieldType = 12;
};
enum class TermCheck { Built, YesNoOperator, TextOperator, Refused };
// The term for the input, or why there is none: a wrong operator for a yes/no field or
// for a date or number, or nothing to build (no field, no operator, no value).
TermCheck BuildTerm(const CriterionInput& input, QString& term);

struct LoopSettings {
    bool ifMode = false;
    bool negate = false;
    bool lookup = false;
    QString lookupField;
    QString lookupVariable;
    bool rawSql = false;
    QString sql;
    QString table;
    bool ignoreDateRange = true;
    bool sortRows = true;
    QString sortField;
    bool reverseSort = false;
    bool rowCount = false;
    QString rowCountVariable;
};
// The IF block, the LOOP block or the LOOKUP_FIELD line over the criteria lines.
QString LoopCommand(const LoopSettings& settings, const QStringList& lines);

} // namespace LoopDialogTexts
