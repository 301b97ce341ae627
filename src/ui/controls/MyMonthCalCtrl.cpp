/*
 * Draws one month as a grid of days and turns mouse input into selection, paging and journal
 * commands. The geometry is built anew from the widget's size and the month shown for every paint
 * and hit test, so that drawing and clicking agree on the cells. The user's choices go through
 * Select, which checks the range, shows the month of the date and reports the new selection.
 * SetCurSel does this for the program without selectionChanged, though monthChanged may still
 * fire. The day records feed both the tool tip and the journal menu.
 */
#include "MyMonthCalCtrl.h"

#include "LumevoApp.h"
#include "MultilineToolTipCtrl.h"
#include "Services.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {
// One remembered pointer position for all calendars, so that a pointer that
// did not move leaves the tool tip alone.
QPoint s_lastCalendarMouse(-1, -1);

// Gives an empty text when there is no application object.
QString LoadString(int id) {
    const CLumevoApp* app = AfxGetApp();
    return app ? app->LoadString(id) : QString();
}

void PaintArrow(QPainter& painter, const QRect& box, bool left) {
    const QPointF c = QRectF(box).center();
    // The sign of d turns the triangle: for left the tip lies 4 to the left of the centre and the
    // base 4 to the right; otherwise the two change sides.
    const qreal d = left ? 4 : -4;
    painter.drawPolygon(
        QPolygonF({QPointF(c.x() - d, c.y()), QPointF(c.x() + d, c.y() - 6), QPointF(c.x() + d, c.y() + 6)}));
}
} // namespace

// The year and month are taken from m_selected, which relies on m_selected being declared before
// them in the class.
CMyMonthCalCtrl::CMyMonthCalCtrl(QWidget* parent)
    : QWidget(parent), m_tip(new CMultilineToolTipCtrl(this)), m_selected(CServices::clock().today()),
      m_year(m_selected.year()), m_month(m_selected.month()) {
    setObjectName(QStringLiteral("monthCalendar"));
    // Without tracking, Qt sends moves only while a button is held, and the tips would not follow
    // the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_tip->AddTool(this, QStringLiteral("Calendar Tooltip"));
}

QSize CMyMonthCalCtrl::sizeHint() const {
    using G = CMonthCalendarGeometry;
    return {G::Columns * 32 + 2 * G::Margin,
            G::TitleHeight + G::WeekdayHeight + G::Rows * 20 + 2 * G::Margin};
}

void CMyMonthCalCtrl::SetDayInfoMap(const JournalDayMap* days) {
    // Only the pointer is kept: the caller must keep the map alive until it sets another one or
    // null.
    m_days = days;
    if (!days) m_tip->Activate(false);
}

void CMyMonthCalCtrl::SetLockedDate(const QDate& date) {
    m_dtLockedDate = date;
    m_bDateLocked = true;
}

void CMyMonthCalCtrl::SetCurSel(const QDate& date) {
    if (!date.isValid() || !InRange(date)) return;
    // Set before ShowMonth, so that a handler of monthChanged already reads the new selection.
    m_selected = date;
    ShowMonth(date.year(), date.month());
    update();
}

// An invalid or reversed range is refused as a whole. The limits are stored before SetCurSel
// because it checks against them. A selection left outside moves to the nearer end: with a range
// of 10 to 20 March, 25 March becomes 20 March.
void CMyMonthCalCtrl::SetRange(const QDate& first, const QDate& last) {
    if (!first.isValid() || !last.isValid() || last < first) return;
    m_first = first;
    m_last = last;
    if (!InRange(m_selected)) SetCurSel(m_selected < first ? first : last);
    update();
}

void CMyMonthCalCtrl::SetBoldDays(const QSet<QDate>& days) {
    m_bold = days;
    update();
}

bool CMyMonthCalCtrl::InRange(const QDate& date) const {
    return date >= m_first && date <= m_last;
}

CMonthCalendarGeometry CMyMonthCalCtrl::Geometry() const {
    return CMonthCalendarGeometry(rect(), m_year, m_month, locale().firstDayOfWeek());
}

MonthHit CMyMonthCalCtrl::HitTest(const QPoint& point) const {
    return Geometry().HitTest(point);
}

// Searches the grid cell by cell, so a day of a neighbouring month is found too when the grid
// shows it.
QRect CMyMonthCalCtrl::DayRect(const QDate& date) const {
    const CMonthCalendarGeometry geometry = Geometry();
    for (int row = 0; row < CMonthCalendarGeometry::Rows; ++row)
        for (int column = 0; column < CMonthCalendarGeometry::Columns; ++column)
            if (geometry.DateAt(row, column) == date) return geometry.CellRect(row, column);
    return {};
}

