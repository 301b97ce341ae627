// The speaker commands of the page: new, modify, delete, moving to another
// congregation and availability. The rows are written by CSpeakerRecords, each
// change in one transaction; the lists and records change only after it committed.
#include "CongsMaintPage.h"

#include "ChooseCongDlg.h"
#include "CongHyperlink.h"
#include "CongsListBox.h"
#include "LumevoApp.h"
#include "MyListBox.h"
#include "NewSpeakerEntryDlg.h"
#include "Services.h"
#include "SortedList.h"
#include "SpeakerAvailabilityDlg.h"
#include "SpeakerRecords.h"

#include <QCollator>
#include <QLineEdit>
#include <QListWidget>

namespace {

// Carries out the speaker commands by checking the selection, asking in a dialog, refusing
// duplicate names, writing to the database and then bringing the page in line. The speaker list
// holds raw pointers to records owned by the congregation's Speakers vector, so a row is taken out
// before its record is destroyed or handed on. The remove helpers serve both deleting and moving,
// and differ only in whether the record survives. The commands stop quietly when there is no open
// database, which this helper reports as null.
CDatabase* Database() {
    CLumevoApp* app = AfxGetApp();
    CDatabase* database = app ? app->GetDatabase() : nullptr;
    return database && database->IsOpen() ? database : nullptr;
}

void ShowError(const CDBException& e) {
    CServices::message(e.m_strError, MsgIcon::Error);
}

const QString EntryExists = QStringLiteral("This entry already exists in the database.");

// The text of the shown congregation's list item, empty when there is none.
QString CurrentCongregationName(const CCongsListBox* list, int position) {
    // A position of -1 is fine here, as item() returns null for a row that does not exist.
    const QListWidgetItem* item = list->item(position);
    return item ? item->text() : QString();
}

} // namespace

// Saves the new speaker, then builds the list entry from what the database now holds. A cancelled
// dialog, a duplicate name or a failed insert each leave the page as it was.
void CCongsMaintPage::OnNewSpeaker() {
    CDatabase* database = Database();
    if (!database) return;
    CNewSpeakerEntryDlg dialog(this);
    // The away speaker option is offered only for a local congregation, and OnModifySpeaker
    // applies the same rule.
    if (const CCongregationRecord* record = CurrentRecord()) dialog.SetAwaySpeakerEnabled(record->Local != 0);
    try {
        if (dialog.DoModal() != IDOK) return;
    } catch (const CDBException& e) {
        ShowError(e);
        return;
    }
    // The same stored form of the name is used for the duplicate check, for reading the record
    // back and for finding its row.
    const QString name = CSortedList::StoredName(dialog.GetSpeaker());
    if (CSortedList::FindStringExact(m_lbSpeakers, name) >= 0) {
        CServices::message(EntryExists, MsgIcon::Error);
        return;
    }
    const QString congregation = CurrentCongregationName(m_lbCongregations, m_nCurrentCongregation);
    QStringList added;
    dialog.GetAddedTalks(added);
    if (!CSpeakerRecords::InsertSpeaker(*database, congregation, dialog.GetEntry(), added,
                                        dialog.GetFavourites()))
        return;
    // The speaker is already saved at this point, so an error here is only reported; it does not
    // undo the insert.
    try {
        // The order matters: the record must be listed before it can be selected by name, and it
        // must be selected before SelectedSpeaker can supply it for loading the talks.
        AddSpeakerToList(name, congregation);
        SelectSpeakerByName(name);
        LoadSpeakerTalks(name, congregation, SelectedSpeaker());
    } catch (const CDBException& e) {
        ShowError(e);
    }
    UpdateControls();
}

