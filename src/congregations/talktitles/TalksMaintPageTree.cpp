/*
 * Builds the talk tree from the database and offers the lookups and changes that the other parts
 * of the page work with. A fill creates the root and, for each talk, an item with its detail lines
 * and two empty sections; the lines of those sections follow when the talk is first expanded. The
 * order of a talk's children is fixed, details first, then history, then speakers, because later
 * code finds them by index. Talks stand directly under the root, which is null from the clearing
 * of the tree until the next fill creates it.
 */
#include "TalksMaintPage.h"

#include "LumevoApp.h"
#include "PersistentWaitCursor.h"
#include "Services.h"
#include "TalkTitleLoader.h"
#include "TalkTreeImages.h"
#include "TalkTreeItem.h"
#include "TalkTreeText.h"
#include "UiText.h"

#include <QFont>
#include <QLineEdit>
#include <QList>
#include <QTreeWidget>
#include <vector>

namespace {
constexpr int AppTitleId = 57344;
constexpr int IdleMessageId = 57345;

QTreeWidgetItem* MakeLine(const QString& text, const QIcon& icon, bool bold = false) {
    // Made without a parent, so that callers can collect many lines and add them in one step.
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setIcon(0, icon);
    if (bold) {
        QFont font = item->font(0);
        font.setBold(true);
        item->setFont(0, font);
    }
    return item;
}

QTreeWidgetItem* AddChild(QTreeWidgetItem* parent, const QString& text, const QIcon& icon) {
    QTreeWidgetItem* item = MakeLine(text, icon);
    parent->addChild(item);
    return item;
}

QIcon TalkImage(const QList<QIcon>& images, const CTalkTitleRecord& record) {
    // Exclusion wins: an excluded talk with digital media shows the excluded image.
    if (record.Exclude) return images[CTalkTreeImages::ExcludedTalk];
    return images[record.DigitalMedia ? CTalkTreeImages::DigitalMedia : CTalkTreeImages::Talk];
}

QLocale RuntimeLocale() {
    const CLumevoApp* app = AfxGetApp();
    return app ? app->GetRuntimeLocale() : QLocale();
}
} // namespace

void CTalksMaintPage::FillTalkTree() {
    CPersistentWaitCursor wait;
    // The old items and the pointers to them go first, before the new root is made.
    DeleteAllTalkItems();
    CLumevoApp* app = AfxGetApp();
    if (app) app->ApplyLocale();
    m_tree->setUpdatesEnabled(false);
    m_root = new QTreeWidgetItem(m_tree, QStringList{LoadUiString(AppTitleId)});
    m_root->setIcon(0, m_images[CTalkTreeImages::Blank]);

    std::vector<CTalkTitleListing> talks;
    CTalkTitleLoader loader(app ? app->GetDatabase() : nullptr);
    loader.SetProgress([app](int rows) {
        if (app) app->SetStatusBarText(QStringLiteral("Reading public talk entry %1 ...").arg(rows));
    });
    QString error;
    // A failed load may still have delivered talks. They are listed below, and the error is shown
    // after that.
    const bool complete = loader.Load(talks, &error);
    // OnSetActive puts this number in the box and so opens the page on the first talk. With no
    // talks the former number stays.
    if (!talks.empty()) m_nTalkNumber = unsigned(talks.front().Record->TalkNumber);
    // Taken once for the whole tree, so that lines added later are judged by the same moment as
    // the first ones.
    m_fillTime = CServices::clock().now();
    for (CTalkTitleListing& listing : talks)
        InsertListing(listing);
    if (!complete) CServices::message(error, MsgIcon::Error);

    if (app) app->SetProgress(IdleMessageId, -1);
    m_tree->setUpdatesEnabled(true);
    m_root->setExpanded(true);
}

void CTalksMaintPage::InsertListing(CTalkTitleListing& listing) {
    // The record moves into the item here; from this point it must be read through the talk and
    // not through the listing.
    CTalkTreeItem* talk = InsertTalkItem(std::move(listing.Record), m_root);
    AddChild(talk, CTalkTreeText::HistorySectionText(), m_images[CTalkTreeImages::Section]);
    AddChild(talk, CTalkTreeText::SpeakersSectionText(), m_images[CTalkTreeImages::Section]);
    // The two sections exist in any case, and only their lines wait. A talk with neither history
    // nor speakers has nothing to wait for.
    if (!talk->Record().History.empty() || !listing.Speakers.empty())
        talk->SetPendingLines(std::move(listing.Speakers));
}

void CTalksMaintPage::AddPendingLines(QTreeWidgetItem* item) {
    CTalkTreeItem* talk = CTalkTreeItem::Cast(item);
    // The signal comes for every item that is expanded, including the root and the sections, so
    // anything but a talk with waiting lines is passed over.
    if (!talk || !talk->HasPendingLines() || !talk->HasRecord()) return;
    const std::vector<CTalkSpeakerOffer> offers = talk->TakePendingSpeakers();
    // The sections follow the detail items: with five details, history is child 5 and speakers
    // child 6.
    QTreeWidgetItem* history = talk->child(CTalkTreeText::DetailCount);
    QTreeWidgetItem* speakers = talk->child(CTalkTreeText::DetailCount + 1);
    if (!history || !speakers) return;
    QList<QTreeWidgetItem*> lines;
    for (const CTalkHistoryEntry& entry : talk->Record().History)
        lines.append(MakeLine(CTalkTreeText::HistoryText(entry), m_images[CTalkTreeImages::Line],
                              CTalkTreeText::IsHistoryBold(entry, m_fillTime)));
    // Adding the lines together gives the tree one insertion to handle instead of one for each
    // line.
    history->addChildren(lines);
    lines.clear();
    for (const CTalkSpeakerOffer& offer : offers)
        lines.append(
            MakeLine(CTalkTreeText::SpeakerText(offer), m_images[CTalkTreeImages::Line], offer.Favourite));
    speakers->addChildren(lines);
}

