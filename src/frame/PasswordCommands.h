#pragma once
#include "MessageBoxService.h"

#include <optional>

class CLumevoApp;
class QWidget;

// Add, Edit and Remove Password: the database password dialog of each, and
// its result reported in one message.
class CPasswordCommands {
public:
    struct Outcome {
        int stringId;
        MsgIcon icon;
    };
    // The message for a dialog's result: IDOK and IDABORT have one, any other result none.
    static std::optional<Outcome> OutcomeOf(int commandId, int result);
    static void Run(CLumevoApp& app, int commandId, QWidget* parent);
};
