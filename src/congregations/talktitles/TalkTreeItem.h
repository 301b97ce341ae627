#pragma once
#include "TalkTitleRecord.h"

#include <QTreeWidgetItem>
#include <memory>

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

    // The item's talk item, or null for any other item.
    static CTalkTreeItem* Cast(QTreeWidgetItem* item) {
        return item && item->type() == ItemType ? static_cast<CTalkTreeItem*>(item) : nullptr;
    }

private:
    std::unique_ptr<CTalkTitleRecord> m_record;
};
