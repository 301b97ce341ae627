/*
 * Lets the user pick a year and meeting day, choose among the dates these give, and set grid
 * lines, a colour and heading texts. CTalkSummarySettings holds the working values: ReadControls
 * and WriteControls move most of them to and from the widgets, and UpdateSetup passes them on to
 * the report's setup record. The controls are filled on the first activation. A change of year or
 * day marks the date list as out of date until Apply rebuilds it, and leaving the page is refused
 * while that mark is set or no date is selected. Values are stored once both checks pass.
 */
#include "TalkSummarySetupPage.h"

#include "LanguageTable.h"
#include "LogFont.h"
#include "LumevoApp.h"
#include "MyMFCColorButton.h"
#include "Services.h"
#include "TalkSummarySetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// Both ids serve twice: to load the message text and as the id handed over with the message.
constexpr int SummaryApplyFirst = 12058;
constexpr int SummarySelectFirst = 12057;
// In the order of the settings' Labels, so an index in the heading box is also the index of the
// label it edits.
constexpr int SummaryHeadingNames[CTalkSummarySettings::LabelCount] = {12214, 12216, 12225, 12226,
                                                                       12227, 12222, 12228, 12229};

// The locale of the interface language, for the day names.
QLocale TalkSummaryDayLocale(quint16 languageId) {
    // An id missing from the table falls through to the system locale, and 0x0400 does so even if
    // the table lists it.
    for (int index = 0; index < CLanguageTable::Count; ++index)
        if (CLanguageTable::LanguageId(index) == languageId && languageId != 0x0400)
            return QLocale(CLanguageTable::DatabaseLocaleName(index));
    return QLocale::system();
}
} // namespace

