/*
 * Swaps the chosen home talk with the home talk of the target date, together with the duties
 * ticked on the page. OnSetActive looks up both records in the sheet's snapshot each time the page
 * is entered. Next reads the ticks once, writes the swap to the database and then passes the same
 * records and ticks to the calendar, if there is a bridge.
 */
#include "DatesWizard4.h"

#include "DBException.h"
#include "DatesWizardSheet.h"
#include "LabelSettings.h"
#include "LumevoApp.h"
#include "Services.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

CDatesWizard4::CDatesWizard4()
    : CDatesWizardPage(QStringLiteral("Rearrange Assignment - Step 3 of 4"), QStringLiteral("PAGE3B")) {
    setObjectName(QStringLiteral("DatesWizard4"));
    // The position in this array is the duty number that also indexes m_boxes and the result of
    // Duties, so the order must agree with RearrangeDuty.
    const QString texts[RearrangeDutyCount] = {
        QStringLiteral("&Chairman"),
        QStringLiteral("Watchtower &Reader"),
        QStringLiteral("&Watchtower Conductor"),
        QStringLiteral("&Hospitality"),
        QStringLiteral("Interpreter"),
        GetOtherLabel(QStringLiteral("CustomBrotherAssignment"), 5085, false),
        GetOtherLabel(QStringLiteral("CustomBrotherAssignment2"), 4, false),
        GetOtherLabel(QStringLiteral("CustomBrotherAssignment3"), 5142, false),
        QStringLiteral("Host"),
        QStringLiteral("Co-host")};
    auto* intro =
        new QLabel(QStringLiteral("Please select which additional assignments you would like swapped "
                                  "for the chosen dates.  If you only want to rearrange the talk "
                                  "itself, leave all of these options unselected."));
    intro->setWordWrap(true);
    auto* group = new QGroupBox(QStringLiteral("Additional assignments to swap:"));
    auto* grid = new QGridLayout(group);
    for (int duty = 0; duty < RearrangeDutyCount; ++duty) {
        m_boxes[duty] = new QCheckBox(texts[duty]);
        m_boxes[duty]->setObjectName(QStringLiteral("duty%1").arg(duty));
        // Fills the grid column by column with five rows: duty 7 lands in row 2, column 1.
        grid->addWidget(m_boxes[duty], duty % 5, duty / 5);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(group);
    layout->addStretch();
}

RearrangeDuties CDatesWizard4::Duties() const {
    RearrangeDuties duties{};
    for (int duty = 0; duty < RearrangeDutyCount; ++duty)
        duties[size_t(duty)] = m_boxes[duty]->isChecked();
    return duties;
}

void CDatesWizard4::OnSetActive() {
    m_pSource = Sheet()->GetSelectedRecord();
    m_dtTarget = Sheet()->GetTargetDate();
    // Null when no home talk has this date key. SwapHome is given a dereferenced record, so
    // OnWizardNext tests the pointer first.
    m_pTarget = Sheet()->GetData().HomeTalkOn(CRearrangeData::DateKey(m_dtTarget));
}

int CDatesWizard4::OnWizardBack() {
    return CDatesWizardSheet::Step2;
}

bool CDatesWizard4::OnWizardNext() {
    CLumevoApp* app = AfxGetApp();
    if (!m_pSource || !m_pTarget || !app || !app->GetDatabase()) return true;
    const RearrangeDuties duties = Duties();
    try {
        // A failure here keeps the page, and the calendar is not told of a swap that was not
        // written.
        CRearrangeStatements::SwapHome(*app->GetDatabase(), *m_pSource, *m_pTarget, duties);
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return false;
    }
    // From here on the swap is in the database, so a calendar error is reported without holding
    // the user on the page, where Next would swap once more.
    try {
        if (ICalendarBridge* bridge = Sheet()->SyncBridge())
            CRearrangeStatements::SendHomeSwap(*bridge, *m_pSource, *m_pTarget, duties);
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
    return true;
}

int CDatesWizard4::nextId() const {
    return CDatesWizardSheet::FinalPage;
}
