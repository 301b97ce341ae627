#pragma once
#include <QDate>
#include <QRect>

// What lies under a point of the month calendar.
struct MonthHit {
    enum Kind { Nowhere, PrevButton, NextButton, Title, Day };
    Kind kind = Nowhere;
    QDate date;          // for a day
    int monthOffset = 0; // for a day: -1 the month before, 0 the month shown, 1 the month after
    bool IsDay() const { return kind == Day; }
};

// Where the parts of a month calendar lie in its area: the title line with
// the month and the two arrows, the weekday names, and six weeks of days.
class CMonthCalendarGeometry {
public:
    static constexpr int Rows = 6;
    static constexpr int Columns = 7;
    static constexpr int Margin = 4;
    static constexpr int TitleHeight = 26;
    static constexpr int WeekdayHeight = 20;

    CMonthCalendarGeometry(const QRect& area, int year, int month, Qt::DayOfWeek firstDayOfWeek);

    QRect TitleRect() const;
    QRect PrevButton() const;
    QRect NextButton() const;
    QRect WeekdayRect(int column) const;
    QRect CellRect(int row, int column) const;
    QDate DateAt(int row, int column) const;
    Qt::DayOfWeek DayOfColumn(int column) const;
    MonthHit HitTest(const QPoint& point) const;

private:
    int CellWidth() const;
    int CellHeight() const;
    int DaysTop() const { return m_area.top() + Margin + TitleHeight + WeekdayHeight; }

    QRect m_area;
    QDate m_first;      // the first of the month shown
    QDate m_firstShown; // the date in the first cell
    Qt::DayOfWeek m_firstDayOfWeek;
};
