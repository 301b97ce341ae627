#pragma once
#include <functional>

class IBackupService;
class ICongregationDialogs;
class IPreferenceDialogs;
class IReportWindows;
class IScheduleDialogs;
class IScriptEditorWindows;
class IUpdateService;

// The other parts of the program that the main frame's commands reach. Each is
// null until the part exists; the frame's commands that need it stay disabled
// meanwhile. None is owned by the frame.
struct CFrameServices {
    ICongregationDialogs* congregations = nullptr;
    IScheduleDialogs* schedule = nullptr;
    IReportWindows* reports = nullptr;
    IScriptEditorWindows* scripts = nullptr;
    IPreferenceDialogs* preferences = nullptr;
    // Backup, restore, compact, convert and transfer.
    IBackupService* backup = nullptr;
    IUpdateService* updates = nullptr;
    // Help > Tip of the Day.
    std::function<void()> showTipOfTheDay;
};
