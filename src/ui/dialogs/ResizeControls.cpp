/*
 * Keeps child controls in place relative to the right and bottom edges of their parent. Controls
 * are registered first, RecordLayout then measures their distances, and Resize applies these to
 * the parent's new size. Controls and parent are held by QPointer, so one that has been destroyed
 * is skipped.
 */
#include "ResizeControls.h"

void CResizeControls::AddControl(QWidget* control, quint8 recordRight, quint8 recordBottom, quint16 mode) {
    for (Entry& entry : m_entries) {
        if (entry.control == control) {
            entry.recordRight = recordRight != 0;
            entry.recordBottom = recordBottom != 0;
            entry.mode = mode;
            return;
        }
    }
    m_entries.push_back({control, recordRight != 0, recordBottom != 0, mode});
}

void CResizeControls::RecordLayout() {
    if (!m_parent) return;
    // Distances in the parent's coordinates, where its children have their places.
    for (Entry& entry : m_entries) {
        entry.rightDistance = entry.bottomDistance = 0;
        if (!entry.control) continue;
        const QRect place = entry.control->geometry();
        // x plus width, not QRect::right(), which is one less. A control at x 300, 80 wide, in a
        // parent of 400 gets a distance of 20.
        if (entry.recordRight) entry.rightDistance = m_parent->width() - (place.x() + place.width());
        if (entry.recordBottom) entry.bottomDistance = m_parent->height() - (place.y() + place.height());
    }
    m_laidOut = true;
}

void CResizeControls::Resize() {
    if (!m_laidOut || !m_parent) return;
    for (const Entry& entry : m_entries) {
        if (!entry.control) continue;
        const QRect old = entry.control->geometry();
        int left = old.x(), top = old.y();
        int right = old.x() + old.width(), bottom = old.y() + old.height();
        // With that distance of 20 and a parent now 500 wide, the new right edge is 480. An edge
        // that was not recorded has distance 0 and lands on the parent's edge.
        const int newRight = m_parent->width() - entry.rightDistance;
        const int newBottom = m_parent->height() - entry.bottomDistance;
        const bool horizontal = entry.mode == StretchHorizontally || entry.mode == StretchBoth ||
                                entry.mode == MoveHorizontally || entry.mode == MoveBoth;
        const bool vertical = entry.mode == StretchVertically || entry.mode == StretchBoth ||
                              entry.mode == MoveVertically || entry.mode == MoveBoth;
        // Relies on the enum order, with the move modes after the stretch modes. Moving keeps the
        // size, so the 80 wide control goes to x 400; stretching keeps x 300 and makes it 180
        // wide.
        const bool moves = entry.mode >= MoveHorizontally;
        if (horizontal) {
            right = newRight;
            if (moves) left = right - old.width();
        }
        if (vertical) {
            bottom = newBottom;
            if (moves) top = bottom - old.height();
        }
        entry.control->setGeometry(left, top, right - left, bottom - top);
    }
}
