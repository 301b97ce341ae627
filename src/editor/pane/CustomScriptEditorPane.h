/*
 * Declares the dock widget that joins two interfaces on one object: one for the frame, about the
 * script as a whole, and one for code that works on single lines. Both are answered from the same
 * dialog, so a change made through one shows at once through the other.
 */
#pragma once
#include "ScriptEditorLines.h"
#include "ScriptEditorWindows.h"

#include <QDockWidget>

class CCustomScriptEditorPaneDialog;

// The docking pane "Custom Script Editor" around the editor's contents; what the frame and
// the render view ask of it goes on to them.
class CCustomScriptEditorPane : public QDockWidget,
                                public ICustomScriptEditorPane,
                                public IScriptEditorLines {
    Q_OBJECT
public:
    explicit CCustomScriptEditorPane(QWidget* parent = nullptr);

    // Gives direct access to the dialog for what the two interfaces do not offer; it stays owned
    // by the pane.
    CCustomScriptEditorPaneDialog* Dialog() const { return m_dialog; }

    // ICustomScriptEditorPane
    QDockWidget* Pane() override { return this; }
    QString GetScriptText() const override;
    QString GetScriptName() const override;
    bool IsScriptOpen() const override;
    bool IsScriptModified() const override;
    bool IsScaleView() const override;
    void ToggleScaleView() override;
    QWidget* GetScriptListBox() override;
    void SetParseView(IScriptParseView* view, IScriptWindow* window) override;
    void PrintScript() override;

    // IScriptEditorLines
    int GetLineCount() const override;
    CScriptCommand* GetLineCommand(int line) const override;
    QString GetLineText(int line) const override;
    void ReplaceLine(int line, const QString& text, CScriptCommand* command) override;
    int GetSelectedLine() const override;
    void ClearSelection() override;
    void SelectLine(int line) override;
    int GetTopIndex() const override;
    void SetTopIndex(int line) override;
    void ExtendSelectionToBlock() override;
    void GetSelectedLines(bool remove, QString& text) override;
    void InsertScriptText(const QString& text) override;

private:
    // Created in the constructor as a child of the pane and not replaced afterwards, so the
    // methods use it without a null check and Qt deletes it.
    CCustomScriptEditorPaneDialog* m_dialog;
};
