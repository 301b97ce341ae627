/*
 * Draws nested progress as pie rings in a translucent tool window that a timer keeps centred on
 * the pointer. Show creates or reuses the window, clears the levels and starts the timer;
 * SetProgress then records a percentage, enlarges the window when rings and caption need room, and
 * repaints at once. The window's paint event calls back into Paint, which reads the levels, colour
 * and caption held by the owner. The owner must therefore outlive its window, and its destructor
 * deletes it.
 */
#include "CursorTrackingProgressWnd.h"

#include "LumevoApp.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace {
const QColor kOutline(0xe0, 0xe0, 0xe0);

QFont CaptionFont() {
    QFont font(QStringLiteral("Arial Narrow"));
    font.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    font.setPixelSize(18);
    font.setWeight(QFont::Bold);
    return font;
}

// Milliseconds of a clock that never goes back.
qint64 TickCount() {
    // A timer just started reports its start time against the clock's fixed reference, so the
    // results of two calls can be subtracted.
    QElapsedTimer timer;
    timer.start();
    return timer.msecsSinceReference();
}

class CProgressRingsWidget : public QWidget {
public:
    explicit CProgressRingsWidget(const CCursorTrackingProgressWnd& owner)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus),
          m_owner(owner) {
        setObjectName(QStringLiteral("cursorTrackingProgress"));
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setCursor(Qt::WaitCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_owner.Paint(painter, rect());
    }

private:
    const CCursorTrackingProgressWnd& m_owner;
};
} // namespace

CCursorTrackingProgressWnd::CCursorTrackingProgressWnd() = default;

CCursorTrackingProgressWnd::~CCursorTrackingProgressWnd() {
    DestroyWindow();
}

bool CCursorTrackingProgressWnd::Show(const QColor& colour, const QString& caption) {
    if (!m_window) {
        m_window = new CProgressRingsWidget(*this);
        m_window->setGeometry(100, 100, 32, 32);
        // As a child of the window, the timer is deleted with it, so the captured owner is not
        // called after DestroyWindow.
        auto* timer = new QTimer(m_window);
        timer->setObjectName(QStringLiteral("followTimer"));
        QObject::connect(timer, &QTimer::timeout, m_window, [this] { FollowPointer(); });
    }
    m_levels.Clear();
    m_colour = colour;
    m_caption = caption;
    m_window->setWindowOpacity(Opacity);
    m_window->findChild<QTimer*>(QStringLiteral("followTimer"))->start(FollowIntervalMs);
    // Places the window without waiting for the first tick and makes a new window visible.
    FollowPointer();
    return true;
}

bool CCursorTrackingProgressWnd::Show(const QColor& colour, int captionId) {
    const CLumevoApp* app = AfxGetApp();
    return Show(colour, app ? app->LoadString(captionId) : QString());
}

bool CCursorTrackingProgressWnd::DestroyWindow() {
    if (!m_window) return false;
    // The QPointer turns null with the delete, so a later Show builds a new window and a second
    // DestroyWindow returns false.
    delete m_window.data();
    return true;
}

void CCursorTrackingProgressWnd::SetProgress(int level, int percent) {
    if (level < 0) return;
    // This comes before Count is read, because the window size and the ring radius below are
    // computed from that count.
    m_levels.EnsureLevel(level);
    const int count = m_levels.Count();
    if (m_window) {
        const QSize half = CProgressLevels::HalfExtent(count, CaptionExtent());
        const QRect client = m_window->rect();
        // The test asks for 3 spare pixels but the resize grants 8: a half width of 20 needs 43
        // and gets 48, so a little later growth fits without another resize.
        if (2 * half.width() + 3 > client.width() || 2 * half.height() + 3 > client.height()) {
            // Grows around its present centre; it never shrinks during one display.
            const QRect window = m_window->geometry();
            const QPoint centre(window.left() + window.width() / 2, window.top() + window.height() / 2);
            m_window->setGeometry(centre.x() - half.width() - 4, centre.y() - half.height() - 4,
                                  2 * half.width() + 8, 2 * half.height() + 8);
            m_window->repaint();
        }
    }
    if (!m_levels.Update(level, percent, TickCount())) return;
    if (!m_window) return;
    // Only the changed ring and the rings inside it.
    const QRect client = m_window->rect();
    const int half = CProgressLevels::RingRadius(count, level);
    const QPoint centre(client.width() / 2, client.height() / 2);
    // repaint draws before it returns, so progress shows even while the caller keeps the event
    // loop busy.
    m_window->repaint(QRect(centre.x() - half, centre.y() - half, 2 * half, 2 * half));
}

