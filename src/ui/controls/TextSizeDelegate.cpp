/*
 * Answers size requests for plain text items from a cache keyed by the text and lets the base
 * delegate measure the rest. The cached sizes hold for one set of style options at a time, kept in
 * m_context.
 */
#include "TextSizeDelegate.h"

#include <QApplication>
#include <QMetaType>
#include <QModelIndex>
#include <QVariant>
#include <QWidget>

#include <initializer_list>

namespace {

// Roles that change an item's measure besides its text.
bool HasOnlyText(const QModelIndex& index) {
    for (const int role :
         {int(Qt::SizeHintRole), int(Qt::DecorationRole), int(Qt::CheckStateRole), int(Qt::FontRole)})
        if (index.data(role).isValid()) return false;
    return true;
}

} // namespace

QSize CTextSizeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (option.features.testFlag(QStyleOptionViewItem::WrapText) || !HasOnlyText(index))
        return QStyledItemDelegate::sizeHint(option, index);
    const QVariant display = index.data(Qt::DisplayRole);
    // Other types, such as numbers or dates, are turned into text by the base class, so they are
    // not cached here.
    if (display.metaType().id() != QMetaType::QString) return QStyledItemDelegate::sizeHint(option, index);

    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    const Context context{
        style,        option.font,     option.decorationSize, option.features, option.decorationPosition,
        option.state, option.direction};
    // A changed font or style makes the old sizes wrong, so all go at once. Reaching 4096 entries
    // also empties the cache, and it fills again from the current text.
    if (!(context == m_context) || m_sizes.size() >= kMaxSizes) {
        m_sizes.clear();
        m_context = context;
    }
    const QString text = display.toString();
    const auto known = m_sizes.constFind(text);
    if (known != m_sizes.constEnd()) return *known;
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    m_sizes.insert(text, size);
    return size;
}
