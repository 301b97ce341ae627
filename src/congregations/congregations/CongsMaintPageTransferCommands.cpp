// Import and Export of the page: the exchange file of one congregation with
// chosen speakers, and the tab-delimited file of all congregations.
#include "CongsMaintPage.h"

#include "CongregationFileImport.h"
#include "CongregationFileReader.h"
#include "CongregationFileWriter.h"
#include "CongregationsTabFile.h"
#include "CongregationsTabImport.h"
#include "CongsListBox.h"
#include "ImportCongDlg.h"
#include "ImportCongSelectDlg.h"
#include "LumevoApp.h"
#include "SelectSpeakersDlg.h"
#include "Services.h"
#include "SortedList.h"
#include "TabDelimitedImport.h"
#include "TabDelimitedPrompts.h"
#include "TabDelimitedReader.h"
#include "UiText.h"

#include <QFileInfo>
#include <QListWidget>

namespace {
// The ids feed LoadUiString and the error prompts; ExportSelectedId serves twice, as the text of
// the export question and as the id handed to its message box.
constexpr int SpecifyExportFileId = 12260;
constexpr int SelectImportFileId = 12258;
constexpr int UnknownTalkId = 12129;
constexpr int CongregationExistsId = 323001;
constexpr int SpeakerExistsId = 323002;
constexpr int CongregationNotValidId = 323003;
constexpr int ExportSelectedId = 323004;
const QString kExchangeFilter = QStringLiteral("Congregation (*.INI)");
const QString kTabDelimitedFilter = QStringLiteral("Tab-Delimited (*.TXT)");

// The dialogs' default extension: given to a name that has none.
QString WithExtension(const QString& path, const QString& extension) {
    // A suffix that is already there is kept, even one of the other kind: with "INI" asked for,
    // "Elm" becomes "Elm.INI" while "Elm.TXT" stays as it is.
    return QFileInfo(path).suffix().isEmpty() ? path + QLatin1Char('.') + extension : path;
}

// Turns the status of a failed read into one message that names the line of the file. An unknown
// talk adds the bad number, the other refusals the name; Read shows nothing.
void ShowReadFailure(const CCongregationsTabImport& file) {
    using Status = CCongregationsTabImport::Status;
    switch (file.GetStatus()) {
    case Status::Read:
        break;
    case Status::Malformed:
        CTabDelimitedPrompts::ShowParseError(file.GetLine());
        break;
    case Status::UnknownTalk:
        CTabDelimitedPrompts::ShowError(UnknownTalkId, {file.GetBadNumber(), file.GetLine()});
        break;
    case Status::CongregationExists:
        CTabDelimitedPrompts::ShowError(CongregationExistsId, {file.GetName(), file.GetLine()});
        break;
    case Status::SpeakerExists:
        CTabDelimitedPrompts::ShowError(SpeakerExistsId, {file.GetName(), file.GetLine()});
        break;
    case Status::CongregationNotValid:
        CTabDelimitedPrompts::ShowError(CongregationNotValidId, {file.GetName(), file.GetLine()});
        break;
    }
}

} // namespace

void CCongsMaintPage::OnExport() {
    // A false answer ends the command before anything is asked or written.
    if (!QuerySaveChanges(false)) return;
    // Yes takes the exchange file of the selected congregation; No takes the tab-delimited file of
    // the whole list, which needs no choice of speakers.
    const bool exchangeFile = CServices::message(LoadUiString(ExportSelectedId), MsgIcon::Question,
                                                 MsgButtons::YesNo, ExportSelectedId) == IDYES;
    QList<int> positions;
    if (exchangeFile) {
        // The dialog works on the page's own speaker list, so the positions it returns are rows of
        // m_lbSpeakers and hold only while that list is unchanged.
        CSelectSpeakersDlg dialog(this);
        dialog.SetSpeakerList(m_lbSpeakers);
        if (dialog.DoModal() != IDOK) return;
        dialog.GetSelection(positions);
    }
    // With "Elm" selected the proposed name is "Elm.INI". A negative row means no selection, so
    // item() is not asked and the name stays empty.
    const int selected = m_lbCongregations->GetCurSel();
    const QString proposed = exchangeFile && selected >= 0
                                 ? m_lbCongregations->item(selected)->text() + QStringLiteral(".INI")
                                 : QString();
    QString path = CServices::fileDialog().getSaveFileName(
        LoadUiString(SpecifyExportFileId), proposed, exchangeFile ? kExchangeFilter : kTabDelimitedFilter);
    if (path.isEmpty()) return;
    path = WithExtension(path, exchangeFile ? QStringLiteral("INI") : QStringLiteral("TXT"));
    // The file is written while the argument is worked out, so the prompt reports the true or
    // false of the writer that ran.
    CTabDelimitedPrompts::ShowExportResult(exchangeFile ? WriteCongregationFile(selected, positions, path)
                                                        : WriteCongregationsTabFile(path));
}

