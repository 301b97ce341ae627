#pragma once
#include "ScriptRenderState.h"

#include <QList>
#include <QPointer>
#include <QString>

class CControlPanelBaseDlg;
class CCustomScriptEditorPane;
class CScriptCommand;
class CScriptParseView;
class QWidget;

// The editor's insert commands: each runs its command dialog (or inserts its fixed
// text) and puts the result in at the selected line through InsertScriptCommand. A
// re-edited line goes through the same commands in update mode, where the text
// replaces the line instead.
class CScriptInsertCommands {
public:
    // The dialogs are children of the parent, the frame.
    CScriptInsertCommands(CCustomScriptEditorPane* pane, QWidget* parent);
    virtual ~CScriptInsertCommands() = default;

    void SetParseView(CScriptParseView* view) { m_view = view; }

    // The commands this editor can run, by command id.
    static const QList<int>& CommandIds();
    // Runs the command; in update mode its dialog edits the command being edited.
    virtual void RunCommand(int id);

    // Inserts the lines at the selection, each with the selected line's indent, or in
    // update mode replaces the selected line with them and ends update mode. With
    // notify the parse view reads its variable values again.
    void InsertScriptCommand(const QString& text, bool notify);
    // Runs the insert command of the command's type in update mode.
    void OnEditScriptCommand(CScriptCommand* command);

    bool IsUpdateMode() const { return m_bUpdateMode; }
    void SetUpdateMode(bool update) { m_bUpdateMode = update; }
    // The command being edited; only while OnEditScriptCommand runs.
    CScriptCommand* EditCommand() const { return m_pEditCommand; }
    bool IsCommandInserted() const { return m_bCommandInserted; }
    QString InsertIndent() const { return m_strInsertIndent; }

private:
    // The common course: run, insert a non-empty text (or any text with insertEmpty),
    // end update mode either way.
    void RunDialog(CControlPanelBaseDlg& dialog, bool insertEmpty = false, bool notify = false);
    // The text state at the selection: before it, or after the selected line with atLine.
    struct SelectionState {
        CScriptRenderState state;
        QString table;
        QString indent;
        bool sqlLoop = false;
        QString sql;
    };
    SelectionState StateAtSelection(bool atLine) const;
    // The command being edited when it has the type, else null.
    CScriptCommand* EditedOfType(int type) const;
    void OnBlankLines();
    void OnLineSpacing();
    void OnInsertComment();
    void OnInsertTab();
    void OnInsertText();
    void OnInsertDate();
    void OnMeetTime();
    void OnInsertField();
    void OnInsertImage();
    void OnChangeFont();
    void OnRequestUser();
    void OnOptionCounterLoop();
    void OnScriptInclude();
    void OnInsertSeparator();
    void OnSetNewValue();
    // Database Loop, If Condition and Lookup Field.
    void OnDatabaseLoop(int id);

    QPointer<CCustomScriptEditorPane> m_pane;
    QPointer<QWidget> m_parent;
    QPointer<CScriptParseView> m_view;
    QString m_strInsertIndent;
    bool m_bUpdateMode = false;
    bool m_bCommandInserted = false;
    CScriptCommand* m_pEditCommand = nullptr;
};