// Edits the selected speaker. The record is passed to the dialog, but the answers come back
// through a separate CSpeakerChange, so a cancelled or refused edit leaves the record alone.
void CCongsMaintPage::OnModifySpeaker() {
    CCongregationRecord* congregation = CurrentRecord();
    CCongregationSpeakerRecord* speaker = SelectedSpeaker();
    CDatabase* database = Database();
    if (!congregation || !speaker || !database) return;
    // A non-null SelectedSpeaker means at least one item is selected, so constFirst is valid here.
    const int position = m_lbSpeakers->row(m_lbSpeakers->selectedItems().constFirst());
    // Taken before anything changes, because the write needs the old name as well as the new one.
    const QString oldName = m_lbSpeakers->item(position)->text();

    CNewSpeakerEntryDlg dialog(this);
    dialog.SetAwaySpeakerEnabled(congregation->Local != 0);
    dialog.SetSpeaker(*speaker);
    try {
        if (dialog.DoModal() != IDOK) return;
    } catch (const CDBException& e) {
        ShowError(e);
        return;
    }
    const QString newName = CSortedList::StoredName(dialog.GetSpeaker());
    // An unchanged name would find the speaker's own row, so the duplicate search runs only when
    // the name differs.
    if (!CSortedList::Equal(newName, oldName) && CSortedList::FindStringExact(m_lbSpeakers, newName) >= 0) {
        CServices::message(EntryExists, MsgIcon::Error);
        return;
    }

    CSpeakerChange change;
    change.Id = speaker->Id;
    change.OldName = oldName;
    change.Congregation = CurrentCongregationName(m_lbCongregations, m_nCurrentCongregation);
    change.LocalCongregation = m_bLocal;
    change.Entry = dialog.GetEntry();
    // Replaces the name from the dialog with its stored form, so the database and the list get the
    // same text.
    change.Entry.Speaker = newName;
    dialog.GetAddedTalks(change.AddedTalks);
    dialog.GetRemovedTalks(change.RemovedTalks);
    // Nothing in memory changes unless the whole change was written.
    if (!CSpeakerRecords::ModifySpeaker(*database, change, dialog.GetFavourites())) return;

    // Takes care of the row, name, notes and flags. Memos and talks are not covered by it and
    // follow separately.
    UpdateSpeakerListItem(position, newName, change.Entry.Notes, change.Entry.AwaySpeaker,
                          change.Entry.MinisterialServant, speaker);
    speaker->Memos = change.Entry.Memos;
    UpdateMemoToolTip(m_speakerMemoTip, m_speakerNotes, m_arrSpeakerMemoLabels, &speaker->Memos);
    try {
        // Read under the new name, which is the one the database holds after a rename.
        LoadSpeakerTalks(newName, change.Congregation, speaker);
    } catch (const CDBException& e) {
        ShowError(e);
    }
    UpdateControls();
}

// Asks first, then deletes the rows, and only after that removes the list item and the record.
void CCongsMaintPage::OnDeleteSpeaker() {
    if (CServices::message(
            QStringLiteral("Are you sure you want to permanently delete the selected speaker and "
                           "his associated data?"),
            MsgIcon::Question, MsgButtons::YesNo) != IDYES)
        return;
    // Looked up only after the question has been answered, so the pointer is the one selected at
    // the time of deletion.
    CCongregationSpeakerRecord* speaker = SelectedSpeaker();
    CDatabase* database = Database();
    if (!speaker || !database) return;
    const int position = m_lbSpeakers->row(m_lbSpeakers->selectedItems().constFirst());
    // A failed delete leaves the rows, so the speaker stays listed.
    if (!CSpeakerRecords::DeleteSpeakerRows(
            *database, speaker->Id, speaker->Speaker,
            CurrentCongregationName(m_lbCongregations, m_nCurrentCongregation), false))
        return;
    // Destroys the record, so the speaker pointer must not be used below this line.
    RemoveSpeakerListItem(position, speaker, true);
    // The same position now holds the next speaker, or SelectSpeaker falls back to the last one if
    // the end of the list was deleted.
    SelectSpeaker(position);
    UpdateControls();
}

// Moves the selected speaker to another congregation. The selection is gathered before the dialog
// opens, and the record, row and name found there are used afterwards.
void CCongsMaintPage::OnChangeCongregation() {
    CChooseCongDlg dialog(this);
    int position = -1;
    QString name;
    CCongregationSpeakerRecord* speaker = nullptr;
    if (const QList<QListWidgetItem*> chosen = m_lbSpeakers->selectedItems(); !chosen.isEmpty()) {
        position = m_lbSpeakers->row(chosen.constFirst());
        name = chosen.constFirst()->text();
        speaker = SpeakerRecord(m_lbSpeakers, position);
    }
    const QString current = CurrentCongregationName(m_lbCongregations, m_nCurrentCongregation);
    dialog.SetSelection(current);
    dialog.SetCongregationList(m_lbCongregations);
    if (dialog.DoModal() != IDOK) return;

    const QString target = dialog.GetSelection();
    // Choosing the congregation the speaker is already in is no change, and going on would find
    // the speaker's own name as a duplicate.
    if (target == current) return;
    CCongregationRecord* sourceRecord = FindCongregationRecord(current);
    CCongregationRecord* targetRecord = FindCongregationRecord(target);
    if (!sourceRecord || !targetRecord || !speaker) return;
    if (SpeakerNameExists(name, targetRecord->Speakers)) {
        CServices::message(
            QStringLiteral("A speaker with this name already exists in the target congregation."),
            MsgIcon::Error);
        return;
    }
    if (!MoveSpeakerToCongregation(position, sourceRecord, targetRecord, speaker)) return;
    // Selects a neighbour in the source congregation, which stays on show. This also refreshes the
    // controls through OnSelchangeSpeakers.
    SelectSpeaker(position);
}

