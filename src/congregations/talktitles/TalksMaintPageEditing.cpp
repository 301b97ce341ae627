/*
 * Carries out the commands that add, modify, delete and renumber a talk. Each one asks through a
 * dialog or a question, changes the database, and only after success brings the tree and the talk
 * history into line, so a cancel or a database error leaves the page as it was. The commands on an
 * existing talk find it from the current item, which may also be one of the lines below the talk.
 * Before an item is deleted, the search pointers and the selection must have let go of it.
 */
#include "TalksMaintPage.h"

#include "EditDlg.h"
#include "LumevoApp.h"
#include "NewPublicTalkDlg.h"
#include "Services.h"
#include "TalkHistoryData.h"
#include "TalkTitleTable.h"
#include "TalkTreeItem.h"
#include "TalkTreeText.h"

#include <QTreeWidget>

namespace {
constexpr int ModifyTalkNumberCaptionId = 300150;
constexpr int TalkNumberPromptId = 300151;
// OnDeleteTalk refuses both of these numbers, OnChangeTalkNumber only the first.
constexpr int NoTalk = 1000;
constexpr int AwayTalksOnly = 9999;

void Refuse(const QString& text, MsgIcon icon = MsgIcon::Error) {
    CServices::message(text, icon);
}

// The id of the row just inserted; 0 when it cannot be read.
int LastTalkTitleId() {
    CLumevoApp* app = AfxGetApp();
    if (!app) return 0;
    try {
        // The highest id is taken for the new row, so this has to run straight after the insert,
        // before another row can be added.
        return app->GetMaxValue(QStringLiteral("[Public Talk Titles]"), QStringLiteral("id"));
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        // The row is stored by now, so the add goes on and the talk is shown with Id 0.
        return 0;
    }
}

// Every value of the talk dialog but the number.
void TakeDialogValues(const CNewPublicTalkDlg& dialog, CTalkTitleRecord& record) {
    // Id, TalkNumber and History are left alone. OnModifyTalk depends on this: the tree's record
    // keeps its identity and its home talks when it takes the new values.
    record.Theme = dialog.GetTheme();
    record.Category = dialog.GetCategory();
    record.CategoryDescription = dialog.GetCategoryDescription();
    record.OutlineDate = dialog.GetOutlineDate();
    record.NoOutlineDate = dialog.GetNoOutlineDate() ? 1 : 0;
    record.TimesHeard = int(dialog.GetTimesHeard());
    record.NeverHeard = dialog.GetNeverHeard() ? 1 : 0;
    record.LastHeard = dialog.GetLastHeard();
    record.DigitalMedia = dialog.GetHasDigitalMedia() ? 1 : 0;
    record.Exclude = dialog.GetExclude() ? 1 : 0;
    record.ExcludeFrom = dialog.GetExcludeFrom();
    record.Notes = dialog.m_strNotes;
}
} // namespace

