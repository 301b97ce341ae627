/*
 * Lets the user edit the options of an Away Talks report and hands them to the report's setup
 * record and to the stored settings. m_settings is the working copy between the two: ReadControls
 * copies the widgets into it, WriteControls copies it back, and the handlers change it in between.
 * A handler reads before it writes, so that edits still sitting in other widgets are not
 * overwritten. The record is filled once when it is created and again when the page is left, which
 * is also when the settings are saved. The colour travels apart from the other values, on entering
 * and leaving the page.
 */
#include "AwayTalksSetupPage.h"

#include "AwayTalksSetup.h"
#include "LogFont.h"
#include "LumevoApp.h"
#include "MemoOrderDlg.h"
#include "MyMFCColorButton.h"
#include "Services.h"
#include "UiText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
constexpr int AwayTalksDatePictureId = 1024;
constexpr int AwayTalksSameDatesQuestion = 103;
// The label box's entries, in the order of CAwayTalksSettings::Label.
constexpr int AwayTalksLabelNames[CAwayTalksSettings::LabelCount] = {12210, 12211, 12198, 12212,
                                                                     12193, 12196, 12213, 12214};
} // namespace

CAwayTalksSetupPage::CAwayTalksSetupPage(CLumevoApp& app, QWidget* parent)
    : CReportSetupPage(QStringLiteral("Away Talks Setup"), QStringLiteral("zvq-away-talk-setup.html"),
                       parent),
      m_app(app), m_settings(app), m_startDate(new QDateEdit), m_endDate(new QDateEdit),
      m_displayAll(new QCheckBox(QStringLiteral("&Display All Entries"))), m_labelChoice(new QComboBox),
      m_labelText(new QLineEdit),
      m_showHorzGrid(new QCheckBox(QStringLiteral("Show &horizontal grid lines"))),
      m_showVertGrid(new QCheckBox(QStringLiteral("Show &vertical grid lines"))),
      m_talkParenthesis(new QCheckBox(QStringLiteral("Show talk numbers in &parentheses"))),
      m_createAwaySlips(new QCheckBox(QStringLiteral("&Generate away talk slips"))),
      m_memo(new QPushButton(QStringLiteral("Memo"))),
      m_highlightTentative(new QCheckBox(QStringLiteral("H&ighlight tentative"))),
      m_colourText(new QLabel(QStringLiteral("Text &Colour:"))), m_colour(new CMyMFCColorButton) {
    setObjectName(QStringLiteral("AwayTalksSetupPage"));
    m_startDate->setObjectName(QStringLiteral("startDate"));
    m_endDate->setObjectName(QStringLiteral("endDate"));
    m_displayAll->setObjectName(QStringLiteral("displayAll"));
    m_labelChoice->setObjectName(QStringLiteral("label"));
    m_labelText->setObjectName(QStringLiteral("labelText"));
    m_showHorzGrid->setObjectName(QStringLiteral("showHorzGrid"));
    m_showVertGrid->setObjectName(QStringLiteral("showVertGrid"));
    m_talkParenthesis->setObjectName(QStringLiteral("talkParenthesis"));
    m_createAwaySlips->setObjectName(QStringLiteral("createAwaySlips"));
    m_memo->setObjectName(QStringLiteral("memo"));
    m_highlightTentative->setObjectName(QStringLiteral("highlightTentative"));
    m_colourText->setObjectName(QStringLiteral("colourText"));
    m_colour->setObjectName(QStringLiteral("colour"));
    for (QDateEdit* picker : {m_startDate, m_endDate}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(LoadUiString(AwayTalksDatePictureId));
    }
    // Filled before the signals are connected: the first item added becomes the current one, which
    // would otherwise call OnLabelChosen during construction.
    for (const int name : AwayTalksLabelNames)
        m_labelChoice->addItem(m_app.LoadString(name));
    m_colourText->setBuddy(m_colour);

    auto* dates = new QGroupBox(QStringLiteral("Report Dates:"));
    auto* dateFields = new QFormLayout(dates);
    dateFields->addRow(QStringLiteral("&Start Date:"), m_startDate);
    dateFields->addRow(QStringLiteral("&End Date:"), m_endDate);
    dateFields->addRow(m_displayAll);

    auto* personal = new QGroupBox(QStringLiteral("Personal Settings:"));
    auto* labelFields = new QFormLayout(personal);
    labelFields->addRow(QStringLiteral("La&bel:"), m_labelChoice);
    labelFields->addRow(QStringLiteral("Label Te&xt String:"), m_labelText);

    auto* miscellaneous = new QGroupBox(QStringLiteral("Miscellaneous:"));
    auto* options = new QGridLayout(miscellaneous);
    options->addWidget(m_showHorzGrid, 0, 0);
    options->addWidget(m_showVertGrid, 1, 0);
    options->addWidget(m_talkParenthesis, 2, 0);
    options->addWidget(m_createAwaySlips, 3, 0);
    options->addWidget(m_memo, 3, 1);

    auto* tentative = new QGroupBox(QStringLiteral("Tentative Assignments:"));
    auto* tentativeFields = new QHBoxLayout(tentative);
    tentativeFields->addWidget(m_highlightTentative);
    tentativeFields->addStretch(1);
    tentativeFields->addWidget(m_colourText);
    tentativeFields->addWidget(m_colour);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dates);
    layout->addWidget(personal);
    layout->addWidget(miscellaneous);
    layout->addWidget(tentative);
    layout->addStretch(1);

    m_colour->ReapplyPalette();

    connect(m_startDate, &QDateEdit::dateChanged, this, &CAwayTalksSetupPage::OnStartDateChange);
    connect(m_endDate, &QDateEdit::dateChanged, this, &CAwayTalksSetupPage::OnEndDateChange);
    // clicked comes from the user and not from setChecked, so WriteControls can set these boxes
    // without a signal blocker.
    for (QCheckBox* option : {m_displayAll, m_createAwaySlips, m_highlightTentative})
        connect(option, &QCheckBox::clicked, this, &CAwayTalksSetupPage::OnOptionClicked);
    connect(m_memo, &QPushButton::clicked, this, &CAwayTalksSetupPage::OnMemo);
    connect(m_labelChoice, &QComboBox::currentIndexChanged, this, &CAwayTalksSetupPage::OnLabelChosen);
    // textEdited is not sent by setText, so showing another label's text does not come back here
    // as an edit.
    connect(m_labelText, &QLineEdit::textEdited, this, &CAwayTalksSetupPage::OnLabelTextChange);
}

