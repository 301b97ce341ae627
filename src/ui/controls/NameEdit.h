#pragma once
#include "NameEditRules.h"

#include <QLineEdit>

// An edit box for names: capitalises each word as it is typed or pasted, and can
// refuse the characters a file name may not hold, or work as a number box.
class CNameEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CNameEdit(QWidget* parent = nullptr);

    void SetRefuseFileNameChars(bool refuse) { m_rules.refuseFileNameChars = refuse; }
    void SetNoAutoCapitals(bool noCapitals) { m_rules.noAutoCapitals = noCapitals; }
    void SetAllowAnyCharacters(bool allow) { m_rules.allowAnyCharacters = allow; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CNameEditRules currentRules() const;
    void onTextChanged(const QString& text);
    void rememberSelection();

    CNameEditRules m_rules;
    QString m_lastText;
    // Where the next insertion goes: the selection, or the caret with length 0.
    int m_selectionStart = 0;
    int m_selectionLength = 0;
    bool m_typing = false;
    bool m_adjusting = false;
};
