/*
 * Shows the home dates of a range in a grid, lets the duty names be changed by hand or by
 * automatic assignment, and writes them back on OK. m_rows holds the data and the grid displays
 * it: the Show methods copy from the rows to the grid, and OnGridEndEdit copies a finished cell
 * edit back. CAssignmentsStore reads and writes the rows, while CAutoAssignment and
 * CConflictMarking work on them directly. A snapshot must be pushed before an edit or an automatic
 * run changes the duty texts. UpdateAssignmentControls must follow a change to the rows, the undo
 * stack or m_bChanged, or the buttons show an old state.
 */
#include "AssignmentsDlg.h"

#include "AssignmentsStore.h"
#include "ConflictMarking.h"
#include "GridCtrl.h"
#include "LabelSettings.h"
#include "LegendConflictSample.h"
#include "ListFillers.h"
#include "LumevoApp.h"
#include "Services.h"
#include "UiText.h"

#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QVBoxLayout>

namespace {
// Names the settings group for the base class as well as for the values read in OnInitDialog and
// written in accept, so a new text would lose touch with values already stored.
const QString Section = QStringLiteral("AutoAssign");
constexpr int NoneId = 12003;
constexpr int DateFormatId = 1024;
constexpr int AlteredQuestionId = 12071;
constexpr int NoEntriesId = 12072;
constexpr int EntriesShownId = 12073;
constexpr int NoBrothersId = 12075;
constexpr int ChangesLostId = 12133;
constexpr int AssignDoneId = 12134;
constexpr int KeepQuestionId = 12331;
constexpr int TemplateId = 167;

// The text of each duty in the Assignment list and its column heading.
constexpr std::array<int, CAssignmentRows::DutyCount> DutyListIds = {5058,  12159, 12160, 12161,
                                                                     12162, 0,     12622, 12623};
// Both tables are indexed by duty, so their order must follow CAssignmentRows::Duty. The 0 at
// Miscellaneous is a gap that is not loaded, because that duty takes its text from
// AssignmentsDlgCustomLabel.
constexpr std::array<int, CAssignmentRows::DutyCount> DutyHeadingIds = {5058,  12303, 12304, 12306,
                                                                        12305, 0,     12622, 12623};

QString AssignmentsDlgCustomLabel() {
    return GetOtherLabel(QStringLiteral("CustomBrotherAssignment"), 5085, false);
}

QPushButton* AssignmentsDlgButton(const QString& text, const char* name) {
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    // In a dialog Qt lets a focused auto-default button take over the Enter key. With this off,
    // Enter stays with OK, which is made the default explicitly.
    button->setAutoDefault(false);
    return button;
}

int AssignmentsDlgAsk(int id, MsgButtons buttons) {
    return CServices::message(LoadUiString(id), MsgIcon::Question, buttons, id);
}

void AssignmentsDlgInform(int id) {
    CServices::message(LoadUiString(id), MsgIcon::Information, MsgButtons::Ok, id);
}
} // namespace

