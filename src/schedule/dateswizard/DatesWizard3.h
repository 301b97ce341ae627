#pragma once
#include "DatesWizardPage.h"

#include <QDate>

class QLabel;
class QLineEdit;

// Step 3A: an away talk onto a date with away talks, moved beside them or
// swapped with the one chosen.
class CDatesWizard3 : public CDatesWizardPage {
    Q_OBJECT
public:
    CDatesWizard3();

    void OnSetActive() override;
    int OnWizardBack() override;
    bool OnWizardNext() override;
    int nextId() const override;

    CRearrangeTalkList* List() const { return m_list; }
    int GetAction() const { return m_nAction; }
    void OnDoubleClickLine(int row);

private:
    void UpdateTexts();

    CRearrangeTalkList* m_list;
    QLabel* m_actionText;
    QLineEdit* m_sourceText;
    QDate m_dtTarget;
    CRearrangeRecord* m_pSource = nullptr;
    int m_nAction = RearrangeMoveAway;
    int m_nPartnerLine = -1;
    CRearrangeRecord* m_pPartner = nullptr;
};
