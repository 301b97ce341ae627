/*
 * Moves brothers between the page and a tab-delimited file. Export writes the listed brothers;
 * import reads and checks the whole file first, then queues one insert per name, runs them and
 * reloads the page if something changed. A malformed line or, when adding, a name already listed
 * ends the import before its statements are built.
 */
#include "BrothersMaintPage.h"

#include "BrothersFile.h"
#include "BrothersFileReader.h"
#include "BrothersTable.h"
#include "LumevoApp.h"
#include "SortedList.h"
#include "TabDelimitedImport.h"
#include "TabDelimitedPrompts.h"
#include "TabDelimitedReader.h"

#include <QListWidget>

namespace {
constexpr int AlreadyInDatabaseId = 321005;
}

void CBrothersMaintPage::OnExport() {
    QString path;
    if (!CTabDelimitedPrompts::ChooseExportFile(path)) return;
    QList<const CBrotherRecord*> brothers;
    // Walks the list rather than m_records, so the file follows the order shown on the page.
    for (int row = 0; row < m_lbBrothers->count(); ++row) {
        if (const CBrotherRecord* brother = recordAt(row)) brothers << brother;
    }
    CTabDelimitedPrompts::ShowExportResult(CBrothersFile::Export(path, brothers));
}

void CBrothersMaintPage::OnImport() {
    QString path;
    if (!CTabDelimitedPrompts::ChooseImportFile(path)) return;
    const std::unique_ptr<CTabDelimitedReader> reader = CTabDelimitedPrompts::OpenImportFile(path);
    if (!reader) return;
    const bool replace = CTabDelimitedPrompts::AskReplace();
    const auto inList = [this](const QString& name) {
        return CSortedList::FindStringExact(m_lbBrothers, name) >= 0;
    };
    // Not replacing means adding, and then a listed name stops the reading.
    const CBrothersFileReader::Result read = CBrothersFileReader::Read(*reader, inList, !replace);
    reader->Close();
    switch (read.status) {
    case CBrothersFileReader::Status::Malformed:
        CTabDelimitedPrompts::ShowParseError(read.line);
        return;
    case CBrothersFileReader::Status::AlreadyInTable:
        CTabDelimitedPrompts::ShowError(AlreadyInDatabaseId, {read.name, read.line});
        return;
    case CBrothersFileReader::Status::Read:
        break;
    }

    CTabDelimitedImport import(*AfxGetApp()->GetDatabase(), QStringLiteral("Brothers"));
    import.SetReplace(replace, read.overlapsTable);
    for (auto it = read.brothers.cbegin(); it != read.brothers.cend(); ++it)
        import.AddInsert(CBrothersTable::ImportStatement(it.key(), it.value()));
    const CTabDelimitedImport::Result result = import.Run();
    if (result == CTabDelimitedImport::Result::NothingChanged) return;

    FillBrotherList();
    // The refill has freed the old records; with no row selected, OnSelchangeBrothers just renews
    // the enabled states.
    selectRow(-1);
    OnSelchangeBrothers();
    CTabDelimitedPrompts::ShowImportResult(result == CTabDelimitedImport::Result::AllImported);
}
