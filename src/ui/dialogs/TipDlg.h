#pragma once
#include "TipsText.h"

#include <QDialog>
#include <memory>

class CLumevoApp;
class CTipArea;
class QCheckBox;
class QPushButton;

// The reading of the tips text: the settings it starts from, the tip read at
// construction and the reading position, saved when it ends.
class CTipReading {
public:
    CTipReading();
    ~CTipReading();
    CTipReading(const CTipReading&) = delete;
    CTipReading& operator=(const CTipReading&) = delete;

    const QString& Tip() const { return m_strTip; }
    bool ShowAtStartup() const { return m_bStartup; }
    int Position() const { return m_tips.Position(); }
    // Reads the next tip; without a tips text the message stays.
    void ReadNextTip();

private:
    QString m_strTip;
    CTipsText m_tips;
    QString m_strModuleName;
    bool m_bStartup = true;
};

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

    const QString& Tip() const { return m_reading->Tip(); }
    bool ShowAtStartup() const { return m_reading->ShowAtStartup(); }
    int ReadPosition() const { return m_reading->Position(); }

    void accept() override;

private:
    CTipDlg(std::unique_ptr<CTipReading> reading, QWidget* parent);
    void OnNextTip();

    std::unique_ptr<CTipReading> m_reading;
    CTipArea* m_area;
    QCheckBox* m_startup;
    QPushButton* m_next;
};
