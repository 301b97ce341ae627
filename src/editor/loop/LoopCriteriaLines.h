#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The criteria lines of a database loop or IF: one criterion term per line, with what
// stands before it (conjunction, group negation, opening brackets, term negation) and the
// closing brackets after it, as in
//     AND NOT ( NOT "Speaker" IS "$EmptyString" )
// The condition is written as the lines in order, each followed by one blank.
namespace LoopCriteriaLines {

// Each trims the line first, cuts its part off the start (or end) and returns that part
// in its written form, the rest of the line trimmed.
// "AND " or "OR " in any case; else empty.
QString SplitConjunction(QString& line);
// "NOT " in any case; else empty.
QString SplitNegation(QString& line);
// Leading: every "(" at the start, returned as "( " each. Trailing: every ")" at the end,
// appended to trailing as " )" each; the answer is then empty.
QString SplitBrackets(QString& line, bool leading, QString& trailing);

// Counting "(" up and ")" down from the position in the first line on, through the
// following lines: the index of the line where the count comes back to 0, or -1. Quoted
// texts (values) are not counted.
int FindClosingLine(const QStringList& lines, int position);
// Whether the lines first..last form one bracketed group: a bracket the first opens is
// closed on the last.
bool IsBracketedGroup(const QStringList& lines, int first, int last);

// A stored comparison ("Talk Number>>100", "Congregation==¬Congregation") as the term the
// builder writes; a text without an operator symbol stays as it is.
QString NormaliseTerm(const QString& term);
// A stored condition as its criteria lines.
QStringList SplitClauseIntoLines(const QString& clause);
// The stored conditions of a command, one after another; a later condition's first line
// gets "AND " when it has no conjunction, as the conditions all have to hold.
QStringList LinesFromClauses(const QStringList& clauses);

// The term alone: the line without its prefixes and closing brackets.
QString TermOf(const QString& line);

// A criterion term read back into its parts.
struct CriterionParts {
    int op = -1; // operator index, -1 when the term has no operator word
    QString left;
    QString value;
    bool leftVariable = false;  // "$" name (without it) or expression
    bool valueVariable = false; // "$" name, without it
    bool currentRow = false;    // a field of the enclosing loop's current row
};
// The term of the line split at the operator word after the left operand's closing
// quote, so that a value holding an operator word reads back unchanged.
CriterionParts ReadCriterion(const QString& line);

// --- List operations -------------------------------------------------------------
// The line a new term gets at the end of the list.
QString NewLine(const QStringList& lines, const QString& term);
// The line with its term replaced, prefixes and closing brackets kept.
QString ReplaceTerm(const QString& line, const QString& term);
// AND (alternative false) or OR before the line; false when the line is the first.
bool SetConjunction(QStringList& lines, int index, bool alternative);
// A bracket opened before the first and closed after the last, or taken away again;
// false with fewer than two lines.
bool SetBrackets(QStringList& lines, int first, int last, bool on);
// Negates the one selected line, or the bracketed group first..last; false when the
// selection is neither (count is the number of selected lines).
bool Negate(QStringList& lines, int first, int last, int count, bool on);
enum class RemoveResult { Nothing, Removed, UnbalancedBrackets };
// Removes the line unless its own brackets do not balance; a new first line loses its
// conjunction. caret becomes the line selected afterwards (-1 for none).
RemoveResult RemoveLine(QStringList& lines, int index, int& caret);

// What the AND/OR, bracket, negation, Edit and Remove controls show for a selection.
struct CriteriaButtons {
    bool alternative = false;
    bool andOrEnabled = false;
    bool brackets = false;
    bool bracketsEnabled = false;
    bool negate = false;
    bool negateEnabled = false;
    bool editEnabled = false; // Edit, Remove and the builder's Update
};
CriteriaButtons ButtonStates(const QStringList& lines, int first, int last, int count);

} // namespace LoopCriteriaLines
