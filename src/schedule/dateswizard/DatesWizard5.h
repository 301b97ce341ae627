#pragma once
#include "DatesWizardPage.h"

class QCheckBox;

// The final page: the talks were rearranged; finish, or go back to step 1 for another.
class CDatesWizard5 : public CDatesWizardPage {
    Q_OBJECT
public:
    CDatesWizard5();

    void OnSetActive() override;
    int OnWizardBack() override;
    bool OnWizardNext() override; // Finish
    int nextId() const override { return -1; }

    QCheckBox* AnotherBox() const { return m_another; }

private:
    QCheckBox* m_another;
};
