/*
 * Builds the Home Talks wizard page and carries its values between the widgets, m_settings and the
 * setup record. OnSetActive loads the stored values and shows them; the change handlers read the
 * widgets back into m_settings and adjust what depends on them. OnKillActive does the last read,
 * then fills the record and saves. m_settings is the working copy in between, and it alone holds
 * the row colours and the heading texts that are not on show. CreateSetup supplies the record that
 * UpdateSetup fills, so it has to run before the page is left for the choices to reach the report.
 */
#include "ScheduleSetupPage.h"

#include "LabelSettings.h"
#include "LogFont.h"
#include "LumevoApp.h"
#include "MyMFCColorButton.h"
#include "Services.h"
#include "UiText.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
constexpr int ScheduleDatePictureId = 1024;
constexpr int ScheduleSameDatesQuestion = 103;
constexpr int ScheduleCustomAssignmentName = 5085;
// Has to match the marker in the check box caption set by the constructor, or the replacement
// finds nothing and the marker stays visible.
const QString ScheduleCustomPlaceholder = QStringLiteral("_CUSTOM_BROTHER_ASSIGNMENT_");
// The heading list's texts, in the order of the record's headings.
constexpr int ScheduleHeadingNames[CScheduleSetup::HeadingCount] = {12214, 12216, 12217, 12218, 12219, 12220,
                                                                    12221, 12222, 12223, 12224, 12583, 5087};

QCheckBox* ScheduleCheckBox(const char* text, const char* name) {
    auto* box = new QCheckBox(QString::fromUtf8(text));
    box->setObjectName(QLatin1String(name));
    return box;
}

// The label stays empty and only reserves 40 by 18 pixels in the layout; paintEvent of the page
// draws the colour at its place.
QLabel* ScheduleSwatch(const char* name) {
    auto* swatch = new QLabel;
    swatch->setObjectName(QLatin1String(name));
    swatch->setFixedSize(40, 18);
    return swatch;
}
} // namespace

