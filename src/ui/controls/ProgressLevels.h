#pragma once
#include <QList>
#include <QSize>
#include <QtGlobal>

// The nested progress of the cursor-tracking window: per level the percentage
// last drawn, the time of its last repaint and the smallest change worth a
// repaint. A fast stream of small changes repaints less and less often.
class CProgressLevels {
public:
    static constexpr int RingWidth = 12;
    static constexpr int HoleRadius = 20;
    static constexpr qint64 QuickRepaintMs = 100;

    void Clear();
    int Count() const { return int(m_positions.size()); }
    // Adds levels (at 0 per cent, step 1) until the level exists.
    void EnsureLevel(int level);
    // Takes a new percentage for the level (clamped to 0..100); true when it
    // changed enough to be drawn, which then counts as a repaint at nowMs.
    bool Update(int level, int percent, qint64 nowMs);

    int Position(int level) const { return m_positions.value(level); }
    int Step(int level) const { return m_steps.value(level); }

    // The radius of the ring of a level when there are count levels.
    static int RingRadius(int count, int level) { return (count - level) * RingWidth + HoleRadius; }
    // Half the width and half the height the window needs for the rings and
    // a caption of that extent below them.
    static QSize HalfExtent(int count, const QSize& caption);

private:
    QList<int> m_positions;
    QList<qint64> m_repaintTimes;
    QList<int> m_steps;
};
