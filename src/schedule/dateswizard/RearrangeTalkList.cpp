/*
 * Tells a click on a line's picture from one elsewhere on the line and reports either gesture
 * through lineToggled. The list does not change the picture or the choice itself; that is left to
 * whoever receives the signal.
 */
#include "RearrangeTalkList.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>

CRearrangeTalkList::CRearrangeTalkList(QWidget* parent) : QListWidget(parent) {}

QRect CRearrangeTalkList::BoxRect(const QListWidgetItem* item) const {
    const QModelIndex index = indexFromItem(item);
    if (!index.isValid()) return {};
    // The option is filled with the item's text and icon so that the style can lay out the line;
    // without the decoration feature it would reserve no room for the picture.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    option.index = index;
    option.text = item->text();
    option.icon = item->icon();
    option.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    return style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
}

QListWidgetItem* CRearrangeTalkList::BoxAt(const QPoint& point) const {
    QListWidgetItem* item = itemAt(point);
    return item && BoxRect(item).contains(point) ? item : nullptr;
}

void CRearrangeTalkList::mousePressEvent(QMouseEvent* event) {
    // The base class goes first, so its own handling of the press is done before any receiver of
    // lineToggled runs.
    QListWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    if (QListWidgetItem* item = BoxAt(event->position().toPoint())) Q_EMIT lineToggled(item);
}

void CRearrangeTalkList::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint();
    // On the box the first click of the two has already chosen or given up the line.
    QListWidgetItem* item = itemAt(point);
    if (item && !BoxAt(point)) Q_EMIT lineToggled(item);
}
