/*
 * Paints list entries whose bold weight and colour depend on their row. For each paint the
 * delegate asks the marking function about the row and hands the answer to DrawEntry, which is
 * static and so can also draw an entry without a delegate. sizeHint reserves room for bold text in
 * every entry, so marking or unmarking a row needs no new layout.
 */
#include "MarkedItemDelegate.h"

#include <QApplication>
#include <QPainter>

// The marking function must not be empty, because paint calls it without a test.
CMarkedItemDelegate::CMarkedItemDelegate(MarkingFunction marking, Qt::Alignment alignment, QObject* parent)
    : QStyledItemDelegate(parent), m_marking(std::move(marking)), m_alignment(alignment) {}

QFont CMarkedItemDelegate::BoldFont(const QFont& font) {
    QFont bold = font;
    bold.setWeight(QFont::Bold);
    return bold;
}

void CMarkedItemDelegate::DrawEntry(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QString& text, const std::optional<QColor>& marked,
                                    Qt::Alignment alignment) {
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    // Filled first, since it would otherwise cover the focus frame and the text.
    painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies just the base part, such as rectangle, state and palette, which both option types
        // share.
        focus.QStyleOption::operator=(option);
        const QWidget* widget = option.widget;
        (widget ? widget->style() : QApplication::style())
            ->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->setFont(marked ? BoldFont(option.font) : option.font);
    // Selection overrides the mark's colour, but a marked entry stays bold.
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                             : marked.value_or(option.palette.color(QPalette::Text)));
    painter->drawText(option.rect.adjusted(2, 0, -2, 0),
                      int(alignment | Qt::AlignVCenter) | Qt::TextSingleLine, text);
    painter->restore();
}

void CMarkedItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    DrawEntry(painter, item, index.data(Qt::DisplayRole).toString(), m_marking(index.row()), m_alignment);
}

QSize CMarkedItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QFontMetrics bold(BoldFont(option.font));
    const int width = std::max(bold.horizontalAdvance(QStringLiteral("1000")),
                               bold.horizontalAdvance(index.data(Qt::DisplayRole).toString())) +
                      4;
    return QSize(width, bold.height());
}
