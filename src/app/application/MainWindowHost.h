#pragma once
#include <QColor>
#include <QString>

class QWidget;

// What the application object asks of its main window's status bar: pane 0
// holds the message text, pane 4 the progress bar (range 0 to 100).
class IMainWindowHost {
public:
    virtual ~IMainWindowHost() = default;
    virtual void SetStatusPaneText(const QString& text) = 0;
    virtual void SetStatusProgress(int percent) = 0;
    // An empty progress bar again, with or without the percentage as text.
    virtual void ShowStatusProgress(bool displayText) = 0;
};

// The splash window while the program starts.
class ISplashWindow {
public:
    virtual ~ISplashWindow() = default;
    virtual void SetStatusText(const QString& text) = 0;
    // Shows "Version: %s" filled with the string of that id.
    virtual void SetVersion(int stringId) = 0;
    // The window, so that a dialog opened meanwhile can stand above it; null without one.
    virtual QWidget* Window() { return nullptr; }
};

// The small window that follows the mouse pointer with one progress ring per
// nesting level. Until that window exists the calls go nowhere.
class ICursorTrackingProgress {
public:
    virtual ~ICursorTrackingProgress() = default;
    virtual bool Show(const QColor& /*colour*/, const QString& /*caption*/) { return false; }
    virtual bool Show(const QColor& /*colour*/, int /*captionId*/) { return false; }
    virtual void SetProgress(int /*level*/, int /*percent*/) {}
    virtual bool DestroyWindow() { return false; }
};
