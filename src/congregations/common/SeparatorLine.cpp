#include "SeparatorLine.h"

#include <QFrame>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

namespace {
// The thickness of a line frame across its line.
constexpr int LineThickness = 3;
} // namespace

CSeparatorLine::CSeparatorLine(QWidget* owner, Qt::Orientation orientation)
    : m_owner(owner), m_orientation(orientation) {}

QSize CSeparatorLine::sizeHint() const {
    return m_orientation == Qt::Horizontal ? QSize(0, LineThickness) : QSize(LineThickness, 0);
}

QSize CSeparatorLine::minimumSize() const {
    return sizeHint();
}

QSize CSeparatorLine::maximumSize() const {
    // Fixed across the line, free along it.
    return m_orientation == Qt::Horizontal ? QSize(QWIDGETSIZE_MAX, LineThickness)
                                           : QSize(LineThickness, QWIDGETSIZE_MAX);
}

void CSeparatorLine::setGeometry(const QRect& rect) {
    const QRect placed(rect.topLeft(), rect.size().boundedTo(maximumSize()));
    if (placed == m_rect) return;
    // The owner draws the line, so both the old and the new place need drawing.
    if (m_owner && m_rect.isValid()) m_owner->update(m_rect);
    m_rect = placed;
    if (m_owner) m_owner->update(m_rect);
}

void CSeparatorLine::Paint(QPainter& painter) const {
    if (!m_owner || !m_rect.isValid()) return;
    QStyleOptionFrame option;
    option.initFrom(m_owner);
    option.rect = m_rect;
    option.frameShape = m_orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine;
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    painter.save();
    // A widget of its own would clip the line to its bounds.
    painter.setClipRect(m_rect);
    m_owner->style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, m_owner);
    painter.restore();
}
