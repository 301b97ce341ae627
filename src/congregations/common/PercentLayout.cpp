/*
 * Every Apply starts again from the base geometry given to Add, so rounding does not add up over
 * repeated resizes.
 */
#include "PercentLayout.h"

#include <algorithm>

void CPercentLayout::Add(QWidget* control, const QRect& baseGeometry, int moveX, int moveY, int sizeX,
                         int sizeY) {
    m_entries.push_back({control, baseGeometry, moveX, moveY, sizeX, sizeY});
    control->setGeometry(baseGeometry);
}

void CPercentLayout::Apply(const QSize& size) {
    // Below the base size the controls keep their designed places.
    const int dx = std::max(0, size.width() - m_base.width());
    const int dy = std::max(0, size.height() - m_base.height());
    for (const Entry& entry : m_entries) {
        if (!entry.control) continue;
        const QRect& r = entry.base;
        // Integer division drops the fraction: with dx = 15 and moveX = 50 the control moves 7
        // pixels.
        entry.control->setGeometry(r.x() + dx * entry.moveX / 100, r.y() + dy * entry.moveY / 100,
                                   r.width() + dx * entry.sizeX / 100, r.height() + dy * entry.sizeY / 100);
    }
}
