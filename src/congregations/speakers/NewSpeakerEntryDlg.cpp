/*
 * Lets the user enter a speaker's details and choose talks, either by clicking a grid or by typing
 * a list of numbers. SetSpeaker and SetTalks must come before the dialog opens, as OnInitDialog
 * copies their values into the controls. The talk choices live in m_choices: a grid click changes
 * them and rewrites the typed list, while typed text reaches them only through "Update Grid". That
 * button's enabled state doubles as the mark of typed text not yet applied, and grid clicks are
 * refused while it is set. GetEntry returns what the last successful OK stored.
 */
#include "NewSpeakerEntryDlg.h"

#include "DateTimeText.h"
#include "GridCtrl.h"
#include "LabelSettings.h"
#include "LumevoApp.h"
#include "NameEdit.h"
#include "Recordset.h"
#include "Services.h"
#include "TalkNumbersFilter.h"
#include "TextTokens.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
const QString UpdateGridReminder = QStringLiteral(
    "Please click \"Update Grid\" next to the talk number entry box before trying to use the talk grid.");
// The star is a separator too, so that in "5, *10" the token looked up is the bare number 10.
const QString TokenSeparators = QStringLiteral(" *,");

// Gives null when there is no application, no database or one that is not open, so callers need a
// single test.
CDatabase* Database() {
    CLumevoApp* app = AfxGetApp();
    CDatabase* database = app ? app->GetDatabase() : nullptr;
    return database && database->IsOpen() ? database : nullptr;
}
} // namespace

