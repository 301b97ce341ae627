#pragma once
#include "ControlPanelBaseDlg.h"

class QButtonGroup;
class QLineEdit;
class QPlainTextEdit;

// "Insert Text": TEXT on one line or PARAGRAPH with line breaks, with variables and
// expressions placed at the caret.
class CControlPanelTextDlg : public CControlPanelBaseDlg {
    Q_OBJECT
public:
    explicit CControlPanelTextDlg(QWidget* parent = nullptr);

    void InitFromScriptCommand(const QString& text, bool paragraph);
    void GetScriptCommand(QString& text) override;

protected:
    void OnInitDialog() override;
    bool ReadControls() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsParagraph() const;
    // The text of the edit in use, line breaks as "\r\n", and its selection.
    void CurrentText(QString& text, int& start, int& end) const;
    void SetCurrentText(const QString& text, int start, int end);
    void FocusEdit();
    void EnableByMode();
    void LineEdited(const QString& text);
    void ParagraphEdited();
    void VariableChosen(int index);
    void EditExpressionClicked();

    bool m_bParagraph = false;
    QString m_strText;
    bool m_syncing = false;

    QButtonGroup* m_mode;
    QLineEdit* m_line;
    QPlainTextEdit* m_paragraph;
    QComboBox* m_variables;
};
