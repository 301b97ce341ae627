/*
 * Builds the schedule page and keeps its calendar, month and year boxes, summary grid and buttons
 * in step with one selected day. Entering the page loads settings, talk themes, journal and
 * schedule; leaving it stores the today-onwards choice and frees the records. A day picked in the
 * calendar, in the boxes or by a search goes through SetCurrentDate, which stores the lookup key,
 * and ends with m_pCurrentEntry pointing at that day's record or null. UpdateControls and
 * FillSummaryGrid read that pointer, so it has to be renewed after each reload before they run.
 */
#include "HomeAwayMaintPage.h"

#include "CalendarJournal.h"
#include "DBFindDlg.h"
#include "DayStates.h"
#include "GridCtrl.h"
#include "HomeAwayControlRules.h"
#include "LanguageTable.h"
#include "LumevoApp.h"
#include "MonthCalendarGeometry.h"
#include "MyMonthCalCtrl.h"
#include "ScheduleSummary.h"
#include "Services.h"
#include "UiText.h"
#include "WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString Section = QStringLiteral("Preferences");
const QString TodayOnwardsEntry = QStringLiteral("TodayOnwards");
constexpr int HomeAwayModeId = 5016;
constexpr int AwayModeId = 5017;
// Milliseconds between two looks at the progress of a running calendar update.
constexpr int CalendarTimerInterval = 5;

QPushButton* Button(const char* objectName, const char* text, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(objectName));
    // In a dialog Qt makes push buttons auto-default, so Enter would press the focused one; these
    // buttons opt out.
    button->setAutoDefault(false);
    return button;
}

QFrame* Line(QFrame::Shape shape) {
    auto* line = new QFrame;
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// May be null, so the callers in this file test the result before they use it.
CLumevoApp* App() {
    return AfxGetApp();
}
} // namespace

CHomeAwayMaintPage::CHomeAwayMaintPage(QWidget* parent)
    : CMFCPropertyPage(QStringLiteral("Away/Home Talks"), QStringLiteral("zvq-away-home-talks.html"), parent),
      m_summary(App() ? CSummaryInfoSettings::Read(*App()) : CSummaryInfoSettings::Defaults()) {
    setObjectName(QStringLiteral("HomeAwayMaintPage"));
    // Has to come first: the control pointers have no value until it has run, and SetCurrentDate
    // writes to the month and year boxes.
    BuildControls();
    // The first showing starts on the calendar's own selection, today.
    SetCurrentDate(m_calendar->GetCurSel());
}

CHomeAwayMaintPage::~CHomeAwayMaintPage() = default;