void CCongsMaintPage::OnAvailability() {
    CCongregationSpeakerRecord* speaker = SelectedSpeaker();
    if (!speaker) return;
    CSpeakerAvailabilityDlg dialog(this);
    dialog.SetSpeakerId(speaker->Id);
    dialog.SetNotAvailable(speaker->NotAvailable != 0);
    // The flag in memory follows the dialog only on OK. It is kept as 1 or 0, like the other flags
    // of the record.
    if (dialog.DoModal() == IDOK) speaker->NotAvailable = dialog.IsNotAvailable() ? 1 : 0;
}

// Searches the list rather than m_records, so the match follows the list's own comparison; an
// unknown name gives null.
CCongregationRecord* CCongsMaintPage::FindCongregationRecord(const QString& name) const {
    const int row = CSortedList::FindStringExact(m_lbCongregations, name);
    return row < 0 ? nullptr : RecordAt(row);
}

// Goes through the records because the target congregation's speakers are not in the list on show.
// Case is ignored under the system locale, so "john smith" clashes with "John Smith". Empty
// entries are skipped.
bool CCongsMaintPage::SpeakerNameExists(
    const QString& name, const std::vector<std::unique_ptr<CCongregationSpeakerRecord>>& speakers) {
    QCollator collator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return std::any_of(speakers.cbegin(), speakers.cend(), [&](const auto& speaker) {
        return speaker && !speaker->Speaker.isEmpty() && collator.compare(speaker->Speaker, name) == 0;
    });
}

// Writes the move first and returns false with memory untouched if that fails. The record is then
// passed from one congregation to the other rather than copied, so its address and contents are
// kept apart from the away flag.
bool CCongsMaintPage::MoveSpeakerToCongregation(int position, CCongregationRecord* source,
                                                CCongregationRecord* target,
                                                CCongregationSpeakerRecord* speaker) {
    CDatabase* database = Database();
    if (!source || !target || !speaker || !database) return false;
    if (!CSpeakerRecords::MoveSpeaker(*database, speaker->Id, speaker->Speaker, source->Congregation,
                                      target->Congregation))
        return false;
    std::unique_ptr<CCongregationSpeakerRecord> moved =
        RemoveSpeakerFromCongregation(position, source, speaker, false);
    if (!moved) return false;
    // The away flag does not follow the speaker to the new congregation.
    moved->AwaySpeaker = 0;
    target->Speakers.push_back(std::move(moved));
    return true;
}

// Takes the row and the record out of a congregation. With deleteRecord false the caller becomes
// the owner of the returned record; with true it is destroyed and null comes back, so null alone
// does not mean failure.
std::unique_ptr<CCongregationSpeakerRecord>
CCongsMaintPage::RemoveSpeakerFromCongregation(int position, CCongregationRecord* congregation,
                                               CCongregationSpeakerRecord* speaker, bool deleteRecord) {
    if (!congregation || !speaker) return nullptr;
    {
        const QSignalBlocker quiet(m_lbSpeakers);
        // takeItem hands the item over to the caller, so it has to be deleted here. The item does
        // not own the speaker record.
        delete m_lbSpeakers->takeItem(position);
    }
    // The speaker link may point into the record.
    m_speakerLink->SetLinkTarget(0, nullptr, true);
    auto& speakers = congregation->Speakers;
    const auto found = std::find_if(speakers.begin(), speakers.end(),
                                    [speaker](const auto& owned) { return owned.get() == speaker; });
    if (found == speakers.end()) return nullptr;
    // The record is moved out before the erase, which would otherwise destroy it along with its
    // slot.
    std::unique_ptr<CCongregationSpeakerRecord> removed = std::move(*found);
    speakers.erase(found);
    if (deleteRecord) removed.reset();
    return removed;
}

