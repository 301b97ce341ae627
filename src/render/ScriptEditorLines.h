#pragma once
#include <QString>

class CScriptCommand;

// What the render core asks of the script editor: its line list (one line per
// script line, each with its parsed command as item data) and the pane around it.
class IScriptEditorLines {
public:
    virtual ~IScriptEditorLines() = default;

    virtual int GetLineCount() const = 0;
    // The line's command; null outside the list.
    virtual CScriptCommand* GetLineCommand(int line) const = 0;
    virtual QString GetLineText(int line) const = 0;
    // Puts the text in place of the line and gives it the command as item data.
    virtual void ReplaceLine(int line, const QString& text, CScriptCommand* command) = 0;

    // The line with the caret; -1 for none.
    virtual int GetSelectedLine() const = 0;
    virtual void ClearSelection() = 0;
    // Adds the line to the selection and puts the caret on it.
    virtual void SelectLine(int line) = 0;
    virtual int GetTopIndex() const = 0;
    virtual void SetTopIndex(int line) = 0;
    // Grows a selection that starts a LOOP or IF to its whole block.
    virtual void ExtendSelectionToBlock() = 0;

    // The text of the selected lines, taken out of the editor when asked.
    virtual void GetSelectedLines(bool remove, QString& text) = 0;
    // Inserts script text at the selection; the editor has it parsed and run
    // through CScriptRenderCore::InsertScriptLines.
    virtual void InsertScriptText(const QString& text) = 0;
};