void CHomeAwayMaintPage::BuildControls() {
    m_month = new QComboBox(this);
    m_month->setObjectName(QStringLiteral("month"));
    // The month names of the interface language.
    const QLocale language(App() ? CLanguageTable::DatabaseLocaleName(App()->GetLanguage())
                                 : QStringLiteral("en"));
    for (int month = 1; month <= 12; ++month)
        m_month->addItem(language.standaloneMonthName(month).left(260));
    m_year = new QComboBox(this);
    m_year->setObjectName(QStringLiteral("year"));
    // The item index is the year less FirstYear: 1980 is item 0, 2024 item 44 and 2050 item 70.
    // SetCurrentDate and OnSelChangeYear rely on this.
    for (int year = FirstYear; year <= LastYear; ++year)
        m_year->addItem(QString::number(year));
    m_calendar = new CMyMonthCalCtrl(this);
    // The same span as the year box, so that a day picked within it has an item there.
    m_calendar->SetRange(QDate(FirstYear, 1, 1), QDate(LastYear, 12, 31));
    m_calendar->setBackgroundRole(QPalette::Button);
    m_updateGoogleCalendar = Button("updateGoogleCalendar", "Update Google Calendar", this);
    m_calendarTimer = new QTimer(this);
    m_calendarTimer->setObjectName(QStringLiteral("calendarTimer"));
    m_calendarTimer->setInterval(CalendarTimerInterval);

    m_entryMode = new QComboBox(this);
    m_entryMode->setObjectName(QStringLiteral("entryMode"));
    m_entryMode->addItem(LoadUiString(HomeAwayModeId));
    m_entryMode->addItem(LoadUiString(AwayModeId));
    m_todayOnwards = new QCheckBox(QStringLiteral("Only list assignments from today &onwards"), this);
    m_todayOnwards->setObjectName(QStringLiteral("todayOnwards"));
    m_grid = new CGridCtrl(this);
    m_grid->setObjectName(QStringLiteral("summaryGrid"));
    // Lets eventFilter see the grid's resizes and refit the value column.
    m_grid->installEventFilter(this);
    m_noSummary = new QLabel(QStringLiteral("No Summary Available"), this);
    m_noSummary->setObjectName(QStringLiteral("noSummary"));
    m_noSummary->setAlignment(Qt::AlignCenter);

    m_findButton = Button("find", "F&ind", this);
    m_findNext = Button("findNext", "Find Ne&xt", this);
    // Stays disabled until a search has found an entry; FindNextEntry switches it from then on.
    m_findNext->setEnabled(false);
    m_import = Button("import", "Impo&rt", this);
    m_export = Button("export", "Expor&t", this);
    m_modifyEntry = Button("modifyEntry", "&Modify Entry", this);
    m_newEntry = Button("newEntry", "Ne&w Entry", this);
    m_deleteEntry = Button("deleteEntry", "&Delete Entry", this);

    auto* dateBox = new QGroupBox(QStringLiteral("Meeting Date:"), this);
    // Labels and inner layouts are made without a parent; Qt gives them one when their layout is
    // installed on the group box or the page.
    auto* monthLabel = new QLabel(QStringLiteral("Mo&nth:"));
    monthLabel->setBuddy(m_month);
    auto* yearLabel = new QLabel(QStringLiteral("&Year:"));
    yearLabel->setBuddy(m_year);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(monthLabel);
    dateRow->addWidget(m_month, 1);
    dateRow->addWidget(yearLabel);
    dateRow->addWidget(m_year);
    auto* dateLayout = new QVBoxLayout(dateBox);
    dateLayout->addLayout(dateRow);
    dateLayout->addWidget(m_calendar, 1);
    dateLayout->addWidget(m_updateGoogleCalendar);

    auto* modeLabel = new QLabel(QStringLiteral("&Edit Entry Mode:"));
    modeLabel->setBuddy(m_entryMode);
    auto* modeColumn = new QVBoxLayout;
    modeColumn->addWidget(modeLabel);
    modeColumn->addWidget(m_entryMode);
    auto* modeRow = new QHBoxLayout;
    modeRow->addLayout(modeColumn, 1);
    modeRow->addWidget(m_todayOnwards, 1);
    auto* summaryPlace = new QGridLayout;
    // The grid and its absence share one place; only one shows.
    summaryPlace->addWidget(m_grid, 0, 0);
    summaryPlace->addWidget(m_noSummary, 0, 0);
    auto* summaryColumn = new QVBoxLayout;
    summaryColumn->addLayout(modeRow);
    summaryColumn->addWidget(Line(QFrame::HLine));
    summaryColumn->addLayout(summaryPlace, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(dateBox, 1);
    top->addLayout(summaryColumn, 1);

    auto* findColumn = new QVBoxLayout;
    findColumn->addWidget(m_findButton);
    findColumn->addWidget(m_findNext);
    auto* fileColumn = new QVBoxLayout;
    fileColumn->addWidget(m_import);
    fileColumn->addWidget(m_export);
    auto* entryColumn = new QGridLayout;
    // Modify Entry stands exactly where New Entry does.
    entryColumn->addWidget(m_newEntry, 0, 0);
    entryColumn->addWidget(m_modifyEntry, 0, 0);
    entryColumn->addWidget(m_deleteEntry, 1, 0);
    auto* commands = new QHBoxLayout;
    commands->addLayout(findColumn);
    commands->addWidget(Line(QFrame::VLine));
    // Equal stretches on both sides keep Import and Export centred between the two lines.
    commands->addStretch(1);
    commands->addLayout(fileColumn);
    commands->addStretch(1);
    commands->addWidget(Line(QFrame::VLine));
    commands->addLayout(entryColumn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(Line(QFrame::HLine));
    layout->addLayout(commands);

    m_updateGoogleCalendar->setEnabled(false);

    connect(m_findButton, &QPushButton::clicked, this, &CHomeAwayMaintPage::OnFind);
    connect(m_findNext, &QPushButton::clicked, this, &CHomeAwayMaintPage::OnFindNext);
    connect(m_import, &QPushButton::clicked, this, &CHomeAwayMaintPage::OnImport);
    connect(m_export, &QPushButton::clicked, this, &CHomeAwayMaintPage::OnExport);
    connect(m_newEntry, &QPushButton::clicked, this, &CHomeAwayMaintPage::OnNewEntry);
    connect(m_modifyEntry, &QPushButton::clicked, this, &CHomeAwayMaintPage::OnModifyEntry);
    connect(m_deleteEntry, &QPushButton::clicked, this, &CHomeAwayMaintPage::OnDeleteEntry);
    connect(m_updateGoogleCalendar, &QPushButton::clicked, this, &CHomeAwayMaintPage::OnUpdateGoogleCalendar);
    connect(m_calendarTimer, &QTimer::timeout, this, &CHomeAwayMaintPage::OnTimer);
    // The clicked signal here and activated on the boxes below come from user action only, so
    // setting these controls from code, as MembersToControls does, does not start a reload.
    connect(m_todayOnwards, &QCheckBox::clicked, this, &CHomeAwayMaintPage::OnTodayOnwards);
    connect(m_entryMode, &QComboBox::activated, this, &CHomeAwayMaintPage::OnSelChangeEntryMode);
    connect(m_month, &QComboBox::activated, this, &CHomeAwayMaintPage::OnSelChangeMonth);
    connect(m_year, &QComboBox::activated, this, &CHomeAwayMaintPage::OnSelChangeYear);
    connect(m_calendar, &CMyMonthCalCtrl::selectionChanged, this, &CHomeAwayMaintPage::OnCalendarSelChange);
    connect(m_calendar, &CMyMonthCalCtrl::dayDoubleClicked, this, &CHomeAwayMaintPage::OnCalendarDblClk);
    connect(m_calendar, &CMyMonthCalCtrl::monthChanged, this, &CHomeAwayMaintPage::RefreshDayStates);
    connect(m_calendar, &CMyMonthCalCtrl::journalCommand, this, &CHomeAwayMaintPage::OnJournalCommand);
    connect(m_calendar, &CMyMonthCalCtrl::journalMenuAboutToShow, this, &CHomeAwayMaintPage::OnJournalMenu);
}

void CHomeAwayMaintPage::ControlsToMembers() {
    m_schedule.m_bTodayOnwards = m_todayOnwards->isChecked();
    // A box without a selection reports -1, which is taken as mode 0.
    m_schedule.m_nEntryMode = std::max(0, m_entryMode->currentIndex());
}

// The counterpart of ControlsToMembers. It must follow a change of the members made in code, or
// the next ControlsToMembers would overwrite them with the old control values.
void CHomeAwayMaintPage::MembersToControls() {
    m_todayOnwards->setChecked(m_schedule.m_bTodayOnwards);
    m_entryMode->setCurrentIndex(m_schedule.m_nEntryMode);
}

bool CHomeAwayMaintPage::OnSetActive() {
    if (CLumevoApp* app = App()) {
        // The stored choice is applied before LoadSchedule below, so the first load already uses
        // it; without a stored value the whole schedule is listed.
        m_schedule.m_bTodayOnwards = app->GetNumberSetting(Section, TodayOnwardsEntry, 0) != 0;
        MembersToControls();
        CLumevoApp::ClearTalkThemeMap(m_mapTalkThemes);
        app->LoadTalkThemeMap(m_mapTalkThemes);
        LoadCalendarJournal(app->GetDatabase(), m_journalDays);
        m_calendar->SetDayInfoMap(&m_journalDays);
    }
    // The order matters: loading drops the current entry, SelectCurrentDay finds it again among
    // the new records, UpdateControls depends on whether it was found, and the day marks need both
    // the new schedule and the journal read above.
    LoadSchedule();
    SelectCurrentDay();
    UpdateControls();
    RefreshDayStates();
    return CMFCPropertyPage::OnSetActive();
}

bool CHomeAwayMaintPage::OnKillActive() {
    // Takes over what the controls show before the setting is written from the member.
    ControlsToMembers();
    if (CLumevoApp* app = App())
        app->SetNumberSetting(Section, TodayOnwardsEntry, m_schedule.m_bTodayOnwards ? 1 : 0);
    m_schedule.ClearSchedule();
    // The pointer refers to a record the schedule owned, so it must not outlive ClearSchedule. The
    // date and its key stay, and OnSetActive selects the same day again.
    m_pCurrentEntry = nullptr;
    return CMFCPropertyPage::OnKillActive();
}

// Reloads the day records and leaves no entry selected; the caller goes on with SelectCurrentDay,
// UpdateControls and RefreshDayStates. Without an application or a database the schedule ends up
// empty and no message appears.
void CHomeAwayMaintPage::LoadSchedule() {
    WaitCursor wait;
    // The records go; the selected one is looked up again afterwards.
    m_pCurrentEntry = nullptr;
    if (!App() || !App()->GetDatabase()) {
        m_schedule.ClearSchedule();
        return;
    }
    QString error;
    if (!m_schedule.LoadSchedule(error)) CServices::message(error, MsgIcon::Error);
}

// Stores the day and its lookup key together and mirrors it in the two boxes. It neither moves the
// calendar nor looks up the record; callers do that themselves. For 15 March 2024 the indexes
// become 2 and 44, while an invalid date or a year out of range falls back to item 0.
void CHomeAwayMaintPage::SetCurrentDate(const QDate& date) {
    m_strCurrentKey = JournalDayKey(date);
    m_dtCurrentDate = date;
    // Keeps the boxes from announcing a change of index while they merely follow a date already
    // chosen.
    const QSignalBlocker quietMonth(m_month);
    const QSignalBlocker quietYear(m_year);
    m_month->setCurrentIndex(date.isValid() ? date.month() - 1 : 0);
    m_year->setCurrentIndex(date.year() >= FirstYear && date.year() <= LastYear ? date.year() - FirstYear
                                                                                : 0);
}

// Looks the day up by the key SetCurrentDate stored. With no record the grid keeps its old rows,
// so UpdateControls has to follow and hide it behind the "No Summary Available" label.
void CHomeAwayMaintPage::SelectCurrentDay() {
    m_pCurrentEntry = m_schedule.Lookup(m_strCurrentKey);
    if (m_pCurrentEntry) FillSummaryGrid();
}

void CHomeAwayMaintPage::SelectEntryAt(int nIndex) {
    // An index outside the list, such as -1, leaves the selection as it is.
    if (nIndex < 0 || size_t(nIndex) >= m_schedule.m_arrSchedule.size()) return;
    // Borrowed from the schedule, which keeps ownership; valid only until the next load or clear.
    m_pCurrentEntry = m_schedule.m_arrSchedule[size_t(nIndex)].get();
    const QDate date = m_pCurrentEntry->Date.date();
    SetCurrentDate(date);
    m_calendar->SetCurSel(date);
    UpdateControls();
    FillSummaryGrid();
}

void CHomeAwayMaintPage::RefreshDayStates() {
    const CMonthCalendarGeometry geometry(m_calendar->rect(), m_calendar->ShownYear(),
                                          m_calendar->ShownMonth(), m_calendar->locale().firstDayOfWeek());
    // The cells can begin in the month before the shown one and end in the month after it. Cells
    // from 26 January to 8 March touch three months, so three states are needed, counted from the
    // month of the first cell.
    const QDate first = geometry.DateAt(0, 0);
    const QDate last = geometry.DateAt(CMonthCalendarGeometry::Rows - 1, CMonthCalendarGeometry::Columns - 1);
    std::vector<quint32> states(size_t(MonthsTouched(first, last)));
    FillDayStates(states, first, m_schedule.m_mapSchedule, m_journalDays);
    m_calendar->SetBoldDays(MarkedDays(states, first));
}

// Applies the rules to the widgets. It has to run after a change of the schedule count, the
// current entry, the entry mode, the today-onwards choice or the bridge, since nothing here
// follows those by itself.
void CHomeAwayMaintPage::UpdateControls() {
    const HomeAwayControlStates states =
        HomeAwayControlRules(m_schedule.m_nScheduleCount, m_pCurrentEntry != nullptr, m_schedule.m_nEntryMode,
                             m_schedule.m_bTodayOnwards);
    m_findButton->setEnabled(states.find);
    m_newEntry->setVisible(states.newEntryShown);
    m_modifyEntry->setVisible(states.modifyEntryShown);
    m_grid->setVisible(states.summaryShown);
    m_noSummary->setVisible(states.noSummaryShown);
    m_import->setEnabled(states.importExport);
    m_export->setEnabled(states.importExport);
    // Without the calendar program there is nothing to update.
    m_updateGoogleCalendar->setEnabled(states.updateGoogleCalendar && m_pCalendarBridge);
    m_deleteEntry->setEnabled(states.deleteEntry);
}

void CHomeAwayMaintPage::FillSummaryGrid() {
    if (!m_pCurrentEntry) return;
    const CTalkEntryRecord& entry = *m_pCurrentEntry;
    // Holds back painting while the grid is rebuilt, so that half-filled rows do not show; it is
    // switched on again at the end.
    m_grid->setUpdatesEnabled(false);
    m_grid->SetFixedRowCount(0);
    m_grid->SetColumnCount(2);
    // Counted from the same entry, mode and settings as BuildRows gets below, because the loop
    // writes one grid row for each row built.
    m_grid->SetRowCount(CScheduleSummary::CountSummaryRows(&entry, m_schedule.m_nEntryMode, m_summary));
    m_grid->clearSelection();
    m_grid->SetGridLines(CGridCtrl::GVL_HORZ);
    // A style sheet set again polishes the grid again, however often the day changes.
    const QString sheet = QStringLiteral("CGridCtrl { background: white; }");
    if (m_grid->styleSheet() != sheet) m_grid->setStyleSheet(sheet);
    m_grid->SetEditable(false);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_grid->SetFrameFocusCell(false);
    m_grid->SetRowResize(false);
    m_grid->SetColumnResize(false);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();

    QFont labelFont = m_grid->font();
    labelFont.setWeight(QFont::Bold);
    const QList<SummaryRow> rows = CScheduleSummary::BuildRows(
        entry, m_schedule.m_nEntryMode, m_summary, m_mapTalkThemes, CScheduleSummary::ItemLabels(),
        CScheduleSummary::GetSpeakerMemos(entry.Speaker, entry.Congregation));
    for (int row = 0; row < rows.size(); ++row) {
        m_grid->SetItemText(row, 0, rows[row].label);
        m_grid->SetItemFont(row, 0, labelFont);
        m_grid->SetItemText(row, 1, rows[row].value);
    }
    // The column widths are settled before the rows are sized, as the height a wrapped text needs
    // depends on its width.
    FitSummaryColumns();
    m_grid->AutoSizeRows();
    m_grid->setUpdatesEnabled(true);
    m_grid->viewport()->update();
}

void CHomeAwayMaintPage::FitSummaryColumns() {
    // A resize can arrive before FillSummaryGrid has set up the two columns.
    if (m_grid->columnCount() < 2) return;
    m_grid->resizeColumnToContents(0);
    // Room for the vertical scroll bar is kept even while none shows, so that its appearance does
    // not cover the values.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int inside = m_grid->width() - 2 * m_grid->frameWidth();
    // With a grid 400 wide, a frame of 1, labels of 120 and a scroll bar of 17, the values get 398
    // - 120 - 17 = 261. A grid too narrow for that gives 0 instead of a negative width.
    m_grid->setColumnWidth(1, std::max(0, inside - m_grid->columnWidth(0) - scrollBar));
}

bool CHomeAwayMaintPage::eventFilter(QObject* watched, QEvent* event) {
    // The value column takes what the grid's width leaves it, whenever that changes.
    if (watched == m_grid && event->type() == QEvent::Resize) FitSummaryColumns();
    return CMFCPropertyPage::eventFilter(watched, event);
}

void CHomeAwayMaintPage::OnFind() {
    CDBFindDlg dialog(this);
    dialog.EnableDateSearch(false);
    // Cancelling leaves the previous search and the state of Find Next untouched.
    if (dialog.DoModal() != IDOK) return;
    StartFind(dialog.GetFindType(), dialog.GetMatchMode(), dialog.GetFindText(), dialog.GetFindNumber());
}

// Replaces the running search and goes straight to its first match, so a new search needs no
// separate Find Next.
void CHomeAwayMaintPage::StartFind(int kind, int match, const QString& text, int number) {
    m_find.Start(kind, match, text, number);
    FindNextEntry();
}

void CHomeAwayMaintPage::OnFindNext() {
    FindNextEntry();
}

// Shared by a new search and Find Next; m_find carries the search from one call to the next. A
// match is selected on the whole page and enables Find Next. Otherwise the selected day stays,
// Find Next goes grey until another search succeeds, and the message tells the end of the matches
// from no match at all.
void CHomeAwayMaintPage::FindNextEntry() {
    int position = -1;
    const CScheduleFind::Outcome outcome =
        m_find.FindNextEntry(m_schedule.m_arrSchedule, m_schedule.m_nEntryMode, m_mapTalkThemes, position);
    if (outcome == CScheduleFind::Found) {
        SelectEntryAt(position);
        m_findNext->setEnabled(true);
        return;
    }
    m_findNext->setEnabled(false);
    const int id = outcome == CScheduleFind::NoMoreFound ? CScheduleFind::NoMoreFoundId
                                                         : CScheduleFind::NoEntriesFoundId;
    CServices::message(LoadUiString(id), MsgIcon::Information, MsgButtons::Ok, id);
}

void CHomeAwayMaintPage::OnTodayOnwards() {
    // The member must hold the new choice before the reload. The setting itself is written only
    // when the page is left.
    ControlsToMembers();
    LoadSchedule();
    SelectCurrentDay();
    UpdateControls();
    RefreshDayStates();
}

void CHomeAwayMaintPage::OnSelChangeEntryMode() {
    const int before = m_schedule.m_nEntryMode;
    ControlsToMembers();
    // The box also reports a pick of the item already chosen, which needs no reload.
    if (m_schedule.m_nEntryMode == before) return;
    LoadSchedule();
    SelectCurrentDay();
    UpdateControls();
    RefreshDayStates();
}

void CHomeAwayMaintPage::OnSelChangeMonth() {
    // Item 0 is January, hence the + 1. From 31 March, picking February gives 28 or 29 February,
    // and SetCurrentDate then shows the adjusted day.
    const QDate date = DateInMonth(m_calendar->GetCurSel(), m_month->currentIndex() + 1);
    m_calendar->SetCurSel(date);
    SetCurrentDate(date);
    // Looks up the key SetCurrentDate has just stored, so it cannot come earlier. The records are
    // unchanged and need no reload; the day marks are refreshed through the calendar's
    // monthChanged signal.
    SelectCurrentDay();
    UpdateControls();
}

void CHomeAwayMaintPage::OnSelChangeYear() {
    // Item 44 gives 1980 + 44 = 2024. Going from 29 February 2024 to 2023 gives 28 February.
    const QDate date = DateInYear(m_calendar->GetCurSel(), m_year->currentIndex() + FirstYear);
    m_calendar->SetCurSel(date);
    SetCurrentDate(date);
    SelectCurrentDay();
    UpdateControls();
}

// The calendar already stands on this date, so only the boxes, the entry and the controls follow;
// setting its selection again is not needed.
void CHomeAwayMaintPage::OnCalendarSelChange(const QDate& date) {
    SetCurrentDate(date);
    SelectCurrentDay();
    UpdateControls();
}