// Only builds and connects the controls. The grid columns, the stored settings and the first
// selection follow in OnInitDialog, and the rows stay empty until "Display Entries" is pressed.
CAssignmentsDlg::CAssignmentsDlg(QWidget* parent)
    : CResizingDialog(Section, TemplateId, parent), m_rows(LoadUiString(NoneId)) {
    setObjectName(QStringLiteral("AssignmentsDlg"));
    setWindowTitle(QStringLiteral("Assignments"));
    if (CLumevoApp* app = AfxGetApp()) m_strLocalCongregation = app->GetLocalCongregation();
    const QDate today = CServices::clock().today();

    // Left: the date range and the settings of the automatic assignment.
    auto* range = new QGroupBox(QStringLiteral("Date Range ..."));
    auto* rangeLayout = new QVBoxLayout(range);
    // Both edits start from the same day, so the range is a single day at first and already
    // satisfies start <= end.
    const auto makeDate = [&](const QString& label, const char* name) {
        auto* edit = new QDateEdit(today);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(LoadUiString(DateFormatId));
        auto* caption = new QLabel(label);
        caption->setBuddy(edit);
        rangeLayout->addWidget(caption);
        rangeLayout->addWidget(edit);
        return edit;
    };
    m_startDate = makeDate(QStringLiteral("&Start Date:"), "startDate");
    m_endDate = makeDate(QStringLiteral("&End Date:"), "endDate");
    m_displayEntries = AssignmentsDlgButton(QStringLiteral("&Display Entries"), "displayEntries");
    rangeLayout->addWidget(m_displayEntries);

    auto* settings = new QGroupBox(QStringLiteral("Settings ..."));
    auto* settingsLayout = new QVBoxLayout(settings);
    m_assignment = new QComboBox;
    m_assignment->setObjectName(QStringLiteral("assignment"));
    m_startingName = new QComboBox;
    m_startingName->setObjectName(QStringLiteral("startingName"));
    settingsLayout->addWidget(new QLabel(QStringLiteral("Assignment:")));
    settingsLayout->addWidget(m_assignment);
    settingsLayout->addWidget(new QLabel(QStringLiteral("Starting Name:")));
    settingsLayout->addWidget(m_startingName);
    m_includeAllDates = new QCheckBox(QStringLiteral("Include All Dates"));
    m_includeAllDates->setObjectName(QStringLiteral("includeAllDates"));
    m_ignoreLocalSpeakers = new QCheckBox(QStringLiteral("Ignore Local Speakers"));
    m_ignoreLocalSpeakers->setObjectName(QStringLiteral("ignoreLocalSpeakers"));
    m_avoidConflicts = new QCheckBox(QStringLiteral("&Avoid Conflicts"));
    m_avoidConflicts->setObjectName(QStringLiteral("avoidConflicts"));
    settingsLayout->addWidget(m_includeAllDates);
    settingsLayout->addWidget(m_ignoreLocalSpeakers);
    settingsLayout->addWidget(m_avoidConflicts);
    m_weeks = new QComboBox;
    m_weeks->setObjectName(QStringLiteral("weeks"));
    // The texts 0 to 4 equal their indexes, so the current index is used directly as the number of
    // weeks, both for the setting and for the automatic assignment. Inserting another item in
    // front would shift both.
    for (int weeks = 0; weeks <= 4; ++weeks)
        m_weeks->addItem(QString::number(weeks));
    auto* weeksLabel = new QLabel(QStringLiteral("&Weeks to avoid:"));
    weeksLabel->setBuddy(m_weeks);
    auto* weeksRow = new QHBoxLayout;
    weeksRow->addWidget(weeksLabel);
    weeksRow->addWidget(m_weeks);
    settingsLayout->addLayout(weeksRow);
    m_autoAssign = AssignmentsDlgButton(QStringLiteral("A&uto Assign"), "autoAssign");
    settingsLayout->addWidget(m_autoAssign);
    settingsLayout->addStretch();

    // Right: the grid with the conflict marking below it.
    auto* entries = new QGroupBox(QStringLiteral("Entries ..."));
    auto* entriesLayout = new QVBoxLayout(entries);
    m_grid = new CGridCtrl;
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setFocusPolicy(Qt::TabFocus);
    entriesLayout->addWidget(m_grid, 1);
    auto* conflicts = new QHBoxLayout;
    conflicts->addStretch();
    m_showConflicts = AssignmentsDlgButton(QStringLiteral("&Show Conflicts"), "showConflicts");
    m_legend = new CLegendConflictSample;
    m_legend->setObjectName(QStringLiteral("conflictLegend"));
    conflicts->addWidget(m_showConflicts);
    conflicts->addWidget(m_legend);
    entriesLayout->addLayout(conflicts);

    auto* buttons = new QHBoxLayout;
    m_ok = AssignmentsDlgButton(QStringLiteral("OK"), "ok");
    m_ok->setDefault(true);
    m_cancel = AssignmentsDlgButton(QStringLiteral("Cancel"), "cancel");
    m_print = AssignmentsDlgButton(QStringLiteral("Print"), "print");
    m_undo = AssignmentsDlgButton(QStringLiteral("Undo"), "undo");
    m_help = AssignmentsDlgButton(QStringLiteral("Help"), "help");
    buttons->addStretch();
    for (QPushButton* button : {m_ok, m_cancel, m_print, m_undo, m_help})
        buttons->addWidget(button);

    auto* left = new QVBoxLayout;
    left->addWidget(range);
    left->addWidget(settings, 1);
    // Setting the layout on the dialog makes it the parent of the group boxes and buttons, which
    // were created without one. From then on Qt deletes them together with the dialog.
    auto* layout = new QGridLayout(this);
    layout->addLayout(left, 0, 0);
    layout->addWidget(entries, 0, 1);
    layout->addLayout(buttons, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(0, 1);
    resize(880, 560);

    connect(m_displayEntries, &QPushButton::clicked, this, &CAssignmentsDlg::OnDisplayEntries);
    connect(m_autoAssign, &QPushButton::clicked, this, &CAssignmentsDlg::OnAutoAssign);
    connect(m_showConflicts, &QPushButton::clicked, this, &CAssignmentsDlg::OnShowConflicts);
    connect(m_undo, &QPushButton::clicked, this, &CAssignmentsDlg::OnUndo);
    connect(m_print, &QPushButton::clicked, this, &CAssignmentsDlg::OnPrint);
    connect(m_help, &QPushButton::clicked, this, &CAssignmentsDlg::OnHelp);
    connect(m_ok, &QPushButton::clicked, this, &CAssignmentsDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CAssignmentsDlg::reject);
    connect(m_avoidConflicts, &QCheckBox::clicked, this, &CAssignmentsDlg::UpdateAssignmentControls);
    // The activated signal comes only from a choice by the user, so code that sets the index
    // itself has to call OnSelchangeAssignment, as OnInitDialog does.
    connect(m_assignment, &QComboBox::activated, this, &CAssignmentsDlg::OnSelchangeAssignment);
    connect(m_startDate, &QDateEdit::dateChanged, this, &CAssignmentsDlg::OnStartDateChange);
    connect(m_endDate, &QDateEdit::dateChanged, this, &CAssignmentsDlg::OnEndDateChange);
    connect(m_grid, &CGridCtrl::CellClicked, this, &CAssignmentsDlg::OnGridClick);
    connect(m_grid, &CGridCtrl::CellBeginEdit, this, &CAssignmentsDlg::OnGridBeginEdit);
    connect(m_grid, &CGridCtrl::CellEndEdit, this, &CAssignmentsDlg::OnGridEndEdit);
}

// The list is filled before the window opens, so that an empty one can end the call with
// NoBrothersResult. OnInitDialog asks for the list again and gets the remembered answer.
int CAssignmentsDlg::DoModal() {
    // Without any brother the dialog is of no use; it is not shown.
    if (!FillAssignmentList()) return NoBrothersResult;
    return CResizingDialog::DoModal();
}

bool CAssignmentsDlg::FillAssignmentList() {
    // Runs once per dialog object: a second call neither reads the brothers again nor repeats the
    // error message, but returns the first result.
    if (m_bListFilled) return m_bListUsable;
    m_bListFilled = true;
    m_assignment->clear();
    CLumevoApp* app = AfxGetApp();
    CDatabase* database = app ? app->GetDatabase() : nullptr;
    QList<std::pair<QString, int>> duties;
    for (int duty = 0; duty < CAssignmentRows::DutyCount; ++duty) {
        FillBrothersByFlag(database, CAssignmentsStore::DutyFlagColumn(duty), nullptr,
                           &m_brothers[size_t(duty)], false, false);
        // A duty without brothers is left out of the list but keeps its empty entry in m_brothers,
        // which OnInitDialog uses to hide the duty's column.
        if (m_brothers[size_t(duty)].isEmpty()) continue;
        duties.append({duty == CAssignmentRows::Miscellaneous ? AssignmentsDlgCustomLabel()
                                                              : LoadUiString(DutyListIds[size_t(duty)]),
                       duty});
    }
    // The list is sorted by its texts.
    QCollator collator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Sorting separates the position in the list from the duty index, which is why each text
    // travels with its duty. Equal texts keep the order of the duties because the sort is stable.
    std::stable_sort(duties.begin(), duties.end(),
                     [&](const auto& a, const auto& b) { return collator.compare(a.first, b.first) < 0; });
    // The duty goes in as item data, and SelectedDuty reads it from there. The combo box index
    // must not be used as a duty.
    for (const auto& [text, duty] : duties)
        m_assignment->addItem(text, duty);
    m_bListUsable = m_assignment->count() > 0;
    if (!m_bListUsable)
        CServices::message(LoadUiString(NoBrothersId), MsgIcon::Error, MsgButtons::Ok, NoBrothersId);
    return m_bListUsable;
}

void CAssignmentsDlg::OnInitDialog() {
    CResizingDialog::OnInitDialog();
    if (CLumevoApp* app = AfxGetApp()) {
        m_ignoreLocalSpeakers->setChecked(
            app->GetNumberSetting(Section, QStringLiteral("IgnoreLocalSpeaker"), 0) != 0);
        // Two weeks are preselected when nothing has been stored yet.
        m_weeks->setCurrentIndex(app->GetNumberSetting(Section, QStringLiteral("NumWeeks"), 2));
        m_avoidConflicts->setChecked(app->GetNumberSetting(Section, QStringLiteral("AvoidConflict"), 0) != 0);
    }
    // This box is not among the stored settings and starts unticked each time the dialog opens.
    m_includeAllDates->setChecked(false);
    FillAssignmentList();
    m_assignment->setCurrentIndex(m_assignment->count() > 0 ? 0 : -1);
    // Setting the index in code does not send activated, so the starting names are filled by this
    // direct call.
    OnSelchangeAssignment();
    SetupGrid();
    UpdateAssignmentControls();
    // Hiding by zero width needs the columns made by SetupGrid. The columns stay in place, so a
    // duty's column is still its index plus 3, and ShowRows later fits only the first three
    // columns and leaves these widths alone.
    for (int duty = 0; duty < CAssignmentRows::DutyCount; ++duty)
        if (m_brothers[size_t(duty)].isEmpty()) m_grid->SetColumnWidth(CAssignmentRows::DutyColumn(duty), 0);
}

void CAssignmentsDlg::SetupGrid() {
    m_grid->SetImageList(CGridCtrl::CheckBoxImages(*m_grid));
    m_grid->clear();
    m_grid->SetColumnCount(CAssignmentRows::ColumnCount);
    m_grid->SetFixedRowCount(1);
    // The grid starts with the heading alone. Row 0 is the heading, so grid rows and the rows of
    // m_rows share the same numbers from 1 on.
    m_grid->SetRowCount(1);
    const QStringList headings = {LoadUiString(12300), LoadUiString(12301), LoadUiString(12302)};
    for (int column = 0; column < 3; ++column)
        m_grid->SetItemText(0, column, headings[column]);
    for (int duty = 0; duty < CAssignmentRows::DutyCount; ++duty)
        m_grid->SetItemText(0, CAssignmentRows::DutyColumn(duty),
                            duty == CAssignmentRows::Miscellaneous
                                ? AssignmentsDlgCustomLabel()
                                : LoadUiString(DutyHeadingIds[size_t(duty)]));
    m_grid->SetEditable(true);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->SetTrackFocusCell(false);
    m_grid->SetFrameFocusCell(false);
    m_grid->setDragEnabled(false);
    m_grid->SetRowResize(false);
    // Away rows are as high as the heading, date rows a little higher.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->GetRowHeight(0));
    m_grid->SetPrintMarginInfo(1, 1, 1, 1, 1, 1, 1);
    // The page header names what was printed, as the dialog's caption does.
    m_grid->SetPrintTitle(windowTitle());
}

// Gives the duty index from the item data, or -1 when nothing is selected. Callers must check for
// -1 before they index m_brothers with it.
int CAssignmentsDlg::SelectedDuty() const {
    return m_assignment->currentIndex() >= 0 ? m_assignment->currentData().toInt() : -1;
}

void CAssignmentsDlg::OnSelchangeAssignment() {
    m_startingName->clear();
    const int duty = SelectedDuty();
    // The names are added in the order of m_brothers, so the index chosen here is also valid in
    // the startingNames list that OnAutoAssign hands over.
    if (duty >= 0) m_startingName->addItems(m_brothers[size_t(duty)]);
    m_startingName->setCurrentIndex(m_startingName->count() > 0 ? 0 : -1);
    UpdateAssignmentControls();
}

// Derives every enabled state from the rows, the selected duty, the conflict box, the undo stack
// and m_bChanged, so it can be called at any time and in any order. Without rows only the date
// range, Cancel and Help are sure to remain usable; OK depends on m_bChanged and Undo on the
// snapshots.
void CAssignmentsDlg::UpdateAssignmentControls() {
    const bool hasRows = m_rows.Count() > 0;
    const bool conductor = SelectedDuty() == CAssignmentRows::Conductor;
    m_ok->setEnabled(m_bChanged);
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_showConflicts, m_print, m_autoAssign, m_assignment, m_startingName,
                                         m_includeAllDates, m_ignoreLocalSpeakers})
        control->setEnabled(hasRows);
    m_avoidConflicts->setEnabled(hasRows && !conductor);
    // The number of weeks matters only together with conflict avoidance, and neither is offered
    // for the conductor. For that duty both stay disabled even when the box is ticked.
    m_weeks->setEnabled(hasRows && m_avoidConflicts->isChecked() && !conductor);
    m_undo->setEnabled(!m_snapshots.IsEmpty());
}

