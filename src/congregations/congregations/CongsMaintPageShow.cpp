// Loading the records and showing a congregation and its speakers.
#include "CongsMaintPage.h"

#include "CongHyperlink.h"
#include "CongsListBox.h"
#include "DateTimeText.h"
#include "LumevoApp.h"
#include "MultilineToolTipCtrl.h"
#include "MyListBox.h"
#include "SortedList.h"

#include <QLineEdit>
#include <QListWidget>

// Fills the page from the database and moves the selection between congregations and speakers.
// m_records owns the congregation records, each of which owns its speakers, while list items and
// link targets hold plain pointers into them, so those must be cleared before records are
// destroyed. Selecting a congregation goes through SelectCongregation to ShowCongregation, which
// copies the record into the page members and rebuilds the speaker list. Selecting a speaker ends
// in OnSelchangeSpeakers, which fills the talks, notes and memos and then refreshes the controls.
void CCongsMaintPage::LoadCongregations() {
    FreeCongregationRecords();
    m_lbCongregations->SetSortMode(0);
    CLumevoApp* app = AfxGetApp();
    if (!app) return;
    CCongregationLoader::Load(app->GetDatabase(), m_records, m_mapKnownTalkNumbers, m_pLocalCongregation);
    const QSignalBlocker quiet(m_lbCongregations);
    for (const auto& record : m_records)
        m_lbCongregations->AddCongregation(record.get());
}

// Empties the widgets before the records, because their items hold raw pointers to them. Signals
// are blocked so that clearing does not run the selection handlers halfway through.
void CCongsMaintPage::FreeCongregationRecords() {
    {
        const QSignalBlocker quiet(m_lbCongregations);
        m_lbCongregations->clear();
    }
    {
        const QSignalBlocker quiet(m_lbSpeakers);
        m_lbSpeakers->clear();
    }
    m_records.clear();
    m_pLocalCongregation = nullptr;
    // The links pointed into the records.
    m_congLink->SetLinkTarget(0, nullptr, false);
    m_speakerLink->SetLinkTarget(0, nullptr, true);
}

// Takes ownership and returns a plain pointer for the list. The pointer stays valid when m_records
// grows, since only the unique_ptr moves and not the record itself.
CCongregationRecord* CCongsMaintPage::AdoptRecord(std::unique_ptr<CCongregationRecord> record) {
    m_records.push_back(std::move(record));
    return m_records.back().get();
}

// Destroys the record together with its speakers. The local pointer is dropped first so that it
// cannot dangle; list rows are not touched here, so none may use this pointer afterwards.
void CCongsMaintPage::DeleteRecord(CCongregationRecord* record) {
    if (record == m_pLocalCongregation) m_pLocalCongregation = nullptr;
    std::erase_if(m_records, [record](const auto& owned) { return owned.get() == record; });
}

CCongregationRecord* CCongsMaintPage::RecordAt(int position) const {
    return m_lbCongregations->GetRecord(position);
}

CCongregationRecord* CCongsMaintPage::CurrentRecord() const {
    return RecordAt(m_nCurrentCongregation);
}

// Reads the pointer back as void*, the type it was wrapped in when the speaker was added. A row
// outside the list has no item and gives null.
CCongregationSpeakerRecord* CCongsMaintPage::SpeakerRecord(const QListWidget* list, int row) {
    const QListWidgetItem* entry = list->item(row);
    return entry ? static_cast<CCongregationSpeakerRecord*>(entry->data(Qt::UserRole).value<void*>())
                 : nullptr;
}

CCongregationSpeakerRecord* CCongsMaintPage::SelectedSpeaker() const {
    const QList<QListWidgetItem*> chosen = m_lbSpeakers->selectedItems();
    return chosen.isEmpty() ? nullptr : SpeakerRecord(m_lbSpeakers, m_lbSpeakers->row(chosen.first()));
}

