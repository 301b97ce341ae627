/*
 * Keeps the away talks grid of the dialog in step with the away talks in its own day record.
 * Filling the grid gives each talk a row under the heading, and the row stores the address of its
 * record so that a later edit can find it again. New, Modify and Delete work on the day record and
 * then patch the affected rows instead of refilling the grid. The brothers who are unavailable
 * have to be loaded, and the rows filled, before the marking pass can colour them.
 */
#include "HomeTalkEntryDlg.h"

#include "AwayTalkEdits.h"
#include "AwayTalkEntryDlg.h"
#include "AwayTalkLists.h"
#include "DBException.h"
#include "GridCtrl.h"
#include "LogFont.h"
#include "LumevoApp.h"
#include "ScheduleImages.h"
#include "Services.h"
#include "UiText.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <algorithm>

namespace {
constexpr int kSelectAwayTalkFirstId = 12042;
constexpr quint32 kUnavailableColour = 0x020000FF;
constexpr int kUnavailableWeight = 900;
constexpr int kNormalWeight = 400;
// The position is the grid column, so the order matters and not the numeric sequence: 12321 heads
// column 3, the congregation.
constexpr int kAwayHeadingIds[] = {12320, 12322, 12321, 12276, 12323};

// Puts a bare time on the day of the zero record date, since the record field is a QDateTime. Only
// the time part carries meaning, and OnModifyAwayTalk reads back just that.
QDateTime TimeOfDay(const QTime& time) {
    return QDateTime(ZeroRecordDate().date(), time);
}
} // namespace

void CHomeTalkEntryDlg::SetupAwayTalksGrid() {
    m_noAwayTalks->setVisible(false);
    m_gridAwayTalks->SetFixedRowCount(1);
    m_gridAwayTalks->SetColumnCount(5);
    m_gridAwayTalks->SetListMode(true);
    m_gridAwayTalks->SetEditable(false);
    m_gridAwayTalks->SetSingleRowSelection(false);
    m_gridAwayTalks->SetImageList(ScheduleImages::TentativeImages());
    for (int column = 0; column < 5; ++column)
        m_gridAwayTalks->SetItemText(0, column, LoadUiString(kAwayHeadingIds[column]));
}

void CHomeTalkEntryDlg::FillAwayTalks() {
    const auto& talks = m_pEntry->AwayTalks;
    if (talks.empty()) {
        m_noAwayTalks->setVisible(true);
        m_gridAwayTalks->setVisible(false);
        return;
    }
    m_noAwayTalks->setVisible(false);
    // One row more than there are talks, for the heading: three talks make four rows, with
    // talks[0] in row 1.
    m_gridAwayTalks->SetRowCount(int(talks.size()) + 1);
    for (size_t i = 0; i < talks.size(); ++i)
        if (talks[i]) FillAwayRow(int(i) + 1, *talks[i]);
    m_gridAwayTalks->AutoSizeRows();
}

void CHomeTalkEntryDlg::FillAwayRow(int row, const CAwayTalkRecord& talk) {
    CGridCtrl& grid = *m_gridAwayTalks;
    const QString number = QString::number(talk.TalkNumber);
    grid.SetItemText(row, 0, talk.Brother);
    // The row refers to its record, which the dialog's day record owns.
    grid.SetItemData(row, 0, qint64(reinterpret_cast<quintptr>(&talk)));
    grid.SetItemText(row, 1, number);
    grid.SetItemText(row, 2, m_mapTalkThemes.value(number, QStringLiteral("???")));
    grid.SetItemText(row, 3, talk.Congregation);
    grid.SetItemImage(row, 4, talk.Tentative ? 1 : 0);
}

// Compares the stored address with the records the day record holds now and never dereferences it,
// so an address that matches none of them gives null. The heading row and rows past the end give
// null too.
CAwayTalkRecord* CHomeTalkEntryDlg::AwayTalkOfRow(int row) const {
    if (row < 1 || row >= m_gridAwayTalks->GetRowCount()) return nullptr;
    const auto address = quintptr(m_gridAwayTalks->GetItemData(row, 0));
    for (const auto& talk : m_pEntry->AwayTalks)
        if (talk && reinterpret_cast<quintptr>(talk.get()) == address) return talk.get();
    return nullptr;
}