CNewSpeakerEntryDlg::CNewSpeakerEntryDlg(QWidget* parent)
    : CDialogBase(parent, QStringLiteral("zvq-speaker-entry.html")),
      m_highlight(palette().color(QPalette::Highlight)),
      m_highlightText(palette().color(QPalette::HighlightedText)) {
    setWindowTitle(QStringLiteral("New Speaker Entry"));
    // Without tracking, move events arrive only while a button is held, and mouseMoveEvent could
    // not clear the talk info as the pointer leaves the grid.
    setMouseTracking(true);
    auto* layout = new QGridLayout(this);

    auto* details = new QGroupBox(QStringLiteral("New Details"));
    auto* detailsLayout = new QFormLayout(details);
    m_speaker = new CNameEdit;
    m_speaker->setObjectName(QStringLiteral("speaker"));
    detailsLayout->addRow(QStringLiteral("Speaker:"), m_speaker);
    layout->addWidget(details, 0, 0);

    auto* assignments = new QGroupBox(QStringLiteral("Assignments:"));
    auto* assignmentsLayout = new QVBoxLayout(assignments);
    m_awaySpeaker = new QCheckBox(QStringLiteral("Away Speaker"));
    m_awaySpeaker->setObjectName(QStringLiteral("awaySpeaker"));
    m_ministerialServant = new QCheckBox(QStringLiteral("Ministerial Servant"));
    m_ministerialServant->setObjectName(QStringLiteral("ministerialServant"));
    assignmentsLayout->addWidget(m_awaySpeaker);
    assignmentsLayout->addWidget(m_ministerialServant);
    layout->addWidget(assignments, 1, 0);

    auto* memoLayout = new QFormLayout;
    m_notesLabel = new QLabel;
    m_notes = new QLineEdit;
    m_notes->setObjectName(QStringLiteral("notes"));
    memoLayout->addRow(m_notesLabel, m_notes);
    for (int i = 0; i < 5; ++i) {
        m_memoLabels[i] = new QLabel;
        m_memos[i] = new QLineEdit;
        m_memos[i]->setObjectName(QStringLiteral("memo%1").arg(i + 1));
        memoLayout->addRow(m_memoLabels[i], m_memos[i]);
    }
    layout->addLayout(memoLayout, 2, 0);

    auto* talks = new QGroupBox(QStringLiteral("Talk Numbers"));
    auto* talksLayout = new QVBoxLayout(talks);
    m_talkGrid = new CGridCtrl;
    m_talkGrid->setObjectName(QStringLiteral("talkGrid"));
    talksLayout->addWidget(m_talkGrid);
    auto* typed = new QHBoxLayout;
    m_talkNumbers = new QLineEdit;
    m_talkNumbers->setObjectName(QStringLiteral("talkNumbers"));
    m_updateGrid = new QPushButton(QStringLiteral("Update Grid"));
    m_updateGrid->setObjectName(QStringLiteral("updateGrid"));
    // Disabled means that the typed list and the grid agree, which is the state the dialog opens
    // in.
    m_updateGrid->setEnabled(false);
    // Push buttons in a dialog are auto-default unless told otherwise; this keeps Enter in a text
    // box from pressing this one.
    m_updateGrid->setAutoDefault(false);
    typed->addWidget(m_talkNumbers);
    typed->addWidget(m_updateGrid);
    talksLayout->addLayout(typed);
    m_talkInfo = new QLabel;
    m_talkInfo->setObjectName(QStringLiteral("talkInfo"));
    m_talkInfo->setAlignment(Qt::AlignCenter);
    m_talkInfo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    talksLayout->addWidget(m_talkInfo);
    for (const char* text :
         {"Left click a talk number to specify whether it is assigned or not. If assigned, it will be "
          "highlighted.",
          "Right click a talk number to specify whether it is one of the speaker's favourite talks. "
          "Favourite "
          "talks will be underlined.",
          "Or type the talk numbers separated by commas, with a \"*\" before each favourite talk, and click "
          "\"Update Grid\". Eg: 1, 5, *10, 50"}) {
        auto* label = new QLabel(QString::fromUtf8(text));
        label->setWordWrap(true);
        talksLayout->addWidget(label);
    }
    // Spans rows 0 to 2, beside the three blocks of the left column.
    layout->addWidget(talks, 0, 1, 3, 1);

    auto* excluded = new QGroupBox(QStringLiteral("Excluded Talk Outlines"));
    auto* excludedLayout = new QVBoxLayout(excluded);
    m_excludedGrid = new CGridCtrl;
    m_excludedGrid->setObjectName(QStringLiteral("excludedGrid"));
    excludedLayout->addWidget(m_excludedGrid);
    layout->addWidget(excluded, 3, 0, 1, 2);

    auto* buttons = new QDialogButtonBox;
    m_ok = buttons->addButton(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("ok"));
    buttons->addButton(QDialogButtonBox::Cancel);
    buttons->addButton(QDialogButtonBox::Help);
    layout->addWidget(buttons, 4, 0, 1, 2);

    connect(buttons, &QDialogButtonBox::accepted, this, &CNewSpeakerEntryDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNewSpeakerEntryDlg::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &CNewSpeakerEntryDlg::ShowHelp);
    connect(m_speaker, &QLineEdit::textChanged, this, &CNewSpeakerEntryDlg::OnChangeSpeaker);
    // Only the user's edits count: the dialog's own rewrites of the box do not.
    connect(m_talkNumbers, &QLineEdit::textEdited, this, &CNewSpeakerEntryDlg::OnChangeTalkNumbers);
    connect(m_updateGrid, &QPushButton::clicked, this, &CNewSpeakerEntryDlg::OnUpdateGrid);
    connect(m_talkGrid, &CGridCtrl::CellClicked, this, &CNewSpeakerEntryDlg::OnTalkGridClick);
    connect(m_talkGrid, &CGridCtrl::cellEntered, this, &CNewSpeakerEntryDlg::OnTalkGridHover);
    // cellEntered is emitted only with mouse tracking on, and the hover text depends on it.
    m_talkGrid->setMouseTracking(true);
    // Mouse events of a scrolling view go to its viewport, so a filter on the grid itself would
    // miss the presses. Right clicks are taken from there; left clicks come through CellClicked.
    m_talkGrid->viewport()->installEventFilter(this);
    m_talkNumbers->installEventFilter(this);
    // Qt calls the filter installed last first, so this one gets each event before the dialog's
    // own filter does.
    m_talkNumbers->installEventFilter(new CTalkNumbersFilter(this));
}

