/*
 * Asks for a period, a meeting day and the kinds of placeholder wanted, and hands them to
 * CUnassignedDates::Create. The constructor builds the controls and connects them, OnInitDialog
 * fills them from the stored settings, and accept writes those settings back before it makes the
 * rows. The index in the meeting day box is itself the day number in the settings and in the
 * options, so the box must list Sunday first. The date handlers move one date along with the
 * other, so that the start does not pass the end.
 */
#include "CreateUnassignedDatesDlg.h"

#include "LanguageTable.h"
#include "LumevoApp.h"
#include "Services.h"
#include "UiText.h"
#include "UnassignedDates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// OnInitDialog reads and accept writes under the same names; if the two differed, a choice would
// not be found again. The meeting day is kept in its own section, apart from the check boxes.
const QString Section = QStringLiteral("CreateUnassignedDates");
const QString SummarySection = QStringLiteral("TalksSummarySetup");
const QString MeetingDayEntry = QStringLiteral("TalkMeetingDay");
constexpr int DateFormatId = 1024;
constexpr int NotAllSetId = 12051;

// The locale of the interface language's identifier; the system's when no language has it.
QLocale CreateUnassignedDatesLocale(quint16 languageId) {
    // 0x0400 is also what OnInitDialog passes when there is no application. It is kept from
    // matching a table entry, so it ends at the system locale like an unknown identifier.
    for (int index = 0; index < CLanguageTable::Count; ++index)
        if (CLanguageTable::LanguageId(index) == languageId && languageId != 0x0400)
            return QLocale(CLanguageTable::DatabaseLocaleName(index));
    return QLocale::system();
}
} // namespace

CCreateUnassignedDatesDlg::CCreateUnassignedDatesDlg(QWidget* parent)
    : CDialogBase(parent, QStringLiteral("zvq-create-unassigned-entries.html")) {
    setObjectName(QStringLiteral("CreateUnassignedDatesDlg"));
    setWindowTitle(QStringLiteral("Unassigned Dates"));
    // Both dates start at this day. Left alone, the period is one day long and holds a meeting
    // only if today is the meeting day.
    const QDate today = CServices::clock().today();
    auto* form = new QFormLayout;
    m_meetingDay = new QComboBox;
    m_meetingDay->setObjectName(QStringLiteral("meetingDay"));
    form->addRow(QStringLiteral("&Meeting Day:"), m_meetingDay);
    // The lambda holds today by reference, which is sound because it is called only inside this
    // constructor.
    const auto makeDate = [&](const char* name) {
        auto* edit = new QDateEdit(today);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(LoadUiString(DateFormatId));
        return edit;
    };
    m_startDate = makeDate("startDate");
    m_endDate = makeDate("endDate");
    form->addRow(QStringLiteral("&Start Date:"), m_startDate);
    form->addRow(QStringLiteral("&End Date:"), m_endDate);

    // The same captions serve the home and the away boxes, so the object name is what tells the
    // boxes apart.
    const auto makeCheck = [](const QString& text, const char* name) {
        auto* check = new QCheckBox(text);
        check->setObjectName(QString::fromLatin1(name));
        return check;
    };
    const QString toBeArranged = QStringLiteral("Default to \"To Be Arranged\"");
    const QString tentative = QStringLiteral("Set as \"Tentative\"");
    m_createHome = makeCheck(QStringLiteral("Create &Home Talk Entries"), "createHome");
    m_homeToBeArranged = makeCheck(toBeArranged, "homeToBeArranged");
    m_homeTentative = makeCheck(tentative, "homeTentative");
    m_createAway = makeCheck(QStringLiteral("Create &Away Talk Entries"), "createAway");
    m_awayToBeArranged = makeCheck(toBeArranged, "awayToBeArranged");
    m_awayTentative = makeCheck(tentative, "awayTentative");
    auto* home = new QGroupBox;
    auto* homeLayout = new QVBoxLayout(home);
    for (QCheckBox* check : {m_createHome, m_homeToBeArranged, m_homeTentative})
        homeLayout->addWidget(check);
    auto* away = new QGroupBox;
    auto* awayLayout = new QVBoxLayout(away);
    for (QCheckBox* check : {m_createAway, m_awayToBeArranged, m_awayTentative})
        awayLayout->addWidget(check);

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CCreateUnassignedDatesDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCreateUnassignedDatesDlg::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &CCreateUnassignedDatesDlg::ShowHelp);

    // Installing the layout makes the dialog the Qt parent of the widgets in it. That is why the
    // members are plain pointers that are not deleted here.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(home);
    layout->addWidget(away);
    layout->addWidget(buttons);

    // The clicked signal comes from the user's click and not from setChecked, so code that sets
    // these boxes must call EnableDependentChecks itself, as OnInitDialog does.
    connect(m_createHome, &QCheckBox::clicked, this, &CCreateUnassignedDatesDlg::EnableDependentChecks);
    connect(m_createAway, &QCheckBox::clicked, this, &CCreateUnassignedDatesDlg::EnableDependentChecks);
    // dateChanged is also sent when code sets a date, so each handler can set off the other. The
    // second finds both dates equal and changes nothing, which ends the exchange.
    connect(m_startDate, &QDateEdit::dateChanged, this, &CCreateUnassignedDatesDlg::OnStartDateChange);
    connect(m_endDate, &QDateEdit::dateChanged, this, &CCreateUnassignedDatesDlg::OnEndDateChange);
}

