#pragma once
#include "DatesWizardPage.h"

class QButtonGroup;

// Step 1: the talk to rearrange, from a list of one of three types.
class CDatesWizard1 : public CDatesWizardPage {
    Q_OBJECT
public:
    CDatesWizard1();

    void OnSetActive() override;
    bool OnWizardNext() override;
    int nextId() const override;

    CRearrangeTalkList* List() const { return m_list; }
    // Chooses or gives up the line, as a double click on it does.
    void OnDoubleClickLine(int row);

private:
    void OnListType(int listType);
    void FillList();

    CRearrangeTalkList* m_list;
    QButtonGroup* m_types;
    int m_nListType = 0;
    int m_nShownListType = -1;
    int m_nChosenLine = -1;
    CRearrangeRecord* m_pChosen = nullptr;
};
