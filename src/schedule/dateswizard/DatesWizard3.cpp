/*
 * Offers the away talks of the target date as swap partners for the chosen away talk, and writes
 * the move or swap when Next is pressed. OnSetActive takes the source record and the target date
 * from the sheet and fills the list; toggling a line then sets the partner and with it the action.
 * The record pointers belong to the sheet's snapshot and hold only until it is freed or reloaded.
 */
#include "DatesWizard3.h"

#include "DBException.h"
#include "DatesWizardSheet.h"
#include "LumevoApp.h"
#include "RearrangeStatements.h"
#include "Services.h"
#include "UiText.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

CDatesWizard3::CDatesWizard3()
    : CDatesWizardPage(QStringLiteral("Rearrange Assignment - Step 3 of 4"), QStringLiteral("PAGE3A")),
      m_list(MakeTalkList(QStringLiteral("partnerList"))), m_actionText(new QLabel),
      m_sourceText(new QLineEdit) {
    setObjectName(QStringLiteral("DatesWizard3"));
    m_actionText->setObjectName(QStringLiteral("actionText"));
    m_actionText->setWordWrap(true);
    m_sourceText->setObjectName(QStringLiteral("sourceText"));
    m_sourceText->setReadOnly(true);
    auto* intro = new QLabel(QStringLiteral(
        "Since you are rearranging an away talk, and there are existing away talks on the target date, they "
        "are listed below.  Simply select one of them if you would like to swap talk assignment."));
    intro->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(new QLabel(LoadUiString(12282)));
    layout->addWidget(m_list, 1);
    layout->addWidget(new QLabel(QStringLiteral("Action to be performed:")));
    layout->addWidget(m_actionText);
    layout->addWidget(new QLabel(QStringLiteral("Current source assignment:")));
    layout->addWidget(m_sourceText);
    connect(m_list, &CRearrangeTalkList::lineToggled, this,
            [this](QListWidgetItem* item) { OnDoubleClickLine(m_list->row(item)); });
}

void CDatesWizard3::OnSetActive() {
    m_pSource = Sheet()->GetSelectedRecord();
    m_dtTarget = Sheet()->GetTargetDate();
    // The list is refilled below, so an earlier partner or row number must not outlive this point.
    m_pPartner = nullptr;
    m_nPartnerLine = -1;
    m_nAction = RearrangeMoveAway;
    FillTalkList(m_list,
                 RearrangePartnerLines(Sheet()->GetData().AwayTalksOn(CRearrangeData::DateKey(m_dtTarget))));
    UpdateTexts();
}

void CDatesWizard3::OnDoubleClickLine(int row) {
    // A row outside the list gives a null item, which ToggleChoice refuses; action and texts then
    // stay as they were.
    if (!ToggleChoice(m_list, m_list->item(row), m_nPartnerLine, m_pPartner)) return;
    m_nAction = m_pPartner ? RearrangeSwapAway : RearrangeMoveAway;
    UpdateTexts();
}

void CDatesWizard3::UpdateTexts() {
    if (!m_pSource) return;
    m_actionText->setText(RearrangeActionText(m_nAction, *m_pSource, m_dtTarget));
    m_sourceText->setText(RearrangeAssignmentText(*m_pSource));
}

// The sheet's OnBack singles out StayOnPage and Step1; for Step2 it goes one page back in the
// history.
int CDatesWizard3::OnWizardBack() {
    return CDatesWizardSheet::Step2;
}

bool CDatesWizard3::OnWizardNext() {
    CLumevoApp* app = AfxGetApp();
    if (!m_pSource || !app || !app->GetDatabase()) return true;
    const CRearrangeRecord* partner = m_nAction == RearrangeSwapAway ? m_pPartner : nullptr;
    try {
        CRearrangeStatements::MoveOrSwapAway(*app->GetDatabase(), *m_pSource, partner, m_dtTarget);
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return false;
    }
    // The database is already changed here, so a calendar error is shown but does not keep the
    // page: a second Next would run the move or swap again.
    try {
        if (ICalendarBridge* bridge = Sheet()->SyncBridge())
            CRearrangeStatements::SendAwaySwap(*bridge, *m_pSource, partner, m_dtTarget);
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
    return true;
}

// Qt's default would be the next higher id, 12101 (Step3B) after 12100.
int CDatesWizard3::nextId() const {
    return CDatesWizardSheet::FinalPage;
}
