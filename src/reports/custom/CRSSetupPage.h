/*
 * Holds what the user picks for a script-driven report while the setup wizard runs: the script
 * text, a period or the choice of all entries, and three variable maps. The page owns the maps and
 * the scanner, but hands the setup record out through CreateSetup and then holds only a plain
 * pointer to it. The dates and the flag are fields beside the controls, so their accessors answer
 * without touching a widget.
 */
#pragma once
#include "ReportSetupPage.h"
#include "ScriptParseView.h"

#include <QDate>
#include <memory>

class CCustomReportSetup;
class CLumevoApp;
class QCheckBox;
class QDateEdit;
class QListWidget;
class QPushButton;

// The custom report's setup page: a stored script, the report period or all entries, and
// the values of the variables the script requires.
class CCRSSetupPage : public CReportSetupPage {
    Q_OBJECT
public:
    explicit CCRSSetupPage(CLumevoApp& app, QWidget* parent = nullptr);
    ~CCRSSetupPage() override;

    void CreateSetup(std::unique_ptr<CReportSetup>& out) override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;
    void OnCancel() override;

    void LoadSettings();
    void SaveSettings() const;
    void UpdateSetup();
    void UpdateControls();
    void GetDateRangeTexts(QString& start, QString& end) const;

    QDate StartDate() const { return m_startDate; }
    QDate EndDate() const { return m_endDate; }
    bool AllEntries() const { return m_allEntries; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void OnSelchangeScripts();
    void OnDblclkScripts();
    void OnVariables();
    void OnAllEntries();
    void OnStartDateChange();
    void OnEndDateChange();
    void FillScriptList();
    void ReadControls();
    void WriteControls();
    void EnableOk(bool enable);
    void ReleaseMaps();

    CLumevoApp& m_app;
    QListWidget* m_scripts;
    QDateEdit* m_startPicker;
    QDateEdit* m_endPicker;
    QCheckBox* m_allEntriesBox;
    QPushButton* m_variables;
    // Both dates start as null QDates, so StartDate() and EndDate() return invalid dates until
    // these are set.
    QDate m_startDate;
    QDate m_endDate;
    bool m_allEntries = false;
    std::unique_ptr<ScriptVariableMap> m_prompts;
    std::unique_ptr<ScriptVariableMap> m_values;
    std::unique_ptr<ScriptVariableMap> m_choices;
    std::unique_ptr<IScriptReportView> m_scanner;
    CCustomReportSetup* m_setup = nullptr; // owned by the wizard, then by the document
    // -1 matches no script, as the rows of a QListWidget count from 0.
    int m_lastSelection = -1;
    QString m_scriptText;
    bool m_valuesGiven = false;
    bool m_initialised = false;
};