QString CMyMonthCalCtrl::DayKey(const QDate& date) {
    return JournalDayKey(date);
}

QString CMyMonthCalCtrl::MenuEntryText(const CJournalRecord& record, int entry,
                                       const QString& noCongregation) {
    const QString congregation = record.m_arrDayCongregations.value(entry);
    QString text = record.m_arrDayEntries.value(entry);
    // The limit counts the entry's own text only: 60 characters become the first 50 plus three
    // dots, and the congregation's name comes on top.
    if (text.size() > MenuEntryLength) text = text.left(MenuEntryLength) + QStringLiteral("...");
    return congregation == noCongregation ? text : congregation + QStringLiteral(": ") + text;
}

void CMyMonthCalCtrl::ShowMonth(int year, int month) {
    // Staying in the same month emits nothing, so a handler of monthChanged that sets a date in
    // that month does not start a loop.
    if (year == m_year && month == m_month) return;
    m_year = year;
    m_month = month;
    update();
    Q_EMIT monthChanged(year, month);
}

void CMyMonthCalCtrl::Select(const QDate& date) {
    if (!InRange(date)) return;
    // Here monthChanged goes out before the selection moves, so its handler still reads the old
    // date from GetCurSel.
    ShowMonth(date.year(), date.month());
    if (date == m_selected) return;
    m_selected = date;
    update();
    Q_EMIT selectionChanged(date);
}

void CMyMonthCalCtrl::PageMonth(int months) {
    const QDate month = QDate(m_year, m_month, 1).addMonths(months);
    // As the standard calendar does, the selection goes along to the same day of
    // the new month, or its last day, and is reported.
    const int day = m_selected.isValid() ? std::min(m_selected.day(), month.daysInMonth()) : 1;
    // From 31 January 2023 one month on, the day is min(31, 28) = 28. The clamp matters at the
    // ends of the range: with m_last at 20 February 2023 the 20th is selected, whereas Select
    // would refuse the 28th and the arrow would do nothing.
    Select(std::clamp(QDate(month.year(), month.month(), day), m_first, m_last));
}

void CMyMonthCalCtrl::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::RightButton) ShowJournalMenu(point, event->globalPosition().toPoint());
    if (event->button() == Qt::LeftButton) LeftButtonDown(point);
    QWidget::mousePressEvent(event);
}

void CMyMonthCalCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
    Q_EMIT dayDoubleClicked(event->position().toPoint());
    // Qt delivers the second press of a quick pair as a double click instead of a press. Handling
    // it as a click too lets quick clicks on an arrow turn a page each time.
    LeftButtonDown(event->position().toPoint());
}

void CMyMonthCalCtrl::LeftButtonDown(const QPoint& point) {
    const MonthHit hit = HitTest(point);
    // A click on the locked date changes nothing.
    if (hit.IsDay() && m_bDateLocked && m_dtLockedDate.isValid() && hit.date == m_dtLockedDate) return;
    const QDate shown(m_year, m_month, 1);
    // Back needs the shown month to begin after m_first: with m_first at 14 September 1752, 1
    // September is not later, so paging ends there. Forward needs the first day of the next month
    // to lie within the range. An arrow that fails its test does nothing.
    if (hit.kind == MonthHit::PrevButton && shown > m_first)
        PageMonth(-1);
    else if (hit.kind == MonthHit::NextButton && shown.addMonths(1) <= m_last)
        PageMonth(1);
    else if (hit.IsDay())
        Select(hit.date);
}

