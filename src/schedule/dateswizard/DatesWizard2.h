#pragma once
#include "DatesWizardPage.h"

#include <QDate>

class CMyMonthCalCtrl;
class QCheckBox;
class QLabel;
class QLineEdit;

// Step 2: the target date. A move to a free date is written here.
class CDatesWizard2 : public CDatesWizardPage {
    Q_OBJECT
public:
    CDatesWizard2();

    void OnSetActive() override;
    int OnWizardBack() override;
    bool OnWizardNext() override;
    int nextId() const override;

    CMyMonthCalCtrl* Calendar() const { return m_calendar; }
    int GetAction() const { return m_nAction; }
    // The target chosen, as a click on the calendar does.
    void OnSelChange(const QDate& date);

private:
    void UpdateTexts();

    CMyMonthCalCtrl* m_calendar;
    QLabel* m_sourceDate;
    QLabel* m_actionText;
    QLineEdit* m_targetText;
    QLineEdit* m_sourceText;
    QLabel* m_targetLabel;
    QCheckBox* m_sourceTentative;
    QCheckBox* m_targetTentative;
    QDate m_dtTarget;
    int m_nAction = RearrangeNothing;
    CRearrangeRecord* m_pSource = nullptr;
};
