/*
 * Builds the Hospitality List's wizard page and keeps its two date pickers and check box in step
 * with m_settings. Activation loads the stored settings into the widgets, each user change is read
 * back at once, and leaving the page fills the setup record and saves. CreateSetup supplies that
 * record, so it has to run before the page is left for the choices to reach the report.
 */
#include "HospitalitySetupPage.h"

#include "HospitalitySetup.h"
#include "LumevoApp.h"
#include "Services.h"
#include "UiText.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
constexpr int DatePictureId = 1024;
constexpr int SameDatesQuestion = 103;
} // namespace

CHospitalitySetupPage::CHospitalitySetupPage(CLumevoApp& app, QWidget* parent)
    : CReportSetupPage(QStringLiteral("Hospitality Setup"), QStringLiteral("zvq-hospitality-list-setup.html"),
                       parent),
      m_app(app), m_settings(app), m_startDate(new QDateEdit), m_endDate(new QDateEdit),
      m_displayAll(new QCheckBox(QStringLiteral("&Display All Entries"))) {
    setObjectName(QStringLiteral("HospitalitySetupPage"));
    m_startDate->setObjectName(QStringLiteral("startDate"));
    m_endDate->setObjectName(QStringLiteral("endDate"));
    m_displayAll->setObjectName(QStringLiteral("displayAll"));
    for (QDateEdit* picker : {m_startDate, m_endDate}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(LoadUiString(DatePictureId));
    }
    auto* dates = new QGroupBox(QStringLiteral("Report Dates:"));
    auto* fields = new QFormLayout(dates);
    fields->addRow(QStringLiteral("&Start Date:"), m_startDate);
    fields->addRow(QStringLiteral("&End Date:"), m_endDate);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dates);
    layout->addWidget(m_displayAll);
    layout->addStretch(1);

    // Connected after the widgets are set up. dateChanged also fires for dates set by code, unlike
    // clicked, which setChecked does not emit.
    connect(m_startDate, &QDateEdit::dateChanged, this, &CHospitalitySetupPage::OnStartDateChange);
    connect(m_endDate, &QDateEdit::dateChanged, this, &CHospitalitySetupPage::OnEndDateChange);
    connect(m_displayAll, &QCheckBox::clicked, this, &CHospitalitySetupPage::OnDisplayAll);
}

// The caller owns the record; m_setup only points to it and must not delete it. Filling it here
// gives it the stored period before the page is first shown.
void CHospitalitySetupPage::CreateSetup(std::unique_ptr<CReportSetup>& out) {
    auto setup = std::make_unique<CHospitalitySetup>();
    m_setup = setup.get();
    out = std::move(setup);
    m_settings.LoadSettings();
    m_settings.UpdateSetup(m_setup);
}

bool CHospitalitySetupPage::OnSetActive() {
    m_settings.LoadSettings();
    WriteControls();
    UpdateControls();
    EnableSheetButton(1);
    return true;
}

bool CHospitalitySetupPage::OnKillActive() {
    ReadControls();
    // The question appears only for a one-day period that counts. No returns false with neither
    // the record nor the stored settings changed.
    if (m_settings.AsksSameDay() && CServices::message(m_app.LoadString(SameDatesQuestion), MsgIcon::Question,
                                                       MsgButtons::YesNo, SameDatesQuestion) == IDNO)
        return false;
    m_settings.UpdateSetup(m_setup);
    m_settings.SaveSettings();
    return true;
}

// A start later than the end drags the end to the same day, not to the day after as LoadSettings
// does: start 10 May and end 5 May become 10 May twice.
void CHospitalitySetupPage::OnStartDateChange() {
    ReadControls();
    if (m_settings.StartDate.isValid() && m_settings.EndDate.isValid() &&
        m_settings.EndDate < m_settings.StartDate) {
        m_settings.EndDate = m_settings.StartDate;
        WriteControls();
    }
}

// Likewise, an end before the start moves the start back to that end.
void CHospitalitySetupPage::OnEndDateChange() {
    ReadControls();
    if (m_settings.StartDate.isValid() && m_settings.EndDate.isValid() &&
        m_settings.StartDate > m_settings.EndDate) {
        m_settings.StartDate = m_settings.EndDate;
        WriteControls();
    }
}

void CHospitalitySetupPage::OnDisplayAll() {
    ReadControls();
    UpdateControls();
}

// Works from m_settings, so callers load or read the values first.
void CHospitalitySetupPage::UpdateControls() {
    m_startDate->setEnabled(!m_settings.DisplayAll);
    m_endDate->setEnabled(!m_settings.DisplayAll);
}

// Takes the dates just as the pickers show them, so an invalid date becomes the one WriteControls
// displayed in its place.
void CHospitalitySetupPage::ReadControls() {
    m_settings.StartDate = m_startDate->date();
    m_settings.EndDate = m_endDate->date();
    m_settings.DisplayAll = m_displayAll->isChecked();
}

void CHospitalitySetupPage::WriteControls() {
    // Setting the first picker could otherwise run OnStartDateChange, and its ReadControls would
    // replace the end date and the flag in m_settings with what the other widgets still show.
    const QSignalBlocker quietStart(m_startDate);
    const QSignalBlocker quietEnd(m_endDate);
    const QDate today = CServices::clock().today();
    m_startDate->setDate(m_settings.StartDate.isValid() ? m_settings.StartDate : today);
    m_endDate->setDate(m_settings.EndDate.isValid() ? m_settings.EndDate : today);
    m_displayAll->setChecked(m_settings.DisplayAll);
}
