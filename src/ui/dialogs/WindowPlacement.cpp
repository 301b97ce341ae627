/*
 * Saves a window's place and show state to the settings and puts them back. Save takes the normal
 * rectangle, with the frame's corner and the inner size, and converts it to work-area coordinates;
 * Restore has PlaceOnScreens convert it back for the screens present now, then sets the show state
 * if asked. The two conversions are inverses, so a change to one needs the matching change to the
 * other.
 */
#include "WindowPlacement.h"

#include "LumevoApp.h"
#include "Services.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <limits>

namespace {
const QString Top = QStringLiteral("Top");
const QString Left = QStringLiteral("Left");
const QString Bottom = QStringLiteral("Bottom");
const QString Right = QStringLiteral("Right");
const QString ShowCmdEntry = QStringLiteral("ShowCmd");
constexpr int Unset = -1;

qint64 distanceSquared(const QPoint& point, const QRect& rect) {
    // The offset is 0 while the point lies within the rectangle's span. right() and bottom() are
    // the last pixels inside: for columns 0 to 1919, x = 2000 gives 81. The 64-bit type gives the
    // squares room.
    const qint64 dx =
        point.x() < rect.left() ? rect.left() - point.x() : std::max(0, point.x() - rect.right());
    const qint64 dy =
        point.y() < rect.top() ? rect.top() - point.y() : std::max(0, point.y() - rect.bottom());
    return dx * dx + dy * dy;
}

const CWindowPlacement::Screen* nearestScreen(const QPoint& point,
                                              const QList<CWindowPlacement::Screen>& screens) {
    const CWindowPlacement::Screen* nearest = nullptr;
    qint64 best = std::numeric_limits<qint64>::max();
    for (const CWindowPlacement::Screen& screen : screens) {
        const qint64 distance = distanceSquared(point, screen.monitor);
        // On a tie the earlier screen stays; an empty list leaves null.
        if (distance < best) {
            best = distance;
            nearest = &screen;
        }
    }
    return nearest;
}
} // namespace

QList<CWindowPlacement::Screen> CWindowPlacement::CurrentScreens() {
    QList<Screen> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back({screen->geometry(), screen->availableGeometry()});
    return screens;
}

QRect CWindowPlacement::PlaceOnScreens(const QRect& stored, const QList<Screen>& screens) {
    const Screen* screen = nearestScreen(stored.topLeft(), screens);
    if (!screen) return stored;
    // Undoes the shift made by Save: with the monitor at (0, 0) and the work area at (0, 40), a
    // stored (100, 60) becomes (100, 100).
    QPoint corner = stored.topLeft() - screen->monitor.topLeft() + screen->workArea.topLeft();
    if (!screen->workArea.contains(corner)) corner = screen->workArea.topLeft();
    return QRect(corner, stored.size());
}

void CWindowPlacement::Save(const QString& section, const QWidget& window) {
    CLumevoApp* app = AfxGetApp();
    if (!app) return;
    // The corner is the frame's, so the window comes back whole on screen; the size is the inside's.
    const QPoint frame = window.geometry().topLeft() - window.frameGeometry().topLeft();
    const bool normal = !window.isMaximized() && !window.isMinimized();
    // A maximised or minimised window has its normal rectangle saved, so that it can return to it.
    QRect rect = normal ? window.geometry() : window.normalGeometry();
    rect.moveTopLeft(rect.topLeft() - frame);
    // Work-area coordinates, as the restore expects them.
    const QList<Screen> screens = CurrentScreens();
    if (const Screen* screen = nearestScreen(rect.topLeft(), screens))
        rect.translate(screen->monitor.topLeft() - screen->workArea.topLeft());
    app->SetNumberSetting(section, Top, rect.top());
    app->SetNumberSetting(section, Left, rect.left());
    // Top plus height, not QRect::bottom(), which is one less: 60 + 400 = 460, and Restore gets
    // 400 back by subtracting.
    app->SetNumberSetting(section, Bottom, rect.top() + rect.height());
    app->SetNumberSetting(section, Right, rect.left() + rect.width());
    app->SetNumberSetting(section, ShowCmdEntry,
                          window.isMaximized()   ? Maximised
                          : window.isMinimized() ? Minimised
                                                 : Normal);
}

void CWindowPlacement::Restore(const QString& section, QWidget& window, bool restoreShowState) {
    const CLumevoApp* app = AfxGetApp();
    if (!app) return;
    const int top = app->GetNumberSetting(section, Top, Unset);
    const int left = app->GetNumberSetting(section, Left, Unset);
    const int bottom = app->GetNumberSetting(section, Bottom, Unset);
    const int right = app->GetNumberSetting(section, Right, Unset);
    // One missing entry is enough to leave the window untouched, its show state included.
    if (top == Unset || left == Unset || bottom == Unset || right == Unset) return;

    const QList<Screen> screens = CurrentScreens();
    if (screens.isEmpty()) {
        CServices::message(QStringLiteral("GetMonitorInfo failed"), MsgIcon::None);
    } else {
        const QRect placed = PlaceOnScreens(QRect(left, top, right - left, bottom - top), screens);
        // move() places the frame's corner and resize() sets the inner size, the same pair that
        // Save stores.
        window.move(placed.topLeft());
        window.resize(placed.size());
    }

    if (!restoreShowState) return;
    switch (app->GetNumberSetting(section, ShowCmdEntry, Normal)) {
    case Maximised:
        window.setWindowState(Qt::WindowMaximized);
        break;
    case Minimised:
        window.setWindowState(Qt::WindowMinimized);
        break;
    default:
        window.setWindowState(Qt::WindowNoState);
        break;
    }
}