// The widgets are created without a parent and get one when the layouts take them in. Signals are
// connected last, so filling the heading list does not run handlers on a half-built page.
CScheduleSetupPage::CScheduleSetupPage(CLumevoApp& app, QWidget* parent)
    : CReportSetupPage(QStringLiteral("Home Talks Setup"), QStringLiteral("zvq-home-talks-setup.html"),
                       parent),
      m_app(app), m_settings(app), m_startDate(new QDateEdit), m_endDate(new QDateEdit),
      m_displayAll(ScheduleCheckBox("&Display All Entries", "displayAll")),
      m_horzGrid(ScheduleCheckBox("Show &horizontal grid lines", "showHorzGrid")),
      m_vertGrid(ScheduleCheckBox("Show &vertical grid lines", "showVertGrid")),
      m_chairmen(ScheduleCheckBox("Include Chair&man", "includeChairmen")),
      m_interpreter(ScheduleCheckBox("Include Interpreter", "includeInterpreter")),
      m_hospitality(ScheduleCheckBox("Include Hospitalit&y", "includeHospitality")),
      m_conductor(ScheduleCheckBox("Include Watchtower Cond&uctor", "includeConductor")),
      m_readers(ScheduleCheckBox("Include &Watchtower Reader", "includeReaders")),
      m_talkNumbers(ScheduleCheckBox("Include Home Tal&k Numbers", "includeHomeTalkNumber")),
      m_customAssignment(
          ScheduleCheckBox("Include _CUSTOM_BROTHER_ASSIGNMENT_", "includeCustomBrotherAssignment")),
      m_awayTalks(ScheduleCheckBox("Include &Away Talks", "includeAwayTalks")),
      m_awayColour(new CMyMFCColorButton),
      m_highlightTentative(ScheduleCheckBox("H&ighlight tentative", "highlightTentative")),
      m_tentativeColourLabel(new QLabel(QStringLiteral("Text &Colour:"))),
      m_tentativeColour(new CMyMFCColorButton), m_heading(new QComboBox), m_headingText(new QLineEdit),
      m_evenSwatch(ScheduleSwatch("evenSwatch")), m_oddSwatch(ScheduleSwatch("oddSwatch")) {
    setObjectName(QStringLiteral("ScheduleSetupPage"));
    m_startDate->setObjectName(QStringLiteral("startDate"));
    m_endDate->setObjectName(QStringLiteral("endDate"));
    m_awayColour->setObjectName(QStringLiteral("awayTextColour"));
    m_tentativeColour->setObjectName(QStringLiteral("tentativeTextColour"));
    m_tentativeColourLabel->setObjectName(QStringLiteral("tentativeColourLabel"));
    // The buddy makes the label's Alt shortcut move the focus to the colour button.
    m_tentativeColourLabel->setBuddy(m_tentativeColour);
    m_heading->setObjectName(QStringLiteral("heading"));
    m_headingText->setObjectName(QStringLiteral("headingText"));
    for (QDateEdit* picker : {m_startDate, m_endDate}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(LoadUiString(ScheduleDatePictureId));
    }

    auto* dates = new QGroupBox(QStringLiteral("Report Dates:"));
    auto* dateFields = new QFormLayout(dates);
    dateFields->addRow(QStringLiteral("&Start Date:"), m_startDate);
    dateFields->addRow(QStringLiteral("&End Date:"), m_endDate);
    dateFields->addRow(m_displayAll);

    auto* miscellaneous = new QGroupBox(QStringLiteral("Miscellaneous:"));
    auto* boxes = new QGridLayout(miscellaneous);
    const QList<QCheckBox*> columnBoxes = {m_horzGrid,    m_vertGrid,    m_chairmen,
                                           m_interpreter, m_hospitality, m_conductor,
                                           m_readers,     m_talkNumbers, m_customAssignment};
    // Fills the grid row by row, two to a row: index 5, the conductor box, lands in row 2, column
    // 1.
    for (int i = 0; i < columnBoxes.size(); ++i)
        boxes->addWidget(columnBoxes[i], i / 2, i % 2);

    auto* away = new QGroupBox(QStringLiteral("Away Talk Assignments:"));
    auto* awayLayout = new QHBoxLayout(away);
    awayLayout->addWidget(m_awayTalks);
    awayLayout->addWidget(new QLabel(QStringLiteral("Text Colour:")));
    awayLayout->addWidget(m_awayColour);

    auto* tentative = new QGroupBox(QStringLiteral("Tentative Assignments:"));
    auto* tentativeLayout = new QHBoxLayout(tentative);
    tentativeLayout->addWidget(m_highlightTentative);
    tentativeLayout->addWidget(m_tentativeColourLabel);
    tentativeLayout->addWidget(m_tentativeColour);

    auto* personal = new QGroupBox(QStringLiteral("Personal settings:"));
    auto* personalFields = new QFormLayout(personal);
    personalFields->addRow(QStringLiteral("Headin&g:"), m_heading);
    personalFields->addRow(QStringLiteral("Heading Te&xt String:"), m_headingText);

    auto* colours = new QGroupBox(QStringLiteral("Colour Properties:"));
    auto* colourLayout = new QGridLayout(colours);
    auto* selectEven = new QPushButton(QStringLiteral("Select"));
    selectEven->setObjectName(QStringLiteral("selectEvenColour"));
    auto* selectOdd = new QPushButton(QStringLiteral("Select"));
    selectOdd->setObjectName(QStringLiteral("selectOddColour"));
    colourLayout->addWidget(new QLabel(QStringLiteral("Background colour (Even rows):")), 0, 0);
    colourLayout->addWidget(m_evenSwatch, 0, 1);
    colourLayout->addWidget(selectEven, 0, 2);
    colourLayout->addWidget(new QLabel(QStringLiteral("Background colour (Odd rows):")), 1, 0);
    colourLayout->addWidget(m_oddSwatch, 1, 1);
    colourLayout->addWidget(selectOdd, 1, 2);

    // Two columns, so that the wizard with this page fits a small screen.
    auto* left = new QVBoxLayout;
    for (QGroupBox* group : {dates, away, tentative, colours})
        left->addWidget(group);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    for (QGroupBox* group : {miscellaneous, personal})
        right->addWidget(group);
    right->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right);

    // What the dialog's start-up does once: the custom assignment's name, the heading list, the palettes.
    const QString customName =
        GetOtherLabel(QStringLiteral("CustomBrotherAssignment"), ScheduleCustomAssignmentName, false);
    // Positions in the list double as indexes into Headings, because OnSelchangeHeading uses
    // currentIndex. Sorting the list or inserting an item would attach texts to the wrong heading.
    for (int i = 0; i < CScheduleSetup::HeadingCount; ++i)
        m_heading->addItem(
            LoadUiString(ScheduleHeadingNames[i]).replace(ScheduleCustomPlaceholder, customName), i);
    m_heading->setCurrentIndex(0);
    m_customAssignment->setText(m_customAssignment->text().replace(ScheduleCustomPlaceholder, customName));
    m_awayColour->ReapplyPalette();
    m_tentativeColour->ReapplyPalette();

    // dateChanged and textChanged also fire when code sets a value, which is why WriteControls
    // blocks them. The check boxes use clicked, which setChecked does not emit, so they need no
    // blocking.
    connect(m_startDate, &QDateEdit::dateChanged, this, &CScheduleSetupPage::OnStartDateChange);
    connect(m_endDate, &QDateEdit::dateChanged, this, &CScheduleSetupPage::OnEndDateChange);
    connect(m_displayAll, &QCheckBox::clicked, this, &CScheduleSetupPage::OnDisplayAll);
    connect(m_awayTalks, &QCheckBox::clicked, this, &CScheduleSetupPage::OnIncludeAwayTalks);
    connect(m_highlightTentative, &QCheckBox::clicked, this, &CScheduleSetupPage::OnHighlightTentative);
    connect(selectEven, &QPushButton::clicked, this, &CScheduleSetupPage::OnSelectEvenRowColour);
    connect(selectOdd, &QPushButton::clicked, this, &CScheduleSetupPage::OnSelectOddRowColour);
    connect(m_headingText, &QLineEdit::textChanged, this, &CScheduleSetupPage::OnHeadingTextChange);
    connect(m_heading, &QComboBox::currentIndexChanged, this, &CScheduleSetupPage::OnSelchangeHeading);
}

