#pragma once
#include <QString>

// The notification-area icon of the backup reminder, which the main frame
// owns. Events are the ones that make the reminder run the backup.
class ITrayIcon {
public:
    enum Event {
        LeftButtonDown = 0x201,
        LeftDoubleClick = 0x203,
        RightButtonDown = 0x204,
        Select = 0x400,
        BalloonClicked = 0x405
    };

    virtual ~ITrayIcon() = default;
    // Shows the icon with a balloon; texts are already cut to their sizes.
    virtual void ShowBalloon(const QString& title, const QString& text, const QString& tip) = 0;
    virtual bool IsShown() const = 0;
    virtual void Remove() = 0;
};
