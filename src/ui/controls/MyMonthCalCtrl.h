#pragma once
#include "JournalRecord.h"
#include "MonthCalendarGeometry.h"

#include <QDate>
#include <QSet>
#include <QWidget>

class CMultilineToolTipCtrl;
class QMenu;

// A month calendar whose days show their journal entries as a tool tip and
// offer a context menu on the selected day to add, edit or delete them; a
// locked date ignores left clicks, and a double click is reported.
class CMyMonthCalCtrl : public QWidget {
    Q_OBJECT
public:
    // The journal commands of the context menu; each item carries its kind and
    // the entry's index, so that no two items can be confused.
    enum JournalCommand { AddJournalEntry = 1, EditJournalEntry = 2, DeleteJournalEntry = 3 };
    static constexpr int MenuEntryLength = 50;

    explicit CMyMonthCalCtrl(QWidget* parent = nullptr);

    // The day records, not owned; null turns the tips off.
    void SetDayInfoMap(const JournalDayMap* days);
    void SetLockedDate(const QDate& date);

    QDate GetCurSel() const { return m_selected; }
    void SetCurSel(const QDate& date);
    void SetRange(const QDate& first, const QDate& last);
    // The days drawn bold.
    void SetBoldDays(const QSet<QDate>& days);
    const QSet<QDate>& BoldDays() const { return m_bold; }
    int ShownYear() const { return m_year; }
    int ShownMonth() const { return m_month; }

    MonthHit HitTest(const QPoint& point) const;
    // The rectangle of a day shown in the calendar; empty for a day not shown.
    QRect DayRect(const QDate& date) const;
    CMultilineToolTipCtrl& ToolTip() const { return *m_tip; }
    // The key of a day in the day records.
    static QString DayKey(const QDate& date);
    // The text of a day's entry in the context menu.
    static QString MenuEntryText(const CJournalRecord& record, int entry, const QString& noCongregation);

    QSize sizeHint() const override;

Q_SIGNALS:
    void selectionChanged(const QDate& date);
    // The month shown changed: the owner may set the bold days anew.
    void monthChanged(int year, int month);
    // A left double click, at this point in the calendar.
    void dayDoubleClicked(const QPoint& position);
    void journalCommand(int command, int entry);
    // The journal menu is about to pop up: the owner may give its items pictures.
    void journalMenuAboutToShow(QMenu* menu);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    CMonthCalendarGeometry Geometry() const;
    void LeftButtonDown(const QPoint& point);
    void ShowJournalMenu(const QPoint& point, const QPoint& globalPoint);
    void ShowMonth(int year, int month);
    // The month before (-1) or after (1) the one shown, by its arrows.
    void PageMonth(int months);
    void Select(const QDate& date);
    bool InRange(const QDate& date) const;

    bool m_bDateLocked = false;
    QDate m_dtLockedDate;
    CMultilineToolTipCtrl* m_tip;
    const JournalDayMap* m_days = nullptr;
    QDate m_selected;
    QDate m_first{1752, 9, 14};
    QDate m_last{9999, 12, 31};
    QSet<QDate> m_bold;
    int m_year;
    int m_month;
};
