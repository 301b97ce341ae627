/*
 * Wraps the file-dialog and message services in static functions that keep no state between calls.
 * The texts are loaded from the application's string table by number, and the same number is
 * passed along with the message. An import typically chooses a file, opens it through
 * OpenImportFile, which reports its own failure, and ends with a result message.
 */
#include "TabDelimitedPrompts.h"

#include "LumevoApp.h"
#include "Services.h"
#include "TabDelimitedReader.h"

#include <QFileInfo>

namespace {
constexpr int ErrorCreatingFileId = 12023;
constexpr int ReplaceQuestionId = 12026;
constexpr int ImportedId = 12028;
constexpr int NotAllImportedId = 12030;
constexpr int ParseErrorId = 12032;
constexpr int ExportedId = 12077;
constexpr int SelectImportFileId = 12258;
constexpr int SpecifyExportFileId = 12260;
constexpr int CannotOpenId = 321007;

const QString Filter = QStringLiteral("Tab-Delimited (*.TXT)");

// Dereferences the application object unchecked, so it must exist before any function here that
// needs a text is called.
CLumevoApp& app() {
    return *AfxGetApp();
}

void show(int id, MsgIcon icon) {
    CServices::message(app().LoadString(id), icon, MsgButtons::Ok, id);
}
} // namespace

bool CTabDelimitedPrompts::ChooseExportFile(QString& path) {
    path = CServices::fileDialog().getSaveFileName(app().LoadString(SpecifyExportFileId), QString(), Filter);
    // Only a name without a suffix is extended: "list" becomes "list.TXT", while "list.csv" stays.
    // The test for an empty path keeps a cancelled dialog from yielding ".TXT".
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".TXT");
    return !path.isEmpty();
}

bool CTabDelimitedPrompts::ChooseImportFile(QString& path) {
    path = CServices::fileDialog().getOpenFileName(app().LoadString(SelectImportFileId), QString(), Filter);
    return !path.isEmpty();
}

// The caller owns the reader. The language is handed over here because the reader settles the
// encoding in its constructor, before the first line is read.
std::unique_ptr<CTabDelimitedReader> CTabDelimitedPrompts::OpenImportFile(const QString& path) {
    auto reader = std::make_unique<CTabDelimitedReader>(path, app().GetDatabaseLanguage());
    if (reader->IsOpen()) return reader;
    ShowCannotOpen(path, reader->GetOpenError());
    return nullptr;
}

void CTabDelimitedPrompts::ShowCannotOpen(const QString& path, const QString& reason) {
    CServices::message(app().FormatString(CannotOpenId, {path, reason}), MsgIcon::Error, MsgButtons::Ok,
                       CannotOpenId);
}

bool CTabDelimitedPrompts::AskReplace() {
    // Any answer other than Yes counts as adding to the table.
    return CServices::message(app().LoadString(ReplaceQuestionId), MsgIcon::Question, MsgButtons::YesNo,
                              ReplaceQuestionId) == IDYES;
}

// The number is the one from the reader's GetLineNumber, taken right after the malformed line and
// before reading on.
void CTabDelimitedPrompts::ShowParseError(int line) {
    ShowError(ParseErrorId, {line});
}

void CTabDelimitedPrompts::ShowImportResult(bool allImported) {
    show(allImported ? ImportedId : NotAllImportedId, MsgIcon::Information);
}

void CTabDelimitedPrompts::ShowExportResult(bool written) {
    if (written)
        show(ExportedId, MsgIcon::Information);
    else
        show(ErrorCreatingFileId, MsgIcon::Error);
}

void CTabDelimitedPrompts::ShowError(int stringId, const QList<CTextInsert>& inserts) {
    CServices::message(app().FormatString(stringId, inserts), MsgIcon::Error, MsgButtons::Ok, stringId);
}
