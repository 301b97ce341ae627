// Export and Import of the talk titles page.
#include "TalksMaintPage.h"

#include "LumevoApp.h"
#include "NewPublicTalkDlg.h"
#include "Services.h"
#include "StringTable.h"
#include "TabDelimitedImport.h"
#include "TabDelimitedPrompts.h"
#include "TabDelimitedReader.h"
#include "TalkHistoryData.h"
#include "TalkTitleTable.h"
#include "TalkTitlesFile.h"
#include "TalkTitlesFileReader.h"
#include "TalkTreeItem.h"

namespace {
constexpr int NotSpecifiedId = 12364;
constexpr int PlaceholderThemeId = 12363;

// A replace must not lose the talks that stand for "no talk yet" (1000) and the
// blank talk (9999).
void RestorePlaceholderTalks(CLumevoApp& app) {
    // A talk is added only where it is missing, so a 1000 or 9999 brought by the file keeps its
    // own values. A failed add throws, which carries the error out to the import that runs this
    // step.
    for (const auto& [number, themeId] : {std::pair{1000, PlaceholderThemeId}, std::pair{9999, 0}}) {
        QString error;
        if (!app.HasPlaceholderTalk(number) && !app.AddPlaceholderTalk(number, themeId, error))
            throw CDBException(error, QString());
    }
}
} // namespace

void CTalksMaintPage::OnExport() {
    QString path;
    if (!CTabDelimitedPrompts::ChooseExportFile(path)) return;
    // The talks as the page holds them, in number order.
    QList<const CTalkTitleRecord*> talks;
    // The list borrows pointers to records owned by the tree items, so the tree must not be
    // rebuilt before the export has finished.
    for (const CTalkTreeItem* item : TalkItems())
        talks << &item->Record();
    CTabDelimitedPrompts::ShowExportResult(CTalkTitlesFile::Export(path, talks));
}

void CTalksMaintPage::OnImport() {
    QString path;
    if (!CTabDelimitedPrompts::ChooseImportFile(path)) return;
    const std::unique_ptr<CTabDelimitedReader> reader = CTabDelimitedPrompts::OpenImportFile(path);
    if (!reader) return;
    QHash<QString, QString> categories;
    LoadCategoryMap(categories);
    // This is asked before the file is read, because the answer decides how the reader treats
    // numbers that are already in the database.
    const bool replace = CTabDelimitedPrompts::AskReplace();
    // The reader gets the category map for its lookups and a callback for existing numbers, so it
    // needs neither the page nor the table.
    const CTalkTitlesFileReader::Result read =
        CTalkTitlesFileReader::Read(*reader, categories, !replace,
                                    [](int number) { return CNewPublicTalkDlg::TalkNumberExists(number); });
    reader->Close();
    // All three error cases return before any statement runs, so a file with a bad line leaves the
    // table, the tree and the history untouched.
    switch (read.status) {
    case CTalkTitlesFileReader::Status::Malformed:
        CTabDelimitedPrompts::ShowParseError(read.line);
        return;
    case CTalkTitlesFileReader::Status::NumberExists:
        CServices::message(
            CStringTable::Format(QStringLiteral("Talk number \"%s\" on line %d already exists in database."),
                                 {read.value, read.line}),
            MsgIcon::Error);
        return;
    case CTalkTitlesFileReader::Status::InvalidCategory:
        CServices::message(CStringTable::Format(QStringLiteral("Invalid talk category \"%s\" on line %d."),
                                                {read.value, read.line}),
                           MsgIcon::Error);
        return;
    case CTalkTitlesFileReader::Status::Read:
        break;
    }

    bool allImported = false;
    // False means the table is as it was, so the tree and the history need no reload.
    if (!InsertImportedTalks(read.talks, replace, read.allCategoriesValid, allImported)) return;
    FillTalkTree();
    UpdateButtons();
    // The table changed, whether or not every talk went in.
    if (m_pTalkHistory) {
        // The old entries are removed first, as a replace may have taken away talks they belong
        // to.
        m_pTalkHistory->RemoveAll();
        m_pTalkHistory->Load();
    }
    // Some talks may have failed although others went in; the flag tells the user which of the two
    // happened.
    CTabDelimitedPrompts::ShowImportResult(allImported);
}

void CTalksMaintPage::LoadCategoryMap(QHash<QString, QString>& map) {
    QList<QPair<QString, QString>> categories;
    CTalkTitleTable::ReadCategories(categories);
    bool notSpecified = false;
    // Codes and descriptions share one map: code "A" with description "B" gives A to B and B to A.
    // On equal keys the later insert wins.
    for (const auto& [code, description] : std::as_const(categories)) {
        map.insert(code, description);
        map.insert(description, code);
        notSpecified = notSpecified || code == QLatin1String("NS");
    }
    // Only the way from code to description is added here; the description gets no entry leading
    // back to "NS".
    if (!notSpecified) {
        const CLumevoApp* app = AfxGetApp();
        map.insert(QStringLiteral("NS"),
                   app ? app->LoadString(NotSpecifiedId) : QStringLiteral("Not Specified"));
    }
}

bool CTalksMaintPage::InsertImportedTalks(const std::vector<std::unique_ptr<CTalkTitleRecord>>& talks,
                                          bool replace, bool allCategoriesValid, bool& allImported) {
    // Set before the early return, so the caller never reads an old value.
    allImported = false;
    CLumevoApp* app = AfxGetApp();
    if (!app || !app->GetDatabase()) return false;
    CTabDelimitedImport import(*app->GetDatabase(), QStringLiteral("Public Talk Titles"));
    import.SetReplace(replace, !allCategoriesValid);
    // These calls only collect the statements; Run carries them out.
    for (const std::unique_ptr<CTalkTitleRecord>& talk : talks)
        import.AddInsert(CTalkTitlesFile::InsertStatement(*talk));
    // Adding to the table removes nothing, so the placeholder talks need putting back only after a
    // replace.
    if (replace) import.SetFinishingStep([app](CDatabase&) { RestorePlaceholderTalks(*app);
});
// One result becomes two answers: AllImported gives true with allImported set, NothingChanged
// gives false, and any other result gives true with allImported clear, so the page reloads but
// reports a partial import.
const CTabDelimitedImport::Result result = import.Run();
allImported = result == CTabDelimitedImport::Result::AllImported;
return result != CTabDelimitedImport::Result::NothingChanged;
}