// Fills the members only, not the controls, so a call after OnInitDialog would not show. A record
// with fewer than five memos gives empty text for the rest, and any flag other than 0 counts as
// ticked.
void CNewSpeakerEntryDlg::SetSpeaker(const CCongregationSpeakerRecord& speaker) {
    m_strSpeaker = speaker.Speaker;
    m_strNotes = speaker.Notes;
    for (int i = 0; i < 5; ++i)
        m_strMemos[i] = speaker.Memos.value(i);
    m_bAwaySpeaker = speaker.AwaySpeaker != 0;
    m_bMinisterialServant = speaker.MinisterialServant != 0;
    SetTalks(speaker.Talks, speaker.Favourites);
}

void CNewSpeakerEntryDlg::SetTalks(const QStringList& talks, const QStringList& favourites) {
    m_choices.SetTalks(talks, favourites);
}

// Reads the members, not the controls: before a successful OK it returns what SetSpeaker stored.
// The memo list has five entries, empty ones included, so a memo's place identifies it. The talk
// choices are not copied here.
CSpeakerEntry CNewSpeakerEntryDlg::GetEntry() const {
    CSpeakerEntry entry;
    entry.Speaker = m_strSpeaker;
    entry.Notes = m_strNotes;
    entry.AwaySpeaker = m_bAwaySpeaker;
    entry.MinisterialServant = m_bMinisterialServant;
    for (const QString& memo : m_strMemos)
        entry.Memos << memo;
    return entry;
}

void CNewSpeakerEntryDlg::OnInitDialog() {
    QStringList labels;
    GetMemoLabels(QStringLiteral("SpeakerMem"), labels, true);
    for (int i = 0; i < 5; ++i)
        m_memoLabels[i]->setText(labels.value(i));
    m_notesLabel->setText(GetNotesLabel(QStringLiteral("SpeakerMem"), true));
    m_awaySpeaker->setEnabled(m_bAwaySpeakerEnabled);

    CreateExcludedTalksGrid();
    // Adds the cells to m_choices, so it has to run before the typed list is built from the
    // choices below.
    CreateTalkGrid();
    if (CLumevoApp* app = AfxGetApp()) app->LoadTalkThemeMap(m_mapTalkThemes);

    m_speaker->setText(m_strSpeaker);
    m_notes->setText(m_strNotes);
    for (int i = 0; i < 5; ++i) {
        m_memos[i]->setText(m_strMemos[i]);
        // A longer stored memo stays whole; OK asks for it to be shortened.
        m_memos[i]->setMaxLength(std::max<int>(MemoLength, m_strMemos[i].size()));
    }
    m_awaySpeaker->setChecked(m_bAwaySpeaker);
    m_ministerialServant->setChecked(m_bMinisterialServant);
    // setText does not emit textEdited, so filling the box here leaves "Update Grid" disabled.
    m_talkNumbers->setText(BuildTalkNumbersText());
    // Called directly because setting an empty name on an empty box emits no textChanged, and OK
    // would stay enabled without a name.
    OnChangeSpeaker();
}

