#pragma once
#include "ControlPanelBaseDlg.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// "Request (User)": writes REQUIRES, the prompt the user is asked with and the name of
// the variable, with an optional list of allowed values.
class CControlPanelRequiresDlg : public CControlPanelBaseDlg {
    Q_OBJECT
public:
    explicit CControlPanelRequiresDlg(QWidget* parent = nullptr);

    // The REQUIRES line's name without "$", its prompt without quotes and its value list.
    void InitFromScriptCommand(const QString& variable, const QString& prompt, const QString& valueList);
    void GetScriptCommand(QString& text) override;

protected:
    void OnInitDialog() override;
    bool ReadControls() override;

private:
    void ReadState();
    void WriteControls();
    void DynamicClicked();
    void VariableSelected(int index);
    void VariableTyped(const QString& text);
    // The steps of a picked name: a dynamic list name brings its prompt and no values.
    void ApplyVariable();
    void EnableValueList(bool enable);
    void EnablePrompt(bool enable);

    bool m_bDynamic = false;
    QString m_strPrompt;
    QString m_strValueList;
    QString m_strVariable;
    bool m_bWriting = false;

    QCheckBox* m_dynamic;
    QLabel* m_promptLabel;
    QLineEdit* m_prompt;
    QLabel* m_valuesLabel;
    QLineEdit* m_values;
    QComboBox* m_variable;
};
