/*
 * Lets the user choose a target date for the talk picked in step 1, shows what would happen there,
 * and carries out plain moves itself. OnSetActive and OnSelChange set m_dtTarget and call
 * UpdateTexts, which works out m_nAction. OnWizardNext and nextId rely on that action, so every
 * change of the date has to be followed by UpdateTexts. Swapping home talks and putting an away
 * talk onto another lead to pages of their own.
 */
#include "DatesWizard2.h"

#include "DBException.h"
#include "DatesWizardSheet.h"
#include "LumevoApp.h"
#include "MyMonthCalCtrl.h"
#include "RearrangeStatements.h"
#include "Services.h"
#include "UiText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int SameDateId = 12139;
}

CDatesWizard2::CDatesWizard2()
    : CDatesWizardPage(QStringLiteral("Rearrange Assignment - Step 2 of 4"), QStringLiteral("PAGE2")),
      m_calendar(new CMyMonthCalCtrl), m_sourceDate(new QLabel(QStringLiteral("Source date:"))),
      m_actionText(new QLabel), m_targetText(new QLineEdit), m_sourceText(new QLineEdit),
      m_targetLabel(new QLabel(QStringLiteral("Current target assignment:"))),
      m_sourceTentative(new QCheckBox(QStringLiteral("Tentative"))),
      m_targetTentative(new QCheckBox(QStringLiteral("Tentative"))) {
    setObjectName(QStringLiteral("DatesWizard2"));
    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_sourceDate->setObjectName(QStringLiteral("sourceDate"));
    m_actionText->setObjectName(QStringLiteral("actionText"));
    m_targetText->setObjectName(QStringLiteral("targetText"));
    m_sourceText->setObjectName(QStringLiteral("sourceText"));
    m_targetLabel->setObjectName(QStringLiteral("targetLabel"));
    m_sourceTentative->setObjectName(QStringLiteral("sourceTentative"));
    m_targetTentative->setObjectName(QStringLiteral("targetTentative"));
    for (QLineEdit* edit : {m_targetText, m_sourceText})
        edit->setReadOnly(true);
    // These boxes show the state of the two assignments and cannot be changed here.
    for (QCheckBox* box : {m_sourceTentative, m_targetTentative})
        box->setEnabled(false);
    m_actionText->setWordWrap(true);
    m_calendar->setAutoFillBackground(true);
    m_calendar->setBackgroundRole(QPalette::Button);
    // Bounds the calendar from today to the end of 2050.
    m_calendar->SetRange(CServices::clock().today(), QDate(2050, 12, 31));

    auto* intro =
        new QLabel(QStringLiteral("Choose the date that you would like to swap or move the talk to.  "
                                  "You must select a date that is different to that of the "
                                  "assignment you selected on the previous page."));
    intro->setWordWrap(true);
    // Keeps the layout from squeezing the calendar below its preferred size.
    m_calendar->setMinimumSize(m_calendar->sizeHint());
    auto* sourceGroup =
        new QGroupBox(QStringLiteral("Date of the talk assignment selected on the previous page:"));
    auto* sourceLayout = new QGridLayout(sourceGroup);
    sourceLayout->addWidget(m_sourceDate, 0, 0, 1, 2);
    sourceLayout->addWidget(m_sourceText, 1, 0);
    sourceLayout->addWidget(m_sourceTentative, 1, 1);
    auto* targetGroup = new QGroupBox(QStringLiteral("Target date:"));
    auto* targetLayout = new QHBoxLayout(targetGroup);
    targetLayout->addWidget(m_calendar);
    auto* targetDetails = new QGridLayout;
    targetDetails->addWidget(m_targetLabel, 0, 0, 1, 2);
    targetDetails->addWidget(m_targetText, 1, 0);
    targetDetails->addWidget(m_targetTentative, 1, 1);
    targetDetails->addWidget(new QLabel(QStringLiteral("Action to be performed:")), 2, 0, 1, 2);
    targetDetails->addWidget(m_actionText, 3, 0, 1, 2);
    // The empty row below the details takes up the spare height, which keeps them together at the
    // top.
    targetDetails->setRowStretch(4, 1);
    targetLayout->addLayout(targetDetails, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(sourceGroup);
    layout->addWidget(targetGroup, 1);
    connect(m_calendar, &CMyMonthCalCtrl::selectionChanged, this, &CDatesWizard2::OnSelChange);
}

void CDatesWizard2::OnSetActive() {
    // Fetched at each activation, since the user may have gone back and picked another talk.
    m_pSource = Sheet()->GetSelectedRecord();
    if (m_pSource) m_calendar->SetLockedDate(m_pSource->Date.date());
    // The member is set before the calendar, and UpdateTexts is called outright, so the texts are
    // right whether or not SetCurSel sends selectionChanged.
    m_dtTarget = Sheet()->GetTargetDate();
    m_calendar->SetCurSel(m_dtTarget);
    UpdateTexts();
}

void CDatesWizard2::OnSelChange(const QDate& date) {
    m_dtTarget = date;
    UpdateTexts();
}

void CDatesWizard2::UpdateTexts() {
    // Cleared first, so that no action from an earlier talk remains when there is no source
    // record.
    m_nAction = RearrangeNothing;
    if (!m_pSource) return;
    const CRearrangeData& data = Sheet()->GetData();
    m_nAction = RearrangeActionFor(data, *m_pSource, m_dtTarget);
    if (CLumevoApp* app = AfxGetApp())
        m_sourceDate->setText(app->FormatLocaleLongDate(m_pSource->Date.date()));
    // The source's own date overrides whatever RearrangeActionFor found. This has to come before
    // the action text is made, or the text would describe another action.
    if (m_dtTarget == m_pSource->Date.date()) m_nAction = RearrangeNothing;
    m_actionText->setText(RearrangeActionText(m_nAction, *m_pSource, m_dtTarget));
    m_sourceTentative->setChecked(m_pSource->Tentative != 0);
    m_sourceText->setText(RearrangeAssignmentText(*m_pSource));
    // The target fields describe a home talk. For these two actions they are hidden, and the
    // lookup further down is skipped.
    const bool awayAction = m_nAction == RearrangeMoveAway || m_nAction == RearrangeAwayOntoAway;
    for (QWidget* widget : {static_cast<QWidget*>(m_targetLabel), static_cast<QWidget*>(m_targetText),
                            static_cast<QWidget*>(m_targetTentative)})
        widget->setVisible(!awayAction);
    if (awayAction) return;
    const CRearrangeRecord* target = data.HomeTalkOn(CRearrangeData::DateKey(m_dtTarget));
    // On a date without a home talk the text is emptied and the tentative box is ticked.
    m_targetText->setText(target ? RearrangeAssignmentText(*target) : QString());
    m_targetTentative->setChecked(target ? target->Tentative != 0 : true);
}

int CDatesWizard2::OnWizardBack() {
    // Stored on the way back as well as on the way forward, because OnSetActive reloads the date
    // from the sheet.
    Sheet()->SetTargetDate(m_dtTarget);
    return DefaultNeighbour;
}

bool CDatesWizard2::OnWizardNext() {
    if (!m_pSource) return false;
    // Tested before the date is stored or anything is written: moving a talk to its own date would
    // change nothing, and nextId would lead straight to the final page.
    if (m_dtTarget == m_pSource->Date.date()) {
        CServices::message(LoadUiString(SameDateId), MsgIcon::Error, MsgButtons::Ok, SameDateId);
        return false;
    }
    // Stored ahead of the action test, so that the step 3 pages find the date in the sheet too.
    Sheet()->SetTargetDate(m_dtTarget);
    // Only the two plain moves are written to the database here. With any other action the page
    // hands over with the tables untouched.
    if (m_nAction != RearrangeMoveHome && m_nAction != RearrangeMoveAway) return true;
    CLumevoApp* app = AfxGetApp();
    if (!app || !app->GetDatabase()) return false;
    try {
        // If the move fails, the error is shown and the method returns false before the calendar
        // is told anything.
        CRearrangeStatements::Move(*app->GetDatabase(), *m_pSource, m_dtTarget);
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return false;
    }
    // Has its own try block because the move is already in the tables. A calendar error is
    // reported, but the result is still true; refusing to go on would invite a second move of the
    // same talk.
    try {
        // Sent after the commit: the calendar only mirrors what the tables hold.
        if (ICalendarBridge* bridge = Sheet()->SyncBridge())
            CRearrangeStatements::SendMove(*bridge, *m_pSource, m_dtTarget);
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
    return true;
}

// Follows the action for the date now selected, so the next page can change with each click on the
// calendar. The default branch covers both plain moves, which need no further step, and
// RearrangeNothing.
int CDatesWizard2::nextId() const {
    switch (m_nAction) {
    case RearrangeSwapHome:
        return CDatesWizardSheet::Step3B;
    case RearrangeAwayOntoAway:
        return CDatesWizardSheet::Step3A;
    default:
        return CDatesWizardSheet::FinalPage;
    }
}
