#pragma once
#include "ArchiveDate.h"
#include "DynamicListNames.h"
#include "ScriptCommand.h"

#include <QString>
#include <QStringList>
#include <functional>

// The entries of a value list in a command dialog and the one selected (-1: none).
struct ScriptComboEntries {
    QStringList items;
    int selection = -1;
};

// The built-in values a script may name where a value is expected: LocalCong,
// EmptyString, today and the dates around it, and the report period. Plain
// names serve conditions and value lists, "$" names expressions; case does
// not matter.

// The active run's "LocalCong", "RangeStart" and "RangeEnd"; null when no run is active.
ScriptValueMap* GetCriteriaContextMap();
// Does nothing when no run is active.
void SetCriteriaContext(const QString& localCong, const QString& rangeStart, const QString& rangeEnd);
// The date literal "#yyyy mm dd#" of the date value of the index (0 Today to
// 11 LastYear); "<ERROR>" outside 0 to 11. The dates relative to today are
// also stored through date when given.
QString GetCriteriaDateLiteral(int index, CArchiveDate* date, const QString& rangeStart,
                               const QString& rangeEnd);
// The index of a "$" date name; -1 for any other name.
int GetCriteriaVariableIndex(const QString& name);
// A date text of the user's as a date literal; "<ERROR>" when it is no date.
QString FormatDateTextAsLiteral(const QString& text, CArchiveDate* date);
QString FormatDateTextAsLiteral(const QString& text, CArchiveDate* date, const QLocale& userLocale);
// The value of a plain criteria name; otherwise the variable of that exact
// name, else the name itself.
QString GetCriteriaValue(const QString& name, const QString& localCong, const QString& rangeStart,
                         const QString& rangeEnd, const ScriptValueMap* variables);
// GetCriteriaValue in the run's criteria context; true when the name was a criteria value.
bool GetContextCriteriaValue(const QString& name, QString& value);
// The value of a "$" criteria name, or of the variable named without its "$";
// false with an empty value when there is neither.
bool GetCriteriaVariableValue(const QString& name, const QString& localCong, const QString& rangeStart,
                              const QString& rangeEnd, const ScriptValueMap* variables, QString& value);
bool IsCriteriaValueName(const QString& name);
bool IsCriteriaVariableName(const QString& name);
// A "$" criteria name, or a name whose rest after its first character is a variable.
bool IsKnownVariable(const QString& name, const QString& localCong, const QString& rangeStart,
                     const QString& rangeEnd, const ScriptValueMap* variables);
// The plain names in the order the dialogs list them, emptied first when asked.
void FillCriteriaValueCombo(ScriptComboEntries& combo, bool reset, bool withEmptyString);
// The items in order, without the dynamic list names when asked; the first selected.
void FillComboFromArray(ScriptComboEntries& combo, const QStringList& items, bool skipDynamicListNames);
// Every value name a script command may use: the dynamic list names and the
// plain criteria names when asked, then the variables of the script open in the
// editor (its REQUIRES declarations and the others the second source names).
// Dynamic list names go unless asked for or, with keepDeclared, declared;
// "iDummy", empty names and repeats go too.
void FillVariableCombo(const std::function<QString()>& scriptText,
                       const std::function<void(QStringList&)>& variableNames, ScriptComboEntries& combo,
                       bool withCriteria, bool withDynamic, bool keepDeclared);