// Position -1 means no congregation and empties the speaker list, the talks and the links.
// Otherwise the record is copied into the members, so edits on the page do not reach the record
// from here.
void CCongsMaintPage::ShowCongregation(int position) {
    m_nCurrentCongregation = position;
    if (position == -1) {
        const QSignalBlocker quiet(m_lbSpeakers);
        m_lbSpeakers->clear();
        m_lbTalkNumbers->clear();
        m_congLink->SetLinkTarget(0, nullptr, false);
        m_speakerLink->SetLinkTarget(0, nullptr, true);
        return;
    }
    CCongregationRecord* record = RecordAt(position);
    if (!record) return;
    m_bLocal = record->Local != 0;
    m_dtLastInvited = record->LastInvited;
    {
        // Keeps OnSelchangeSpeakers from running while the list is only partly rebuilt.
        const QSignalBlocker quiet(m_lbSpeakers);
        m_lbSpeakers->clear();
        m_lbTalkNumbers->clear();
        for (const auto& speaker : record->Speakers)
            if (speaker)
                CSortedList::AddString(m_lbSpeakers, speaker->Speaker,
                                       QVariant::fromValue<void*>(speaker.get()));
    }
    m_strNotes = record->Notes;
    m_strCoordinatorNotes = record->CoordinatorNotes;
    m_strCoordinator = record->Coordinator;
    m_dtMeetingTime = ReadTimeText(record->Time);
    m_strTimeChanges = record->TimeChanges;
    m_strLocationMap = record->LocationMap;
    m_strSpeakerNotes.clear();
    m_bMinisterialServant = false;
    m_arrCongMemos = record->Memos;
    m_arrCoordMemos = record->CoordinatorMemos;
    // Pads the page's copy to the five memo slots the tooltip shows: a record with two memos gets
    // three empty strings here, and the record itself stays as it was.
    while (m_arrCongMemos.size() < 5)
        m_arrCongMemos << QString();
    while (m_arrCoordMemos.size() < 5)
        m_arrCoordMemos << QString();

    UpdateMemoToolTip(m_congMemoTip, m_notes, m_arrCongMemoLabels, &m_arrCongMemos);
    // No speaker is chosen yet after a switch, so the speaker tip is turned off until one is
    // selected.
    UpdateMemoToolTip(m_speakerMemoTip, m_speakerNotes, m_arrSpeakerMemoLabels, nullptr);
    UpdateMemoToolTip(m_coordMemoTip, m_coordNotes, m_arrCoordMemoLabels, &m_arrCoordMemos);
    UpdateData(false);
    // The link control gets the address of the record's own Link, so the target must be reset
    // before this record goes away.
    m_congLink->SetLinkTarget(record->Id, &record->Link, false);
    m_speakerLink->SetLinkTarget(0, nullptr, true);
}

void CCongsMaintPage::SelectCongregation(int position) {
    const int count = m_lbCongregations->count();
    if (count == 0) {
        m_lbCongregations->SetCurSel(-1);
        UpdateMemoToolTip(m_congMemoTip, m_notes, m_arrCongMemoLabels, nullptr);
        UpdateMemoToolTip(m_coordMemoTip, m_coordNotes, m_arrCoordMemoLabels, nullptr);
        ShowCongregation(-1);
        return;
    }
    // A position past the end falls back to the last row. After deleting row 2 of three, the count
    // is 2, so position 2 becomes row 1.
    m_lbCongregations->SetCurSel(position >= count ? count - 1 : position);
    ShowCongregation(m_lbCongregations->GetCurSel());
}

void CCongsMaintPage::SelectCongregationByName(const QString& name) {
    if (m_lbCongregations->count() == 0) {
        SelectCongregation(-1);
        return;
    }
    const int row = CSortedList::FindStringExact(m_lbCongregations, name);
    // An unknown name falls back to the first congregation, so something is shown whenever the
    // list has rows.
    SelectCongregation(row < 0 ? 0 : row);
}