void CTalksMaintPage::OnAddTalk() {
    CNewPublicTalkDlg dialog(this);
    if (dialog.DoModal() != IDOK) return;
    const int number = int(dialog.GetTalkNumber());
    // AddTalkTitle reports its own database error, so a failure needs no second message here.
    if (!AddTalkTitle(number, dialog.GetTheme(), dialog.GetCategory(), int(dialog.GetTimesHeard()),
                      dialog.GetLastHeard(), dialog.GetOutlineDate(), dialog.GetHasDigitalMedia(),
                      dialog.GetExclude(), dialog.GetExcludeFrom(), dialog.m_strNotes))
        return;
    if (m_pTalkHistory) m_pTalkHistory->AddTalk(QString::number(number));

    // The record is put together from the dialog instead of being read back; only the id comes
    // from the database.
    auto record = std::make_unique<CTalkTitleRecord>();
    record->Id = LastTalkTitleId();
    record->TalkNumber = number;
    record->Theme = dialog.GetTheme();
    record->Category = dialog.GetCategory();
    record->CategoryDescription = dialog.GetCategoryDescription();
    record->OutlineDate = dialog.GetOutlineDate();
    record->NoOutlineDate = dialog.GetNoOutlineDate() ? 1 : 0;
    record->TimesHeard = int(dialog.GetTimesHeard());
    record->LastHeard = dialog.GetLastHeard();
    record->NeverHeard = dialog.GetNeverHeard() ? 1 : 0;
    record->DigitalMedia = dialog.GetHasDigitalMedia() ? 1 : 0;
    record->Exclude = dialog.GetExclude() ? 1 : 0;
    record->ExcludeFrom = dialog.GetExcludeFrom();
    record->Notes = dialog.m_strNotes;

    // Without a tree the talk is stored all the same and appears at the next fill.
    if (!m_root) return;
    CTalkTreeItem* talk = InsertTalkItem(std::move(record), m_root, FindInsertPosition(number));
    // The sections' lines, and their images, come with the next fill.
    new QTreeWidgetItem(talk, QStringList{CTalkTreeText::HistorySectionText()});
    // The history section comes first and the speakers second, both behind the detail items, in
    // the same order as InsertListing adds them.
    new QTreeWidgetItem(talk, QStringList{CTalkTreeText::SpeakersSectionText()});
    SelectTalkItem(talk);
    // For the first talk of an empty database this enables the controls that were off while only
    // the root was there.
    UpdateButtons();
}

void CTalksMaintPage::OnModifyTalk() {
    CTalkTreeItem* talk = nullptr;
    CTalkTitleRecord* record = nullptr;
    // With the root or nothing current there is no talk to edit, and the command ends silently.
    if (!GetTalkOfItem(m_tree->currentItem(), talk, record)) return;

    CNewPublicTalkDlg dialog(this);
    dialog.SetModifyMode(true);
    dialog.SetTalkNumber(unsigned(record->TalkNumber));
    dialog.SetTheme(record->Theme);
    dialog.SetOutlineDate(record->OutlineDate, record->NoOutlineDate != 0);
    dialog.SetLastHeard(record->LastHeard, record->NeverHeard != 0);
    dialog.SetTimesHeard(unsigned(record->TimesHeard));
    dialog.SetCategory(record->Category);
    dialog.SetHasDigitalMedia(record->DigitalMedia != 0);
    dialog.SetExclude(record->Exclude != 0);
    dialog.SetExcludeFrom(record->ExcludeFrom);
    dialog.m_strNotes = record->Notes;
    if (dialog.DoModal() != IDOK) return;

    // The record takes the values only once they are stored, so that the page and
    // Export never show what the database refused.
    CTalkTitleRecord changed;
    // TakeDialogValues sets neither the id nor the number, so both come from the record; modifying
    // a talk cannot change its number.
    changed.Id = record->Id;
    changed.TalkNumber = record->TalkNumber;
    TakeDialogValues(dialog, changed);
    if (!CTalkTitleTable::ModifyTalkTitle(changed)) return;
    TakeDialogValues(dialog, *record);
    UpdateTalkItem(talk);
    // This comes after the record has taken the new values, or the history would get the old date.
    if (m_pTalkHistory) m_pTalkHistory->SetLastHeard(record->TalkNumber, record->LastHeard);
    // The current item may be a line below the talk; this moves the selection up to the talk and
    // leaves it expanded.
    SelectTalkItem(talk);
}

