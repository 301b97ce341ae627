#pragma once
#include "TalkTitleLoader.h"
#include "TalkTitleRecord.h"

#include <QTreeWidgetItem>
#include <memory>
#include <utility>
#include <vector>

// A talk's item in the talk titles tree; it owns the talk's record, so the record
// lives exactly as long as the item.
class CTalkTreeItem : public QTreeWidgetItem {
public:
    static constexpr int ItemType = QTreeWidgetItem::UserType + 1;

    explicit CTalkTreeItem(std::unique_ptr<CTalkTitleRecord> record)
        : QTreeWidgetItem(ItemType), m_record(std::move(record)) {}

    CTalkTitleRecord& Record() const { return *m_record; }
    // Hands the record on, for an item that replaces this one.
    std::unique_ptr<CTalkTitleRecord> TakeRecord() { return std::move(m_record); }
    bool HasRecord() const { return m_record != nullptr; }

    // The lines of the history and speaker sections wait until the talk is first
    // expanded: a full tree holds tens of thousands of them, of which a user opens few.
    void SetPendingLines(std::vector<CTalkSpeakerOffer> speakers) {
        m_pendingSpeakers = std::move(speakers);
        m_linesPending = true;
    }
    bool HasPendingLines() const { return m_linesPending; }
    // The waiting speakers, handed over once; the history comes from the record.
    std::vector<CTalkSpeakerOffer> TakePendingSpeakers() {
        m_linesPending = false;
        return std::move(m_pendingSpeakers);
    }

    // The item's talk item, or null for any other item.
    static CTalkTreeItem* Cast(QTreeWidgetItem* item) {
        return item && item->type() == ItemType ? static_cast<CTalkTreeItem*>(item) : nullptr;
    }

private:
    std::unique_ptr<CTalkTitleRecord> m_record;
    std::vector<CTalkSpeakerOffer> m_pendingSpeakers;
    bool m_linesPending = false;
};
