#pragma once
#include "ResizingDialog.h"
#include "ScriptParseView.h"

class CGridCtrl;
class QGroupBox;

// Asks for the values of the variables a script requires, one grid row each, with a
// drop-down list where the script or the database offers the choices.
class CVariablePromptsDlg : public CResizingDialog, public IVariablePromptsDlg {
    Q_OBJECT
public:
    explicit CVariablePromptsDlg(QWidget* parent = nullptr);

    void SetVariableMaps(ScriptVariableMap* prompts, ScriptVariableMap* values,
                         ScriptVariableMap* choices) override;
    int DoModal() override { return CResizingDialog::DoModal(); }
    // Stays open on the first missing value; the values are written only when all are given.
    void accept() override;

    // False for a value that is empty, blanks only or "???".
    static bool IsValueGiven(const QString& value);
    CGridCtrl* Grid() const { return m_grid; }
    QGroupBox* Group() const { return m_wndGroup; }

protected:
    void OnInitDialog() override;

private:
    CGridCtrl* m_grid;
    ScriptVariableMap* m_pValues = nullptr;
    ScriptVariableMap* m_pPrompts = nullptr;
    QGroupBox* m_wndGroup;
    ScriptVariableMap* m_pChoices = nullptr;
};
