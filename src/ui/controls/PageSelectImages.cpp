/*
 * Paints the pictures of a page selector in code: square arrow buttons and a wide display field.
 * Both start from a transparent pixmap 32 pixels high and share one rounded face, with the symbols
 * laid on top, so they match in height and look.
 */
#include "PageSelectImages.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace PageSelectImages {
namespace {
const QColor kFrame(150, 160, 175);
const QColor kSymbol(45, 75, 120);

QPixmap Blank(int width) {
    QPixmap pixmap(width, 32);
    // A new pixmap has undefined content, so it is cleared first; the corners outside the rounded
    // face stay transparent.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void PaintFace(QPainter& painter, const QRectF& face) {
    QLinearGradient gradient(face.topLeft(), face.bottomLeft());
    gradient.setColorAt(0, QColor(255, 255, 255));
    gradient.setColorAt(1, QColor(218, 226, 236));
    painter.setPen(QPen(kFrame, 1));
    painter.setBrush(gradient);
    // The callers place the face on half pixels, 1.5 to 30.5 for a button, so the straight parts
    // of the one pixel outline fill whole pixels and stay sharp.
    painter.drawRoundedRect(face, 5, 5);
}

// A triangle pointing left or right, its tip at x.
QPolygonF Triangle(qreal tip, qreal middle, bool left) {
    const qreal depth = left ? 8 : -8;
    return QPolygonF(
        {QPointF(tip, middle), QPointF(tip + depth, middle - 7), QPointF(tip + depth, middle + 7)});
}
} // namespace

QPixmap ArrowButton(Arrow arrow) {
    QPixmap pixmap = Blank(32);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintFace(painter, QRectF(1.5, 1.5, 29, 29));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kSymbol);
    const qreal middle = 16;
    switch (arrow) {
    case Arrow::First:
        // The bar ends at 11.5; the triangles span 12.5 to 20.5 and 17.5 to 25.5, overlapping by
        // 3.
        painter.drawRect(QRectF(9, 9, 2.5, 14));
        painter.drawPolygon(Triangle(12.5, middle, true));
        painter.drawPolygon(Triangle(17.5, middle, true));
        break;
    case Arrow::Previous:
        painter.drawPolygon(Triangle(12, middle, true));
        break;
    case Arrow::Next:
        painter.drawPolygon(Triangle(20, middle, false));
        break;
    case Arrow::Last:
        // Mirrors First about x = 16: the tips 17.5 and 12.5 become 14.5 and 19.5.
        painter.drawPolygon(Triangle(14.5, middle, false));
        painter.drawPolygon(Triangle(19.5, middle, false));
        painter.drawRect(QRectF(20.5, 9, 2.5, 14));
        break;
    }
    return pixmap;
}

QPixmap DisplayBackground(Display kind) {
    QPixmap pixmap = Blank(160);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintFace(painter, QRectF(1.5, 1.5, 157, 29));
    if (kind == Display::NoList) return pixmap;
    // The drop-down part on the right shows which way the list opens.
    painter.setPen(QPen(kFrame, 1));
    painter.drawLine(QPointF(128.5, 6), QPointF(128.5, 26));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kSymbol);
    // About the middle between the dividing line at 128.5 and the face's edge at 158.5.
    const qreal x = 144;
    if (kind == Display::ListAbove)
        painter.drawPolygon(QPolygonF({QPointF(x, 12), QPointF(x - 6, 19), QPointF(x + 6, 19)}));
    else
        painter.drawPolygon(QPolygonF({QPointF(x, 20), QPointF(x - 6, 13), QPointF(x + 6, 13)}));
    return pixmap;
}
} // namespace PageSelectImages