// The caller's pointer owns the record, and m_setup only keeps its address for OnKillActive.
// Filling it here from the stored settings gives it usable values before the page has been shown.
void CAwayTalksSetupPage::CreateSetup(std::unique_ptr<CReportSetup>& out) {
    auto setup = std::make_unique<CAwayTalksSetup>();
    m_setup = setup.get();
    out = std::move(setup);
    m_settings.LoadSettings();
    m_settings.FillSetup(m_setup);
}

// Loads the stored settings afresh, so values in m_settings that were not saved are dropped.
// EnableControls follows the load because it decides from m_settings. The label chosen earlier
// stays chosen, as m_currentLabel is not reset.
bool CAwayTalksSetupPage::OnSetActive() {
    m_settings.LoadSettings();
    WriteControls();
    EnableControls();
    m_colour->SetColor(ColorFromStored(m_settings.TentativeTextColourCR));
    EnableSheetButton(1);
    return true;
}

// A No to the same-day question returns false before the record or the stored settings are
// touched. With both dates on 4 March the question appears, unless all entries are to be
// displayed, when the dates do not count.
bool CAwayTalksSetupPage::OnKillActive() {
    ReadControls();
    if (m_settings.AsksSameDay() &&
        CServices::message(m_app.LoadString(AwayTalksSameDatesQuestion), MsgIcon::Question, MsgButtons::YesNo,
                           AwayTalksSameDatesQuestion) == IDNO)
        return false;
    // ReadControls leaves the colour out, so it has to be fetched here before the record is filled
    // and the settings are saved.
    m_settings.TentativeTextColourCR = StoredFromColor(m_colour->GetColor());
    m_settings.FillSetup(m_setup);
    m_settings.SaveSettings();
    return true;
}

// Keeps the period in order by moving the other end. With a period of 3 to 10 May, a start changed
// to 12 May makes the end 12 May as well; a start of 8 May leaves the end alone.
void CAwayTalksSetupPage::OnStartDateChange() {
    ReadControls();
    if (m_settings.StartDate.isValid() && m_settings.EndDate.isValid() &&
        m_settings.EndDate < m_settings.StartDate) {
        m_settings.EndDate = m_settings.StartDate;
        WriteControls();
    }
}

