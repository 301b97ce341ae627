#pragma once
#include <QString>
#include <functional>

// The icon in the notification area, with a balloon; there is none under the
// offscreen platform or a desktop without a tray.
class ITrayIcon {
public:
    virtual ~ITrayIcon() = default;
    // Puts the icon with its balloon up; nothing new while an earlier one is still there.
    virtual void ShowBalloon(const QString& title, const QString& text, const QString& tip) = 0;
    virtual void Remove() = 0;
    virtual bool IsShown() const = 0;
    // Called when the user clicks the icon or its balloon.
    virtual void SetClickHandler(std::function<void()> handler) = 0;
};
