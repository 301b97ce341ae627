#pragma once
#include "TrayIcon.h"

#include <QIcon>
#include <functional>
#include <memory>

class QSystemTrayIcon;

// The tray icon of the desktop, or none where the desktop has no tray (the
// offscreen platform among them): then the calls do nothing. The icon's picture
// is made when the icon first shows.
class CSystemTrayIcon : public ITrayIcon {
public:
    explicit CSystemTrayIcon(std::function<QIcon()> makeIcon);
    ~CSystemTrayIcon() override;

    void ShowBalloon(const QString& title, const QString& text, const QString& tip) override;
    void Remove() override;
    bool IsShown() const override;
    bool IsAvailable() const override { return m_tray != nullptr; }
    void SetEventHandler(std::function<void(int event)> handler) override { m_handler = std::move(handler); }

private:
    void Notify(int event);

    std::unique_ptr<QSystemTrayIcon> m_tray;
    std::function<QIcon()> m_makeIcon;
    std::function<void(int event)> m_handler;
};
