#pragma once

class CLumevoApp;

// What the close sequence asks of the main frame.
class IFrameCloseHost {
public:
    virtual ~IFrameCloseHost() = default;
    virtual bool IsScriptWindowOpen() const = 0;
    virtual bool TalkRequestListExists() const = 0;
    virtual bool IsTalkRequestListVisible() const = 0;
    virtual void HideTalkRequestList() = 0;
    virtual void DestroyTalkRequestList() = 0;
    virtual void RemoveTrayIcon() = 0;
    virtual bool IsRestarting() const = 0;
    // The backup at shutdown, which does its work only when the backup settings ask for it.
    virtual void BackupAtShutdown() = 0;
};

// Closing the main frame: refused while the script editor is open or when the
// user cancels saving; otherwise the shut-down runs and the frame may close.
class CFrameCloseSequence {
public:
    CFrameCloseSequence(CLumevoApp& app, IFrameCloseHost& host) : m_app(app), m_host(host) {}

    // True when the frame may close now.
    bool OnClose();
    // Records whether the talk request list was shown, ends it and the tray
    // icon, and runs the backup at shutdown unless a restart was started.
    void ShutDown();

private:
    CLumevoApp& m_app;
    IFrameCloseHost& m_host;
};
