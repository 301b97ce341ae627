/*
 * Paints the small icons of the talk request tree in code and returns them as one list. Each icon
 * function starts from the same transparent canvas, draws on it and wraps it as an icon, and the
 * list function fixes their order. QPixmap needs a running GUI application, so the list can be
 * made only once that exists.
 */
#include "TalkRequestImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
// A new QPixmap has undefined content, so it is filled before anything is painted; untouched
// pixels then let the tree show through.
QPixmap TalkRequestCanvas() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QIcon TalkRequestNoteIcon(const QColor& paper, const QColor& lines) {
    QPixmap pixmap = TalkRequestCanvas();
    QPainter painter(&pixmap);
    painter.setPen(paper.darker(160));
    painter.setBrush(paper);
    painter.drawRect(2, 1, 11, 13);
    painter.setPen(lines);
    // Gives three text lines, at y 4, 7 and 10.
    for (int y = 4; y <= 11; y += 3)
        painter.drawLine(4, y, 11, y);
    return QIcon(pixmap);
}

QIcon TalkRequestPhotoIcon() {
    QPixmap pixmap = TalkRequestCanvas();
    QPainter painter(&pixmap);
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(QColor(150, 200, 250));
    painter.drawRect(1, 2, 13, 11);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 150, 60));
    painter.drawPolygon(QPolygon({QPoint(2, 13), QPoint(6, 7), QPoint(10, 13)}));
    painter.setBrush(QColor(250, 210, 40));
    painter.drawEllipse(QPoint(11, 5), 2, 2);
    return QIcon(pixmap);
}

QIcon TalkRequestPencilIcon() {
    QPixmap pixmap = TalkRequestCanvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(120, 80, 20), 1));
    painter.setBrush(QColor(240, 190, 60));
    painter.drawPolygon(QPolygonF({QPointF(3, 11), QPointF(11, 3), QPointF(13, 5), QPointF(5, 13)}));
    painter.setBrush(QColor(60, 60, 60));
    painter.drawPolygon(QPolygonF({QPointF(3, 11), QPointF(5, 13), QPointF(2, 14)}));
    return QIcon(pixmap);
}

QIcon TalkRequestMagnifierIcon() {
    QPixmap pixmap = TalkRequestCanvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 30, 30), 2));
    painter.setBrush(QColor(255, 230, 230));
    painter.drawEllipse(QPointF(6.5, 6.5), 4, 4);
    painter.setPen(QPen(QColor(150, 20, 20), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(10, 10), QPointF(14, 14));
    return QIcon(pixmap);
}
} // namespace

// The position is the image index that the list builder gives to its nodes: an excluded talk has
// index 3 and so gets the grey note. A picture inserted in the middle would shift those after it.
QList<QIcon> TalkRequestImages() {
    return {QIcon(TalkRequestCanvas()),
            TalkRequestPhotoIcon(),
            TalkRequestNoteIcon(QColor(255, 235, 110), QColor(170, 140, 40)),
            TalkRequestNoteIcon(QColor(200, 200, 200), QColor(120, 120, 120)),
            TalkRequestPencilIcon(),
            TalkRequestMagnifierIcon()};
}
