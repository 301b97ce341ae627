/*
 * Draws a strip of arrow buttons around a current/total page display and turns clicks into page
 * changes. A press marks a live button; a release over the same button runs Click, which asks the
 * notify handler first, then moves the page and reports it through Send. The display opens a
 * separate grid window of page numbers, whose picks come back through OnListNotify. Drawing and
 * hit tests both place the controls by ButtonRect. The page fields are public, so a caller that
 * changes the page count calls RebuildPageGrid afterwards, and SizeToContent after showing or
 * hiding an end button.
 */
#include "PageSelectPanel.h"

#include "GridDisplayPanel.h"
#include "PageSelectImages.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace {
// One remembered pointer position for all panels.
QPoint s_lastMouse(-1, -1);

constexpr int kButtonSize = 32;
constexpr int kDisplayWidth = 160;
constexpr int kDisplayTextWidth = 128;
constexpr int kListColumns = 10;
constexpr int kListPageCells = 50;
} // namespace

CPageSelectPanel::CPageSelectPanel(QWidget* parent)
    : QWidget(parent, parent ? Qt::Widget : Qt::Tool | Qt::FramelessWindowHint),
      m_gridPages(std::make_unique<CGridDisplayPanel>()) {
    setObjectName(QStringLiteral("pageSelectPanel"));
    setMouseTracking(true);
    // Qt does not clear the background with this set, so paintEvent has to fill the whole widget
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(0, 0, 100, 100);

    CGridDisplayPanel& list = *m_gridPages;
    list.setObjectName(QStringLiteral("pageList"));
    list.hide();
    list.m_bBorder = true;
    list.m_crBorder = Qt::black;
    list.m_strTitle.clear();
    list.CreateFonts();
    list.SizeToContent();
    m_nPageCount = 1;
    m_nCurrentPage = std::min(m_nCurrentPage, 1);
    RebuildPageGrid();
    update();
    SizeToContent();
    list.SetNotifyHandler([this](const GridDisplayNotify& notify) { return OnListNotify(notify); });
}

// The list is a window of its own and goes first.
CPageSelectPanel::~CPageSelectPanel() {
    // m_notify is declared after m_gridPages and would be destroyed before it; the reset here
    // takes the list down while the panel's other members still exist.
    m_gridPages.reset();
}

bool CPageSelectPanel::SetOwnerWindow(QWidget* owner) {
    // setParent hides a widget, so the visibility is read first and restored afterwards.
    const bool visible = isVisible();
    setParent(owner, owner ? Qt::Widget : Qt::Tool | Qt::FramelessWindowHint);
    if (visible) show();
    return true;
}

void CPageSelectPanel::RebuildPageGrid() {
    const int count = m_nPageCount;
    CGridDisplayPanel& list = *m_gridPages;
    list.m_arrCells.clear();
    for (int page = 1; page <= count; ++page)
        list.m_arrCells.append(QString::number(page));
    // Every cell as wide as the widest page number.
    list.m_strWidest =
        QString(std::max(int(QString::number(std::max(count, 0)).size()), 1), QLatin1Char('8'));
    list.CreateFonts();
    // Rounds up to whole rows and stops at one list page: 23 pages give (23 + 9) / 10 = 3 rows, 73
    // pages are cut to 50 and give 5, and no pages give 0.
    list.m_nRows = (std::clamp(count, 0, kListPageCells) + kListColumns - 1) / kListColumns;
    list.m_nColumns = kListColumns;
    list.ClampPage();
    list.UpdateArrows();
    list.SizeToContent();
    RefreshListTitle();
}

void CPageSelectPanel::RefreshListTitle() {
    CGridDisplayPanel& list = *m_gridPages;
    // m_nPage counts from 0. On the second list page with 73 pages in all, first is 50 * 1 + 1 =
    // 51 and last is min(100, 73) = 73, so the title reads "51 - 73 / 73".
    const int first = kListPageCells * list.m_nPage + 1;
    const int last = std::min(kListPageCells * list.m_nPage + kListPageCells, m_nPageCount);
    list.m_strTitle = QStringLiteral("%1 - %2 / %3").arg(first).arg(last).arg(m_nPageCount);
    list.CreateFonts();
    list.SizeToContent();
}