// Only builds and connects the widgets; both date combo boxes and the heading box stay empty until
// OnInitDialog. The widgets start without a parent and get one when their layouts are attached.
CTalkSummarySetupPage::CTalkSummarySetupPage(CLumevoApp& app, QWidget* parent)
    : CReportSetupPage(QStringLiteral("Talk Summary Setup"), QStringLiteral("zvq-talks-summary-setup.html"),
                       parent),
      m_app(app), m_settings(app), m_dates(new QListWidget),
      m_selectAll(new QPushButton(QStringLiteral("&Select All"))),
      m_clearAll(new QPushButton(QStringLiteral("Clea&r All"))), m_year(new QComboBox),
      m_meetingDay(new QComboBox), m_apply(new QPushButton(QStringLiteral("&Apply"))),
      m_horzLines(new QCheckBox(QStringLiteral("&Horizontal lines"))),
      m_vertLines(new QCheckBox(QStringLiteral("&Vertical lines"))),
      m_highlight(new QCheckBox(QStringLiteral("H&ighlight tentative"))),
      m_colourLabel(new QLabel(QStringLiteral("Text &Colour:"))), m_colour(new CMyMFCColorButton),
      m_headingChoice(new QComboBox), m_headingText(new QLineEdit) {
    setObjectName(QStringLiteral("TalkSummarySetupPage"));
    m_dates->setObjectName(QStringLiteral("dates"));
    m_selectAll->setObjectName(QStringLiteral("selectAll"));
    m_clearAll->setObjectName(QStringLiteral("clearAll"));
    m_year->setObjectName(QStringLiteral("year"));
    m_meetingDay->setObjectName(QStringLiteral("meetingDay"));
    m_apply->setObjectName(QStringLiteral("apply"));
    m_horzLines->setObjectName(QStringLiteral("horzLines"));
    m_vertLines->setObjectName(QStringLiteral("vertLines"));
    m_highlight->setObjectName(QStringLiteral("highlight"));
    m_colour->setObjectName(QStringLiteral("colour"));
    m_headingChoice->setObjectName(QStringLiteral("heading"));
    m_headingText->setObjectName(QStringLiteral("headingText"));
    // With this mode a click toggles one date and leaves the other selected dates alone.
    m_dates->setSelectionMode(QAbstractItemView::MultiSelection);
    m_colourLabel->setBuddy(m_colour);

    auto* selection = new QGroupBox(QStringLiteral("Selection list:"));
    auto* selectionLayout = new QVBoxLayout(selection);
    selectionLayout->addWidget(m_dates, 1);
    auto* selectButtons = new QHBoxLayout;
    selectButtons->addWidget(m_selectAll);
    selectButtons->addWidget(m_clearAll);
    selectionLayout->addLayout(selectButtons);

    auto* dateSettings = new QGroupBox(QStringLiteral("Date settings:"));
    auto* dateForm = new QFormLayout(dateSettings);
    dateForm->addRow(QStringLiteral("&Year:"), m_year);
    dateForm->addRow(QStringLiteral("Meeting &Day:"), m_meetingDay);
    dateForm->addRow(QString(), m_apply);

    auto* gridLines = new QGroupBox(QStringLiteral("Grid lines:"));
    auto* gridLayout = new QVBoxLayout(gridLines);
    gridLayout->addWidget(m_horzLines);
    gridLayout->addWidget(m_vertLines);

    auto* tentative = new QGroupBox(QStringLiteral("Tentative Assignments:"));
    auto* tentativeLayout = new QGridLayout(tentative);
    tentativeLayout->addWidget(m_highlight, 0, 0, 1, 2);
    tentativeLayout->addWidget(m_colourLabel, 1, 0);
    tentativeLayout->addWidget(m_colour, 1, 1);

    auto* personal = new QGroupBox(QStringLiteral("Personal settings:"));
    auto* personalForm = new QFormLayout(personal);
    personalForm->addRow(QStringLiteral("Headin&g:"), m_headingChoice);
    personalForm->addRow(QStringLiteral("Heading Te&xt String:"), m_headingText);

    auto* right = new QVBoxLayout;
    right->addWidget(dateSettings);
    right->addWidget(gridLines);
    right->addWidget(tentative);
    right->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(selection, 1);
    top->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(personal);

    connect(m_apply, &QPushButton::clicked, this, &CTalkSummarySetupPage::OnApplyDates);
    connect(m_selectAll, &QPushButton::clicked, this, &CTalkSummarySetupPage::OnSelectAll);
    connect(m_clearAll, &QPushButton::clicked, this, &CTalkSummarySetupPage::OnClearAll);
    // These signals also fire when code changes the index, which is why OnInitDialog and
    // WriteControls block them.
    connect(m_year, &QComboBox::currentIndexChanged, this, &CTalkSummarySetupPage::OnDateSettingChange);
    connect(m_meetingDay, &QComboBox::currentIndexChanged, this, &CTalkSummarySetupPage::OnDateSettingChange);
    connect(m_headingChoice, &QComboBox::currentIndexChanged, this,
            &CTalkSummarySetupPage::OnSelchangeHeading);
    connect(m_headingText, &QLineEdit::textChanged, this, &CTalkSummarySetupPage::OnChangeHeadingText);
    // The clicked signal is not sent by setChecked, so WriteControls can set this box without a
    // blocker.
    connect(m_highlight, &QCheckBox::clicked, this, &CTalkSummarySetupPage::OnHighlightTentative);
}

void CTalkSummarySetupPage::CreateSetup(std::unique_ptr<CReportSetup>& out) {
    auto setup = std::make_unique<CTalkSummarySetup>();
    // The plain pointer has to be taken before the move, which leaves the local unique_ptr empty;
    // the page keeps it to update the record later.
    m_setup = setup.get();
    out = std::move(setup);
    // Gives the record the stored values even if the page is not opened. Before the first
    // activation no date has been collected, so the record starts with an empty date list and
    // AllDatesSelected false.
    m_settings.LoadSettings();
    UpdateSetup();
}

void CTalkSummarySetupPage::RefreshMeetingDates(CLumevoApp& app, CTalkSummarySetup* setup) {
    CTalkSummaryDates::RefreshMeetingDates(app, setup);
}

