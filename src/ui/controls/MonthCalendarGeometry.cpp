/*
 * Computes the rectangles of a month calendar and maps points back to its parts. The constructor
 * fixes the date of the first cell, and the other dates follow from it row by row. HitTest
 * reverses the layout of CellRect with the same cell size and top edge, so a change to one must be
 * made in the other.
 */
#include "MonthCalendarGeometry.h"

#include <algorithm>

CMonthCalendarGeometry::CMonthCalendarGeometry(const QRect& area, int year, int month,
                                               Qt::DayOfWeek firstDayOfWeek)
    : m_area(area), m_first(year, month, 1), m_firstDayOfWeek(firstDayOfWeek) {
    // March 2024 begins on a Friday (5); with weeks from Monday (1) this gives (5 - 1 + 7) % 7 =
    // 4, so the first cell is 26 February.
    const int leading = (m_first.dayOfWeek() - int(firstDayOfWeek) + 7) % 7;
    m_firstShown = m_first.addDays(-leading);
}

int CMonthCalendarGeometry::CellWidth() const {
    // At least 1, because HitTest divides by it even when the area is tiny.
    return std::max((m_area.width() - 2 * Margin) / Columns, 1);
}

int CMonthCalendarGeometry::CellHeight() const {
    return std::max((m_area.bottom() + 1 - Margin - DaysTop()) / Rows, 1);
}

QRect CMonthCalendarGeometry::TitleRect() const {
    return QRect(m_area.left() + Margin + TitleHeight, m_area.top() + Margin,
                 m_area.width() - 2 * (Margin + TitleHeight), TitleHeight);
}

QRect CMonthCalendarGeometry::PrevButton() const {
    return QRect(m_area.left() + Margin, m_area.top() + Margin, TitleHeight, TitleHeight);
}

QRect CMonthCalendarGeometry::NextButton() const {
    return QRect(m_area.right() + 1 - Margin - TitleHeight, m_area.top() + Margin, TitleHeight, TitleHeight);
}

QRect CMonthCalendarGeometry::WeekdayRect(int column) const {
    return QRect(m_area.left() + Margin + column * CellWidth(), m_area.top() + Margin + TitleHeight,
                 CellWidth(), WeekdayHeight);
}

QRect CMonthCalendarGeometry::CellRect(int row, int column) const {
    return QRect(m_area.left() + Margin + column * CellWidth(), DaysTop() + row * CellHeight(), CellWidth(),
                 CellHeight());
}

QDate CMonthCalendarGeometry::DateAt(int row, int column) const {
    return m_firstShown.addDays(row * Columns + column);
}

Qt::DayOfWeek CMonthCalendarGeometry::DayOfColumn(int column) const {
    // Qt numbers Monday 1 to Sunday 7, so the remainder is taken from a zero base: Sunday first,
    // column 1 gives (7 - 1 + 1) % 7 + 1 = 1, Monday.
    return Qt::DayOfWeek((int(m_firstDayOfWeek) - 1 + column) % 7 + 1);
}

MonthHit CMonthCalendarGeometry::HitTest(const QPoint& point) const {
    MonthHit hit;
    if (PrevButton().contains(point)) {
        hit.kind = MonthHit::PrevButton;
    } else if (NextButton().contains(point)) {
        hit.kind = MonthHit::NextButton;
    } else if (TitleRect().contains(point)) {
        hit.kind = MonthHit::Title;
    } else if (point.y() >= DaysTop() && point.x() >= m_area.left() + Margin) {
        const int row = (point.y() - DaysTop()) / CellHeight();
        const int column = (point.x() - m_area.left() - Margin) / CellWidth();
        // Pixels left over by the rounded cell size give a row or column past the last and stay
        // Nowhere.
        if (row < Rows && column < Columns) {
            hit.kind = MonthHit::Day;
            hit.date = DateAt(row, column);
            // January 2025 seen from December 2024 is 12 + 1 - 12 = 1.
            const int months = (hit.date.year() - m_first.year()) * 12 + hit.date.month() - m_first.month();
            hit.monthOffset = std::clamp(months, -1, 1);
        }
    }
    return hit;
}
