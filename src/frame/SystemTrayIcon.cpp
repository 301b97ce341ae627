/*
 * Shows a reminder as a balloon at an icon in the desktop's tray and passes clicks on as the event
 * numbers of ITrayIcon. The Qt icon exists only where the desktop had a tray at construction; the
 * other methods test for it. ShowBalloon brings the icon up, and it blocks further balloons until
 * Remove hides it.
 */
#include "SystemTrayIcon.h"

#include <QSystemTrayIcon>
#include <utility>

CSystemTrayIcon::CSystemTrayIcon(std::function<QIcon()> makeIcon) {
    // m_tray stays null, which is what IsAvailable reports, and a tray that appears later is not
    // noticed.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
    m_makeIcon = std::move(makeIcon);
    m_tray = std::make_unique<QSystemTrayIcon>();
    // The tray icon is also the connection's context, and this object owns it, so the captured
    // this is not used after the icon is gone.
    QObject::connect(m_tray.get(), &QSystemTrayIcon::activated, m_tray.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         switch (reason) {
                         case QSystemTrayIcon::Trigger:
                             Notify(LeftButtonDown);
                             break;
                         case QSystemTrayIcon::DoubleClick:
                             Notify(LeftDoubleClick);
                             break;
                         case QSystemTrayIcon::Context:
                             Notify(RightButtonDown);
                             break;
                         default:
                             break; // the middle button and unknown events are not clicks
                         }
                     });
    QObject::connect(m_tray.get(), &QSystemTrayIcon::messageClicked, m_tray.get(),
                     [this] { Notify(BalloonClicked); });
}

// Defined here, where QSystemTrayIcon is a complete type; the header only declares it, and
// unique_ptr could not delete it there.
CSystemTrayIcon::~CSystemTrayIcon() = default;

void CSystemTrayIcon::Notify(int event) {
    if (m_handler) m_handler(event);
}

// The exchange empties m_makeIcon as it is called, so the picture is made once and kept for later
// balloons.
void CSystemTrayIcon::ShowBalloon(const QString& title, const QString& text, const QString& tip) {
    // While an earlier reminder's icon is up, a new one is not shown.
    if (!m_tray || m_tray->isVisible()) return;
    // Most starts never show the icon: its picture is drawn only now.
    if (m_makeIcon) m_tray->setIcon(std::exchange(m_makeIcon, nullptr)());
    m_tray->setToolTip(tip);
    // The icon must be visible before showMessage, or no balloon appears.
    m_tray->show();
    m_tray->showMessage(title, text, QSystemTrayIcon::Information);
}

// Only hides the icon, so a later ShowBalloon can bring it up again.
void CSystemTrayIcon::Remove() {
    if (m_tray) m_tray->hide();
}

bool CSystemTrayIcon::IsShown() const {
    return m_tray && m_tray->isVisible();
}