// Ownership goes to the caller, while m_setup keeps a plain pointer to the same object for later
// updates; moving the unique_ptr does not move the record. It is filled at once, so it holds the
// stored values even before the page is shown.
void CScheduleSetupPage::CreateSetup(std::unique_ptr<CReportSetup>& out) {
    auto setup = std::make_unique<CScheduleSetup>();
    m_setup = setup.get();
    out = std::move(setup);
    LoadSettings();
    UpdateSetup();
}

// Each activation starts from the stored settings, so edits that OnKillActive did not save are
// dropped. UpdateControls comes after WriteControls because it looks at the check boxes.
bool CScheduleSetupPage::OnSetActive() {
    LoadSettings();
    WriteControls();
    UpdateControls();
    EnableSheetButton(1);
    // The colour buttons are set here and not in WriteControls, which also runs in the middle of
    // editing when a date is corrected. There it would replace a newly picked colour with the old
    // one from m_settings.
    m_awayColour->SetColor(ColorFromStored(m_settings.TextColourCR));
    m_tentativeColour->SetColor(ColorFromStored(m_settings.TentativeTextColourCR));
    return true;
}

// ReadControls comes first because AsksSameDay judges m_settings, not the widgets. Answering No
// returns false before the record or the stored settings are touched.
bool CScheduleSetupPage::OnKillActive() {
    ReadControls();
    if (m_settings.AsksSameDay() &&
        CServices::message(m_app.LoadString(ScheduleSameDatesQuestion), MsgIcon::Question, MsgButtons::YesNo,
                           ScheduleSameDatesQuestion) == IDNO)
        return false;
    // ReadControls leaves out the two button colours, so they have to be fetched before the record
    // is filled and the settings are saved.
    m_settings.TextColourCR = StoredFromColor(m_awayColour->GetColor());
    m_settings.TentativeTextColourCR = StoredFromColor(m_tentativeColour->GetColor());
    UpdateSetup();
    SaveSettings();
    return true;
}

