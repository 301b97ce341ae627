#pragma once
#include <QFont>
#include <QHash>
#include <QSize>
#include <QString>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

// An item delegate that remembers the style's size of each plain text item by its
// text. A list asks for every item's size each time it lays its items out, and
// shaping every text again is most of the cost of refilling a long list with the
// same texts. An item with anything besides its text that can change its size
// (an icon, a check box, its own font or size), or a list that wraps its texts,
// is measured by the style every time.
class CTextSizeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // What besides the text goes into the style's measure; the sizes are dropped when it changes.
    struct Context {
        const QStyle* style = nullptr;
        QFont font;
        QSize decorationSize;
        QStyleOptionViewItem::ViewItemFeatures features;
        QStyleOptionViewItem::Position decorationPosition = QStyleOptionViewItem::Left;
        QStyle::State state;
        Qt::LayoutDirection direction = Qt::LeftToRight;

        bool operator==(const Context& other) const = default;
    };

    // A bound far above any list of the pages, so that renames cannot grow it without end.
    static constexpr qsizetype kMaxSizes = 4096;

    mutable Context m_context;
    mutable QHash<QString, QSize> m_sizes;
};
