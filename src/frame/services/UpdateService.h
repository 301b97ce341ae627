#pragma once

class QWidget;

// What the update commands need of the main frame.
class IUpdateFrame {
public:
    virtual ~IUpdateFrame() = default;
    virtual QWidget* Window() = 0;      // owner of the download dialog
    virtual bool SaveAllModified() = 0; // false when the user cancelled
    virtual void ClearReportsModified() = 0;
    virtual void Close() = 0; // closes the program once the command returns
};

// The update check and the download of the help documentation that the main frame's commands run.
class IUpdateService {
public:
    virtual ~IUpdateService() = default;
    // Check for Updates: a newer installer is downloaded and, where it can run, started.
    virtual void OnCheckForUpdates(IUpdateFrame& frame) = 0;
    // Turns the local help off, or downloads the help documentation and turns it on.
    virtual void OnUseLocalHelp(IUpdateFrame& frame) = 0;
};
