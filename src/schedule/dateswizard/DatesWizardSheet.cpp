/*
 * Runs the wizard and holds what its pages share: the snapshot of talks, the selected record and
 * the target date. The data are loaded before QWizard first shows itself, because that enters the
 * start page, and are freed when the dialog is done. Next follows Qt's own path through
 * validatePage and nextId, while Back is rerouted to OnBack, which asks the current page. The
 * selection points into the snapshot, so the two must be dropped together.
 */
#include "DatesWizardSheet.h"

#include "DatesWizard1.h"
#include "DatesWizard2.h"
#include "DatesWizard3.h"
#include "DatesWizard4.h"
#include "DatesWizard5.h"
#include "GoogleCalendarSettings.h"
#include "LumevoApp.h"
#include "Services.h"
#include "UiText.h"
#include "WaitCursor.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <iterator>

CDatesWizardSheet::CDatesWizardSheet(const QString& caption, QWidget* parent, int firstPage)
    : QWizard(parent) {
    setObjectName(QStringLiteral("DatesWizardSheet"));
    setWindowTitle(caption);
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::HaveHelpButton);
    setOption(QWizard::NoBackButtonOnStartPage);
    const int ids[] = {Step1, Step2, Step3A, Step3B, FinalPage};
    setPage(Step1, new CDatesWizard1);
    setPage(Step2, new CDatesWizard2);
    setPage(Step3A, new CDatesWizard3);
    setPage(Step3B, new CDatesWizard4);
    setPage(FinalPage, new CDatesWizard5);
    // firstPage is an index into ids, not a page id: 2 starts at Step3A. Outside 0 to 4 the start
    // stays at Qt's default, the lowest id, Step1.
    if (firstPage >= 0 && firstPage < int(std::size(ids))) setStartId(ids[firstPage]);
    SetUsualButtons();
    // Back follows the pages' own answers rather than the history alone.
    QAbstractButton* back = button(QWizard::BackButton);
    // Drops QWizard's own connection to back(); with both in place one click would go back twice.
    disconnect(back, nullptr, this, nullptr);
    connect(back, &QAbstractButton::clicked, this, &CDatesWizardSheet::OnBack);
    connect(this, &QWizard::helpRequested, this, &CDatesWizardSheet::OnHelp);
    resize(640, 500);
}

CDatesWizardSheet::CDatesWizardSheet(int captionId, QWidget* parent, int firstPage)
    : CDatesWizardSheet(LoadUiString(captionId), parent, firstPage) {}

CDatesWizardSheet::~CDatesWizardSheet() = default;

ICalendarBridge* CDatesWizardSheet::SyncBridge() const {
    return m_pCalendarBridge && CGoogleCalendarSettings::GetGoogleCalendarSync() != 0 ? m_pCalendarBridge
                                                                                      : nullptr;
}

void CDatesWizardSheet::LoadRearrangeData() {
    CLumevoApp* app = AfxGetApp();
    // Freed before the test below, so that without a database the wizard is left empty rather than
    // with old talks.
    m_data.Free();
    if (!app || !app->GetDatabase()) return;
    const WaitCursor wait;
    TalkThemeMap themes;
    app->LoadTalkThemeMap(themes);
    // Errors are gathered during the load and shown after it; the talks read up to then remain
    // usable.
    QStringList errors;
    m_data.Load(*app->GetDatabase(), CServices::clock().today(), themes, errors);
    for (const QString& error : errors)
        CServices::message(error, MsgIcon::Error);
}

void CDatesWizardSheet::FreeRearrangeData() {
    m_pSelected = nullptr;
    m_data.Free();
}

void CDatesWizardSheet::ReloadRearrangeData() {
    LoadRearrangeData();
    // The record it pointed to was destroyed by the load above.
    m_pSelected = nullptr;
    m_nSelectedLine = -1;
    m_dtTarget = CServices::clock().today();
}

void CDatesWizardSheet::SetSelection(CRearrangeRecord* talk, int line, int listType) {
    m_pSelected = talk;
    m_nSelectedLine = line;
    m_nListType = listType;
}

void CDatesWizardSheet::GetSelection(CRearrangeRecord*& talk, int& line, int& listType) const {
    talk = m_pSelected;
    line = m_nSelectedLine;
    listType = m_nListType;
}

// Buttons left out of the layout are hidden, so SetUsualButtons must run before the wizard returns
// to an earlier page.
void CDatesWizardSheet::SetFinalButtons(bool withBack) {
    QList<QWizard::WizardButton> layout{QWizard::Stretch};
    if (withBack) layout << QWizard::BackButton;
    layout << QWizard::FinishButton << QWizard::HelpButton;
    setButtonLayout(layout);
}

void CDatesWizardSheet::SetUsualButtons() {
    setButtonLayout({QWizard::Stretch, QWizard::BackButton, QWizard::NextButton, QWizard::FinishButton,
                     QWizard::CancelButton, QWizard::HelpButton});
}

void CDatesWizardSheet::setVisible(bool visible) {
    // Loaded before the first page becomes active.
    if (visible && !m_bLoaded) {
        m_bLoaded = true;
        LoadRearrangeData();
    }
    QWizard::setVisible(visible);
}

void CDatesWizardSheet::done(int result) {
    // For Finish the base call still runs the current page's validatePage, so the records are
    // released after it.
    QWizard::done(result);
    FreeRearrangeData();
}

void CDatesWizardSheet::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::HelpContents)) {
        OnHelp();
        return;
    }
    QWizard::keyPressEvent(event);
}

// Step3A answers Step2, which is neither StayOnPage nor Step1, so the history is followed. The
// final page answers Step1 when its box is ticked, and the wizard restarts.
void CDatesWizardSheet::OnBack() {
    auto* page = qobject_cast<CDatesWizardPage*>(currentPage());
    if (!page) return;
    const int target = page->OnWizardBack();
    if (target == CDatesWizardPage::StayOnPage) return;
    if (target == Step1 && currentId() != Step1) {
        // restart() clears the history and initializes the start page, which runs its OnSetActive.
        restart();
        return;
    }
    back();
    // Qt's back() does not call initializePage, so the page shown is refreshed by hand.
    if (auto* shown = qobject_cast<CDatesWizardPage*>(currentPage())) shown->OnSetActive();
}

void CDatesWizardSheet::OnHelp() {
    if (auto* page = qobject_cast<CDatesWizardPage*>(currentPage())) page->ShowHelp();
}