bool CTalkSummarySetupPage::OnSetActive() {
    // Runs on the first activation only, so coming back to the page keeps the dates selected and
    // the values edited before.
    if (!m_initialised) OnInitDialog();
    EnableSheetButton(1);
    return true;
}

void CTalkSummarySetupPage::OnInitDialog() {
    m_initialised = true;
    // Clearing a combo box and adding its first item change the current index, so without the
    // blockers the handlers would run on half-filled lists.
    const QSignalBlocker quietDay(m_meetingDay);
    const QSignalBlocker quietYear(m_year);
    const QSignalBlocker quietHeading(m_headingChoice);
    const QLocale locale = TalkSummaryDayLocale(m_app.GetLanguageId());
    m_meetingDay->clear();
    // Qt numbers Sunday 7, after Saturday, so it is added ahead of the loop. That makes the combo
    // index equal to MeetingDayIndex, with Sunday at 0 and Saturday at 6.
    m_meetingDay->addItem(locale.dayName(Qt::Sunday));
    for (int day = Qt::Monday; day <= Qt::Saturday; ++day)
        m_meetingDay->addItem(locale.dayName(day));
    m_year->clear();
    // Adds 71 years in order, so the index is the year less FirstYear: 2024 sits at 44.
    for (int year = CTalkSummarySettings::FirstYear; year <= CTalkSummarySettings::LastYear; ++year)
        m_year->addItem(QString::number(year));
    m_headingChoice->clear();
    for (int id : SummaryHeadingNames)
        m_headingChoice->addItem(m_app.LoadString(id));
    m_settings.LoadSettings();
    m_heading = 0;
    // The list is built from the loaded settings and not from the controls, so it can come before
    // WriteControls.
    FillDateList();
    m_datesChanged = false;
    m_colour->SetColor(ColorFromStored(m_settings.TentativeColour));
    // The stored settings hold no chosen dates, so the page opens with the whole list selected.
    OnSelectAll();
    WriteControls();
    UpdateControls();
}

// Returns false to refuse leaving. The control values are already in m_settings by then, but
// neither the record nor the stored settings have changed.
bool CTalkSummarySetupPage::OnKillActive() {
    ReadControls();
    // ReadControls does not cover the colour button, so its colour is fetched here.
    m_settings.TentativeColour = StoredFromColor(m_colour->GetColor());
    // The list still shows the dates of the former year or day, so accepting it would pair the new
    // year with dates that do not belong to it.
    if (m_datesChanged) {
        CServices::message(m_app.LoadString(SummaryApplyFirst), MsgIcon::Error, MsgButtons::Ok,
                           SummaryApplyFirst);
        return false;
    }
    if (!CollectSelectedDates()) {
        CServices::message(m_app.LoadString(SummarySelectFirst), MsgIcon::Error, MsgButtons::Ok,
                           SummarySelectFirst);
        return false;
    }
    // Must follow CollectSelectedDates, because it copies the collected dates and compares their
    // number with the list's.
    UpdateSetup();
    m_settings.SaveSettings();
    return true;
}

void CTalkSummarySetupPage::OnApplyDates() {
    // FillDateList takes the year and day from m_settings, so the controls have to be read first.
    // The rebuilt list starts with nothing selected, and a date must be picked before the page can
    // be left.
    ReadControls();
    FillDateList();
    m_datesChanged = false;
    UpdateControls();
}

void CTalkSummarySetupPage::OnSelectAll() {
    m_dates->selectAll();
}

void CTalkSummarySetupPage::OnClearAll() {
    m_dates->clearSelection();
}

void CTalkSummarySetupPage::OnDateSettingChange() {
    // Stays set even if the user turns back to the former year or day; OnApplyDates clears it.
    m_datesChanged = true;
    UpdateControls();
}

void CTalkSummarySetupPage::OnSelchangeHeading() {
    ReadControls();
    const int chosen = m_headingChoice->currentIndex();
    // The index is -1 when nothing is chosen, which would be no valid position in Labels. The
    // former heading needs no saving here, as OnChangeHeadingText stores its text at each edit.
    if (chosen < 0 || chosen == m_heading) return;
    m_heading = chosen;
    // Keeps the text put in by code from being handled as an edit by the user.
    const QSignalBlocker quiet(m_headingText);
    m_headingText->setText(m_settings.Labels[m_heading]);
}