void CCreateUnassignedDatesDlg::OnInitDialog() {
    CLumevoApp* app = AfxGetApp();
    const QLocale locale = CreateUnassignedDatesLocale(app ? app->GetLanguageId() : 0x0400);
    // Emptied first so that a second run would not list the days twice.
    m_meetingDay->clear();
    // Qt numbers the days from Monday 1 to Sunday 7. Adding Sunday on its own first gives it index
    // 0 and leaves Monday to Saturday at 1 to 6, the numbering of
    // UnassignedDatesOptions::meetingDay.
    m_meetingDay->addItem(locale.dayName(Qt::Sunday));
    for (int day = Qt::Monday; day <= Qt::Saturday; ++day)
        m_meetingDay->addItem(locale.dayName(day));
    // The day names need no application, but the settings do; without one the check boxes stay as
    // the constructor left them.
    if (!app) return;
    const int meetingDay = app->GetNumberSetting(SummarySection, MeetingDayEntry, 0);
    // A stored day outside the week selects nothing.
    m_meetingDay->setCurrentIndex(meetingDay >= 0 && meetingDay <= 6 ? meetingDay : -1);
    // With nothing stored, the last arguments apply: home talks are ticked with \"To Be
    // Arranged\", away talks are not. The two tentative boxes are neither stored nor restored.
    m_createAway->setChecked(app->GetNumberSetting(Section, QStringLiteral("CreateAwayEntry"), 0) != 0);
    m_createHome->setChecked(app->GetNumberSetting(Section, QStringLiteral("CreateHomeEntry"), 1) != 0);
    m_awayToBeArranged->setChecked(app->GetNumberSetting(Section, QStringLiteral("DefaultAwayEntry"), 0) !=
                                   0);
    m_homeToBeArranged->setChecked(app->GetNumberSetting(Section, QStringLiteral("DefaultHomeEntry"), 1) !=
                                   0);
    // Needed here because the setChecked calls above send no clicked signal; without it the
    // dependent boxes would not follow the restored ticks.
    EnableDependentChecks();
}

// A disabled box keeps its tick, so turning a kind off and on again brings back the earlier
// choice.
void CCreateUnassignedDatesDlg::EnableDependentChecks() {
    m_homeToBeArranged->setEnabled(m_createHome->isChecked());
    m_homeTentative->setEnabled(m_createHome->isChecked());
    m_awayToBeArranged->setEnabled(m_createAway->isChecked());
    m_awayTentative->setEnabled(m_createAway->isChecked());
}

// The date just changed wins and the other follows. With an end of 3 March, a start set to 10
// March moves the end to 10 March as well.
void CCreateUnassignedDatesDlg::OnStartDateChange() {
    if (m_endDate->date() < m_startDate->date()) m_endDate->setDate(m_startDate->date());
}

// The mirror case: an end set before the start pulls the start back to the same day.
void CCreateUnassignedDatesDlg::OnEndDateChange() {
    if (m_startDate->date() > m_endDate->date()) m_startDate->setDate(m_endDate->date());
}

void CCreateUnassignedDatesDlg::accept() {
    CLumevoApp* app = AfxGetApp();
    if (!app) return;
    // The index is -1 when the stored day was out of range and none has been picked since. This is
    // tested before anything is saved, so the stored settings stay as they were.
    if (m_meetingDay->currentIndex() < 0) {
        CServices::message(LoadUiString(NotAllSetId), MsgIcon::Error, MsgButtons::Ok, NotAllSetId);
        return;
    }
    UnassignedDatesOptions options;
    // No conversion is needed, as the index is already 0 for Sunday to 6 for Saturday.
    options.meetingDay = m_meetingDay->currentIndex();
    options.start = m_startDate->date();
    options.end = m_endDate->date();
    options.createHome = m_createHome->isChecked();
    options.createAway = m_createAway->isChecked();
    // Read even when the box is disabled. Create ignores the details of a kind that is not wanted,
    // and the tick is still stored for the next time.
    options.homeToBeArranged = m_homeToBeArranged->isChecked();
    options.awayToBeArranged = m_awayToBeArranged->isChecked();
    options.homeTentative = m_homeTentative->isChecked();
    options.awayTentative = m_awayTentative->isChecked();
    // Stored before the rows are made, so the choices are remembered whatever errors Create
    // reports.
    app->SetNumberSetting(SummarySection, MeetingDayEntry, options.meetingDay);
    app->SetNumberSetting(Section, QStringLiteral("CreateAwayEntry"), options.createAway ? 1 : 0);
    app->SetNumberSetting(Section, QStringLiteral("CreateHomeEntry"), options.createHome ? 1 : 0);
    app->SetNumberSetting(Section, QStringLiteral("DefaultAwayEntry"), options.awayToBeArranged ? 1 : 0);
    app->SetNumberSetting(Section, QStringLiteral("DefaultHomeEntry"), options.homeToBeArranged ? 1 : 0);
    // Create returns no result: each error is shown as it occurs, and the dialog then closes with
    // IDOK all the same.
    if (CDatabase* database = app->GetDatabase())
        CUnassignedDates::Create(*database, options,
                                 [](const QString& error) { CServices::message(error, MsgIcon::Error); });
    done(IDOK);
}