void CAssignmentsDlg::OnStartDateChange() {
    // Drags the end along when the start passes it: with an end of 3 May, choosing 10 May as the
    // start makes the end 10 May too. The change calls OnEndDateChange in turn, which finds equal
    // dates and does nothing, so the two handlers cannot chase each other.
    if (m_startDate->date() > m_endDate->date()) m_endDate->setDate(m_startDate->date());
}

void CAssignmentsDlg::OnEndDateChange() {
    if (m_startDate->date() > m_endDate->date()) m_startDate->setDate(m_endDate->date());
}

void CAssignmentsDlg::OnDisplayEntries() {
    if (m_bChanged && AssignmentsDlgAsk(AlteredQuestionId, MsgButtons::YesNo) != IDYES) return;
    // Snapshots hold texts by row position and belong to the rows shown until now. Kept any
    // longer, Undo would write names of old dates into the new rows.
    m_snapshots.Clear();
    LoadEntries();
    UpdateAssignmentControls();
    AssignmentsDlgInform(m_rows.Count() == 0 ? NoEntriesId : EntriesShownId);
}

// Replaces the rows with those of the chosen range and clears m_bChanged, so the question about
// altered entries has to be asked before. After a failed read, the rows read up to the failure are
// shown and the error is reported once the grid draws again.
void CAssignmentsDlg::LoadEntries() {
    m_grid->SetRedraw(false);
    QString error;
    CLumevoApp* app = AfxGetApp();
    CDatabase* database = app ? app->GetDatabase() : nullptr;
    bool loaded = false;
    if (database)
        loaded = CAssignmentsStore::Load(*database, m_startDate->date(), m_endDate->date(), m_rows, error);
    ShowRows();
    m_grid->SetRedraw(true);
    m_bChanged = false;
    if (database && !loaded) CServices::message(error, MsgIcon::Error);
}

