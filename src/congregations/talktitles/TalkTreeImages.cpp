/*
 * Paints the tree's icons in memory, so no image files are needed. Create goes through the Image
 * values in order and appends one icon for each, which makes an Image value the index of its icon
 * in the list. Each drawing function gets a painter on a fresh transparent pixmap. Pixmaps need a
 * running QGuiApplication, so Create must not be called before there is one.
 */
#include "TalkTreeImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
// The drawing functions use fixed coordinates for this size; another value would not scale them.
constexpr int Size = 16;

void Document(QPainter& p, const QColor& paper) {
    QPainterPath page;
    page.moveTo(3, 1);
    page.lineTo(10, 1);
    page.lineTo(13, 4);
    page.lineTo(13, 15);
    page.lineTo(3, 15);
    page.closeSubpath();
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(paper);
    p.drawPath(page);
    p.setPen(QColor(120, 120, 120));
    // Four text lines, at y = 6, 8, 10 and 12, below the cut corner that ends at y = 4.
    for (int y = 6; y <= 12; y += 2)
        p.drawLine(5, y, 11, y);
}

void Picture(QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(150, 200, 255));
    p.drawRect(1, 2, 13, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 210, 60));
    p.drawEllipse(QPointF(10.5, 5.5), 1.8, 1.8);
    p.setBrush(QColor(60, 150, 60));
    p.drawPolygon(QPolygonF({QPointF(2, 13), QPointF(6, 7), QPointF(10, 13)}));
}

void Pencil(QPainter& p) {
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(QColor(240, 190, 50));
    // Shaft, end and tip share their corner points, such as (11, 3) and (13, 5), so moving one
    // means moving its neighbour.
    p.drawPolygon(QPolygonF({QPointF(4, 14), QPointF(2, 12), QPointF(11, 3), QPointF(13, 5)}));
    p.setBrush(QColor(230, 130, 130));
    p.drawPolygon(QPolygonF({QPointF(11, 3), QPointF(12, 2), QPointF(14, 4), QPointF(13, 5)}));
    p.setBrush(QColor(60, 60, 60));
    p.drawPolygon(QPolygonF({QPointF(2, 12), QPointF(1, 15), QPointF(4, 14)}));
}

void Magnifier(QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
    p.setPen(QPen(QColor(110, 70, 30), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
}
} // namespace

QList<QIcon> CTalkTreeImages::Create() {
    QList<QIcon> icons;
    for (int image = 0; image < Count; ++image) {
        QPixmap pixmap(Size, Size);
        // A new pixmap has undefined content until it is filled.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        switch (image) {
        case DigitalMedia:
            Picture(painter);
            break;
        case Talk:
            Document(painter, QColor(255, 240, 140));
            break;
        case ExcludedTalk:
            Document(painter, QColor(200, 200, 200));
            break;
        case Line:
            Pencil(painter);
            break;
        case Section:
            Magnifier(painter);
            break;
        // Blank draws nothing but still gets its transparent icon, which keeps the later indexes
        // right.
        default:
            break;
        }
        painter.end();
        icons.append(QIcon(pixmap));
    }
    return icons;
}
