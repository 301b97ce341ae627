/*
 * Draws the small pictures of the schedule's menus and pages with QPainter. The public functions
 * start from a transparent pixmap, switch on antialiasing, paint in layers from back to front and
 * end the painter before handing the pixmap on. The note, flag, plus, cross, pencil and person
 * scale to the place they are given, while the calendar, house, tag and book have fixed
 * coordinates for a 32 pixel square. The painting helpers set the pens and brushes they need,
 * since an earlier one may have left others behind.
 */
#include "ScheduleImages.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// A sheet of paper with lines of text.
void PaintNote(QPainter& p, const QRectF& r) {
    p.setPen(QPen(QColor(90, 90, 90), r.width() / 16));
    p.setBrush(QColor(255, 250, 220));
    p.drawRect(r);
    p.setPen(QPen(QColor(120, 140, 170), r.width() / 16));
    for (int line = 1; line <= 3; ++line) {
        // Dividing by 4.5 puts the lines at 2/9, 4/9 and 6/9 of the height, leaving the bottom
        // third empty. For the menu note, 13 high from 1.5, they lie at about 4.4, 7.3 and 10.2.
        const qreal y = r.top() + r.height() * line / 4.5;
        p.drawLine(QPointF(r.left() + r.width() / 5, y), QPointF(r.right() - r.width() / 5, y));
    }
}

void PaintFlag(QPainter& p, const QRectF& r) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.drawLine(QPointF(r.left() + 1, r.top()), QPointF(r.left() + 1, r.bottom()));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 30, 30));
    // The pennant takes the upper half of the rectangle, with its tip at a quarter of the height;
    // the pole alone fills the rest.
    p.drawPolygon(QPolygonF({QPointF(r.left() + 1.5, r.top()), QPointF(r.right(), r.top() + r.height() / 4),
                             QPointF(r.left() + 1.5, r.top() + r.height() / 2)}));
}

