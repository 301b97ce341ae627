#pragma once
#include <QString>
#include <QStringList>

class QComboBox;

// The name boxes of the flow dialogs: editable, kept in sorted order, searched without
// regard to case.
namespace FlowDialogCombos {

// An editable sorted box, empty.
void SetUpNameCombo(QComboBox* combo);
// Empties the box and adds the names in their sorted places; the typed text is kept.
void FillNameCombo(QComboBox* combo, const QStringList& names);
// The variables of the script open in the editor; none without one.
QStringList ScriptVariableNames();
QString CurrentScriptText();

} // namespace FlowDialogCombos
