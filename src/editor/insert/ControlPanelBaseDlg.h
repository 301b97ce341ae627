#pragma once
#include "DialogBase.h"
#include "MessageBoxService.h"

#include <QString>

class QComboBox;
class QDialogButtonBox;
class QPushButton;
struct ScriptComboEntries;

// The base of the script command dialogs. The editor's insert command makes a dialog,
// hands it its context, pre-fills it with InitFromScriptCommand when it re-edits a line
// (which puts it in update mode: OK then reads "Update"), runs it, and on OK inserts
// the text of GetScriptCommand, every line ending in "\r\n"; an empty text inserts nothing.
class CControlPanelBaseDlg : public CDialogBase {
    Q_OBJECT
public:
    CControlPanelBaseDlg(QWidget* parent, const QString& helpTopic);

    void SetUpdateMode(bool update) { m_bUpdateMode = update; }
    bool IsUpdateMode() const { return m_bUpdateMode; }

    // The finished command text.
    virtual void GetScriptCommand(QString& text) = 0;

    // Opens the expression editor on the expression without one enclosing pair of braces;
    // on OK the edited text goes back into it and the answer is true.
    bool EditExpression(QString& expression);
    // Whether a stored value is shown as an expression: anything but one number from 1
    // to maximum; an empty text is none.
    static bool IsExpression(const QString& text, double maximum);
    // A message box over the main window with the program's name as caption.
    int ShowMessage(int stringId, MsgIcon icon, MsgButtons buttons = MsgButtons::Ok);
    int ShowMessage(const QString& text, MsgIcon icon, MsgButtons buttons = MsgButtons::Ok, int stringId = 0);
    // The entries into the combo box, the selected one selected.
    static void FillCombo(QComboBox* combo, const ScriptComboEntries& entries);

    void accept() override;

protected:
    // The OK ("Insert" or "Update"), Cancel and Help buttons, for the dialog's layout.
    QDialogButtonBox* MakeButtons();
    QPushButton* OkButton() const { return m_ok; }
    // Puts "Update" on OK in update mode; dialogs call it first from their own.
    void OnInitDialog() override;
    // Reads the controls into the members at OK; false keeps the dialog open.
    virtual bool ReadControls() { return true; }

private:
    bool m_bUpdateMode = false;
    QPushButton* m_ok = nullptr;
};
