#pragma once
#include "Clock.h"
#include "FileDialogService.h"
#include "MessageBoxService.h"
#include "ProcessLauncher.h"
#include <memory>

// The replaceable services every layer reaches: message boxes, file dialogs,
// the clock and the process launcher. The program installs the real ones at
// start-up; tests install scripted ones.
class CServices {
public:
    static IMessageBoxService& messageBox();
    static IFileDialogService& fileDialog();
    static const IClock& clock();
    static IProcessLauncher& launcher();

    static void setMessageBox(std::unique_ptr<IMessageBoxService> service);
    static void setFileDialog(std::unique_ptr<IFileDialogService> service);
    static void setClock(std::unique_ptr<IClock> clock);
    static void setLauncher(std::unique_ptr<IProcessLauncher> launcher);
    static void reset(); // back to scripted defaults (no real UI), system clock

    // Shorthand for the common message box call.
    static int message(const QString& text, MsgIcon icon, MsgButtons buttons = MsgButtons::Ok,
                       int stringId = 0);
};