bool CCongsMaintPage::WriteCongregationFile(int index, const QList<int>& positions, const QString& path) {
    const CCongregationRecord* record = RecordAt(index);
    // A row without a record counts as a failed export, and the writer is not called.
    if (!record) return false;
    // By the list's items, which are sorted, not by their places in the record.
    QList<const CCongregationSpeakerRecord*> speakers;
    // Positions that lead to no record are passed over. The pointers are borrowed from the page's
    // records and are used only during the write.
    for (int position : positions)
        if (const CCongregationSpeakerRecord* speaker = SpeakerRecord(m_lbSpeakers, position))
            speakers.push_back(speaker);
    return CCongregationFileWriter::Write(
        path, *record, speakers, {m_arrCongMemoLabels, m_arrSpeakerMemoLabels, m_arrCoordMemoLabels});
}

bool CCongsMaintPage::WriteCongregationsTabFile(const QString& path) {
    QList<const CCongregationRecord*> congregations;
    // The congregations go out in the order in which the list shows them at this moment; rows
    // without a record are left out.
    for (int row = 0; row < m_lbCongregations->count(); ++row)
        if (const CCongregationRecord* record = RecordAt(row)) congregations.push_back(record);
    return CCongregationsTabFile::Write(
        path, congregations,
        {m_arrCongMemoLabels, m_strCoordNotesLabel, m_arrCoordMemoLabels, m_arrSpeakerMemoLabels});
}

void CCongsMaintPage::OnImport() {
    if (!QuerySaveChanges(false)) return;
    const QString path =
        CServices::fileDialog().getOpenFileName(LoadUiString(SelectImportFileId), QString(),
                                                kExchangeFilter + QStringLiteral(";;") + kTabDelimitedFilter);
    if (path.isEmpty()) return;
    // The name's suffix decides, not the filter picked in the dialog. "elm.ini" is read as an
    // exchange file; "elm.txt", or a name with no suffix, goes the tab-delimited way.
    if (QFileInfo(path).suffix().compare(QStringLiteral("INI"), Qt::CaseInsensitive) == 0) {
        ImportCongregationFile(path);
        return;
    }
    ImportCongregationsTabFile(path);
}

void CCongsMaintPage::ImportCongregationsTabFile(const QString& path) {
    const std::unique_ptr<CTabDelimitedReader> reader = CTabDelimitedPrompts::OpenImportFile(path);
    if (!reader) return;
    // This has to be asked before reading, because the answer is one of the things the file is
    // checked with, next to the listed records and the known talk numbers.
    const bool replace = CTabDelimitedPrompts::AskReplace();
    QList<const CCongregationRecord*> listed;
    for (int row = 0; row < m_lbCongregations->count(); ++row)
        listed.push_back(RecordAt(row));
    QSet<QString> knownTalks;
    // Only the keys of the map are needed here, the talk numbers themselves.
    for (auto it = m_mapKnownTalkNumbers.cbegin(); it != m_mapKnownTalkNumbers.cend(); ++it)
        knownTalks.insert(it.key());
    CCongregationsTabImport file(!replace, listed, knownTalks);
    const bool read = file.Read(*reader);
    // The reader is closed whether or not the read succeeded, before a message appears or the
    // database is used.
    reader->Close();
    // The whole file must read without an error first; a bad line therefore stops the import
    // before its statements are built.
    if (!read) {
        ShowReadFailure(file);
        return;
    }
    CDatabase* database = AfxGetApp()->GetDatabase();
    if (!database || !database->IsOpen()) return;
    // The mode and the statements are both in place before Run, which gives the outcome that the
    // rest of the method depends on.
    CTabDelimitedImport import(*database, CCongregationsTabImport::Tables());
    import.SetReplace(replace, file.Overlaps());
    file.AddStatements(import);
    const CTabDelimitedImport::Result result = import.Run();
    // The page is already up to date in this case, so the list is not reloaded and the selection
    // stays.
    if (result == CTabDelimitedImport::Result::NothingChanged) return;

    // Old rows are still there when nothing was to be replaced, or when the import reports that it
    // appended after all.
    const bool keptOldData = !replace || import.Appended();
    // The name is copied before the reload, which can delete the item. Afterwards the pointer is
    // only tested for null and must not be dereferenced.
    const QListWidgetItem* current = m_lbCongregations->item(m_nCurrentCongregation);
    const QString remembered = current ? current->text() : QString();
    LoadCongregations();
    // After a replacement the remembered congregation may be gone, so the first row is selected
    // instead.
    if (keptOldData && current)
        SelectCongregationByName(remembered);
    else
        SelectCongregation(0);
    UpdateControls();
    CTabDelimitedPrompts::ShowImportResult(result == CTabDelimitedImport::Result::AllImported);
}

