#pragma once
#include "CongregationsSettings.h"
#include "ReportSetupPage.h"

#include <QStringList>

class CCongregationsSetup;
class CLumevoApp;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// The Congregations List's setup page: the simple list's sort, the report mode with its
// selection of talk numbers or congregations, the date check and the label texts.
class CCongsSetupPage : public CReportSetupPage {
    Q_OBJECT
public:
    explicit CCongsSetupPage(CLumevoApp& app, QWidget* parent = nullptr);

    void CreateSetup(std::unique_ptr<CReportSetup>& out) override;
    bool OnSetActive() override;
    bool OnKillActive() override;

    const CCongregationsSettings& Settings() const { return m_settings; }

private:
    void LoadLists();
    void FillSelectionList(const QStringList& items);
    bool CollectSelection();
    void UpdateControls();
    void FillMonthsCombo();
    void OnReportMode(int mode);
    void OnSelectAll();
    void OnClearAll();
    void SelectEveryEntry(bool select);
    void OnCheckDates();
    void OnSelchangeMonths();
    void OnSelchangeLabel();
    void OnChangeLabelText();
    void ReadControls();
    void WriteControls();

    CLumevoApp& m_app;
    CCongregationsSettings m_settings;
    CCongregationsSetup* m_setup = nullptr; // owned by the wizard, then by the document
    QString m_labelText;
    int m_labelEntry = 0;
    QStringList m_congregations;
    QStringList m_talkNumbers;
    QButtonGroup* m_sortBy;
    QButtonGroup* m_order;
    QButtonGroup* m_reportMode;
    QCheckBox* m_showBooked;
    QCheckBox* m_checkDates;
    QLabel* m_monthsLabel;
    QComboBox* m_months;
    QComboBox* m_label;
    QLineEdit* m_labelEdit;
    QListWidget* m_selection;
    QPushButton* m_selectAll;
    QPushButton* m_clearAll;
};