// Display All is taken from m_settings but the other two states from their check boxes, so
// m_settings must be up to date before this is called.
void CScheduleSetupPage::UpdateControls() {
    m_startDate->setEnabled(!m_settings.DisplayAll);
    m_endDate->setEnabled(!m_settings.DisplayAll);
    m_awayColour->setEnabled(m_awayTalks->isChecked());
    m_tentativeColour->setEnabled(m_highlightTentative->isChecked());
    m_tentativeColourLabel->setEnabled(m_highlightTentative->isChecked());
}

// Moving the start past the end pulls the end along: with an end of 5 May, choosing 10 May as
// start makes both 10 May. An invalid date on either side leaves the period alone.
void CScheduleSetupPage::OnStartDateChange() {
    ReadControls();
    if (m_settings.StartDate.isValid() && m_settings.EndDate.isValid() &&
        m_settings.EndDate < m_settings.StartDate) {
        m_settings.EndDate = m_settings.StartDate;
        WriteControls();
    }
}

// The mirror case: an end moved before the start pulls the start back to the same day.
void CScheduleSetupPage::OnEndDateChange() {
    ReadControls();
    if (m_settings.StartDate.isValid() && m_settings.EndDate.isValid() &&
        m_settings.StartDate > m_settings.EndDate) {
        m_settings.StartDate = m_settings.EndDate;
        WriteControls();
    }
}

// The read has to come first, since UpdateControls enables the pickers by the value in m_settings.
void CScheduleSetupPage::OnDisplayAll() {
    ReadControls();
    UpdateControls();
}

void CScheduleSetupPage::OnIncludeAwayTalks() {
    ReadControls();
    UpdateControls();
}

void CScheduleSetupPage::OnHighlightTentative() {
    ReadControls();
    UpdateControls();
}

// The dialog gives an invalid colour when it is cancelled, and the old one then stays. A chosen
// colour is kept in m_settings alone until the page is left, and only the swatch's area is
// repainted.
void CScheduleSetupPage::OnSelectEvenRowColour() {
    const QColor chosen = QColorDialog::getColor(ColorFromStored(m_settings.BackRowEvenColourCR), this);
    if (!chosen.isValid()) return;
    m_settings.BackRowEvenColourCR = StoredFromColor(chosen);
    update(SwatchRect(m_evenSwatch));
}

// Works as for the even rows, with the odd rows' colour and swatch.
void CScheduleSetupPage::OnSelectOddRowColour() {
    const QColor chosen = QColorDialog::getColor(ColorFromStored(m_settings.BackRowOddColourCR), this);
    if (!chosen.isValid()) return;
    m_settings.BackRowOddColourCR = StoredFromColor(chosen);
    update(SwatchRect(m_oddSwatch));
}

void CScheduleSetupPage::OnHeadingTextChange() {
    // Each keystroke is kept at once; the labels file is written only when the page is left.
    m_settings.Headings[size_t(m_shownHeading)] = m_headingText->text();
}

// The text of the heading being left needs no saving here, as OnHeadingTextChange has already
// stored it. The index moves on before the text is replaced, so the new text cannot end up under
// the previous heading.
void CScheduleSetupPage::OnSelchangeHeading() {
    const int selected = m_heading->currentIndex();
    // The index is -1 when nothing is selected, which would be out of range for Headings.
    if (selected < 0 || selected == m_shownHeading) return;
    m_shownHeading = selected;
    const QSignalBlocker quiet(m_headingText);
    m_headingText->setText(m_settings.Headings[size_t(selected)]);
}