void CAssignmentsDlg::ShowRows() {
    // Going down to no rows first drops the old cells with their lists, images and item data, so
    // nothing of the previous range shows through in the new one.
    m_grid->setRowCount(0);
    // One more than the data rows because of the heading: 5 rows need 6 grid rows, numbered 0 to
    // 5.
    m_grid->SetRowCount(m_rows.Count() + 1);
    const int dateRowHeight = m_grid->GetRowHeight(0) + 5;
    for (int row = 1; row <= m_rows.Count(); ++row) {
        const CAssignmentRow& entry = m_rows.Row(row);
        for (int column = 0; column < CAssignmentRows::ColumnCount; ++column) {
            m_grid->SetItemText(row, column, entry.cells[size_t(column)]);
            // All cells start read-only, and ShowRowCells then opens the duty cells of unlocked
            // home rows. Dates, speakers, placeholder dates and further away talks therefore stay
            // closed to editing.
            m_grid->SetItemReadOnly(row, column, true);
        }
        m_grid->SetItemImage(row, 0, entry.image);
        if (entry.dateRow) {
            m_grid->SetItemData(row, 0, entry.id);
            m_grid->SetItemData(row, 2, entry.awayCount);
            m_grid->SetRowHeight(row, dateRowHeight);
        }
        ShowRowCells(row);
    }
    m_grid->ResetItemColours();
    for (int column = 0; column < 3; ++column)
        m_grid->resizeColumnToContents(column);
}