QSize CCursorTrackingProgressWnd::CaptionExtent() const {
    if (m_caption.isEmpty()) return {0, 0};
    // Blanks measured as "W" keep the caption on as few lines as it has.
    QString text = m_caption;
    text.replace(QLatin1Char(' '), QLatin1Char('W'));
    return QFontMetrics(CaptionFont())
        .boundingRect(QRect(0, 0, 2, 2), Qt::TextWordWrap | Qt::AlignHCenter, text)
        .size();
}

bool CCursorTrackingProgressWnd::IsOverOwnWindow(const QPoint& point) const {
    // The pointer sits in the see-through hole, so what counts is the window
    // below this one. Another program's window cannot be told apart from the
    // desktop here: neither is one of ours.
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [&](const QWidget* window) {
        // The frame geometry includes title bar and borders, so the pointer counts as over a
        // window there too.
        return window != m_window && window->isVisible() && window->frameGeometry().contains(point);
    });
}

void CCursorTrackingProgressWnd::FollowPointer() {
    if (!m_window) return;
    const QPoint pointer = QCursor::pos();
    if (IsOverOwnWindow(pointer)) {
        const QRect frame = m_window->frameGeometry();
        m_window->move(pointer.x() - frame.width() / 2, pointer.y() - frame.height() / 2);
        m_window->update();
    }
    // Runs wherever the pointer is: when it is over none of the program's windows, a new window
    // appears at the position 100, 100 given in Show.
    if (!m_window->isVisible()) m_window->show();
}

void CCursorTrackingProgressWnd::Paint(QPainter& painter, const QRect& client) const {
    const int count = m_levels.Count();
    if (count == 0) return;
    painter.setRenderHint(QPainter::Antialiasing);
    const QPoint centre(client.left() + client.width() / 2, client.top() + client.height() / 2);
    // Rings are painted from the outside inward as full discs, each covering the middle of the one
    // before and leaving a band of it. The loop takes one step more than there are levels: with 3
    // levels, steps 0 to 2 draw rings and step 3 cuts the hole.
    for (int level = 0; level <= count; ++level) {
        const int radius = CProgressLevels::RingRadius(count, level);
        const QRect box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        painter.setPen(QPen(kOutline, 1));
        if (level == count) {
            // The hole the pointer sits in: see-through.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            // In Source mode the transparent brush replaces the pixels below it; blended in the
            // normal mode it would leave the disc unchanged.
            painter.setBrush(Qt::transparent);
            painter.drawEllipse(box);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            break;
        }
        painter.setBrush(Qt::white);
        painter.drawEllipse(box);
        const int position = m_levels.Position(level);
        if (position == 0) continue;
        // Clockwise from twelve o'clock in proportion to the percentage.
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        // Qt measures pie angles in sixteenths of a degree, anticlockwise from three o'clock. So
        // 90 * 16 is the top and the minus sign turns clockwise: 25 percent spans -1440, a quarter
        // turn.
        painter.drawPie(box, 90 * 16, -position * 360 * 16 / 100);
        painter.setPen(QPen(kOutline, 1));
        painter.setBrush(Qt::NoBrush);
        // The pie can cover part of the outline drawn before it, so the circle is drawn again
        // without a fill.
        painter.drawEllipse(box);
    }
    const QSize caption = CaptionExtent();
    if (caption.isEmpty()) return;
    painter.setPen(Qt::black);
    painter.setFont(CaptionFont());
    // bottom() is the last row inside the rectangle, hence the + 1: in a window 100 high, a
    // caption 20 high starts at row 80.
    painter.drawText(
        QRect(client.left(), client.bottom() + 1 - caption.height(), client.width(), caption.height()),
        Qt::TextWordWrap | Qt::AlignHCenter, m_caption);
}
