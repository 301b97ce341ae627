/*
 * Keeps the grid of past talks in the talk entry dialog: fills it, sorts it, marks the selected
 * speaker's talks and answers clicks. The rows are built from m_pTalkHistoryData, and next to its
 * text each cell carries a number that the sort compares. Marking can pull the speaker's talks to
 * the top, so a row number holds only until the next sort or marking. A left click selects a talk
 * or sorts, while a right click stores the talk in m_strPickedTalk, which both menu commands then
 * work on.
 */
#include "HomeTalkEntryDlg.h"

#include "AwayTalkLists.h"
#include "DBException.h"
#include "GridCtrl.h"
#include "LastGivenByDlg.h"
#include "LumevoApp.h"
#include "MyComboBox.h"
#include "Services.h"
#include "SortedList.h"
#include "TalkHistoryData.h"
#include "TalkHistoryRows.h"
#include "UiText.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {
constexpr int kTalkHeadingId = 12117;
constexpr int kDateHeadingId = 12097;
constexpr int kAddTalkQuestionId = 12174;
constexpr int kMarkedWeight = 800;
constexpr int kNormalWeight = 400;
const QString kPreferences = QStringLiteral("Preferences");
const QString kSortColumn = QStringLiteral("SortColumn");
const QString kSortAscend = QStringLiteral("SortAscend");
} // namespace

// Row 0 becomes the fixed heading, so the other methods count talks from row 1 and take a click on
// row 0 as a click on a heading.
void CHomeTalkEntryDlg::SetupTalkHistoryGrid() {
    CGridCtrl& grid = *m_gridTalkHistory;
    grid.SetColumnCount(2);
    grid.SetFixedRowCount(1);
    grid.SetItemText(0, 0, LoadUiString(kTalkHeadingId));
    grid.SetItemText(0, 1, LoadUiString(kDateHeadingId));
    // The two columns share the grid's width; the last one takes what the first leaves.
    grid.horizontalHeader()->setStretchLastSection(true);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.horizontalHeader()->setSectionsClickable(true);
    grid.SetListMode(true);
    grid.SetSingleRowSelection(true);
    grid.SetEditable(false);
}

