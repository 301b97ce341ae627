#pragma once

class ICommandTarget;
class QDockWidget;
class QWidget;

// What the report documents need of the main frame.
class IReportHost {
public:
    virtual ~IReportHost() = default;
    // A report's window around its view, in the frame's document area; the target
    // serves the report's commands while the window is active. The window takes the view.
    virtual QWidget* AddReportWindow(QWidget* view, ICommandTarget* target) = 0;
    // The parent of the documents' dialogs.
    virtual QWidget* DialogParent() = 0;
    // Reloads the open reports once the current command is done.
    virtual void PostRefreshReports() = 0;
};

// The parts of the report subsystem that its later pieces add; the frame keeps
// the commands of one that is not there disabled.
enum class ReportFeature { ReportFiles, TalkRequestList };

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
    // The frame while it exists; null once it is gone.
    virtual void SetHost(IReportHost* host) = 0;
    virtual bool Offers(ReportFeature feature) const = 0;
    // The talk request list, created hidden with the frame as parent.
    virtual ITalkRequestList* CreateTalkRequestList(QWidget* frame) = 0;
    // The pane that asks for the values of a script's variables, a child of the frame.
    virtual QDockWidget* CreateRequiredVariablesPane(QWidget* frame) = 0;
};
