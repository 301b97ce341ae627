/*
 * Shows congregation names and keeps a record pointer behind each one. Rows enter through
 * AddCongregation, which picks the position by sort mode, and Resort empties the list and feeds
 * the same records through it again. Selection changes made by SetCurSel and Resort are silent, so
 * a caller that needs its other controls refreshed must do that itself.
 */
#include "CongsListBox.h"

#include "CongregationRecord.h"
#include "SortedList.h"

#include <algorithm>
#include <vector>

CCongsListBox::CCongsListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

CCongregationRecord* CCongsListBox::GetRecord(int row) const {
    // item returns null for a row outside the list, so GetRecord(-1) gives null.
    const QListWidgetItem* entry = item(row);
    return entry ? static_cast<CCongregationRecord*>(entry->data(Qt::UserRole).value<void*>()) : nullptr;
}

int CCongsListBox::AddCongregation(CCongregationRecord* record) {
    // Stored as void*, and GetRecord must ask for exactly that type to get the pointer back.
    const QVariant data = QVariant::fromValue<void*>(record);
    if (m_nSortMode == 0) return CSortedList::AddString(this, record->Congregation, data);
    auto* entry = new QListWidgetItem(record->Congregation);
    entry->setData(Qt::UserRole, data);
    addItem(entry);
    return count() - 1;
}

int CCongsListBox::GetCurSel() const {
    // Asks for the selection and not the current row, since an item can be current without being
    // selected.
    const QList<QListWidgetItem*> chosen = selectedItems();
    return chosen.isEmpty() ? -1 : row(chosen.first());
}

void CCongsListBox::SetCurSel(int row) {
    const QSignalBlocker quiet(this);
    clearSelection();
    if (row >= 0 && row < count()) {
        setCurrentRow(row);
        item(row)->setSelected(true);
    } else {
        setCurrentItem(nullptr);
    }
}

int CCongsListBox::Resort() {
    if (count() == 0) return -1;
    const int selected = GetCurSel();
    // The text is copied now because clear deletes the items.
    const QString selectedText = selected >= 0 ? item(selected)->text() : QString();

    std::vector<CCongregationRecord*> records;
    for (int i = 0; i < count(); ++i)
        records.push_back(GetRecord(i));
    // Mode 0 needs no sort here: AddCongregation places each name as it is added.
    if (m_nSortMode == 1)
        std::sort(records.begin(), records.end(), [](CCongregationRecord* a, CCongregationRecord* b) {
            return CompareCongregationsByLastInvited(&a, &b) < 0;
        });

    const QSignalBlocker quiet(this);
    clear();
    for (CCongregationRecord* record : records)
        AddCongregation(record);

    if (selected < 0) return -1;
    // Row numbers may have changed, so the selection is found again by its name.
    const int row = CSortedList::FindStringExact(this, selectedText);
    SetCurSel(row);
    return row;
}

int CompareCongregationsByLastInvited(const CCongregationRecord* const* a,
                                      const CCongregationRecord* const* b) {
    const QDateTime& first = (*a)->LastInvited;
    const QDateTime& second = (*b)->LastInvited;
    if (first.isValid() && second.isValid()) {
        if (first < second) return -1;
        if (first > second) return 1;
    }
    const int names = QString::compare((*a)->Congregation, (*b)->Congregation, Qt::CaseSensitive);
    // Reduces the string comparison, which may be any signed number, to -1, 0 or 1.
    return names < 0 ? -1 : names > 0 ? 1 : 0;
}
