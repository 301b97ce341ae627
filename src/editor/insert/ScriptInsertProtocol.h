#pragma once
#include <QList>
#include <QString>

class CScriptCommand;

// The editor's insert commands: the ribbon's command ids, which the frame routes here.
namespace ScriptInsertCommand {
constexpr int ChangeFont = 33150;
constexpr int InsertText = 33151;
constexpr int DatabaseLoop = 33152;
constexpr int InsertField = 33153;
constexpr int InsertTab = 33154;
constexpr int RequestUser = 33155;
constexpr int IfCondition = 33156;
constexpr int InsertComment = 33157;
constexpr int InsertDate = 33158;
constexpr int EndOfLine = 33159;
constexpr int InsertImage = 33160;
constexpr int LookupField = 33161;
constexpr int MeetTime = 33162;
constexpr int BlankLines = 33163;
constexpr int LineSpacing = 33164;
constexpr int EndOfPage = 33165;
constexpr int SetNewValue = 33166;
constexpr int PlainOptionLoop = 33167;
constexpr int ScriptInclude = 33168;
constexpr int ScriptSpacer = 33169;
constexpr int InsertSeparator = 33143;
} // namespace ScriptInsertCommand

// The window-free rules of inserting and re-editing script commands.
namespace ScriptInsertProtocol {

// The indent put in front of every line of the text, a last line without "\r\n" too.
QString IndentCommandText(const QString& text, const QString& indent);

// Which insert command re-edits the command's line. 0 for a line no dialog edits.
// editedCommand tells whether that command gets the line's command to pre-fill from
// (the font command works from the editor's state instead).
struct EditDispatch {
    int commandId = 0;
    bool editedCommand = false;
};
EditDispatch EditCommandFor(const CScriptCommand& command);

// An assignment line split at its first "=": the variable without its "$" (empty when
// it has none) and the value, both trimmed. False for a text without "=".
bool SplitAssignment(const QString& text, QString& variable, QString& value);

} // namespace ScriptInsertProtocol
