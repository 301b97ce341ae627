/*
 * Shows message boxes and file dialogs as Qt widgets for callers that deal in request structures,
 * strings and integer result codes. Each is parented to the active window, so it stacks above the
 * window in use. For an ordinary message, one button map both selects the buttons and turns the
 * click back into a result code. The save dialog is built by hand instead of through Qt's static
 * function, because its default suffix has to follow the chosen name filter.
 */
#include "AppWindowServices.h"
#include "TaskDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QRegularExpression>
#include <QMessageBox>

namespace {
QMessageBox::Icon toIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// One row ties a Qt button to the code returned for it.
struct ButtonMap {
    QMessageBox::StandardButton button;
    int result;
};

QList<ButtonMap> buttonsFor(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::OkCancel:
        return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MsgButtons::YesNo:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MsgButtons::YesNoCancel:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MsgButtons::RetryCancel:
        return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    case MsgButtons::AbortRetryIgnore:
        return {
            {QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MsgButtons::Ok:
        break;
    }
    // A value outside the enumeration also ends here, so the map is never empty.
    return {{QMessageBox::Ok, IDOK}};
}
} // namespace

int WidgetMessageBox::show(const MessageRequest& request) {
    if (request.isTaskDialog) {
        CTaskDialog dialog(request, QApplication::activeWindow());
        dialog.exec();
        // The result does not depend on how the task dialog was closed.
        return IDOK;
    }
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(toIcon(request.icon));
    box.setWindowTitle(request.caption.isEmpty() ? QApplication::applicationDisplayName() : request.caption);
    // Messages carry names and paths from the data ("The field <Code> ..."); never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(request.text);
    QMessageBox::StandardButtons standard;
    const auto map = buttonsFor(request.buttons);
    for (const auto& entry : map)
        standard |= entry.button;
    box.setStandardButtons(standard);
    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto& entry : map)
        if (entry.button == clicked) return entry.result;
    // Reached when exec() returns something that is no button of the map. With several buttons
    // that counts as cancelling, even where no Cancel was offered; a single OK counts as
    // confirmed.
    return map.size() > 1 ? IDCANCEL : IDOK;
}

QString WidgetFileDialog::getOpenFileName(const QString& caption, const QString& dir, const QString& filter) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, dir, filter);
}

QString SaveDialogSuffix(const QString& nameFilter) {
    // Takes the first pattern in the brackets: "Word (*.DOC *.RTF)" gives "DOC". "(*.*)" does not
    // match, since the character class has no asterisk.
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([A-Za-z0-9_]+)[;) ]"));
    const QRegularExpressionMatch match = pattern.match(nameFilter);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString WidgetFileDialog::getSaveFileName(const QString& caption, const QString& dir, const QString& filter) {
    QFileDialog dialog(QApplication::activeWindow(), caption, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets the chosen type's before the dialog
    // asks about replacing a file, so the file it asks about is the one written.
    dialog.setDefaultSuffix(SaveDialogSuffix(dialog.selectedNameFilter()));
    // The dialog is also the context object, so the connection ends with it and the captured
    // reference stays valid.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& chosen) { dialog.setDefaultSuffix(SaveDialogSuffix(chosen)); });
    // A cancelled dialog gives an empty string, as Qt's static functions do.
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}

QString WidgetFileDialog::getExistingDirectory(const QString& caption, const QString& dir) {
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, dir);
}