// Take an invalid start shown as 3 March: it stays invalid while the picker still says 3 March,
// and choosing 4 March makes it valid. From then on the first test holds, so going back to 3 March
// counts as a real choice.
void CScheduleSetupPage::ReadControls() {
    // A picker cannot show an invalid date; one the user left alone keeps the stored value.
    if (m_settings.StartDate.isValid() || m_startDate->date() != m_shownStart)
        m_settings.StartDate = m_startDate->date();
    if (m_settings.EndDate.isValid() || m_endDate->date() != m_shownEnd)
        m_settings.EndDate = m_endDate->date();
    // The flags are ints, and isChecked stores exactly 0 or 1 in them.
    m_settings.DisplayAll = m_displayAll->isChecked();
    m_settings.ShowHorzGrid = m_horzGrid->isChecked();
    m_settings.ShowVertGrid = m_vertGrid->isChecked();
    m_settings.IncludeChairmen = m_chairmen->isChecked();
    m_settings.IncludeInterpreter = m_interpreter->isChecked();
    m_settings.IncludeHospitality = m_hospitality->isChecked();
    m_settings.IncludeConductor = m_conductor->isChecked();
    m_settings.IncludeReaders = m_readers->isChecked();
    m_settings.IncludeHomeTalkNumber = m_talkNumbers->isChecked();
    m_settings.IncludeCustomBrotherAssignment = m_customAssignment->isChecked();
    m_settings.IncludeAwayTalks = m_awayTalks->isChecked();
    m_settings.HighlightTentative = m_highlightTentative->isChecked();
    // Relies on m_shownHeading naming the heading whose text is in the field.
    m_settings.Headings[size_t(m_shownHeading)] = m_headingText->text();
}

void CScheduleSetupPage::WriteControls() {
    // Without the blockers the first setDate could run OnStartDateChange, whose ReadControls would
    // overwrite the values in m_settings with the old states of widgets not yet written. They end
    // with the function, so user edits are reported again.
    const QSignalBlocker quietStart(m_startDate);
    const QSignalBlocker quietEnd(m_endDate);
    const QSignalBlocker quietText(m_headingText);
    const QDate today = CServices::clock().today();
    m_shownStart = m_settings.StartDate.isValid() ? m_settings.StartDate : today;
    m_shownEnd = m_settings.EndDate.isValid() ? m_settings.EndDate : today.addDays(1);
    m_startDate->setDate(m_shownStart);
    m_endDate->setDate(m_shownEnd);
    m_displayAll->setChecked(m_settings.DisplayAll);
    m_horzGrid->setChecked(m_settings.ShowHorzGrid);
    m_vertGrid->setChecked(m_settings.ShowVertGrid);
    m_chairmen->setChecked(m_settings.IncludeChairmen);
    m_interpreter->setChecked(m_settings.IncludeInterpreter);
    m_hospitality->setChecked(m_settings.IncludeHospitality);
    m_conductor->setChecked(m_settings.IncludeConductor);
    m_readers->setChecked(m_settings.IncludeReaders);
    m_talkNumbers->setChecked(m_settings.IncludeHomeTalkNumber);
    m_customAssignment->setChecked(m_settings.IncludeCustomBrotherAssignment);
    m_awayTalks->setChecked(m_settings.IncludeAwayTalks);
    m_highlightTentative->setChecked(m_settings.HighlightTentative);
    m_headingText->setText(m_settings.Headings[size_t(m_shownHeading)]);
}

// The label sits inside a group box, so its own position is relative to that box; painting and
// updating need page coordinates.
QRect CScheduleSetupPage::SwatchRect(const QLabel* swatch) const {
    return QRect(swatch->mapTo(this, QPoint(0, 0)), swatch->size());
}

void CScheduleSetupPage::PaintColourSwatch(QPainter* painter, quint32 colour, const QRect& rect) {
    if (!painter) return;
    painter->setBrush(ColorFromStored(colour));
    // A one-pixel outline reaches one pixel beyond the given width and height, so a 40 by 18
    // swatch is drawn as 39 by 17 to stay inside its area.
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
}

// The base class paints first so that the swatches go on top of its output. The black pen set here
// draws both outlines, since PaintColourSwatch changes only the brush.
void CScheduleSetupPage::paintEvent(QPaintEvent* event) {
    CReportSetupPage::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::black);
    PaintColourSwatch(&painter, m_settings.BackRowEvenColourCR, SwatchRect(m_evenSwatch));
    PaintColourSwatch(&painter, m_settings.BackRowOddColourCR, SwatchRect(m_oddSwatch));
}