// Row 0 holds the headings, and each record adds one row below it. Without an open database the
// grid keeps the headings alone.
void CNewSpeakerEntryDlg::CreateExcludedTalksGrid() {
    CGridCtrl& grid = *m_excludedGrid;
    grid.SetColumnCount(3);
    grid.SetFixedRowCount(1);
    grid.SetRowCount(1);
    grid.SetItemText(0, 0, QStringLiteral("Talk No."));
    grid.SetItemText(0, 1, QStringLiteral("Exclude From"));
    grid.SetItemText(0, 2, QStringLiteral("Notes"));
    grid.SetListMode(true);
    grid.SetEditable(false);
    // Database errors here pass on to whoever opens the dialog.
    CDatabase* database = Database();
    if (!database) return;
    CRecordset recordset(database);
    recordset.Open(
        CRecordset::snapshot,
        QStringLiteral("SELECT * FROM [Public Talk Titles] WHERE Exclude = -1 ORDER BY [Talk Number]"),
        CRecordset::readOnly);
    for (; !recordset.IsEOF(); recordset.MoveNext()) {
        const int row = grid.GetRowCount();
        grid.SetRowCount(row + 1);
        grid.SetItemText(row, 0, recordset.GetFieldValue(QStringLiteral("Talk Number")));
        // A missing or unreadable date leaves the cell blank; the row is still listed.
        const QDateTime from = ReadDateText(recordset.GetFieldValue(QStringLiteral("Exclude From")));
        grid.SetItemText(row, 1,
                         from.isValid() ? QLocale::system().toString(from.date(), QLocale::ShortFormat)
                                        : QString());
        grid.SetItemText(row, 2, recordset.GetFieldValue(QStringLiteral("Notes")));
    }
    grid.resizeColumnsToContents();
    grid.horizontalHeader()->setStretchLastSection(true);
}

// Lays the talk numbers out row by row. A cell's index is its place in the sorted list, not its
// talk number, so gaps in the numbering leave no holes. The index becomes a place by division and
// remainder, and the click handlers reverse this with row * TalkColumns + column.
void CNewSpeakerEntryDlg::CreateTalkGrid() {
    CGridCtrl& grid = *m_talkGrid;
    grid.SetColumnCount(TalkColumns);
    grid.SetEditable(false);
    grid.setSelectionMode(QAbstractItemView::NoSelection);
    if (CDatabase* database = Database()) {
        try {
            CRecordset recordset(database);
            recordset.Open(
                CRecordset::snapshot,
                QStringLiteral("SELECT [Talk Number] FROM [Public Talk Titles] ORDER BY [Talk Number]"),
                CRecordset::readOnly);
            for (; !recordset.IsEOF(); recordset.MoveNext())
                m_choices.AddCell(recordset.GetFieldValue(QStringLiteral("Talk Number")));
        } catch (const CDBException& e) {
            // Unlike in the excluded grid, the error stops here: the dialog still opens, with the
            // cells read before the failure.
            CServices::message(e.m_strError, MsgIcon::Error);
        }
    }
    const int cells = m_choices.GetCellCount();
    // Rounds up so that a part-filled last row is counted. If TalkColumns were 10, 23 cells would
    // give (23 + 9) / 10 = 3 rows and no cells would give 9 / 10 = 0.
    grid.SetRowCount((cells + TalkColumns - 1) / TalkColumns);
    for (int cell = 0; cell < cells; ++cell) {
        grid.SetItemText(cell / TalkColumns, cell % TalkColumns, m_choices.GetCellText(cell));
        ShowCell(cell);
    }
    // Every column fits a four-digit talk number, so no number is cut short.
    const int cellWidth = grid.fontMetrics().horizontalAdvance(QStringLiteral("9999")) + 12;
    grid.horizontalHeader()->setMinimumSectionSize(cellWidth);
    grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Room for the scroll bar and both frame edges is added to the columns, or a visible scroll
    // bar would take its width from them.
    grid.setMinimumWidth(TalkColumns * cellWidth + grid.verticalScrollBar()->sizeHint().width() +
                         2 * grid.frameWidth());
}