void CHomeTalkEntryDlg::LoadUnavailableLocalSpeakers() {
    m_mapUnavailableLocal.clear();
    CLumevoApp* app = AfxGetApp();
    if (!app) return;
    // The leading :: is needed: inside the class the member of the same name would hide the free
    // function.
    try {
        ::LoadUnavailableLocalSpeakers(app->GetDatabase(), app->GetLocalCongregation(), m_dtDate,
                                       m_mapUnavailableLocal);
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
}

// Matches the trimmed text of column 0 against the keys of the map. It only sets the mark; a row
// without a match keeps the style it has.
void CHomeTalkEntryDlg::MarkUnavailableAwayBrothers() {
    for (int row = 1; row < m_gridAwayTalks->GetRowCount(); ++row)
        if (m_mapUnavailableLocal.contains(m_gridAwayTalks->GetItemText(row, 0).trimmed()))
            SetAwayRowStyle(row, ColorFromStored(kUnavailableColour), kUnavailableWeight);
}

void CHomeTalkEntryDlg::SetAwayRowStyle(int row, const QColor& colour, int weight) {
    // Starts from the cell's present font so that only the weight changes. Just the brother's
    // cell, column 0, is styled.
    QFont font = m_gridAwayTalks->GetItemFont(row, 0);
    font.setWeight(QFont::Weight(weight));
    m_gridAwayTalks->SetItemFont(row, 0, font);
    m_gridAwayTalks->SetItemFgColour(row, 0, colour);
}

QList<int> CHomeTalkEntryDlg::SelectedAwayRows() const {
    // Exactly the rows selected, so that a row left out between two is never touched.
    QList<int> rows;
    // The selection model doesn't count the fixed heading row, so its row 0 is grid row 1.
    for (const QModelIndex& index : m_gridAwayTalks->selectionModel()->selectedRows())
        rows << index.row() + m_gridAwayTalks->GetFixedRowCount();
    // selectedRows promises no order. Modify takes the first entry as the topmost row, and Delete
    // walks the list backwards.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CHomeTalkEntryDlg::OnNewAwayTalk() {
    // Brings m_nCongregation up to date with the list before it is used below as the default.
    ControlsToMembers();
    CAwayTalkEntryDlg away(this);
    away.SetTalkDate(m_dtDate);
    away.SetUnavailableSpeakers(m_arrUnavailableIds);
    CLumevoApp* app = AfxGetApp();
    if (app && app->GetReuseCongSetting() && m_nCongregation >= 1)
        away.SetDefaultCongregation(m_congregation->itemText(m_nCongregation));
    if (away.DoModal() != IDOK) return;

    auto record = std::make_unique<CAwayTalkRecord>();
    record->Date = away.GetTalkDate();
    record->TalkNumber = away.GetTalkNumber().toInt();
    record->Congregation = away.GetCongregation();
    record->Brother = away.GetBrother();
    record->Tentative = away.GetTentative() ? 1 : 0;
    record->HasOverrideTime = away.GetOverrideTime() ? 1 : 0;
    record->OverrideTime = TimeOfDay(away.GetMeetingTime());
    // The record is moved away here, so the row is filled through the returned pointer.
    const CAwayTalkRecord* added = AddAwayTalk(*m_pEntry, std::move(record));

    // The old row count is the index of the new last row: a heading and two talks give 3.
    const int row = m_gridAwayTalks->GetRowCount();
    m_gridAwayTalks->SetRowCount(row + 1);
    FillAwayRow(row, *added);
    if (away.IsUnavailableConfirmed())
        SetAwayRowStyle(row, ColorFromStored(kUnavailableColour), kUnavailableWeight);
    m_gridAwayTalks->AutoSizeRows();
    m_gridAwayTalks->clearSelection();
    m_gridAwayTalks->viewport()->update();
    UpdateControlStates();
}

void CHomeTalkEntryDlg::OnModifyAwayTalk() {
    const QList<int> rows = SelectedAwayRows();
    if (rows.isEmpty()) {
        CServices::message(LoadUiString(kSelectAwayTalkFirstId), MsgIcon::Warning, MsgButtons::Ok,
                           kSelectAwayTalkFirstId);
        return;
    }
    const int row = rows.first();
    CAwayTalkRecord* talk = AwayTalkOfRow(row);
    if (!talk) return;

    CAwayTalkEntryDlg away(this);
    away.SetTalkDate(talk->Date);
    away.SetBrother(talk->Brother);
    away.SetCongregation(talk->Congregation);
    away.SetTalkNumber(QString::number(talk->TalkNumber));
    away.SetTentative(talk->Tentative != 0);
    away.SetOverrideTime(talk->HasOverrideTime != 0);
    away.SetMeetingTime(talk->OverrideTime.time());
    away.SetEditMode(true);
    away.SetUnavailableSpeakers(m_arrUnavailableIds);
    if (away.DoModal() != IDOK) return;

    // The record is edited in place, so its address, and with it the row's link, stays valid.
    MarkAwayTalkModified(*talk);
    talk->Brother = away.GetBrother();
    talk->Congregation = away.GetCongregation();
    talk->TalkNumber = away.GetTalkNumber().toInt();
    talk->Tentative = away.GetTentative() ? 1 : 0;
    talk->HasOverrideTime = away.GetOverrideTime() ? 1 : 0;
    talk->OverrideTime = TimeOfDay(away.GetMeetingTime());

    FillAwayRow(row, *talk);
    // FillAwayRow leaves the style alone, so a mark from the earlier brother has to be taken off
    // explicitly.
    if (away.IsUnavailableConfirmed())
        SetAwayRowStyle(row, ColorFromStored(kUnavailableColour), kUnavailableWeight);
    else
        SetAwayRowStyle(row, QColor(), kNormalWeight);
    m_gridAwayTalks->clearSelection();
    m_gridAwayTalks->viewport()->update();
    UpdateControlStates();
}

void CHomeTalkEntryDlg::OnDeleteAwayTalk() {
    const QList<int> rows = SelectedAwayRows();
    if (rows.isEmpty()) {
        CServices::message(LoadUiString(kSelectAwayTalkFirstId), MsgIcon::Warning, MsgButtons::Ok,
                           kSelectAwayTalkFirstId);
        return;
    }
    // From the bottom up, so the rows still to go keep their numbers.
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        // The record is found through the row's stored address, so this must come before the row
        // is deleted.
        RemoveAwayTalk(*m_pEntry, AwayTalkOfRow(*row));
        m_gridAwayTalks->DeleteRow(*row);
    }
    m_gridAwayTalks->clearSelection();
    m_gridAwayTalks->viewport()->update();
    UpdateControlStates();
}

// The row number only rules out the heading; the talk opened is the first one selected.
void CHomeTalkEntryDlg::OnDblClickAwayTalks(int row) {
    if (row >= 1) OnModifyAwayTalk();
}
