#pragma once
#include "ControlPanelBaseDlg.h"
#include "FlowDialogTexts.h"

class CScriptCommand;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// "Insert Option / Counter Loop": a LOOP that counts from a start to an end value or
// runs over the entries of a list, with its END_LOOP.
class CControlPanelOptionCounterLoopDlg : public CControlPanelBaseDlg {
    Q_OBJECT
public:
    explicit CControlPanelOptionCounterLoopDlg(QWidget* parent = nullptr);

    // The command is only read, when the dialog shows.
    void InitFromScriptCommand(bool update, const CScriptCommand* command);
    void GetScriptCommand(QString& text) override;

protected:
    void OnInitDialog() override;
    bool ReadControls() override;

private:
    void WriteControls();
    void UpdateControls();
    void EditExpressionOf(QString FlowDialogTexts::LoopSettings::*field);

    FlowDialogTexts::LoopSettings m_settings;
    const CScriptCommand* m_pCommand = nullptr;

    QComboBox* m_variable;
    QRadioButton* m_fromOptions;
    QRadioButton* m_counter;
    QRadioButton* m_fromVariable;
    QRadioButton* m_fromUserList;
    QComboBox* m_optionVariable;
    QLineEdit* m_userList;
    QLabel* m_hint;
    QList<QWidget*> m_counterControls;
    QLineEdit* m_start;
    QLineEdit* m_end;
    QLineEdit* m_increment;
    QCheckBox* m_useRowCount;
    QComboBox* m_rowCount;
};
