#pragma once
#include "DialogBase.h"

#include <QString>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Expression Editor": one expression of the script language, with the script's
// variables to insert, date formats to put on the variable at the caret, the built-in
// functions that begin with the word at the caret and a reference of the operators.
// OK accepts any text; a keystroke that puts a character the language does not know
// outside quotes is undone.
class CExpressionEditorDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CExpressionEditorDlg(QWidget* parent = nullptr);

    // Set before DoModal, read after OK.
    QString m_strExpression;

    void accept() override;
    // Brings the variable and format controls in line with the word at the caret.
    void SyncWithCaret();

protected:
    void OnInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillDateFormatPresets();
    void SelectMatchingPreset();
    void UpdateSample();
    void UpdateControls();
    void FilterTyping();
    void InsertVariable(int index);
    void ApplyFormat();
    void FormatChosen();
    void CustomFormatChanged();
    void PresetChosen(int index);
    void QueueSync();
    void SetExpressionText(const QString& text, int selectionStart, int selectionEnd);
    int SelectionStart() const;
    int SelectionEnd() const;

    QLineEdit* m_expression;
    QComboBox* m_variables;
    QRadioButton* m_noFormatting;
    QRadioButton* m_formatAsDate;
    QRadioButton* m_shortDate;
    QRadioButton* m_longDate;
    QRadioButton* m_customDate;
    QButtonGroup* m_formats;
    QButtonGroup* m_dateKinds;
    QLineEdit* m_customFormat;
    QComboBox* m_presets;
    QPushButton* m_apply;
    QLabel* m_help;
    QLabel* m_sample;
    bool m_bChanged = false;
    // While the dialog itself writes the boxes, their change signals are its own.
    bool m_updating = false;
};
