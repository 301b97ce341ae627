/*
 * Tells the user why a print job could not start, judging from the printer's output file name and
 * whether its folder exists.
 */
#include "PrintFailure.h"

#include "LumevoApp.h"
#include "Services.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QString>

namespace {
constexpr int PrintFolderMissing = 330960;
constexpr int PrintFileUnwritable = 330961;
constexpr int PrintPrinterRefused = 330962;
} // namespace

void ShowPrintFailure(CLumevoApp& app, const QPrinter& printer) {
    int id = PrintPrinterRefused;
    QString subject = printer.printerName();
    // An empty output file name means a real printer, so the message keeps the printer's name;
    // otherwise it names the missing folder or the file.
    if (!printer.outputFileName().isEmpty()) {
        const QFileInfo file(printer.outputFileName());
        const bool folderMissing = !file.absoluteDir().exists();
        id = folderMissing ? PrintFolderMissing : PrintFileUnwritable;
        subject = QDir::toNativeSeparators(folderMissing ? file.absolutePath() : file.absoluteFilePath());
    }
    CServices::message(app.FormatString(id, {subject}), MsgIcon::Error, MsgButtons::Ok, id);
}
