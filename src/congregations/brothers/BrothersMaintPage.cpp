/*
 * Runs the Brothers page: it loads the table into m_records, shows the names in a sorted list and
 * lets one record be edited at a time. A selected record is copied to the page's members and on to
 * the controls; an edit goes back to the members and sets m_bModified, and Apply Changes carries
 * it to the record and the database. List items point at records owned by m_records, so items must
 * go before their records do. Code that changes the list blocks its signals and calls
 * OnSelchangeBrothers itself where the fields have to follow.
 */
#include "BrothersMaintPage.h"

#include "BrothersTable.h"
#include "EditDlg.h"
#include "LumevoApp.h"
#include "Services.h"
#include "SortedList.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace {
constexpr int IdleMessageId = 57345;
constexpr int NoEntriesId = 321001;
constexpr int EntryExistsId = 321002;
constexpr int AreYouSureId = 321003;
constexpr int EnterNewNameId = 321004;

CLumevoApp& app() {
    return *AfxGetApp();
}

void showStringError(int id) {
    CServices::message(app().LoadString(id), MsgIcon::Error, MsgButtons::Ok, id);
}
} // namespace

CBrothersMaintPage::~CBrothersMaintPage() = default;

// The first row is selected with signals blocked, so the direct call to OnSelchangeBrothers fills
// the fields. Only the last EnableBrotherControls call may warn about an empty list, which keeps
// it to one message.
bool CBrothersMaintPage::OnSetActive() {
    FillBrotherList();
    if (m_lbBrothers->count() > 0) selectRow(0);
    OnSelchangeBrothers();
    EnableBrotherControls(true);
    return CMFCPropertyPage::OnSetActive();
}

bool CBrothersMaintPage::OnKillActive() {
    // Unapplied edits are dropped; the modified flag stays, so the page comes
    // back with only Apply Changes and Cancel Changes to press.
    ClearBrotherList();
    return CMFCPropertyPage::OnKillActive();
}

void CBrothersMaintPage::FillBrotherList() {
    ClearBrotherList();
    CDatabase* database = app().GetDatabase();
    if (database->IsOpen()) {
        try {
            // If loading throws, m_records is still empty from the clearing above, so the list
            // comes out empty after the message.
            m_records = CBrothersTable::Load(*database);
        } catch (const CDBException& e) {
            CServices::message(e.m_strError, MsgIcon::Error);
        }
        QStringList names;
        QList<QVariant> data;
        names.reserve(qsizetype(m_records.size()));
        data.reserve(qsizetype(m_records.size()));
        for (const auto& brother : m_records) {
            names << brother->strBrotherName;
            // The address stays good when the vector grows or shifts, because only the unique_ptr
            // moves, not the record.
            data << QVariant::fromValue<void*>(brother.get());
        }
        const QSignalBlocker blocker(m_lbBrothers);
        CSortedList::AddStrings(m_lbBrothers, names, data);
    }
    app().SetProgress(IdleMessageId, -1);
}

void CBrothersMaintPage::ClearBrotherList() {
    {
        const QSignalBlocker blocker(m_lbBrothers);
        m_lbBrothers->clear();
    }
    m_records.clear();
}

// Without a selection the members and controls keep their last content and just the enabled states
// are renewed.
void CBrothersMaintPage::OnSelchangeBrothers() {
    if (const CBrotherRecord* brother = recordAt(selectedRow())) {
        copyFromRecord(*brother);
        DoDataExchange(false);
    }
    EnableBrotherControls(false);
}

// With brothers listed and edits pending, Apply Changes and Cancel Changes are enabled while the
// list and the other four buttons are not; without edits it is the other way round.
void CBrothersMaintPage::EnableBrotherControls(bool warnIfEmpty) {
    const bool items = m_lbBrothers->count() > 0;
    m_brotherGroup->setEnabled(items);
    m_assignmentsGroup->setEnabled(items);
    m_apply->setEnabled(items && m_bModified);
    m_cancel->setEnabled(items && m_bModified);
    m_export->setEnabled(items && !m_bModified);
    m_delete->setEnabled(items && !m_bModified);
    // An empty table can still be filled.
    m_new->setEnabled(!items || !m_bModified);
    m_import->setEnabled(!items || !m_bModified);
    if (!items && warnIfEmpty)
        CServices::message(app().LoadString(NoEntriesId), MsgIcon::Warning, MsgButtons::Ok, NoEntriesId);
    // The selection cannot change under unapplied edits.
    m_lbBrothers->setEnabled(!m_bModified);
}

void CBrothersMaintPage::OnBrotherFieldChanged() {
    DoDataExchange(true);
    m_bModified = true;
    EnableBrotherControls(false);
}

// OnSelchangeBrothers copies the record back over the members and controls, which overwrites what
// was typed.
void CBrothersMaintPage::OnCancelChanges() {
    m_bModified = false;
    EnableBrotherControls(false);
    OnSelchangeBrothers();
}