// Brings one grid cell into line with m_choices, and has to be called after each change to that
// cell's state. Nothing flows back from the grid to the choices.
void CNewSpeakerEntryDlg::ShowCell(int cell) {
    const int row = cell / TalkColumns;
    const int column = cell % TalkColumns;
    if (!m_talkGrid->HasItem(row, column)) return;
    const TalkCellState state = m_choices.GetState(cell);
    m_talkGrid->SetItemData(row, column, state);
    m_talkGrid->SetItemAlignment(row, column, Qt::AlignCenter);
    const bool assigned = CSpeakerTalkChoices::IsAssigned(state);
    // Colours and font are set for unassigned cells as well, since the cell may have been
    // highlighted or underlined before. The font starts from the grid's own each time, so an old
    // underline does not linger.
    m_talkGrid->SetItemBkColour(row, column, assigned ? m_highlight : QColor());
    m_talkGrid->SetItemFgColour(row, column, assigned ? m_highlightText : QColor());
    QFont font = m_talkGrid->font();
    font.setUnderline(m_choices.IsUnderlined(cell));
    m_talkGrid->SetItemFont(row, column, font);
    m_talkGrid->RedrawCell(row, column);
}

QString CNewSpeakerEntryDlg::BuildTalkNumbersText() {
    return m_choices.BuildTalkNumbersText();
}

void CNewSpeakerEntryDlg::OnChangeSpeaker() {
    m_ok->setEnabled(!m_speaker->text().isEmpty());
}

// Marks the typed list as not applied. Typing the old text back does not clear the mark; only a
// successful "Update Grid" does.
void CNewSpeakerEntryDlg::OnChangeTalkNumbers() {
    m_updateGrid->setEnabled(true);
}

// Names the offending number in a message and returns false, leaving the typed text for the user
// to correct. Neither the grid nor the choices are changed here.
bool CNewSpeakerEntryDlg::CheckTypedList() {
    QString invalid;
    if (m_choices.ValidateTalkNumbersText(m_talkNumbers->text(), invalid)) return true;
    CServices::message(
        QStringLiteral("The talk numbers list includes an invalid talk number: %1").arg(invalid),
        MsgIcon::Error);
    return false;
}

// The text is checked in full before it is applied, so an invalid number leaves the choices as
// they were and the button enabled. Any cell may change, so each is redrawn, with painting held
// back until the last one is done.
void CNewSpeakerEntryDlg::OnUpdateGrid() {
    if (!CheckTypedList()) return;
    m_talkGrid->setUpdatesEnabled(false);
    m_choices.ApplyTalkNumbersText(m_talkNumbers->text());
    for (int cell = 0; cell < m_choices.GetCellCount(); ++cell)
        ShowCell(cell);
    m_talkGrid->setUpdatesEnabled(true);
    // Clears the mark of unapplied text, after which grid clicks are accepted again.
    m_updateGrid->setEnabled(false);
}

// A grid click rewrites the typed list, so accepting one now would wipe out what the user has
// typed but not applied.
bool CNewSpeakerEntryDlg::RefusedWhileTyped() {
    if (!m_updateGrid->isEnabled()) return false;
    CServices::message(UpdateGridReminder, MsgIcon::Warning);
    return true;
}

void CNewSpeakerEntryDlg::OnTalkGridClick(int row, int column) {
    const int cell = row * TalkColumns + column;
    // The empty-cell test comes first, so a click on a blank place after the last number is
    // ignored without the reminder.
    if (m_choices.GetCellText(cell).isEmpty() || RefusedWhileTyped()) return;
    m_choices.Click(cell);
    ShowCell(cell);
    m_talkNumbers->setText(BuildTalkNumbersText());
}

void CNewSpeakerEntryDlg::OnTalkGridRightClick(int row, int column) {
    const int cell = row * TalkColumns + column;
    if (m_choices.GetCellText(cell).isEmpty() || RefusedWhileTyped()) return;
    // False means the choice did not change, so there is nothing to redraw or rewrite.
    if (!m_choices.RightClick(cell)) return;
    ShowCell(cell);
    m_talkNumbers->setText(BuildTalkNumbersText());
}