// The duty cells of a home row are lists while it is open and plain text while locked.
void CAssignmentsDlg::ShowRowCells(int row) {
    const CAssignmentRow& entry = m_rows.Row(row);
    // Rows without a box are placeholder dates and further away talks; they carry no duties to
    // choose and keep the read-only state set by ShowRows.
    if (entry.image == CAssignmentRows::NoBox) return;
    const bool open = entry.image == CAssignmentRows::OpenBox;
    for (int duty = 0; duty < CAssignmentRows::DutyCount; ++duty) {
        const int column = CAssignmentRows::DutyColumn(duty);
        QStringList choices;
        if (open) {
            if (entry.noneOffered) choices << m_rows.None();
            choices << m_brothers[size_t(duty)];
        }
        // A locked row passes an empty list, which takes the choices away from the cell, while its
        // text in m_rows is left as it was.
        m_grid->SetCellCombo(row, column, choices);
        m_grid->SetItemReadOnly(row, column, !open);
    }
}

// Refreshes the names alone after Undo or an automatic run. Lock images, lists and colours are not
// touched, which makes it cheaper than ShowRows and keeps the locks on screen.
void CAssignmentsDlg::ShowDutyTexts() {
    for (int row = 1; row <= m_rows.Count(); ++row)
        for (int duty = 0; duty < CAssignmentRows::DutyCount; ++duty) {
            const int column = CAssignmentRows::DutyColumn(duty);
            m_grid->SetItemText(row, column, m_rows.Text(row, column));
        }
}