// Changes the selection with signals blocked and then calls the handler once by hand, so the
// details are refreshed a single time, even when the list is empty and no row can be selected.
void CCongsMaintPage::SelectSpeaker(int position) {
    const int count = m_lbSpeakers->count();
    {
        const QSignalBlocker quiet(m_lbSpeakers);
        m_lbSpeakers->clearSelection();
        const int row = position >= count ? count - 1 : position;
        if (row >= 0) {
            m_lbSpeakers->setCurrentRow(row);
            m_lbSpeakers->item(row)->setSelected(true);
        }
    }
    OnSelchangeSpeakers();
}

void CCongsMaintPage::SelectSpeakerByName(const QString& name) {
    const int row = CSortedList::FindStringExact(m_lbSpeakers, name);
    SelectSpeaker(row < 0 ? 0 : row);
}

void CCongsMaintPage::OnSelchangeCongregations() {
    const int selected = m_lbCongregations->GetCurSel();
    // Choosing the congregation already shown asks nothing. This also ends the call that restoring
    // the old row below may cause.
    if (selected == m_nCurrentCongregation) return;
    if (!QuerySaveChanges(false)) {
        // The user kept the unsaved edits, so the list goes back to the congregation the page
        // still shows.
        m_lbCongregations->SetCurSel(m_nCurrentCongregation);
        return;
    }
    // The selection is read again because QuerySaveChanges has run since it was first read.
    SelectCongregation(m_lbCongregations->GetCurSel());
    UpdateControls();
}

void CCongsMaintPage::OnSelchangeSpeakers() {
    m_lbTalkNumbers->clear();
    CCongregationSpeakerRecord* speaker = SelectedSpeaker();
    if (m_lbSpeakers->selectedItems().isEmpty()) {
        UpdateMemoToolTip(m_speakerMemoTip, m_speakerNotes, m_arrSpeakerMemoLabels, nullptr);
    } else if (speaker) {
        m_strSpeakerNotes = speaker->Notes;
        m_bMinisterialServant = speaker->MinisterialServant != 0;
        QStringList favourites;
        for (int i = 0; i < speaker->Talks.size(); ++i) {
            m_lbTalkNumbers->addItem(speaker->Talks[i]);
            // Talks and Favourites run in parallel by index, and a flag other than "0" marks the
            // talk. With talks 5 and 12 and flags 0 and 1, only 12 is marked.
            if (speaker->Favourites.value(i) != QStringLiteral("0")) favourites << speaker->Talks[i];
        }
        // Works on a copy so that padding to five entries does not alter the speaker's record.
        QStringList memos = speaker->Memos;
        while (memos.size() < 5)
            memos << QString();
        UpdateMemoToolTip(m_speakerMemoTip, m_speakerNotes, m_arrSpeakerMemoLabels, &memos);
        m_speakerLink->SetLinkTarget(speaker->Id, &speaker->Link, true);
        UpdateData(false);
        m_lbTalkNumbers->SetMarkedNames(favourites);
    }
    UpdateControls();
}

void CCongsMaintPage::UpdateMemoToolTip(CMultilineToolTipCtrl* tip, QWidget* control,
                                        const QStringList& labels, const QStringList* values) {
    if (!tip) return;
    // Null values mean there is nothing to show: the tip gets a neutral text and is switched off.
    if (!values) {
        tip->UpdateTipText(QStringLiteral("Memo"), control);
        tip->Activate(false);
        return;
    }
    tip->Activate(true);
    QStringList lines;
    for (int i = 0; i < 5; ++i) {
        QString label = labels.value(i);
        // Labels may already end in a colon or spaces, so these are stripped before one is added:
        // "Phone : " becomes "Phone" and then "Phone: " plus the value.
        while (label.endsWith(u' ') || label.endsWith(u':'))
            label.chop(1);
        lines << label + QStringLiteral(": ") + values->value(i);
    }
    tip->UpdateTipText(lines.join(QStringLiteral("\r\n")), control);
}