void CTalksMaintPage::OnDeleteTalk() {
    CTalkTreeItem* talk = nullptr;
    CTalkTitleRecord* record = nullptr;
    if (!GetTalkOfItem(m_tree->currentItem(), talk, record)) return;
    if (record->TalkNumber == NoTalk || record->TalkNumber == AwayTalksOnly) {
        Refuse(QStringLiteral("Unable to delete this talk number as it is used by the software internally."),
               MsgIcon::Warning);
        return;
    }
    if (CServices::message(
            QStringLiteral("Are you sure you want to permanently delete the selected talk number "
                           "and all references to it from speaker data?"),
            MsgIcon::Question, MsgButtons::YesNo) != IDYES)
        return;
    if (!CTalkTitleTable::DeleteTalkTitle(record->Id, record->TalkNumber)) return;
    // The record belongs to the tree item, so its number must be read before the item is deleted
    // further down.
    if (m_pTalkHistory) m_pTalkHistory->RemoveTalk(QString::number(record->TalkNumber));

    // FindNextMatch compares these pointers with the items in the tree, so they must not outlive
    // the item. If the search stood on this talk, it starts again at the first one.
    ForgetSearchItem(talk);
    const int index = m_root->indexOfChild(talk);
    // The following talk is selected while the old one still holds its place. Of three talks,
    // deleting index 1 selects index 2; deleting index 2 fails the test, as 3 < 3 is false.
    if (index + 1 < m_root->childCount()) {
        SelectTalkItem(m_root->child(index + 1));
    } else {
        // The last talk went: nothing stays selected and the number box is empty.
        m_tree->setCurrentItem(nullptr);
    }
    delete talk;
    // When the last talk has gone only the root is left, and UpdateButtons then reports the empty
    // database.
    UpdateButtons();
}

void CTalksMaintPage::OnChangeTalkNumber() {
    CTalkTreeItem* talk = nullptr;
    CTalkTitleRecord* record = nullptr;
    if (!GetTalkOfItem(m_tree->currentItem(), talk, record)) return;
    if (record->TalkNumber == NoTalk) {
        Refuse(QStringLiteral("You are not allowed to modify talk number 1000."));
        return;
    }
    const QString oldText = QString::number(record->TalkNumber);
    CEditDlg dialog(this);
    dialog.SetCaption(ModifyTalkNumberCaptionId);
    dialog.SetPrompt(TalkNumberPromptId);
    dialog.SetNoAutoCapitals(true);
    dialog.SetShowSecondField(false);
    dialog.SetValue(oldText);
    if (dialog.DoModal() != IDOK) return;
    const QString entered = dialog.GetValue();
    // Confirming the number unchanged counts as a cancel; otherwise the check for an existing
    // number below would find the talk itself.
    if (entered == oldText) return;
    // The history and the tree take the number the database gets, not the text as typed.
    const int number = CTalkTitleTable::ReadTalkNumber(entered);
    if (number < 1) {
        Refuse(QStringLiteral("Please specify a talk number."));
        return;
    }
    // Checked before the change so that a taken number gets its own message and not the general
    // one about data access.
    if (CNewPublicTalkDlg::TalkNumberExists(number)) {
        Refuse(QStringLiteral("This entry already exists in the database."));
        return;
    }
    if (!ChangeTalkNumber(oldText, entered, QString(), false)) {
        Refuse(QStringLiteral("There was a problem while trying to access the data."));
        return;
    }

    // The record moves to a new item in number order; the sections come back with the next fill.
    ForgetSearchItem(talk);
    // The record has to leave the item first, because deleting the item would free it.
    std::unique_ptr<CTalkTitleRecord> moved = talk->TakeRecord();
    moved->TalkNumber = number;
    // Clearing the selection first keeps Qt from moving it to a neighbour when the item goes,
    // which would write that talk's number into the box.
    m_tree->setCurrentItem(nullptr);
    delete talk;
    // The position is worked out after the old item has gone. With talks 5, 7 and 9, changing 5 to
    // 8 leaves 7 and 9, so the new index is 1; with 5 still there it would have been 2.
    SelectTalkItem(InsertTalkItem(std::move(moved), m_root, FindInsertPosition(number)));
    if (m_pTalkHistory) m_pTalkHistory->RenameTalk(oldText, QString::number(number));
}
