#pragma once
#include "AwayTalksSettings.h"
#include "ReportSetupPage.h"

class CAwayTalksSetup;
class CLumevoApp;
class CMyMFCColorButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// The Away Talks report's setup page: the period, the grid and slip options, the
// highlighting of tentative talks, the labels and the memo items of the slips.
class CAwayTalksSetupPage : public CReportSetupPage {
    Q_OBJECT
public:
    explicit CAwayTalksSetupPage(CLumevoApp& app, QWidget* parent = nullptr);

    void CreateSetup(std::unique_ptr<CReportSetup>& out) override;
    bool OnSetActive() override;
    bool OnKillActive() override;

    const CAwayTalksSettings& Settings() const { return m_settings; }

private:
    void OnStartDateChange();
    void OnEndDateChange();
    void OnOptionClicked();
    void OnMemo();
    void OnLabelChosen(int index);
    void OnLabelTextChange(const QString& text);
    void EnableControls();
    void ReadControls();
    void WriteControls();

    CLumevoApp& m_app;
    CAwayTalksSettings m_settings;
    CAwayTalksSetup* m_setup = nullptr; // owned by the wizard, then by the document
    int m_currentLabel = 0;
    QDateEdit* m_startDate;
    QDateEdit* m_endDate;
    QCheckBox* m_displayAll;
    QComboBox* m_labelChoice;
    QLineEdit* m_labelText;
    QCheckBox* m_showHorzGrid;
    QCheckBox* m_showVertGrid;
    QCheckBox* m_talkParenthesis;
    QCheckBox* m_createAwaySlips;
    QPushButton* m_memo;
    QCheckBox* m_highlightTentative;
    QLabel* m_colourText;
    CMyMFCColorButton* m_colour;
};
