/*
 * Decides for each nesting level whether a new percentage is worth a repaint, and works out the
 * extent the rings need.
 */
#include "ProgressLevels.h"

#include <algorithm>

void CProgressLevels::Clear() {
    m_positions.clear();
    m_repaintTimes.clear();
    m_steps.clear();
}

void CProgressLevels::EnsureLevel(int level) {
    while (Count() <= level) {
        m_positions.append(0);
        m_repaintTimes.append(0);
        m_steps.append(1);
    }
}

bool CProgressLevels::Update(int level, int percent, qint64 nowMs) {
    if (level < 0) return false;
    EnsureLevel(level);
    percent = std::clamp(percent, 0, 100);
    int threshold = m_steps[level];
    // Both ends are drawn on any change, whatever the step has grown to.
    if (percent == 0 || percent == 100) threshold = 1;
    if (percent == 0) {
        m_steps[level] = 1;
        m_repaintTimes[level] = 0;
    }
    if (std::abs(percent - m_positions[level]) < threshold) return false;
    m_positions[level] = percent;
    // Each repaint within 100 ms of the last raises the step by one: after two quick repaints from
    // step 1, the next change must reach 3 points.
    if (nowMs - m_repaintTimes[level] < QuickRepaintMs) ++m_steps[level];
    m_repaintTimes[level] = nowMs;
    return true;
}

QSize CProgressLevels::HalfExtent(int count, const QSize& caption) {
    const int rings = count * RingWidth + HoleRadius;
    return {std::max(rings, caption.width() / 2), caption.height() + rings};
}