// Checks the row and uses the congregation on show, then leaves the work to
// RemoveSpeakerFromCongregation, whose return value has the same meaning here.
std::unique_ptr<CCongregationSpeakerRecord>
CCongsMaintPage::RemoveSpeakerListItem(int position, CCongregationSpeakerRecord* speaker, bool deleteRecord) {
    CCongregationRecord* congregation = CurrentRecord();
    if (!speaker || position < 0 || position >= m_lbSpeakers->count() || !congregation) return nullptr;
    return RemoveSpeakerFromCongregation(position, congregation, speaker, deleteRecord);
}

// Reads the talks into the record and shows them. A null record is accepted and does nothing, so
// callers can pass SelectedSpeaker directly. Database errors are left to the caller to report.
void CCongsMaintPage::LoadSpeakerTalks(const QString& speaker, const QString& congregation,
                                       CCongregationSpeakerRecord* record) {
    CDatabase* database = Database();
    if (!record || !database) return;
    // Record and list are emptied before the read, so if it throws, the previous talks are not
    // left on show as if they were current.
    record->Talks.clear();
    record->Favourites.clear();
    m_lbTalkNumbers->clear();
    CSpeakerRecords::ReadSpeakerTalks(*database, speaker, congregation, record->Talks, record->Favourites);
    QStringList marked;
    for (int i = 0; i < record->Talks.size(); ++i) {
        m_lbTalkNumbers->addItem(record->Talks[i]);
        // Uses the same rule as OnSelchangeSpeakers, so the marks do not change when the speaker
        // is selected again.
        if (record->Favourites.value(i) != QLatin1String("0")) marked << record->Talks[i];
    }
    m_lbTalkNumbers->SetMarkedNames(marked);
}

void CCongsMaintPage::AddSpeakerToList(const QString& speaker, const QString& congregation) {
    CCongregationRecord* current = CurrentRecord();
    CDatabase* database = Database();
    if (!current || !database) return;
    // Reads the saved speaker back instead of copying the dialog, so the record matches what was
    // stored.
    std::unique_ptr<CCongregationSpeakerRecord> record =
        CSpeakerRecords::ReadSpeaker(*database, speaker, congregation);
    if (!record) return;
    // The plain pointer is taken before the move, which leaves record empty. The vector keeps the
    // object alive for the list item.
    CCongregationSpeakerRecord* listed = record.get();
    current->Speakers.push_back(std::move(record));
    const QSignalBlocker quiet(m_lbSpeakers);
    CSortedList::AddString(m_lbSpeakers, speaker, QVariant::fromValue<void*>(listed));
}

// Brings the row, the record and the page in line with a saved change. The row must still be the
// one belonging to this record.
void CCongsMaintPage::UpdateSpeakerListItem(int position, const QString& speaker, const QString& notes,
                                            bool awaySpeaker, bool ministerialServant,
                                            CCongregationSpeakerRecord* record) {
    if (!record || position < 0 || position >= m_lbSpeakers->count()) return;
    // A renamed speaker is taken out and added again so that the list stays sorted: changing
    // "Adams" to "Young" moves the row down. The new item carries the same record pointer.
    if (m_lbSpeakers->item(position)->text() != speaker) {
        const QSignalBlocker quiet(m_lbSpeakers);
        delete m_lbSpeakers->takeItem(position);
        const int row = CSortedList::AddString(m_lbSpeakers, speaker, QVariant::fromValue<void*>(record));
        // The row was selected before the rename, so its replacement is selected too. Signals are
        // still blocked, which keeps the handler from reading the record before the new values are
        // set below.
        m_lbSpeakers->setCurrentRow(row);
        m_lbSpeakers->item(row)->setSelected(true);
    }
    record->Speaker = speaker;
    record->Notes = notes;
    record->AwaySpeaker = awaySpeaker ? 1 : 0;
    record->MinisterialServant = ministerialServant ? 1 : 0;
    // The page members are set as well, because UpdateData(false) fills the controls from them and
    // not from the record.
    m_strSpeakerNotes = notes;
    m_bMinisterialServant = ministerialServant;
    UpdateData(false);
}
