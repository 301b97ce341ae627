#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class CScriptCommand;

// The texts the requires, loop, include, separator and set-value dialogs write and
// the pre-fills they read back.
namespace FlowDialogTexts {

// "REQUIRES", the prompt in quotes, " AS $" and the name, and the trimmed value list
// as VALUES when there is one. Prompt and list go as typed.
QString RequiresCommand(const QString& variable, const QString& prompt, const QString& valueList);
// The default prompt of one of the dynamic list names, compared exactly; empty for any other name.
QString DynamicListPrompt(const QString& name);

struct LoopSettings {
    QString variable;
    bool counter = false;
    bool fromUserList = false;
    QString optionVariable;
    QString userList;
    QString start;
    QString end;
    QString increment;
    bool useRowCount = false;
    QString rowCountVariable;
};
// The LOOP line of a counter or option loop and its END_LOOP line.
QString LoopCommand(const LoopSettings& settings);
// The settings a counter or option LOOP command shows.
LoopSettings LoopSettingsFrom(const CScriptCommand& command);
// The REQUIRES variables of the script text with a prompt, then the other names not
// listed yet (compared without regard to case).
QStringList OptionVariableNames(const QString& scriptText, const QStringList& variableNames);

// Thickness 0 thin, 1 medium, 2 thick; style 0 solid, 1 dot, 2 dash, 3 double.
QString SeparatorCommand(int width, int thickness, int style);
void SeparatorChoice(quint8 flags, int& thickness, int& style);
// The offsets below the middle of the sample at which it draws a line.
QList<int> SeparatorSampleRows(int thickness, int style);

// "INCLUDE" and the name in quotes; empty without a name.
QString IncludeCommand(const QString& name);

// "$", the name, " = " and the value; empty for a blank name or a criteria value name.
QString SetValueCommand(const QString& variable, const QString& value);
// The names without dynamic list names, "iDummy", blanks and repeats.
QStringList SetValueNames(const QStringList& names);

} // namespace FlowDialogTexts