// Only adds colour to marked cells and does not remove any, so ResetConflictColours has to run
// before a new marking.
void CAssignmentsDlg::ShowMarks() {
    // The colours are read at each marking.
    const QColor background = palette().color(QPalette::Highlight);
    const QColor text = palette().color(QPalette::HighlightedText);
    for (int row = 1; row <= m_rows.Count(); ++row)
        for (int column = 0; column < CAssignmentRows::ColumnCount; ++column)
            if (m_rows.Row(row).marked[size_t(column)]) {
                m_grid->SetItemBkColour(row, column, background);
                m_grid->SetItemFgColour(row, column, text);
            }
}

void CAssignmentsDlg::ResetConflictColours() {
    // Marks and colours are cleared together; if only the colours went, the next ShowMarks would
    // bring the old marks back.
    m_rows.ClearMarks();
    m_grid->ResetItemColours();
}

void CAssignmentsDlg::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::HelpContents)) {
        OnHelp();
        return;
    }
    CResizingDialog::keyPressEvent(event);
}

void CAssignmentsDlg::OnHelp() {
    if (CLumevoApp* app = AfxGetApp()) app->ShowHelpTopic(QStringLiteral("zvq-assignments.html"));
}

void CAssignmentsDlg::OnGridClick(int row, int column) {
    // Only the date cell carries the lock box. The row check also turns away clicks on the
    // heading, since IsRow starts at 1.
    if (column != 0 || !m_rows.IsRow(row)) return;
    CAssignmentRow& entry = m_rows.Row(row);
    if (entry.image == CAssignmentRows::NoBox) return;
    if (entry.image == CAssignmentRows::OpenBox) {
        entry.image = CAssignmentRows::LockedBox;
    } else {
        entry.image = CAssignmentRows::OpenBox;
        // From the first unlocking on, the row's lists offer brothers only. The flag is not set
        // back here, so further clicks do not bring the "(None)" choice back.
        entry.noneOffered = false;
    }
    m_grid->SetItemImage(row, 0, entry.image);
    ShowRowCells(row);
    for (int redrawn = 0; redrawn < CAssignmentRows::ColumnCount; ++redrawn)
        m_grid->RedrawCell(row, redrawn);
}

void CAssignmentsDlg::OnGridBeginEdit(int, int) {
    // Opening a cell already counts as a change, even if the same name is chosen again. The
    // snapshot must be taken now, while m_rows still holds the old text, because OnGridEndEdit
    // overwrites it.
    m_bChanged = true;
    PushUndoSnapshot();
    UpdateAssignmentControls();
}

