#pragma once

class QDockWidget;
class QWidget;

// The talk request list: a window of its own with the main frame as parent.
// The window owns this object; both end when the window is deleted.
class ITalkRequestList {
public:
    virtual ~ITalkRequestList() = default;
    virtual QWidget* Window() = 0;
    // While not allowed, a request to show the window is ignored.
    virtual void SetShowAllowed(bool allowed) = 0;
    // Reads its lists from the database again.
    virtual void Reload() = 0;
};

// The windows of the report documents that the main frame creates.
class IReportWindows {
public:
    virtual ~IReportWindows() = default;
    // The talk request list, created hidden with the frame as parent.
    virtual ITalkRequestList* CreateTalkRequestList(QWidget* frame) = 0;
    // The pane that asks for the values of a script's variables, a child of the frame.
    virtual QDockWidget* CreateRequiredVariablesPane(QWidget* frame) = 0;
};
