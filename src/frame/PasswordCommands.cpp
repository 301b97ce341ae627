/*
 * Run picks one of three password dialogs by command id, shows it and hands its result to
 * OutcomeOf, whose table turns success or failure into a message.
 */
#include "PasswordCommands.h"

#include "CommandIds.h"
#include "DatabasePasswordAdd.h"
#include "DatabasePasswordEdit.h"
#include "DatabasePasswordRemove.h"
#include "LumevoApp.h"
#include "Services.h"

#include <memory>

using namespace Cmd;

std::optional<CPasswordCommands::Outcome> CPasswordCommands::OutcomeOf(int commandId, int result) {
    struct Row {
        int command;
        int done;
        int failed;
    };
    // The order of the numbers varies: success is the lower one for the new password but the
    // higher one for the other two.
    static constexpr Row rows[] = {
        {ID_OPTIONS_DATABASE_PASSWORD_NEW, 1685, 1686},
        {ID_OPTIONS_DATABASE_PASSWORD_EDIT, 1688, 1687},
        {ID_OPTIONS_DATABASE_PASSWORD_REMOVE, 1684, 1683},
    };
    for (const Row& row : rows) {
        if (row.command != commandId) continue;
        if (result == IDOK) return Outcome{row.done, MsgIcon::Information};
        if (result == IDABORT) return Outcome{row.failed, MsgIcon::Error};
    }
    // Reached for an unknown command and for results such as a cancel, which get no message.
    return std::nullopt;
}

void CPasswordCommands::Run(CLumevoApp& app, int commandId, QWidget* parent) {
    std::unique_ptr<CPasswordDialogBase> dialog;
    IDatabasePasswordHost& host = app.GetDatabasePasswordHost();
    if (commandId == ID_OPTIONS_DATABASE_PASSWORD_NEW)
        dialog = std::make_unique<CDatabasePasswordAdd>(host, parent);
    else if (commandId == ID_OPTIONS_DATABASE_PASSWORD_EDIT)
        dialog = std::make_unique<CDatabasePasswordEdit>(host, parent);
    else if (commandId == ID_OPTIONS_DATABASE_PASSWORD_REMOVE)
        dialog = std::make_unique<CDatabasePasswordRemove>(host, parent);
    else
        return;
    const int result = dialog->DoModal();
    // Destroyed first, so that the dialog is gone when the message appears.
    dialog.reset();
    if (const std::optional<Outcome> outcome = OutcomeOf(commandId, result))
        CServices::message(app.LoadString(outcome->stringId), outcome->icon, MsgButtons::Ok,
                           outcome->stringId);
}
