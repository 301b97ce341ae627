/*
 * Lets the user mark a speaker's unavailable days on a month calendar and stores them on OK.
 * Opening loads the saved days into m_dates; each edit changes only m_dates, after which
 * RefreshDayStates works out the bold days for the month shown and hands them to the calendar. The
 * database is not written until accept. A double click acts on the date remembered from the last
 * selection change, so that handler has to have run first.
 */
#include "SpeakerAvailabilityDlg.h"

#include "LumevoApp.h"
#include "MonthCalendarGeometry.h"
#include "MyMonthCalCtrl.h"
#include "Services.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Null stands for no application, no database or one that is not open, so callers need a single
// check.
CDatabase* Database() {
    CLumevoApp* app = AfxGetApp();
    CDatabase* database = app ? app->GetDatabase() : nullptr;
    return database && database->IsOpen() ? database : nullptr;
}
} // namespace

CSpeakerAvailabilityDlg::CSpeakerAvailabilityDlg(QWidget* parent)
    : CDialogBase(parent, QStringLiteral("zvq-speaker-availability.html")) {
    setWindowTitle(QStringLiteral("Speaker Availability"));
    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(QStringLiteral("Dates the speaker is not available for are shown in bold.  "
                                           "Double-click a date to toggle availability."));
    hint->setWordWrap(true);
    layout->addWidget(hint);
    // Created without a parent: adding it to the dialog's layout makes the dialog its owner.
    m_calendar = new CMyMonthCalCtrl;
    layout->addWidget(m_calendar);
    m_notAvailable = new QCheckBox(QStringLiteral("Not available at all"));
    m_notAvailable->setObjectName(QStringLiteral("notAvailable"));
    layout->addWidget(m_notAvailable);
    auto* clear = new QPushButton(QStringLiteral("Clear All Dates"));
    clear->setObjectName(QStringLiteral("clearAllDates"));
    // Push buttons in a dialog are auto-default, so without this Enter could press the button
    // while it has the focus and unmark the days.
    clear->setAutoDefault(false);
    layout->addWidget(clear, 0, Qt::AlignLeft);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &CSpeakerAvailabilityDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSpeakerAvailabilityDlg::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &CSpeakerAvailabilityDlg::ShowHelp);
    connect(clear, &QPushButton::clicked, this, &CSpeakerAvailabilityDlg::OnClearAllDates);
    connect(m_calendar, &CMyMonthCalCtrl::selectionChanged, this,
            &CSpeakerAvailabilityDlg::OnSelChangeCalendar);
    connect(m_calendar, &CMyMonthCalCtrl::dayDoubleClicked, this, &CSpeakerAvailabilityDlg::OnDblClkCalendar);
    // A new month shown asks for its bold days.
    connect(m_calendar, &CMyMonthCalCtrl::monthChanged, this, &CSpeakerAvailabilityDlg::RefreshDayStates);
}

// The selected date is taken from the calendar here, so a double click has a date to work on even
// if no selection change has been signalled yet.
void CSpeakerAvailabilityDlg::OnInitDialog() {
    m_notAvailable->setChecked(m_bNotAvailable);
    // The calendar opens on today, selected.
    m_strSelectedDate = CLumevoApp::FormatSqlDate(m_calendar->GetCurSel());
    if (CDatabase* database = Database()) {
        try {
            // When loading fails the error is shown and the dialog still opens, with no day
            // marked.
            m_dates.LoadDates(*database, CServices::clock().today());
        } catch (const CDBException& e) {
            CServices::message(e.m_strError, MsgIcon::Error);
        }
    }
    RefreshDayStates();
}

void CSpeakerAvailabilityDlg::RefreshDayStates() {
    using Geometry = CMonthCalendarGeometry;
    const Geometry geometry(m_calendar->rect(), m_calendar->ShownYear(), m_calendar->ShownMonth(),
                            m_calendar->locale().firstDayOfWeek());
    // The range runs from the grid's first cell to its last, not from the first to the last of the
    // month, so it covers whatever the cells show. m_boldDays keeps the same set for GetBoldDays.
    m_boldDays =
        m_dates.MarkedDays(geometry.DateAt(0, 0), geometry.DateAt(Geometry::Rows - 1, Geometry::Columns - 1));
    m_calendar->SetBoldDays(m_boldDays);
}

void CSpeakerAvailabilityDlg::OnSelChangeCalendar(const QDate& date) {
    m_strSelectedDate = CLumevoApp::FormatSqlDate(date);
}

void CSpeakerAvailabilityDlg::OnDblClkCalendar(const QPoint& position) {
    // The position only tells whether a day was hit, so double clicks elsewhere on the calendar
    // change nothing. The day itself comes from m_strSelectedDate.
    if (!m_calendar->HitTest(position).IsDay()) return;
    m_dates.ToggleDate(m_strSelectedDate);
    RefreshDayStates();
}

void CSpeakerAvailabilityDlg::OnClearAllDates() {
    m_dates.ClearAllDates();
    RefreshDayStates();
}

// The member behind IsNotAvailable takes the checkbox's value only at the end, so Cancel or a
// failed save leaves it as the caller set it.
void CSpeakerAvailabilityDlg::accept() {
    const bool notAvailable = m_notAvailable->isChecked();
    CDatabase* database = Database();
    // A failed write keeps the dialog open, so no mark is lost and the caller
    // never copies a flag that was not stored.
    if (database && !m_dates.Save(*database, notAvailable)) return;
    m_bNotAvailable = notAvailable;
    CDialogBase::accept();
}