void CBrothersMaintPage::OnApplyChanges() {
    DoDataExchange(true);
    const int row = selectedRow();
    CBrotherRecord* brother = recordAt(row);
    if (!brother) return;
    m_strBrotherName = CSortedList::StoredName(m_strBrotherName);
    const bool renamed = CSortedList::Compare(m_strBrotherName, brother->strBrotherName) != 0;
    // The search runs only for a changed name; an unchanged one would be found in the brother's
    // own row and refused.
    if (renamed && CSortedList::FindStringExact(m_lbBrothers, m_strBrotherName) >= 0) {
        showStringError(EntryExistsId);
        return;
    }
    copyToRecord(*brother);
    CDatabase* database = app().GetDatabase();
    if (database->IsOpen()) {
        try {
            CBrothersTable::Update(*database, *brother);
        } catch (const CDBException& e) {
            // The record keeps what was entered and the page stays modified.
            CServices::message(e.m_strError, MsgIcon::Error);
            return;
        }
    }
    m_bModified = false;
    if (renamed) {
        const QSignalBlocker blocker(m_lbBrothers);
        // The list is sorted, so a renamed brother is taken out and added again to land in his new
        // place. takeItem hands over the item, hence the delete; the record itself stays in
        // m_records.
        delete m_lbBrothers->takeItem(row);
        selectRow(addItem(brother));
    }
    EnableBrotherControls(false);
}

void CBrothersMaintPage::OnNewBrother() {
    CEditDlg dialog(this);
    dialog.SetPrompt(EnterNewNameId);
    if (dialog.DoModal() != IDOK) return;
    const QString name = CSortedList::StoredName(dialog.GetValue());
    if (CSortedList::FindStringExact(m_lbBrothers, name) >= 0) {
        showStringError(EntryExistsId);
        return;
    }
    if (!app().GetDatabase()->IsOpen()) return;
    try {
        auto brother = std::make_unique<CBrotherRecord>();
        brother->strBrotherName = name;
        // The row is inserted before the record joins m_records, so a database error here leaves
        // the records and the list as they were.
        brother->nBrotherID = CBrothersTable::Insert(app(), name);
        m_records.push_back(std::move(brother));
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return;
    }
    selectRow(addItem(m_records.back().get()));
    EnableBrotherControls(false);
    OnSelchangeBrothers();
}

void CBrothersMaintPage::OnDeleteBrother() {
    if (CServices::message(app().LoadString(AreYouSureId), MsgIcon::Question, MsgButtons::YesNo,
                           AreYouSureId) != IDYES)
        return;
    CDatabase* database = app().GetDatabase();
    if (!database->IsOpen()) return;
    const int row = selectedRow();
    if (const CBrotherRecord* brother = recordAt(row)) {
        try {
            CBrothersTable::Delete(*database, brother->nBrotherID);
            {
                const QSignalBlocker blocker(m_lbBrothers);
                delete m_lbBrothers->takeItem(row);
            }
            // The list item is gone by now, so it cannot be left pointing at the freed record.
            std::erase_if(m_records, [brother](const auto& owned) { return owned.get() == brother; });
            // The brother below moves up into the selection. After deleting the last of five, row
            // 4, min(4, 3) selects row 3; after deleting the only one, -1 clears the selection.
            selectRow(std::min(row, m_lbBrothers->count() - 1));
            OnSelchangeBrothers();
        } catch (const CDBException& e) {
            CServices::message(e.m_strError, MsgIcon::Error);
        }
    }
    EnableBrotherControls(true);
}

void CBrothersMaintPage::DoDataExchange(bool save) {
    if (save) {
        m_strBrotherName = m_name->text();
        for (const DutyBox& duty : m_duties)
            this->*duty.value = duty.box->isChecked();
    } else {
        m_name->setText(m_strBrotherName);
        for (const DutyBox& duty : m_duties)
            duty.box->setChecked(this->*duty.value);
    }
}

void CBrothersMaintPage::copyToRecord(CBrotherRecord& brother) const {
    brother.strBrotherName = m_strBrotherName;
    for (const DutyBox& duty : m_duties)
        brother.*duty.field = this->*duty.value;
}

void CBrothersMaintPage::copyFromRecord(const CBrotherRecord& brother) {
    m_strBrotherName = brother.strBrotherName;
    for (const DutyBox& duty : m_duties)
        this->*duty.value = brother.*duty.field;
}

int CBrothersMaintPage::selectedRow() const {
    const QList<QListWidgetItem*> selected = m_lbBrothers->selectedItems();
    return selected.isEmpty() ? -1 : m_lbBrothers->row(selected.front());
}

// A row out of range, such as -1, clears the selection. The list's signal is held back, so a
// caller that wants the fields updated calls OnSelchangeBrothers afterwards.
void CBrothersMaintPage::selectRow(int row) {
    const QSignalBlocker blocker(m_lbBrothers);
    if (row < 0 || row >= m_lbBrothers->count()) {
        m_lbBrothers->setCurrentRow(-1);
        m_lbBrothers->clearSelection();
        return;
    }
    m_lbBrothers->setCurrentRow(row);
}

// Gives null for a negative row or one without an item, which callers take as no brother to work
// on.
CBrotherRecord* CBrothersMaintPage::recordAt(int row) const {
    const QListWidgetItem* item = row >= 0 ? m_lbBrothers->item(row) : nullptr;
    return item ? static_cast<CBrotherRecord*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

int CBrothersMaintPage::addItem(CBrotherRecord* brother) {
    return CSortedList::AddString(m_lbBrothers, brother->strBrotherName, QVariant::fromValue<void*>(brother));
}