void CMyMonthCalCtrl::ShowJournalMenu(const QPoint& point, const QPoint& globalPoint) {
    const MonthHit hit = HitTest(point);
    // The journal commands carry an entry's index but no date, so the menu opens only on the day
    // already selected, where GetCurSel tells the day meant.
    if (!hit.IsDay() || hit.date != m_selected) return;

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("journalMenu"));
    // popup returns at once, so the menu cannot live on the stack; this attribute frees it after
    // it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto addItem = [this](QMenu* to, const QString& text, int command, int entry) {
        // A single ampersand in a menu text marks a shortcut letter and is not shown, so it is
        // doubled: "Song & prayer" is passed as "Song && prayer".
        QAction* action = to->addAction(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")));
        action->setData(QVariantList{command, entry});
        connect(action, &QAction::triggered, this, [this, action] {
            const QVariantList data = action->data().toList();
            Q_EMIT journalCommand(data.value(0).toInt(), data.value(1).toInt());
        });
        return action;
    };
    addItem(menu, QStringLiteral("Add journal entry"), AddJournalEntry, 0);
    QMenu* edit = menu->addMenu(QStringLiteral("Edit journal entry"));
    edit->setObjectName(QStringLiteral("editJournalMenu"));
    QMenu* remove = menu->addMenu(QStringLiteral("Delete journal entry"));
    remove->setObjectName(QStringLiteral("deleteJournalMenu"));

    // Without a map the iterator is only a placeholder that must not be compared, so the condition
    // below tests m_days first.
    const auto found = m_days ? m_days->constFind(DayKey(m_selected)) : JournalDayMap::const_iterator();
    if (m_days && found != m_days->cend()) {
        const QString none = LoadString(12003);
        for (int entry = 0; entry < found->m_arrDayJournalIDs.size(); ++entry) {
            const QString text = MenuEntryText(*found, entry, none);
            addItem(edit, text, EditJournalEntry, entry);
            addItem(remove, text, DeleteJournalEntry, entry);
        }
    } else {
        const QString nothing = LoadString(1697);
        // One disabled item keeps each submenu from being empty on a day without a record.
        addItem(edit, nothing, EditJournalEntry, 0)->setEnabled(false);
        addItem(remove, nothing, DeleteJournalEntry, 0)->setEnabled(false);
    }
    // Emitted before popup, so that changes the owner makes to the items are in place when the
    // menu is laid out and shown.
    Q_EMIT journalMenuAboutToShow(menu);
    menu->popup(globalPoint);
}

void CMyMonthCalCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (point != s_lastCalendarMouse && m_days) {
        s_lastCalendarMouse = point;
        const MonthHit hit = HitTest(point);
        // Each real move starts with the tip off, and only a day with a record turns it on again,
        // so the text of the day just left does not stay active.
        m_tip->Activate(false);
        if (hit.IsDay()) {
            const auto found = m_days->constFind(DayKey(hit.date));
            if (found != m_days->cend()) {
                m_tip->Activate(true);
                m_tip->UpdateTipText(found->m_strTooltip, this);
                m_tip->RelayEvent(this, event->globalPosition().toPoint());
            }
        }
    }
    QWidget::mouseMoveEvent(event);
}

void CMyMonthCalCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Base));
    const CMonthCalendarGeometry geometry = Geometry();

    QFont titleFont = font();
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(colours.color(QPalette::Text));
    const QDate shown(m_year, m_month, 1);
    painter.drawText(geometry.TitleRect(), Qt::AlignCenter,
                     locale().standaloneMonthName(m_month) + QLatin1Char(' ') + QString::number(m_year));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.color(QPalette::ButtonText));
    // These tests are the same as in LeftButtonDown, so an arrow is drawn exactly when a click on
    // it can page; change them together.
    if (shown > m_first) PaintArrow(painter, geometry.PrevButton(), true);
    if (shown.addMonths(1) <= m_last) PaintArrow(painter, geometry.NextButton(), false);

    painter.setFont(font());
    painter.setPen(colours.color(QPalette::PlaceholderText));
    for (int column = 0; column < CMonthCalendarGeometry::Columns; ++column)
        painter.drawText(geometry.WeekdayRect(column), Qt::AlignCenter,
                         locale().dayName(geometry.DayOfColumn(column), QLocale::ShortFormat));
    const QRect weekdays =
        geometry.WeekdayRect(0).united(geometry.WeekdayRect(CMonthCalendarGeometry::Columns - 1));
    painter.drawLine(weekdays.bottomLeft(), weekdays.bottomRight());

    QFont bold = font();
    bold.setBold(true);
    for (int row = 0; row < CMonthCalendarGeometry::Rows; ++row) {
        for (int column = 0; column < CMonthCalendarGeometry::Columns; ++column) {
            const QDate date = geometry.DateAt(row, column);
            const QRect cell = geometry.CellRect(row, column);
            QColor text = colours.color(QPalette::Text);
            if (date.month() != m_month || !InRange(date)) text = colours.color(QPalette::PlaceholderText);
            // Decided after the dimming above, so the selected day has the highlight's text colour
            // even when it belongs to another month.
            if (date == m_selected) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(colours.color(QPalette::Highlight));
                painter.drawRoundedRect(QRectF(cell).adjusted(2, 1, -2, -1), 3, 3);
                text = colours.color(QPalette::HighlightedText);
            }
            painter.setFont(m_bold.contains(date) ? bold : font());
            // The highlight leaves the painter without a pen, which would hide the number, so the
            // pen is set for every cell.
            painter.setPen(text);
            painter.drawText(cell, Qt::AlignCenter, QString::number(date.day()));
        }
    }
}
