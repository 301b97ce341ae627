#pragma once
#include <QDialog>
#include <QString>

class CControlPanelLoopDlg;
class CDatabase;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// "Add / Update Criteria": one criterion of a loop or IF, a field or variable on the
// left, an operator by name and a value that fits the field's type. The loop dialog keeps
// it hidden and shows it, modeless, for Add New and Edit; Add New and Update hand the
// term to the loop dialog. It has no OK button: Enter does nothing.
class CAddUpdateCriteriaDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAddUpdateCriteriaDlg(QWidget* parent = nullptr);

    void SetOwner(CControlPanelLoopDlg* owner, CDatabase* database);

    // The operators for the field type; the one selected before stays selected when it
    // is still offered.
    void FillOperatorCombo();
    // Shows the left-hand control and the one value control that fit the flags and type.
    void ShowValueControls();
    // The choice list of the left-hand variable, filled when asked, or the value controls.
    void UpdateChoiceList(bool fill);
    // The owner's criteria changed flag set; Update enabled.
    void MarkChanged();
    // A field chosen on the left: its type, the controls and the operators.
    void OnFieldChanged();
    // The selected operator's index, -1 when none.
    int SelectedOperator() const;
    void SelectOperator(int op);
    // The number edit's text, also the one a bad entry falls back to.
    void SetNumberText(const QString& text);

    int m_nFieldType = 0;
    bool m_bDateAsText = false;

    QComboBox* m_field;
    QCheckBox* m_leftVariable;
    QComboBox* m_leftVariables;
    QPushButton* m_leftExpression;
    QComboBox* m_operators;
    QCheckBox* m_currentRow;
    QComboBox* m_currentRowField;
    QCheckBox* m_valueVariable;
    QComboBox* m_valueVariables;
    QLineEdit* m_text;
    QLineEdit* m_number;
    QDateEdit* m_date;
    QComboBox* m_yesNo;
    QComboBox* m_choice;
    QPushButton* m_valueExpression;
    QPushButton* m_addNew;
    QPushButton* m_update;
    QPushButton* m_cancel;

public Q_SLOTS:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void OnLeftVariableClicked();
    void OnLeftVariableSelected();
    void OnCurrentRowClicked();
    void OnValueVariableClicked();
    void OnNumberEdited(const QString& text);
    void OnValueExpression();
    void OnLeftExpression();
    void OnAddOrUpdate(bool add);

    CControlPanelLoopDlg* m_pOwner = nullptr;
    CDatabase* m_pDatabase = nullptr;
    QString m_strNumber;
};
