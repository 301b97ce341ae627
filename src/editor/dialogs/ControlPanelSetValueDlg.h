#pragma once
#include "ControlPanelBaseDlg.h"

class QComboBox;
class QLineEdit;

// "Set New Value": an assignment that gives a script variable a new value without
// asking the user.
class CControlPanelSetValueDlg : public CControlPanelBaseDlg {
    Q_OBJECT
public:
    explicit CControlPanelSetValueDlg(QWidget* parent = nullptr);

    // The two sides of the assignment line's "=".
    void InitFromScriptCommand(const QString& variable, const QString& value);
    // Empty for a name no assignment can have; then nothing is inserted.
    void GetScriptCommand(QString& text) override;

protected:
    void OnInitDialog() override;
    bool ReadControls() override;

private:
    void WriteControls();
    void EditValueClicked();

    QString m_strValue;
    QString m_strVariable;

    QLineEdit* m_value;
    QComboBox* m_variable;
};
