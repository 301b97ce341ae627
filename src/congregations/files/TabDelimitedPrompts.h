#pragma once
#include "StringTable.h"

#include <QList>
#include <QString>
#include <memory>

class CTabDelimitedReader;

// The file dialogs, questions and messages that every tab-delimited import and
// export of the maintenance pages shares. They go through the message-box and
// file-dialog services and need no window.
class CTabDelimitedPrompts {
public:
    // "Specify Export File" and "Select Import File" for "Tab-Delimited (*.TXT)";
    // an export name without extension gets ".TXT". False when cancelled.
    static bool ChooseExportFile(QString& path);
    static bool ChooseImportFile(QString& path);

    // The import file opened for the database language; null after the message
    // that names the file and the reason it cannot be opened.
    static std::unique_ptr<CTabDelimitedReader> OpenImportFile(const QString& path);
    // "The file "%1" cannot be opened.", with the reason, error icon.
    static void ShowCannotOpen(const QString& path, const QString& reason);

    // "Do you want to delete the current entries from the table before
    // importing?": true (Yes) replaces the table, false adds to it.
    static bool AskReplace();
    static void ShowParseError(int line);
    // "File imported with no errors." or "Not all entries were imported.".
    static void ShowImportResult(bool allImported);
    // "Table exported with no errors." or "Error creating file.".
    static void ShowExportResult(bool written);
    // An error-icon message of the string table with its inserts.
    static void ShowError(int stringId, const QList<CTextInsert>& inserts = {});
};