void CCongsMaintPage::ImportCongregationFile(const QString& path) {
    CCongregationFileReader file;
    file.Load(path);
    // The name also tells whether the file was usable: an empty one ends the import without a
    // message.
    const QString name = file.GetCongregationName();
    CLumevoApp* app = AfxGetApp();
    CDatabase* database = app ? app->GetDatabase() : nullptr;
    if (name.isEmpty() || !database || !database->IsOpen()) return;

    CImportCongSelectDlg select(this);
    select.SetCongregationName(name);
    select.SetCongregationList(m_lbCongregations);
    if (select.DoModal() != IDOK) return;

    CImportCongDlg review(this);
    review.SetFileName(path);
    // A null record stands for a new congregation from here to the end of the method; position has
    // a meaning only when existing is set.
    int position = -1;
    CCongregationRecord* existing = nullptr;
    if (select.IsUpdateExisting()) {
        // The dialog returns a name, so the row and its record are looked up again; without a
        // record there is nothing to update.
        position = CSortedList::FindStringExact(m_lbCongregations, select.GetSelectedCongregation());
        existing = RecordAt(position);
        if (!existing) return;
        review.SetExistingSpeakers(existing->Speakers);
    }
    if (review.DoModal() != IDOK) return;

    CCongregationFileImport import(*database, file, *review.GetChoices());
    QString error;
    // The database work comes first. If it fails, the records and lists of the page have not been
    // touched; an empty error text means there is nothing to show.
    if (!import.Run(existing, CServices::clock().now(), error)) {
        if (!error.isEmpty()) CServices::message(error, MsgIcon::Error);
        return;
    }

    if (existing) {
        const QList<const CCongregationSpeakerRecord*> deleted = import.GetDeletedSpeakers();
        // The speakers are collected before the first removal, since removing one can change
        // existing->Speakers and would upset a loop still walking it.
        std::vector<CCongregationSpeakerRecord*> gone;
        for (const auto& speaker : existing->Speakers)
            if (deleted.contains(speaker.get())) gone.push_back(speaker.get());
        for (CCongregationSpeakerRecord* speaker : gone) {
            // Searches upwards from the last row and ends at -1 when the speaker is not in the
            // list; in a list of 7 rows that passes 7 below, one past the last row.
            int row = m_lbSpeakers->count() - 1;
            while (row >= 0 && SpeakerRecord(m_lbSpeakers, row) != speaker)
                --row;
            // A position outside the list removes no item when he is not shown.
            RemoveSpeakerFromCongregation(row >= 0 ? row : m_lbSpeakers->count(), existing, speaker, true);
        }
        import.ApplyTo(*existing);
        // The list shows the name as the file gives it.
        if (m_lbCongregations->item(position)->text() != existing->Congregation) {
            // Taking the item out and adding it again would otherwise signal changes of selection
            // halfway through. The selection is made once, after the blocker is gone.
            const QSignalBlocker quiet(m_lbCongregations);
            // takeItem hands the item over to the caller, so it has to be deleted here.
            delete m_lbCongregations->takeItem(position);
            m_lbCongregations->AddCongregation(existing);
            if (m_lbCongregations->GetSortMode() != 0) m_lbCongregations->Resort();
        }
    } else {
        const QSignalBlocker quiet(m_lbCongregations);
        // The new record passes from the import to the page through AdoptRecord, and the list item
        // is made from the pointer this returns.
        m_lbCongregations->AddCongregation(AdoptRecord(import.TakeNewCongregation()));
        if (m_lbCongregations->GetSortMode() != 0) m_lbCongregations->Resort();
    }
    // Selecting by name is needed because adding and sorting can put the congregation on another
    // row than before.
    SelectCongregationByName(name);
    UpdateControls();
}