QSize CPageSelectPanel::GetContentSize() const {
    const int m = m_nMargin;
    // Four 32-pixel buttons and the 160-pixel display make 288, which is 48 * 6, and five controls
    // need six margins. With a margin of 4 that is 312; a hidden end button takes off 36.
    int width = (m + 48) * 6;
    if (!m_bShowFirst) width -= kButtonSize + m;
    if (!m_bShowLast) width -= kButtonSize + m;
    return {width, 2 * m + kButtonSize};
}

void CPageSelectPanel::SizeToContent() {
    resize(GetContentSize());
    update();
}

// Walks the strip from left to right past the controls that exist, so hiding First shifts the
// others left. With a margin of 4 and all shown, they start at x = 4, 40, 76, 240 and 276.
QRect CPageSelectPanel::ButtonRect(int button) const {
    const int m = m_nMargin;
    int x = m;
    for (int each : {First, Previous, Display, Next, Last}) {
        const bool exists = (each != First || m_bShowFirst) && (each != Last || m_bShowLast);
        if (!exists) {
            if (each == button) return {};
            continue;
        }
        const int width = each == Display ? kDisplayWidth : kButtonSize;
        if (each == button) {
            QRect rect(x, m, width, kButtonSize);
            // The button held down sits 2 pixels lower and to the right.
            if (m_nPressedButton == button) rect.setTopLeft(rect.topLeft() + QPoint(2, 2));
            return rect;
        }
        x += width + m;
    }
    return {};
}

bool CPageSelectPanel::ListAvailable() const {
    // A minimum below 2, such as the default -1, allows the list for any page count; with a
    // minimum of 5, a count of 4 keeps it shut.
    return m_nMinListPages < 2 || m_nPageCount >= m_nMinListPages;
}

// paintEvent tests the same page conditions on its own when it draws the arrows, so a change here
// needs the same change there, or the strip shows arrows that do not respond.
bool CPageSelectPanel::IsLive(int button) const {
    switch (button) {
    case First:
        return m_bShowFirst && m_nCurrentPage >= 2;
    case Previous:
        return m_nCurrentPage > 1;
    case Display:
        return ListAvailable();
    case Next:
        return m_nCurrentPage < m_nPageCount;
    case Last:
        return m_bShowLast && m_nCurrentPage < m_nPageCount;
    default:
        return false;
    }
}

int CPageSelectPanel::ButtonAt(const QPoint& point) const {
    for (int button : {First, Previous, Display, Next, Last})
        if (IsLive(button) && ButtonRect(button).contains(point)) return button;
    return NoButton;
}

bool CPageSelectPanel::ListOpensAbove() const {
    if (m_nListPosition == Above) return true;
    if (m_nListPosition == Below) return false;
    const int height = m_gridPages->GetContentSize().height();
    const QRect panel(mapToGlobal(QPoint(0, 0)), size());
    const QScreen* where = screen();
    if (!where) return true;
    const QRect work = where->availableGeometry();
    // Take a margin of 4, a panel 40 high, a list 300 high and a work area from 0 to 1080. A panel
    // top of 500 gives 204, so above. A top of 100 gives -196, while below would end at 436, so
    // below. When neither side fits, above wins.
    if (panel.top() + m_nMargin - height >= work.top()) return true;
    if (panel.top() + panel.height() - m_nMargin + height <= work.top() + work.height()) return false;
    return true;
}