void CTalkSummarySetupPage::OnChangeHeadingText() {
    ReadControls();
    m_settings.Labels[m_heading] = m_headingText->text();
}

void CTalkSummarySetupPage::OnHighlightTentative() {
    ReadControls();
    UpdateControls();
}

void CTalkSummarySetupPage::FillDateList() {
    m_dates->clear();
    // The dates follow the system's format, whereas the day names follow the interface language.
    const QLocale user = QLocale::system();
    for (const QDate& date :
         CTalkSummaryDates::Build(m_app, m_settings.Year, m_settings.MeetingDayIndex + 1)) {
        auto* item = new QListWidgetItem(user.toString(date, QLocale::ShortFormat), m_dates);
        // The number is kept beside the text so that CollectSelectedDates need not parse a date
        // written in the user's format.
        item->setData(Qt::UserRole, CTalkSummaryDates::DateToNumber(date));
    }
}

bool CTalkSummarySetupPage::CollectSelectedDates() {
    // Emptied first so that a second try at leaving the page does not add the same dates again.
    // Walking the list from the top keeps the result ascending, as Build delivered it.
    m_settings.Dates.clear();
    for (int i = 0; i < m_dates->count(); ++i)
        if (m_dates->item(i)->isSelected())
            m_settings.Dates.append(m_dates->item(i)->data(Qt::UserRole).toUInt());
    return !m_settings.Dates.isEmpty();
}

void CTalkSummarySetupPage::UpdateSetup() {
    // With 52 dates listed and 52 collected the record is marked as holding them all; with 51 it
    // is not. The m_initialised test keeps an unopened page, where both counts are 0, from passing
    // as a full selection.
    m_settings.UpdateSetup(m_setup, m_initialised && m_dates->count() == m_settings.Dates.size());
}

// Works from m_settings and not from the check box, so OnHighlightTentative calls ReadControls
// before it.
void CTalkSummarySetupPage::UpdateControls() {
    m_apply->setEnabled(m_datesChanged);
    m_colour->setEnabled(m_settings.HighlightTentative);
    m_colourLabel->setEnabled(m_settings.HighlightTentative);
}

void CTalkSummarySetupPage::ReadControls() {
    // Until OnInitDialog has run, the controls are empty and unchecked, and reading them would
    // overwrite the loaded settings.
    if (!m_initialised) return;
    if (m_year->currentIndex() >= 0)
        m_settings.Year = CTalkSummarySettings::FirstYear + m_year->currentIndex();
    if (m_meetingDay->currentIndex() >= 0) m_settings.MeetingDayIndex = m_meetingDay->currentIndex();
    m_settings.ShowHorzGrid = m_horzLines->isChecked();
    m_settings.ShowVertGrid = m_vertLines->isChecked();
    m_settings.HighlightTentative = m_highlight->isChecked();
}

void CTalkSummarySetupPage::WriteControls() {
    // Blocks the four controls whose signals fire on changes made by code; otherwise showing the
    // stored year would mark the date list as out of date.
    const QSignalBlocker quietYear(m_year);
    const QSignalBlocker quietDay(m_meetingDay);
    const QSignalBlocker quietHeading(m_headingChoice);
    const QSignalBlocker quietText(m_headingText);
    // LoadSettings has limited the year to the range, so the index lies between 0 and 70.
    m_year->setCurrentIndex(m_settings.Year - CTalkSummarySettings::FirstYear);
    m_meetingDay->setCurrentIndex(m_settings.MeetingDayIndex);
    m_horzLines->setChecked(m_settings.ShowHorzGrid);
    m_vertLines->setChecked(m_settings.ShowVertGrid);
    m_highlight->setChecked(m_settings.HighlightTentative);
    m_headingChoice->setCurrentIndex(m_heading);
    m_headingText->setText(m_settings.Labels[m_heading]);
}
