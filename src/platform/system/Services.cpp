#include "Services.h"

namespace {
struct Registry {
    std::unique_ptr<IMessageBoxService> messageBox = std::make_unique<ScriptedMessageBox>();
    std::unique_ptr<IFileDialogService> fileDialog = std::make_unique<ScriptedFileDialog>();
    std::unique_ptr<IClock> clock = std::make_unique<SystemClock>();
    std::unique_ptr<IProcessLauncher> launcher = std::make_unique<RecordingProcessLauncher>();
};
Registry& registry() {
    static Registry r;
    return r;
}
} // namespace

IMessageBoxService& CServices::messageBox() {
    return *registry().messageBox;
}
IFileDialogService& CServices::fileDialog() {
    return *registry().fileDialog;
}
const IClock& CServices::clock() {
    return *registry().clock;
}
IProcessLauncher& CServices::launcher() {
    return *registry().launcher;
}

void CServices::setMessageBox(std::unique_ptr<IMessageBoxService> service) {
    registry().messageBox = std::move(service);
}
void CServices::setFileDialog(std::unique_ptr<IFileDialogService> service) {
    registry().fileDialog = std::move(service);
}
void CServices::setClock(std::unique_ptr<IClock> clock) {
    registry().clock = std::move(clock);
}
void CServices::setLauncher(std::unique_ptr<IProcessLauncher> launcher) {
    registry().launcher = std::move(launcher);
}

void CServices::reset() {
    registry() = Registry{};
}

int CServices::message(const QString& text, MsgIcon icon, MsgButtons buttons, int stringId) {
    MessageRequest request;
    request.text = text;
    request.icon = icon;
    request.buttons = buttons;
    request.stringId = stringId;
    return messageBox().show(request);
}