void CAssignmentsDlg::OnGridEndEdit(int row, int column) {
    // Brings the chosen name into m_rows, which is what Undo, the conflict marking and saving
    // read. A name left in the grid alone would not be saved.
    m_rows.SetText(row, column, m_grid->GetItemText(row, column));
}

void CAssignmentsDlg::PushUndoSnapshot() {
    m_snapshots.Push(m_rows);
}

void CAssignmentsDlg::OnUndo() {
    m_grid->SetRedraw(false);
    // Restores the duty texts in m_rows first, and ShowDutyTexts then carries them to the grid.
    // m_bChanged stays set, so OK remains available after the last step is undone.
    m_snapshots.Pop(m_rows);
    ShowDutyTexts();
    m_grid->SetRedraw(true);
    UpdateAssignmentControls();
}

void CAssignmentsDlg::OnAutoAssign() {
    const int answer = AssignmentsDlgAsk(KeepQuestionId, MsgButtons::YesNoCancel);
    // Cancel leaves before anything is touched. Of the other answers, Yes sets the keep option and
    // No clears it.
    if (answer == IDCANCEL) return;
    // Must come before Run, which rewrites names in m_rows, so that one Undo takes back the whole
    // automatic run.
    PushUndoSnapshot();
    m_grid->SetRedraw(false);
    ResetConflictColours();
    AutoAssignOptions options;
    options.duty = SelectedDuty();
    // Without a selection the duty is -1, which would be out of range as an index; the list of
    // duty 0 is taken instead and goes unused, since Run is called only for a duty of 0 or more.
    options.startingNames = m_brothers[size_t(std::max(0, options.duty))];
    options.startingIndex = std::max(0, m_startingName->currentIndex());
    options.keep = answer == IDYES;
    options.includeAllDates = m_includeAllDates->isChecked();
    options.avoidConflicts = m_avoidConflicts->isChecked();
    options.weeks = std::max(0, m_weeks->currentIndex());
    options.localCongregation = m_strLocalCongregation;
    if (options.duty >= 0) CAutoAssignment(m_rows, m_brothers, options).Run();
    ShowDutyTexts();
    m_grid->SetRedraw(true);
    m_bChanged = true;
    UpdateAssignmentControls();
    AssignmentsDlgInform(AssignDoneId);
}

void CAssignmentsDlg::OnShowConflicts() {
    m_grid->SetRedraw(false);
    // Marks from an earlier run are dropped first, so names corrected since then lose their
    // colour.
    ResetConflictColours();
    CConflictMarking(m_rows, m_brothers).Run();
    ShowMarks();
    m_grid->SetRedraw(true);
}

void CAssignmentsDlg::OnPrint() {
    CLumevoApp* app = AfxGetApp();
    if (!app) return;
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    // Selection, page range and current page are switched off because Print receives only the
    // printer and puts out the grid as a whole.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (app->DoPrintDialog(dialog) == IDOK) m_grid->Print(printer);
}

void CAssignmentsDlg::accept() {
    CLumevoApp* app = AfxGetApp();
    if (!app) return;
    // The settings are stored before the rows, so they are kept even when saving the rows fails
    // and the dialog stays open.
    app->SetNumberSetting(Section, QStringLiteral("IgnoreLocalSpeaker"),
                          m_ignoreLocalSpeakers->isChecked() ? 1 : 0);
    app->SetNumberSetting(Section, QStringLiteral("NumWeeks"), std::max(0, m_weeks->currentIndex()));
    app->SetNumberSetting(Section, QStringLiteral("AvoidConflict"), m_avoidConflicts->isChecked() ? 1 : 0);
    QString error;
    CDatabase* database = app->GetDatabase();
    if (!database || !CAssignmentsStore::Save(*database, m_rows, error)) {
        // Nothing was written; the edits stay for another try.
        CServices::message(error, MsgIcon::Error);
        return;
    }
    done(IDOK);
}

void CAssignmentsDlg::reject() {
    // Asks only when there is something to lose. Any answer but Yes keeps the dialog open with its
    // edits and undo steps.
    if (m_bChanged && AssignmentsDlgAsk(ChangesLostId, MsgButtons::YesNo) != IDYES) return;
    CResizingDialog::reject();
}
