/*
 * Searches the listed talks for a date or a text and selects one hit at a time. Find stores the
 * criteria and runs the first step; Find Next repeats that step with the same criteria. The step
 * goes round the talks in tree order from the last position, and the first hit marks where the
 * round ends.
 */
#include "TalksMaintPage.h"

#include "DBFindDlg.h"
#include "FindMatch.h"
#include "Services.h"
#include "TalkTreeItem.h"
#include "UiText.h"

#include <QPushButton>
#include <QTreeWidget>
#include <array>

namespace {
constexpr int NoEntriesFoundId = 12015;
constexpr int NoMoreRecordsId = 12016;

// Day, month and year, each -1 for a date that is not valid.
bool SameDay(const QDateTime& a, const QDateTime& b) {
    auto parts = [](const QDateTime& d) {
        // The time of day is ignored, so 08:00 and 20:00 of one day match. Two invalid dates match
        // as well, since both become -1, -1, -1.
        return d.isValid() ? std::array<int, 3>{d.date().day(), d.date().month(), d.date().year()}
                           : std::array<int, 3>{-1, -1, -1};
    };
    return parts(a) == parts(b);
}
} // namespace

void CTalksMaintPage::OnFind() {
    CDBFindDlg dialog(this);
    dialog.EnableNumberSearch(false);
    if (dialog.DoModal() != IDOK) return;
    StartFind(dialog.GetFindType(), dialog.GetMatchMode(), dialog.GetFindText(), dialog.GetFindDate());
}

void CTalksMaintPage::StartFind(int findType, int matchMode, const QString& findText,
                                const QDateTime& findDate) {
    m_nFindType = findType;
    m_nMatchMode = matchMode;
    m_strFindText = findText;
    m_findDate = findDate;
    // Only the end mark is reset. The search position stays, so a new search begins behind the
    // talk the last one reached.
    m_firstMatch = nullptr;
    FindNextMatch();
}

void CTalksMaintPage::OnFindNext() {
    FindNextMatch();
}

void CTalksMaintPage::FindNextMatch() {
    const QList<CTalkTreeItem*> talks = TalkItems();
    const int count = int(talks.size());
    // After the last talk, or with no position held, the search goes on at the first.
    int position = -1;
    for (int i = 0; i < count; ++i)
        if (talks[i] == m_searchPosition) position = i;
    CTalkTreeItem* hit = nullptr;
    // At most one full round, with the starting talk checked last: of three talks with the
    // position at index 2, the order is 0, 1, 2.
    for (int step = 0; step < count && !hit; ++step) {
        position = position + 1 < count ? position + 1 : 0;
        // The position moves on misses too, so after a round without a hit it is back where it
        // began.
        m_searchPosition = talks[position];
        const CTalkTitleRecord& record = talks[position]->Record();
        const bool matches =
            m_nFindType == CDBFindDlg::Date
                ? SameDay(record.LastHeard, m_findDate) || SameDay(record.OutlineDate, m_findDate)
                : MatchFindText(record.Theme, m_strFindText) || MatchFindText(record.Notes, m_strFindText);
        if (matches) hit = talks[position];
    }
    if (!hit) {
        m_findNext->setEnabled(false);
        CServices::message(LoadUiString(NoEntriesFoundId), MsgIcon::Information, MsgButtons::Ok,
                           NoEntriesFoundId);
        return;
    }
    // Reaching the first hit again means that every match has been shown. A single match ends this
    // way on the second step.
    if (hit == m_firstMatch) {
        m_findNext->setEnabled(false);
        CServices::message(LoadUiString(NoMoreRecordsId), MsgIcon::Information, MsgButtons::Ok,
                           NoMoreRecordsId);
        return;
    }
    SelectTalkItem(hit);
    if (!m_firstMatch) m_firstMatch = hit;
    m_findNext->setEnabled(true);
}

bool CTalksMaintPage::MatchFindText(const QString& text, const QString& findText) const {
    return MatchesFindText(m_nMatchMode, text, findText);
}