CTalkTreeItem* CTalksMaintPage::InsertTalkItem(std::unique_ptr<CTalkTitleRecord> record,
                                               QTreeWidgetItem* parent, int index) {
    auto* item = new CTalkTreeItem(std::move(record));
    // Any index outside the list means the end, not just -1; an index equal to the child count is
    // valid and also appends.
    if (index < 0 || index > parent->childCount()) index = parent->childCount();
    parent->insertChild(index, item);
    // The detail items start blank and UpdateTalkItem fills them, so a new talk and a modified one
    // get their texts from the same place.
    for (int detail = 0; detail < CTalkTreeText::DetailCount; ++detail)
        AddChild(item, QString(), m_images[CTalkTreeImages::Line]);
    UpdateTalkItem(item);
    return item;
}

void CTalksMaintPage::UpdateTalkItem(CTalkTreeItem* talkItem) {
    const CTalkTitleRecord& record = talkItem->Record();
    talkItem->setText(0, CTalkTreeText::TalkText(record, RuntimeLocale()));
    talkItem->setIcon(0, TalkImage(m_images, record));
    const QStringList details = CTalkTreeText::DetailTexts(record);
    // Texts are matched to children by position, which holds only while the detail items stay in
    // front of the sections.
    for (int detail = 0; detail < details.size() && detail < talkItem->childCount(); ++detail)
        talkItem->child(detail)->setText(0, details[detail]);
}

bool CTalksMaintPage::GetTalkOfItem(QTreeWidgetItem* item, CTalkTreeItem*& talkItem,
                                    CTalkTitleRecord*& record) const {
    talkItem = nullptr;
    record = nullptr;
    // Climbs from the item to its talk: a speaker line goes to its section and then to the talk.
    // At the root, or with no item, the loop ends and both results stay null.
    for (; item && item != m_root; item = item->parent()) {
        if (CTalkTreeItem* talk = CTalkTreeItem::Cast(item); talk && talk->HasRecord()) {
            talkItem = talk;
            record = &talk->Record();
            return true;
        }
    }
    return false;
}

void CTalksMaintPage::SelectTalkItem(QTreeWidgetItem* item) {
    if (!item) return;
    // Expanding comes before scrolling, because it can add the waiting lines and change the height
    // of the branch.
    item->setExpanded(true);
    m_tree->scrollToItem(item);
    // If the current item changes, OnSelchangedTalkTree has already updated the number and the box
    // when this returns. The check below covers the case where the item was current before and no
    // signal came.
    m_tree->setCurrentItem(item);
    m_tree->setFocus();
    if (CTalkTreeItem* talk = CTalkTreeItem::Cast(item); talk && talk->HasRecord()) {
        const unsigned number = unsigned(talk->Record().TalkNumber);
        if (number != m_nTalkNumber) {
            m_nTalkNumber = number;
            SetNumberBoxText(QString::number(number));
        }
    }
}

void CTalksMaintPage::ExpandBranch(QTreeWidgetItem* item, bool collapse) {
    if (!item) return;
    // With collapse false this can add a talk's waiting lines, and the loop then visits them too,
    // as it reads the child count on each turn.
    item->setExpanded(!collapse);
    for (int child = 0; child < item->childCount(); ++child)
        ExpandBranch(item->child(child), collapse);
}

void CTalksMaintPage::DeleteAllTalkItems() {
    // The pointers are cleared before the items go, because clear() can signal a change of current
    // item and the handler then runs while the tree is being emptied.
    m_firstMatch = nullptr;
    m_searchPosition = nullptr;
    m_root = nullptr;
    // Each talk item frees its record.
    m_tree->clear();
}

QList<CTalkTreeItem*> CTalksMaintPage::TalkItems() const {
    QList<CTalkTreeItem*> talks;
    // With no root the list is empty, so callers can loop over it without a check of their own.
    if (!m_root) return talks;
    for (int child = 0; child < m_root->childCount(); ++child)
        if (CTalkTreeItem* talk = CTalkTreeItem::Cast(m_root->child(child))) talks.append(talk);
    return talks;
}

int CTalksMaintPage::FindInsertPosition(int talkNumber) const {
    if (!m_root) return 0;
    for (int child = 0; child < m_root->childCount(); ++child) {
        const CTalkTreeItem* talk = CTalkTreeItem::Cast(m_root->child(child));
        // Stops at the first talk that is not smaller. With 3, 7 and 9 listed, 8 gives index 2 and
        // 10 gives 3, the end; an equal number goes in front of the one already there.
        if (talk && talk->Record().TalkNumber >= talkNumber) return child;
    }
    return m_root->childCount();
}

void CTalksMaintPage::ForgetSearchItem(QTreeWidgetItem* item) {
    // FindNextMatch sets both pointers from TalkItems, so they point at talk items and never at a
    // line below one. Comparing the item itself is therefore enough.
    if (m_searchPosition == item) m_searchPosition = nullptr;
    if (m_firstMatch == item) m_firstMatch = nullptr;
}