// The mirror case: with a period of 3 to 10 May, an end changed to 1 May pulls the start back to 1
// May.
void CAwayTalksSetupPage::OnEndDateChange() {
    ReadControls();
    if (m_settings.StartDate.isValid() && m_settings.EndDate.isValid() &&
        m_settings.StartDate > m_settings.EndDate) {
        m_settings.StartDate = m_settings.EndDate;
        WriteControls();
    }
}

void CAwayTalksSetupPage::OnOptionClicked() {
    ReadControls();
    EnableControls();
}

void CAwayTalksSetupPage::OnMemo() {
    // The dialog changes the page's lists only when confirmed.
    CMemoOrderDlg dialog(this);
    // The dialog works on the lists in m_settings, so a confirmed change reaches the record and
    // the stored settings only through OnKillActive.
    dialog.SetMemoArrays(&m_settings.MemoOrder, &m_settings.MemoVisible);
    dialog.DoModal();
}

// ReadControls must run while m_currentLabel still names the old label, because it files the text
// box under that index. Going from label 0 to 3 stores the text in Labels[0], then shows
// Labels[3]. An index of -1, which a combo box reports for no selection, changes nothing.
void CAwayTalksSetupPage::OnLabelChosen(int index) {
    ReadControls();
    if (index < 0 || index >= CAwayTalksSettings::LabelCount || index == m_currentLabel) return;
    m_currentLabel = index;
    WriteControls();
}

void CAwayTalksSetupPage::OnLabelTextChange(const QString& text) {
    m_settings.Labels[size_t(m_currentLabel)] = text;
}

// Decides from m_settings, not from the widgets, so callers must bring that up to date first. With
// slips on, the grid, parentheses and highlight options are disabled and the memo button enabled;
// the colour stays disabled even if highlighting is ticked. Disabled widgets keep their values and
// are still read.
void CAwayTalksSetupPage::EnableControls() {
    const bool dates = !m_settings.DisplayAll;
    const bool grid = !m_settings.CreateAwaySlips;
    m_startDate->setEnabled(dates);
    m_endDate->setEnabled(dates);
    m_showHorzGrid->setEnabled(grid);
    m_showVertGrid->setEnabled(grid);
    m_highlightTentative->setEnabled(grid);
    m_talkParenthesis->setEnabled(grid);
    m_colour->setEnabled(grid && m_settings.HighlightTentative);
    m_colourText->setEnabled(grid && m_settings.HighlightTentative);
    m_memo->setEnabled(m_settings.CreateAwaySlips);
}

void CAwayTalksSetupPage::ReadControls() {
    m_settings.StartDate = m_startDate->date();
    m_settings.EndDate = m_endDate->date();
    m_settings.DisplayAll = m_displayAll->isChecked();
    m_settings.ShowHorzGrid = m_showHorzGrid->isChecked();
    m_settings.ShowVertGrid = m_showVertGrid->isChecked();
    m_settings.TalkParenthesis = m_talkParenthesis->isChecked();
    m_settings.CreateAwaySlips = m_createAwaySlips->isChecked();
    m_settings.HighlightTentative = m_highlightTentative->isChecked();
    m_settings.Labels[size_t(m_currentLabel)] = m_labelText->text();
}

// The blockers matter: a date signal sent halfway would run a handler whose ReadControls copies
// widgets not yet written over m_settings. They also keep a corrected date from calling the
// opposite date handler. The colour is not written here, so a date correction does not undo a
// colour just picked.
void CAwayTalksSetupPage::WriteControls() {
    const QSignalBlocker quietStart(m_startDate);
    const QSignalBlocker quietEnd(m_endDate);
    const QSignalBlocker quietChoice(m_labelChoice);
    const QDate today = CServices::clock().today();
    // An invalid date is shown as today, and the next ReadControls then takes today into
    // m_settings as the real value.
    m_startDate->setDate(m_settings.StartDate.isValid() ? m_settings.StartDate : today);
    m_endDate->setDate(m_settings.EndDate.isValid() ? m_settings.EndDate : today);
    m_displayAll->setChecked(m_settings.DisplayAll);
    m_showHorzGrid->setChecked(m_settings.ShowHorzGrid);
    m_showVertGrid->setChecked(m_settings.ShowVertGrid);
    m_talkParenthesis->setChecked(m_settings.TalkParenthesis);
    m_createAwaySlips->setChecked(m_settings.CreateAwaySlips);
    m_highlightTentative->setChecked(m_settings.HighlightTentative);
    m_labelChoice->setCurrentIndex(m_currentLabel);
    m_labelText->setText(m_settings.Labels[size_t(m_currentLabel)]);
}
