#pragma once
#include "DialogBase.h"

class CNameEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for one value, a name typed into a name edit box, and optionally a code
// of at most two capital letters beside it.
class CEditDlg : public CDialogBase {
    Q_OBJECT
public:
    static constexpr int MaxSecondLength = 100;

    explicit CEditDlg(QWidget* parent = nullptr);

    // Texts from the string table.
    void SetPrompt(int stringId);
    void SetSecondPrompt(int stringId);
    void SetCaption(int stringId);
    // The starting value of the main field, or of the second field when second is true.
    void SetValue(const QString& text, bool second = false);
    void SetShowSecondField(bool show) { m_bShowSecond = show; }
    void SetRefuseFileNameChars(bool refuse) { m_bRefuseFileNameChars = refuse; }
    void SetNoAutoCapitals(bool noCapitals) { m_bNoAutoCapitals = noCapitals; }
    void SetAllowAnyCharacters(bool allow) { m_bAllowAnyCharacters = allow; }

    QString GetValue() const { return m_strValue; }
    QString GetSecondValue() const { return m_strSecondValue; }

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void updateOk();

    QString m_strValue, m_strPrompt, m_strSecondPrompt, m_strSecondValue, m_strCaption;
    bool m_bShowSecond = false;
    bool m_bRefuseFileNameChars = false;
    bool m_bNoAutoCapitals = false;
    bool m_bAllowAnyCharacters = false;

    QLabel* m_prompt;
    CNameEdit* m_value;
    QLabel* m_secondPrompt;
    QLineEdit* m_second;
    QPushButton* m_ok = nullptr;
};