void CHomeTalkEntryDlg::FillTalkHistory() {
    CGridCtrl& grid = *m_gridTalkHistory;
    grid.setUpdatesEnabled(false);
    // With no history data the list is empty and only the heading row remains.
    const std::vector<TalkHistoryRow> rows = m_pTalkHistoryData
                                                 ? BuildTalkHistoryRows(*m_pTalkHistoryData, m_dtDate)
                                                 : std::vector<TalkHistoryRow>();
    // One row more than there are talks, for the heading: 3 talks give 4 rows, and rows[0] lands
    // in grid row 1.
    grid.SetRowCount(int(rows.size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = int(i) + 1;
        grid.SetItemText(row, 0, rows[i].Text);
        // Sorting and the search in OnAddToAssignedTalks read this number and not the text, which
        // may carry a mark.
        grid.SetItemData(row, 0, rows[i].TalkNumber);
        grid.SetItemText(row, 1, TalkHistoryDateText(rows[i].Date));
        grid.SetItemData(row, 1, TalkHistoryDateKey(rows[i].Date));
    }

    CLumevoApp* app = AfxGetApp();
    // The fallback for both settings is 1: by date, ascending.
    const int column = app ? app->GetNumberSetting(kPreferences, kSortColumn, 1) : 1;
    const int ascend = app ? app->GetNumberSetting(kPreferences, kSortAscend, 1) : 1;
    SortTalkHistory(column != 0 ? 1 : 0, ascend != 0);

    grid.resizeColumnsToContents();
    grid.AutoSizeRows();
    grid.setUpdatesEnabled(true);
    grid.viewport()->update();
}

void CHomeTalkEntryDlg::SortTalkHistory() {
    SortTalkHistory(m_gridTalkHistory->GetSortColumn() != 0 ? 1 : 0, m_gridTalkHistory->GetSortAscending());
}

// The comparison gets two row numbers and looks up their keys in the sorted column. It must be
// true only when row a belongs strictly before row b, so equal keys give false.
void CHomeTalkEntryDlg::SortTalkHistory(int column, bool ascending) {
    CGridCtrl& grid = *m_gridTalkHistory;
    grid.SortItems(column, ascending, [&grid, column](int a, int b) {
        const qint64 first = grid.GetItemData(a, column);
        const qint64 second = grid.GetItemData(b, column);
        return (column == 0 ? CompareTalkNumbers(first, second) : CompareTalkDates(first, second)) < 0;
    });
}

void CHomeTalkEntryDlg::MarkTalkHistory(const QStringList& favourites, const QStringList& offered) {
    CGridCtrl& grid = *m_gridTalkHistory;
    if (grid.GetRowCount() <= grid.GetFixedRowCount()) return;
    grid.setUpdatesEnabled(false);
    // An earlier call may have moved another speaker's talks to the top. Sorting again puts them
    // back in their places before the new ones move.
    if (m_bSpeakerTalksFirst) SortTalkHistory();
    int marked = 0;
    for (int row = 1; row < grid.GetRowCount(); ++row) {
        // The lists hold bare talk numbers, so a mark in the cell's text has to come off before
        // the comparison.
        const TalkHistoryMark mark =
            MarkOfTalk(StripTalkHistoryMark(grid.GetItemText(row, 0)), favourites, offered);
        const QColor colour = mark == TalkHistoryMark::Favourite ? m_crFavourite
                              : mark == TalkHistoryMark::Offered ? m_crOffered
                                                                 : QColor();
        int styled = row;
        if (m_bSpeakerTalksFirst && mark != TalkHistoryMark::None) {
            // The marked talks gather below the heading in their sorted order. With marked talks
            // in rows 3 and 5, row 3 moves to row 1 and row 5 to row 2. Each move shifts only rows
            // already visited, so the loop skips none.
            ++marked;
            MoveTalkHistoryRow(marked, row + 1);
            styled = marked;
        }
        // Rows without a mark are styled too, or the bold type set for an earlier speaker would
        // stay.
        QFont font = grid.GetItemFont(styled, 0);
        font.setWeight(QFont::Weight(mark != TalkHistoryMark::None ? kMarkedWeight : kNormalWeight));
        grid.SetItemFont(styled, 0, font);
        grid.SetItemFgColour(styled, 0, colour);
    }
    grid.resizeColumnsToContents();
    grid.setUpdatesEnabled(true);
}

// Copies a row upwards and deletes the old one. The source is its position after the insertion,
// hence row + 1 in MarkTalkHistory, and must lie below the target. The text colour is not copied;
// the caller sets it afterwards.
void CHomeTalkEntryDlg::MoveTalkHistoryRow(int target, int source) {
    CGridCtrl& grid = *m_gridTalkHistory;
    grid.InsertRow(target);
    grid.SetItemText(target, 0, grid.GetItemText(source, 0));
    grid.SetItemData(target, 0, grid.GetItemData(source, 0));
    grid.SetItemFont(target, 0, grid.GetItemFont(source, 0));
    grid.SetItemText(target, 1, grid.GetItemText(source, 1));
    grid.SetItemData(target, 1, grid.GetItemData(source, 1));
    grid.DeleteRow(source);
}

// Reads the controls first, because MembersToControls at the end writes the members back and would
// otherwise undo what the user has just entered. A number that is not in the talk list gives index
// -1.
void CHomeTalkEntryDlg::SelectTalk(const QString& talkNumber) {
    ControlsToMembers();
    const QString number = StripTalkHistoryMark(talkNumber);
    m_nTalk = m_talk->findText(number, Qt::MatchExactly);
    m_strTheme = m_mapTalkThemes.value(number, QStringLiteral("???"));
    m_digitalMedia->setVisible(m_mapDigitalMedia.contains(number));
    MembersToControls();
}

// Sorting by date compares these keys, so this belongs after the last sort.
void CHomeTalkEntryDlg::FreeTalkHistoryDates() {
    // The dates are values in their cells: taking them back leaves nothing to free.
    for (int row = 1; row < m_gridTalkHistory->GetRowCount(); ++row)
        m_gridTalkHistory->SetItemData(row, 1, 0);
}

void CHomeTalkEntryDlg::OnClickTalkHistory(int row, int column) {
    CGridCtrl& grid = *m_gridTalkHistory;
    if (row >= 1) {
        SelectTalk(grid.GetItemText(row, 0));
        return;
    }
    // The direction turns on every heading click, also when the other column is clicked: after
    // dates ascending, a click on the talk heading sorts the talks descending.
    const bool ascending = !grid.GetSortAscending();
    SortTalkHistory(column != 0 ? 1 : 0, ascending);
    if (CLumevoApp* app = AfxGetApp()) {
        app->SetNumberSetting(kPreferences, kSortColumn, column != 0 ? 1 : 0);
        app->SetNumberSetting(kPreferences, kSortAscend, ascending ? 1 : 0);
    }
    grid.viewport()->update();
}

void CHomeTalkEntryDlg::OnRClickTalkHistory(int row, int column) {
    CGridCtrl& grid = *m_gridTalkHistory;
    ControlsToMembers();
    // Forget the previous pick, so that a click on the heading leaves no talk and both commands
    // return without doing anything.
    m_strPickedTalk.clear();
    m_nPickedRow = -1;
    QMenu menu;
    QAction* add = menu.addAction(QStringLiteral("Add to list of assigned talks"));
    QAction* lastGiven = menu.addAction(QStringLiteral("Last given by..."));
    if (row >= 1) {
        m_strPickedTalk = StripTalkHistoryMark(grid.GetItemText(row, 0));
        m_nPickedRow = row;
        const CCongregationSpeakerRecord* speaker = m_nSpeaker >= 1 ? SelectedSpeaker() : nullptr;
        // A talk the speaker already has, as a favourite or otherwise, cannot be added again.
        if (speaker &&
            (IsInList(m_strPickedTalk, speaker->Favourites) || IsInList(m_strPickedTalk, speaker->Talks)))
            add->setEnabled(false);
    }
    if (m_nSpeaker == 0) {
        add->setEnabled(false);
        if (row == 0) lastGiven->setEnabled(false);
    }

    QPoint corner;
    if (row >= 1) {
        // The model counts rows without the heading, so grid row 1 is model row 0.
        corner =
            grid.viewport()->mapToGlobal(grid.visualRect(grid.model()->index(row - 1, column)).topLeft());
    } else {
        QHeaderView* header = grid.horizontalHeader();
        corner = header->viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(column), 0));
    }
    // The result is null when the menu is dismissed, and then neither branch runs.
    QAction* chosen = menu.exec(corner + QPoint(5, 5));
    if (chosen == add)
        OnAddToAssignedTalks();
    else if (chosen == lastGiven)
        OnLastGivenBy();
}

