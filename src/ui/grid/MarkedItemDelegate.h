#pragma once
#include <QColor>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>

// Draws list entries on one line, a marked one in bold and its own colour, and
// makes every entry as high as "1000" in the bold font.
class CMarkedItemDelegate : public QStyledItemDelegate {
public:
    // The colour of a marked entry by row; nothing for an unmarked one.
    using MarkingFunction = std::function<std::optional<QColor>(int row)>;

    CMarkedItemDelegate(MarkingFunction marking, Qt::Alignment alignment, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Draws one entry's text into rect: marked in bold and its colour, selected in
    // the highlight colours.
    static void DrawEntry(QPainter* painter, const QStyleOptionViewItem& option, const QString& text,
                          const std::optional<QColor>& marked, Qt::Alignment alignment);
    static QFont BoldFont(const QFont& font);

private:
    MarkingFunction m_marking;
    Qt::Alignment m_alignment;
};
