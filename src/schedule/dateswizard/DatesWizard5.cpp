/*
 * Closes a rearrangement and lets the user finish or start another. The tick box decides which
 * buttons the sheet shows, whether Back does anything and whether Finish asks first.
 */
#include "DatesWizard5.h"

#include "DatesWizardSheet.h"
#include "Services.h"
#include "UiText.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int TerminateId = 12141;
}

CDatesWizard5::CDatesWizard5()
    : CDatesWizardPage(QStringLiteral("Rearrange Assignment - Step 4 of 4"), QStringLiteral("PAGE4")),
      m_another(new QCheckBox(QStringLiteral("&Rearrange another talk assignment"))) {
    setObjectName(QStringLiteral("DatesWizard5"));
    m_another->setObjectName(QStringLiteral("anotherBox"));
    auto* done = new QLabel(QStringLiteral("Talk assignment details have been rearranged as requested."));
    auto* hint =
        new QLabel(QStringLiteral("Set the option above and then press the BACK button if you want to "
                                  "return to step 1 and rearrange another talk assignment.  Otherwise, "
                                  "just press the FINISH button to terminate the wizard."));
    for (QLabel* label : {done, hint})
        label->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(done);
    layout->addWidget(m_another);
    layout->addWidget(hint);
    layout->addStretch();
    connect(m_another, &QCheckBox::toggled, this, [this](bool ticked) { Sheet()->SetFinalButtons(ticked); });
}

// The box keeps its tick through another round of the wizard, so the buttons are set from its
// present state.
void CDatesWizard5::OnSetActive() {
    Sheet()->SetDataChanged(true);
    Sheet()->SetFinalButtons(m_another->isChecked());
}

int CDatesWizard5::OnWizardBack() {
    if (!m_another->isChecked()) return StayOnPage;
    Sheet()->SetUsualButtons();
    // The reload must precede the return: on Step1 the sheet restarts the wizard, and the first
    // page then has to find fresh records and no old selection.
    Sheet()->ReloadRearrangeData();
    return CDatesWizardSheet::Step1;
}

// A ticked box contradicts Finish, so the user must confirm; any answer but Yes keeps the page.
bool CDatesWizard5::OnWizardNext() {
    if (!m_another->isChecked()) return true;
    return CServices::message(LoadUiString(TerminateId), MsgIcon::Warning, MsgButtons::YesNo, TerminateId) ==
           IDYES;
}
