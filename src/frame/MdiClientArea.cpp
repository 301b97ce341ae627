/*
 * Paints a background picture behind tabbed document windows: SetBackgroundPicture stores the
 * picture and its arrangement and asks for a repaint, and paintEvent draws from those two values.
 */
#include "MdiClientArea.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTabBar>

CMdiClientArea::CMdiClientArea(QWidget* parent) : QMdiArea(parent) {
    setObjectName(QStringLiteral("mdiClient"));
    setViewMode(QMdiArea::TabbedView);
    setDocumentMode(true);
    setTabsClosable(true);
    setTabsMovable(true);
    setTabPosition(QTabWidget::North);
    setTabShape(QTabWidget::Rounded);
}

void CMdiClientArea::SetBackgroundPicture(const QImage& picture, int arrangement) {
    m_picture = picture;
    m_arrangement = arrangement;
    // The area paints on its viewport, so that is the widget to update.
    viewport()->update();
}

void CMdiClientArea::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    // Stays visible around a centred picture and through transparent parts.
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    if (m_picture.isNull()) return;
    switch (m_arrangement) {
    case 1: {
        QRect target(QPoint(0, 0), m_picture.size());
        target.moveCenter(area.center());
        painter.drawImage(target, m_picture);
        break;
    }
    case 2:
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(area, m_picture);
        break;
    default:
        // Any arrangement other than 1 or 2 ends up tiled.
        painter.fillRect(area, QBrush(m_picture));
        break;
    }
}
