#pragma once
#include "DialogBase.h"

class QLabel;
class QLineEdit;

// Asks for a whole number between optional limits; NoLimit leaves a side open.
class CGetNumberDlg : public CDialogBase {
    Q_OBJECT
public:
    static constexpr int NoLimit = -9999;

    explicit CGetNumberDlg(QWidget* parent = nullptr);

    void SetTitle(const QString& title) { m_strTitle = title; }
    void SetPrompt(const QString& prompt) { m_strPrompt = prompt; }
    void SetLimits(int lower, int upper);
    int GetNumber() const { return m_nNumber; }

    void accept() override;

protected:
    void OnInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_nNumber = 0;
    // Without SetLimits nothing below 0 is taken.
    int m_nLower = 0;
    int m_nUpper = NoLimit;
    QString m_strTitle = QStringLiteral("Title Goes Here");
    QString m_strPrompt = QStringLiteral("Prompt goes here: ");

    QLabel* m_prompt;
    QLineEdit* m_edit;
};
