#include "Services.h"

namespace {
struct Registry {
    std::unique_ptr<IMessageBoxService> messageBox = std::make_unique<ScriptedMessageBox>();
    std::unique_ptr<IFileDialogService> fileDialog = std::make_unique<ScriptedFileDialog>();
    std::unique_ptr<IClock> clock = std::make_unique<SystemClock>();
    std::unique_ptr<IProcessLauncher> launcher = std::make_unique<RecordingProcessLauncher>();
};
// Built on first use, so static initialisers elsewhere can already ask for a service.
Registry& serviceRegistry() {
    static Registry r;
    return r;
}
} // namespace

IMessageBoxService& CServices::messageBox() {
    return *serviceRegistry().messageBox;
}
IFileDialogService& CServices::fileDialog() {
    return *serviceRegistry().fileDialog;
}
const IClock& CServices::clock() {
    return *serviceRegistry().clock;
}
IProcessLauncher& CServices::launcher() {
    return *serviceRegistry().launcher;
}

// The previous service is destroyed here, so references taken from the getter earlier no longer
// hold. The new one must not be null, since the getter dereferences it.
void CServices::setMessageBox(std::unique_ptr<IMessageBoxService> service) {
    serviceRegistry().messageBox = std::move(service);
}
void CServices::setFileDialog(std::unique_ptr<IFileDialogService> service) {
    serviceRegistry().fileDialog = std::move(service);
}
void CServices::setClock(std::unique_ptr<IClock> clock) {
    serviceRegistry().clock = std::move(clock);
}
void CServices::setLauncher(std::unique_ptr<IProcessLauncher> launcher) {
    serviceRegistry().launcher = std::move(launcher);
}

// Queued answers and recorded requests go with the old services.
void CServices::reset() {
    serviceRegistry() = Registry{};
}

int CServices::message(const QString& text, MsgIcon icon, MsgButtons buttons, int stringId) {
    MessageRequest request;
    request.text = text;
    request.icon = icon;
    request.buttons = buttons;
    request.stringId = stringId;
    return messageBox().show(request);
}
