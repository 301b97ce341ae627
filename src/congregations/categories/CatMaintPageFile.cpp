/*
 * Moves the page's categories to and from a tab-delimited file. Export takes the pairs from the
 * item texts, not from the database. Import reads and checks the whole file against the page's
 * maps before it touches the table, then runs the inserts as one CTabDelimitedImport and refills
 * the list.
 */
#include "CatMaintPage.h"

#include "CategoriesFile.h"
#include "CategoriesFileReader.h"
#include "CategoriesTable.h"
#include "LumevoApp.h"
#include "SortedList.h"
#include "TabDelimitedImport.h"
#include "TabDelimitedPrompts.h"
#include "TabDelimitedReader.h"

#include <QListWidget>

namespace {
constexpr int DescriptionInDatabaseId = 321015;
constexpr int CodeInDatabaseId = 321016;
} // namespace

void CCatMaintPage::OnExport() {
    QString path;
    if (!CTabDelimitedPrompts::ChooseExportFile(path)) return;
    QList<QPair<QString, QString>> categories;
    for (int row = 0; row < m_lbCategories->count(); ++row) {
        const QString text = m_lbCategories->item(row)->text();
        QString description;
        QString code;
        GetDescriptionFromItemText(text, description);
        GetCodeFromItemText(text, code);
        categories.push_back({description, code});
    }
    CTabDelimitedPrompts::ShowExportResult(CCategoriesFile::Export(path, categories));
}

void CCatMaintPage::OnImport() {
    QString path;
    if (!CTabDelimitedPrompts::ChooseImportFile(path)) return;
    const std::unique_ptr<CTabDelimitedReader> reader = CTabDelimitedPrompts::OpenImportFile(path);
    if (!reader) return;
    const bool replace = CTabDelimitedPrompts::AskReplace();
    // Known descriptions and codes stop the reading only when adding; when replacing, they merely
    // clear allNew.
    const CCategoriesFileReader::Result read =
        CCategoriesFileReader::Read(*reader, m_codeMap, m_descriptionMap, !replace);
    reader->Close();
    switch (read.status) {
    case CCategoriesFileReader::Status::Malformed:
        CTabDelimitedPrompts::ShowParseError(read.line);
        return;
    case CCategoriesFileReader::Status::DescriptionExists:
        CTabDelimitedPrompts::ShowError(DescriptionInDatabaseId, {read.value, read.line});
        return;
    case CCategoriesFileReader::Status::CodeExists:
        CTabDelimitedPrompts::ShowError(CodeInDatabaseId, {read.value, read.line});
        return;
    case CCategoriesFileReader::Status::Read:
        break;
    }

    CLumevoApp& app = *AfxGetApp();
    CTabDelimitedImport import(*app.GetDatabase(), QStringLiteral("Public Talk Categories"));
    import.SetReplace(replace, !read.allNew);
    for (const auto& [code, description] : read.categories)
        import.AddInsert(CCategoriesTable::ImportStatement(code, description));
    // The lambda holds app by reference, which stays valid because Run is called within this
    // method.
    if (replace) import.SetFinishingStep([&app](CDatabase&) { CCategoriesTable::RestoreNotSpecified(app);
});
const CTabDelimitedImport::Result result = import.Run();
if (result == CTabDelimitedImport::Result::NothingChanged) return;

const QListWidgetItem* current = m_nCurrentIndex >= 0 ? m_lbCategories->item(m_nCurrentIndex) : nullptr;
// The text is copied before the refill, which may delete the item that current points to. The row
// may move as well, so the item is found again by its text.
const QString remembered = current ? current->text() : QString();
// This also rebuilds the maps, so the next import or new entry is checked against the imported
// rows.
FillCategoryList();
const bool appended = !replace || import.Appended();
SelectCategory(appended ? CSortedList::FindString(m_lbCategories, remembered) : 0);
UpdateControls();
CTabDelimitedPrompts::ShowImportResult(result == CTabDelimitedImport::Result::AllImported);
}