void PaintPlus(QPainter& p, const QRectF& r) {
    // Flat caps end the arms exactly at the edges of the rectangle.
    p.setPen(QPen(QColor(30, 150, 40), r.width() / 3.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
}

void PaintCross(QPainter& p, const QRectF& r) {
    // Round caps reach past the corners by half the pen's width. In the menu image that is about
    // 0.86 beyond 15, so the cross still fits into 16 pixels.
    p.setPen(QPen(QColor(200, 30, 30), r.width() / 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

// Draws the pencil upright around the origin, tip down; the turn by 45 degrees then points the tip
// to the lower left. For a width of 8 the length is 9.6: the shaft runs from -4.8 to 2.4 and the
// tip from there to 4.8.
void PaintPencil(QPainter& p, const QRectF& r) {
    p.save();
    p.translate(r.center());
    p.rotate(45);
    const qreal length = r.width() * 1.2;
    const qreal width = r.width() / 3.5;
    p.setPen(QPen(QColor(70, 70, 70), 0.8));
    p.setBrush(QColor(240, 170, 40));
    p.drawRect(QRectF(-width / 2, -length / 2, width, length * 0.75));
    p.setBrush(QColor(230, 200, 160));
    p.drawPolygon(
        QPolygonF({QPointF(-width / 2, length / 4), QPointF(width / 2, length / 4), QPointF(0, length / 2)}));
    // Without this, the flag painted next on a flagged edit image would be moved and turned as
    // well.
    p.restore();
}

QPixmap Blank(int size) {
    QPixmap pixmap(size, size);
    // A new pixmap's content is undefined until it is filled, and the transparent fill lets the
    // background show around the drawing.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A person's head and shoulders.
void PaintPerson(QPainter& p, const QPointF& at, qreal size, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The point given is the middle of the figure, not its top. With size 20 at height 19, the
    // head is centred at 13 with radius 4.4 and the shoulders end at 28.
    p.drawEllipse(QPointF(at.x(), at.y() - size * 0.3), size * 0.22, size * 0.22);
    QPainterPath body;
    body.moveTo(at.x() - size * 0.4, at.y() + size * 0.45);
    body.cubicTo(at.x() - size * 0.4, at.y() - size * 0.05, at.x() + size * 0.4, at.y() - size * 0.05,
                 at.x() + size * 0.4, at.y() + size * 0.45);
    body.closeSubpath();
    p.drawPath(body);
}

void PaintCalendar(QPainter& p) {
    p.setPen(QPen(QColor(70, 70, 70), 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(3, 5, 26, 24), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 40));
    // Inset by 0.75, half the outline's pen, so that the red band does not cover the frame.
    p.drawRect(QRectF(3.75, 5.75, 24.5, 6));
    p.setBrush(QColor(120, 120, 120));
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            p.drawRect(QRectF(6 + column * 5.5, 14 + row * 4.5, 3.5, 3));
    p.setBrush(QColor(40, 110, 200));
    // Paints over the grey cell of the second row and second column: 6 + 5.5 and 14 + 4.5. A
    // change to the grid above has to be made here too.
    p.drawRect(QRectF(11.5, 18.5, 3.5, 3));
}

void PaintHouse(QPainter& p) {
    p.setPen(QPen(QColor(70, 50, 40), 1.5));
    p.setBrush(QColor(170, 60, 40));
    p.drawPolygon(QPolygonF({QPointF(2, 15), QPointF(16, 3), QPointF(30, 15)}));
    p.setBrush(QColor(235, 220, 190));
    // The wall starts at 15, where the roof ends, and the door below shares its bottom edge at 29.
    p.drawRect(QRectF(6, 15, 20, 14));
    p.setBrush(QColor(110, 80, 50));
    p.drawRect(QRectF(13, 20, 6, 9));
}

void PaintTag(QPainter& p) {
    p.setPen(QPen(QColor(60, 90, 40), 1.5));
    p.setBrush(QColor(150, 200, 90));
    p.drawPolygon(
        QPolygonF({QPointF(4, 10), QPointF(18, 4), QPointF(28, 14), QPointF(22, 28), QPointF(8, 24)}));
    // The hole is painted white, not cut out, so it stays white on every background.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(19, 10), 2.5, 2.5);
}

void PaintBook(QPainter& p) {
    p.setPen(QPen(QColor(30, 50, 90), 1.5));
    p.setBrush(QColor(60, 100, 170));
    p.drawRoundedRect(QRectF(6, 3, 20, 26), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 7, 14, 5));
    p.setPen(QPen(QColor(230, 230, 230), 1.5));
    p.drawLine(QPointF(8, 26), QPointF(26, 26));
}
} // namespace

namespace ScheduleImages {
QIcon JournalMenuImage(JournalImage image) {
    QPixmap pixmap = Blank(16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Painted first, so that the sign overlaps the note's lower right corner. The flagged kinds
    // share the sign of the plain ones and differ only by the flag added on top.
    PaintNote(p, QRectF(1.5, 1.5, 10, 13));
    switch (image) {
    case JournalImage::Add:
        PaintPlus(p, QRectF(8, 8, 7, 7));
        break;
    case JournalImage::Edit:
    case JournalImage::FlaggedEdit:
        PaintPencil(p, QRectF(8, 6, 8, 8));
        break;
    case JournalImage::Delete:
    case JournalImage::FlaggedDelete:
        PaintCross(p, QRectF(9, 9, 6, 6));
        break;
    }
    if (image == JournalImage::FlaggedEdit || image == JournalImage::FlaggedDelete)
        PaintFlag(p, QRectF(1, 0.5, 7, 8));
    // The painter has to let go of the pixmap before the icon takes its copy.
    p.end();
    return QIcon(pixmap);
}

QPixmap MaintenancePageIcon(int page) {
    QPixmap pixmap = Blank(32);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (page) {
    case 0:
        PaintCalendar(p);
        break;
    case 1:
        PaintPerson(p, QPointF(11, 17), 18, QColor(70, 110, 170));
        // Painted second, so the larger, darker figure stands in front of the first.
        PaintPerson(p, QPointF(21, 19), 20, QColor(50, 80, 140));
        break;
    case 2:
        PaintHouse(p);
        break;
    case 3:
        PaintTag(p);
        break;
    case 4:
        PaintBook(p);
        break;
    // Every other page number gets a note with a pencil, so a page without a picture of its own
    // still has an icon.
    default:
        PaintNote(p, QRectF(5, 3, 20, 26));
        PaintPencil(p, QRectF(17, 15, 14, 14));
        break;
    }
    p.end();
    return pixmap;
}

QList<QPixmap> TentativeImages() {
    QPixmap check = Blank(12);
    QPainter p(&check);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 120, 30), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(2, 6.5), QPointF(5, 9.5), QPointF(10, 2.5)}));
    p.end();
    // The position carries the meaning: 0 is the empty image, 1 the tick. Both are 12 pixels
    // square, so either takes up the same room.
    return {Blank(12), check};
}
} // namespace ScheduleImages
