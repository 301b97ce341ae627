#pragma once
#include <QList>
#include <QRect>
#include <QString>

class QWidget;

// A window's normal place and show state kept in its own settings section:
// "Top" and "Left" of its frame in work-area coordinates, "Bottom" and "Right"
// those plus the size inside the frame, "ShowCmd" 1 normal, 2 minimised,
// 3 maximised.
class CWindowPlacement {
public:
    enum ShowCmd { Normal = 1, Minimised = 2, Maximised = 3 };
    struct Screen {
        QRect monitor;
        QRect workArea;
    };

    static void Save(const QString& section, const QWidget& window);
    static void Restore(const QString& section, QWidget& window, bool restoreShowState);

    // Where a stored rectangle lands: on the screen nearest to its corner, moved to
    // that screen's work-area corner when the corner lies outside the work area.
    static QRect PlaceOnScreens(const QRect& stored, const QList<Screen>& screens);
    static QList<Screen> CurrentScreens();
};
