#pragma once
#include "TipsText.h"

#include <QDialog>

class CLumevoApp;
class CTipArea;
class QCheckBox;
class QPushButton;

// "Tip of the Day": one tip at a time from the tips text of the language in
// use, continuing where the user stopped reading, with the choice to show it
// at start-up. Settings in the section "Tip".
class CTipDlg : public QDialog {
public:
    explicit CTipDlg(QWidget* parent = nullptr);
    ~CTipDlg() override;

    // Without a tip it only beeps and answers IDOK; else shows the dialog
    // modally and answers IDOK or IDCANCEL.
    int DoModal();

    // At start-up, when the user wants tips then.
    static void ShowTipAtStartup(QWidget* parent);
    // The Tip of the Day command.
    static void ShowTipOfTheDay(QWidget* parent);

    // The tips file of the language in use, in the program folder.
    static QString TipsFilePath(const CLumevoApp& app);
    // The module name kept in "LastTipsFile", such as "LumevoESP.DLL".
    static QString ModuleName(const CLumevoApp& app);

    const QString& Tip() const { return m_strTip; }
    bool ShowAtStartup() const { return m_bStartup; }
    int ReadPosition() const { return m_tips.Position(); }

    void accept() override;

private:
    void OnNextTip();

    QString m_strTip;
    CTipsText m_tips;
    QString m_strModuleName;
    bool m_bStartup = true;
    CTipArea* m_area;
    QCheckBox* m_startup;
    QPushButton* m_next;
};