void CPageSelectPanel::paintEvent(QPaintEvent*) {
    using namespace PageSelectImages;
    QPainter painter(this);
    painter.fillRect(rect(), m_crBackground);
    if (m_bShowFirst && m_nCurrentPage > 1)
        painter.drawPixmap(ButtonRect(First).topLeft(), ArrowButton(Arrow::First));
    if (m_nCurrentPage > 1) painter.drawPixmap(ButtonRect(Previous).topLeft(), ArrowButton(Arrow::Previous));

    // Qualified: X11's Display type can be visible here too.
    using Shown = PageSelectImages::Display;
    const Shown background = !ListAvailable()   ? Shown::NoList
                             : ListOpensAbove() ? Shown::ListAbove
                                                : Shown::ListBelow;
    painter.drawPixmap(ButtonRect(Display).topLeft(), DisplayBackground(background));
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    font.setPixelSize(22); // a 26-pixel character cell
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(ButtonRect(Display).topLeft(), QSize(kDisplayTextWidth, kButtonSize)),
                     Qt::AlignCenter, QStringLiteral("%1/%2").arg(m_nCurrentPage).arg(m_nPageCount));

    if (m_nCurrentPage < m_nPageCount)
        painter.drawPixmap(ButtonRect(Next).topLeft(), ArrowButton(Arrow::Next));
    if (m_bShowLast && m_nCurrentPage < m_nPageCount)
        painter.drawPixmap(ButtonRect(Last).topLeft(), ArrowButton(Arrow::Last));
}

void CPageSelectPanel::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const int button = ButtonAt(event->position().toPoint());
    if (button == NoButton) return;
    m_nPressedButton = button;
    update();
}

void CPageSelectPanel::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const int pressed = m_nPressedButton;
    // Hit-tested before the held button is forgotten, so that the two can be compared: dragging
    // off a button and letting go cancels the click.
    const int button = ButtonAt(event->position().toPoint());
    // A release anywhere lets the held button up again.
    m_nPressedButton = NoButton;
    update();
    if (button != NoButton && button == pressed) Click(button);
}

void CPageSelectPanel::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    const QPoint point = event->position().toPoint();
    if (point == s_lastMouse) return;
    s_lastMouse = point;
    update();
}

void CPageSelectPanel::Click(int button) {
    if (Send(PageSelectNotify::ButtonCode, button)) return;
    const int before = m_nCurrentPage;
    // The page tests of IsLive are repeated because the handler has just run and can have changed
    // the public page fields.
    switch (button) {
    case First:
        if (m_bShowFirst && m_nCurrentPage >= 2) m_nCurrentPage = 1;
        break;
    case Previous:
        if (m_nCurrentPage >= 2) --m_nCurrentPage;
        break;
    case Next:
        if (m_nCurrentPage < m_nPageCount) ++m_nCurrentPage;
        break;
    case Last:
        if (m_bShowLast && m_nCurrentPage < m_nPageCount) m_nCurrentPage = m_nPageCount;
        break;
    case Display:
        ToggleList();
        break;
    default:
        break;
    }
    if (m_nCurrentPage != before) update();
    // Goes out after every click that gets this far, even one on the display that only opened or
    // closed the list and left the page alone.
    Send(PageSelectNotify::PageCode, m_nCurrentPage);
}

void CPageSelectPanel::ToggleList() {
    CGridDisplayPanel& list = *m_gridPages;
    if (list.isVisible()) {
        list.hide();
        return;
    }
    const QSize size = list.GetContentSize();
    const QRect panel(mapToGlobal(QPoint(0, 0)), this->size());
    const int x = panel.left() + (panel.width() - size.width()) / 2;
    // The list overlaps the margin and so touches the display. For a panel top of 500, height 40,
    // margin 4 and a list 300 high, y is 204 above, ending at 504, or 536 below.
    const int y =
        ListOpensAbove() ? panel.top() + m_nMargin - size.height() : panel.top() + panel.height() - m_nMargin;
    list.setGeometry(QRect(QPoint(x, y), size));
    list.show();
    list.raise();
}

bool CPageSelectPanel::OnListNotify(const GridDisplayNotify& notify) {
    if (notify.action == GridDisplayNotify::Cell) {
        m_nCurrentPage = notify.text.toInt();
        m_gridPages->hide();
        repaint();
        Send(PageSelectNotify::PageCode, m_nCurrentPage);
    } else if (notify.action == GridDisplayNotify::PrevArrow ||
               notify.action == GridDisplayNotify::NextArrow) {
        // The list turns its page after this returns; the title follows then.
        QMetaObject::invokeMethod(
            this, [this] { RefreshListTitle(); }, Qt::QueuedConnection);
    }
    return false;
}

bool CPageSelectPanel::Send(int code, int value) {
    if (!m_notify) return false;
    return m_notify(PageSelectNotify{this, code, value});
}
