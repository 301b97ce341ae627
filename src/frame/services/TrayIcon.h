#pragma once
#include <QString>
#include <functional>

// The icon in the notification area, with a balloon; there is none under the
// offscreen platform or a desktop without a tray.
class ITrayIcon {
public:
    // The icon's events that make the backup reminder run the backup.
    enum Event {
        LeftButtonDown = 0x201,
        LeftDoubleClick = 0x203,
        RightButtonDown = 0x204,
        Select = 0x400,
        BalloonClicked = 0x405
    };

    virtual ~ITrayIcon() = default;
    // Puts the icon with its balloon up; nothing new while an earlier one is still there.
    virtual void ShowBalloon(const QString& title, const QString& text, const QString& tip) = 0;
    virtual void Remove() = 0;
    virtual bool IsShown() const = 0;
    // False where the desktop has no notification area: a balloon would never be seen.
    virtual bool IsAvailable() const { return true; }
    // Called with the event when the user clicks the icon or its balloon.
    virtual void SetEventHandler(std::function<void(int event)> handler) = 0;

    static bool IsClick(int event) {
        return event == LeftButtonDown || event == LeftDoubleClick || event == RightButtonDown ||
               event == Select || event == BalloonClicked;
    }
};