void CNewSpeakerEntryDlg::OnTalkGridHover(int row, int column) {
    ShowTalkInfo(m_choices.GetCellText(row * TalkColumns + column));
}

// Shows the theme of a talk, or clears the line when the text is empty, not a number or not in the
// map.
void CNewSpeakerEntryDlg::ShowTalkInfo(const QString& talkNumber) {
    bool number = false;
    const int talk = talkNumber.toInt(&number);
    // The range is checked before the cast because the map's keys are 16 bits wide: 65537 would
    // otherwise wrap round to 1 and show the theme of talk 1.
    const auto found = number && talk >= 0 && talk <= 0xFFFF ? m_mapTalkThemes.constFind(quint16(talk))
                                                             : m_mapTalkThemes.cend();
    if (found == m_mapTalkThemes.cend()) {
        m_talkInfo->clear();
        return;
    }
    m_talkInfo->setText(QStringLiteral("%1 (%2)").arg(found->value_or(QString()), QString::number(talk)));
}

void CNewSpeakerEntryDlg::ShowTalkInfoAtCaret(int position) {
    int start = 0;
    int end = 0;
    ShowTalkInfo(
        CTextTokens::GetTokenAtPosition(m_talkNumbers->text(), position, TokenSeparators, &start, &end));
}

// Only watches: each event goes on to the base class, so typing and clicking work as usual.
bool CNewSpeakerEntryDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_talkNumbers) {
        // On release the key has already moved the caret; on press the position would still be the
        // old one.
        if (event->type() == QEvent::KeyRelease) ShowTalkInfoAtCaret(m_talkNumbers->cursorPosition());
        // The filter sees the press before the box handles it, so the caret has not moved yet. The
        // position is worked out from the point clicked instead.
        if (event->type() == QEvent::MouseButtonPress)
            ShowTalkInfoAtCaret(
                m_talkNumbers->cursorPositionAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
    } else if (watched == m_talkGrid->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The event was sent to the viewport, so its point is already in the coordinates indexAt
        // expects. A press below the last row gives an invalid index and is ignored.
        const QModelIndex index = m_talkGrid->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::RightButton && index.isValid())
            OnTalkGridRightClick(index.row(), index.column());
    }
    return CDialogBase::eventFilter(watched, event);
}

void CNewSpeakerEntryDlg::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // A move event at the same point is not a real movement and must not wipe the info that the
    // keyboard or the grid has just put up.
    if (point != m_lastMouse) {
        m_lastMouse = point;
        m_talkInfo->clear();
    }
    CDialogBase::mouseMoveEvent(event);
}

void CNewSpeakerEntryDlg::accept() {
    // A typed list not applied with "Update Grid" is only checked: the grid decides.
    const bool checked = !m_updateGrid->isEnabled() || CheckTypedList();
    // Runs before either refusal below, so it may be called several times, once for each press of
    // OK, before the dialog closes.
    m_choices.CollectChanges();
    if (!checked) return;
    for (QLineEdit* memo : m_memos) {
        // Needed although the boxes have a length limit, because OnInitDialog raises that limit
        // for a stored memo that is already longer. The first one found gets the focus.
        if (memo->text().size() > MemoLength) {
            CServices::message(QStringLiteral("Please enter no more than %1 characters.").arg(MemoLength),
                               MsgIcon::Error);
            memo->setFocus();
            return;
        }
    }
    // The members are written only after all checks have passed, so a refused OK or a Cancel
    // leaves GetEntry with the earlier values.
    m_strSpeaker = m_speaker->text();
    m_strNotes = m_notes->text();
    for (int i = 0; i < 5; ++i)
        m_strMemos[i] = m_memos[i]->text();
    m_bAwaySpeaker = m_awaySpeaker->isChecked();
    m_bMinisterialServant = m_ministerialServant->isChecked();
    CDialogBase::accept();
}
