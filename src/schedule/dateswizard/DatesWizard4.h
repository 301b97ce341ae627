#pragma once
#include "DatesWizardPage.h"
#include "RearrangeStatements.h"

#include <QDate>

class QCheckBox;

// Step 3B: a home talk swapped with the home talk of the target date, with
// the duties ticked here. The ticks stay for the life of the wizard.
class CDatesWizard4 : public CDatesWizardPage {
    Q_OBJECT
public:
    CDatesWizard4();

    void OnSetActive() override;
    int OnWizardBack() override;
    bool OnWizardNext() override;
    int nextId() const override;

    QCheckBox* DutyBox(RearrangeDuty duty) const { return m_boxes[duty]; }
    RearrangeDuties Duties() const;

private:
    QCheckBox* m_boxes[RearrangeDutyCount];
    CRearrangeRecord* m_pSource = nullptr;
    CRearrangeRecord* m_pTarget = nullptr;
    QDate m_dtTarget;
};
