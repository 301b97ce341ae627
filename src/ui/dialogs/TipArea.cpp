/*
 * Paints a fixed-size panel from back to front: the ground, the band on the left, the frame, the
 * bulb, a dividing line, then the heading and the tip. The positions derive from the bulb's box
 * and the band's width, so a change to those moves the texts too. SetTip stores a new tip and asks
 * for a repaint.
 */
#include "TipArea.h"

#include "LumevoApp.h"

#include <QPainter>
#include <QRadialGradient>

namespace {
constexpr QSize kSize(440, 200);
constexpr int kBandWidth = 56;
constexpr int kTipLeft = kBandWidth + 10;
constexpr QRect kBulb(12, 14, 32, 40);
// QRect::bottom() is the last row inside the box, so 1 is added to reach its edge: 14 + 40 = 54,
// and a gap of 6 puts the line at 60.
constexpr int kLineY = kBulb.bottom() + 1 + 6;

void PaintBulb(QPainter& painter, const QRect& box) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF glass(box.left() + 4, box.top(), box.width() - 8, box.width() - 8);
    QRadialGradient light(glass.center() - QPointF(3, 3), glass.width() / 2);
    light.setColorAt(0, QColor(255, 255, 220));
    light.setColorAt(1, QColor(250, 210, 40));
    painter.setPen(QPen(QColor(150, 110, 0), 1));
    painter.setBrush(light);
    painter.drawEllipse(glass);
    const qreal neck = glass.bottom() - 2;
    const qreal middle = glass.center().x();
    painter.setBrush(QColor(170, 170, 170));
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    // The glass ends at 38, so neck is 36 and the rings start at 37, 41 and 45; the last ends at
    // 49, inside the box.
    for (int ring = 0; ring < 3; ++ring)
        painter.drawRoundedRect(QRectF(middle - 6, neck + 1 + ring * 4, 12, 4), 1.5, 1.5);
    painter.restore();
}
} // namespace

CTipArea::CTipArea(const QString& tip, QWidget* parent) : QWidget(parent), m_tip(tip) {
    setObjectName(QStringLiteral("tipArea"));
    setFixedSize(kSize);
}

void CTipArea::SetTip(const QString& tip) {
    m_tip = tip;
    update();
}

QRect CTipArea::TipRect() const {
    return QRect(QPoint(kTipLeft, kLineY + 12), QPoint(width() - 13, height() - 11));
}

void CTipArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor window = palette().color(QPalette::Base);
    const QColor band = palette().color(QPalette::Mid);
    painter.fillRect(rect(), window);
    painter.fillRect(QRect(0, 0, kBandWidth, height()), band);
    painter.setPen(QPen(palette().color(QPalette::Dark), 1));
    // A one-pixel outline covers one more column and row than the rectangle's size, so it is
    // shrunk to keep the right and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    PaintBulb(painter, kBulb);
    painter.setPen(QPen(band, 1));
    painter.drawLine(0, kLineY, width() - 1, kLineY);

    const CLumevoApp* app = AfxGetApp();
    QFont heading(QStringLiteral("Times"));
    heading.setStyleHint(QFont::Serif);
    heading.setPixelSize(22);
    heading.setWeight(QFont::Bold);
    painter.setFont(heading);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRect(kTipLeft, kBulb.top(), width() - kTipLeft, kLineY - kBulb.top()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     app ? app->LoadString(181) : QString());

    QFont text(QStringLiteral("Arial"));
    text.setStyleHint(QFont::SansSerif);
    text.setPixelSize(16);
    painter.setFont(text);
    // "&" is text here, never a mnemonic.
    painter.drawText(TipRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_tip);
}