void CHomeTalkEntryDlg::OnAddToAssignedTalks() {
    ControlsToMembers();
    if (m_strPickedTalk.isEmpty() || m_nCongregation < 1 || m_nSpeaker < 1) return;
    CLumevoApp* app = AfxGetApp();
    if (!app) return;
    if (CServices::message(app->FormatString(kAddTalkQuestionId, QStringList{m_strPickedTalk}),
                           MsgIcon::Question, MsgButtons::YesNo, kAddTalkQuestionId) != IDYES)
        return;
    const QString congregation = m_congregation->itemText(m_nCongregation);
    try {
        // The database comes first: if it throws, the speaker's list in memory stays as it was.
        AddAssignedTalk(app->GetDatabase(), congregation, m_speaker->itemText(m_nSpeaker), m_strPickedTalk);
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return;
    }
    if (CCongregationSpeakerRecord* speaker = SelectedSpeakerRecord(); speaker && m_bSpeakerTalksFirst)
        InsertTalkInOrder(speaker->Talks, m_strPickedTalk);
    // Select the talk before OnSelChangeSpeaker, which may rebuild the talk list and keeps the
    // selection by its text.
    SelectTalk(m_strPickedTalk);
    OnSelChangeSpeaker();

    // The history changes only for a speaker of the local congregation.
    if (congregation != app->GetLocalCongregation() || !m_pTalkHistoryData) return;
    if (!m_pTalkHistoryData->AddLocalSpeakerTalk(m_strPickedTalk)) return;
    // The refresh may have moved the rows: the talk's row is found by its number.
    CGridCtrl& grid = *m_gridTalkHistory;
    const qint64 number = m_strPickedTalk.toLongLong();
    for (int row = 1; row < grid.GetRowCount(); ++row) {
        if (grid.GetItemData(row, 0) != number) continue;
        // The cell shows the number with its mark, such as "45 #", while m_strPickedTalk stays the
        // bare "45".
        grid.SetItemText(row, 0, m_strPickedTalk + QStringLiteral(" #"));
        m_nPickedRow = row;
        break;
    }
    grid.resizeColumnToContents(0);
}

void CHomeTalkEntryDlg::OnLastGivenBy() {
    if (m_strPickedTalk.isEmpty()) return;
    CLastGivenByDlg dialog(this);
    dialog.SetTalkNumber(m_strPickedTalk);
    dialog.SetDate(m_dtDate);
    dialog.DoModal();
}
