// Import and Export of the page: the exchange file of one congregation with
// chosen speakers, and the tab-delimited file of all congregations.
#include "CongsMaintPage.h"

#include "CongregationFileWriter.h"
#include "CongsListBox.h"
#include "SelectSpeakersDlg.h"
#include "Services.h"
#include "UiText.h"

#include <QFileInfo>
#include <QListWidget>

namespace {
constexpr int ErrorCreatingFileId = 12023;
constexpr int TableExportedId = 12077;
constexpr int SpecifyExportFileId = 12260;
const QString kExchangeFilter = QStringLiteral("Congregation (*.INI)");
const QString kTabDelimitedFilter = QStringLiteral("Tab-Delimited (*.TXT)");

// The dialogs' default extension: given to a name that has none.
QString WithExtension(const QString& path, const QString& extension) {
    // A path with some suffix counts as complete, whatever the suffix is: "East" becomes
    // "East.INI", while "East.txt" is left alone.
    return QFileInfo(path).suffix().isEmpty() ? path + QLatin1Char('.') + extension : path;
}

// The id serves twice: it picks the text and is handed on with the message.
void ShowText(int id, MsgIcon icon) {
    CServices::message(LoadUiString(id), icon, MsgButtons::Ok, id);
}
} // namespace

// The save check comes first, then the choice of format, the speakers for an exchange file, and
// the path. Leaving at the save check, the speaker dialog or the file dialog ends the command
// without a result message.
void CCongsMaintPage::OnExport() {
    if (!QuerySaveChanges(false)) return;
    const bool exchangeFile = CServices::message(QStringLiteral("Only export selected congregation?"),
                                                 MsgIcon::Question, MsgButtons::YesNo) == IDYES;
    // Stays empty for the tab-delimited choice, since the speaker dialog runs only for an exchange
    // file.
    QList<int> positions;
    if (exchangeFile) {
        CSelectSpeakersDlg dialog(this);
        dialog.SetSpeakerList(m_lbSpeakers);
        if (dialog.DoModal() != IDOK) return;
        dialog.GetSelection(positions);
    }
    const int selected = m_lbCongregations->GetCurSel();
    // With no congregation selected the index is negative and has no list item to take a name
    // from, so the dialog then opens without a proposed name.
    const QString proposed = exchangeFile && selected >= 0
                                 ? m_lbCongregations->item(selected)->text() + QStringLiteral(".INI")
                                 : QString();
    QString path = CServices::fileDialog().getSaveFileName(
        LoadUiString(SpecifyExportFileId), proposed, exchangeFile ? kExchangeFilter : kTabDelimitedFilter);
    if (path.isEmpty()) return;
    path = WithExtension(path, exchangeFile ? QStringLiteral("INI") : QStringLiteral("TXT"));
    const bool written = exchangeFile ? WriteCongregationFile(selected, positions, path) : false;
    if (written)
        ShowText(TableExportedId, MsgIcon::Information);
    else
        ShowText(ErrorCreatingFileId, MsgIcon::Error);
}

// Returns false when the index has no record, and OnExport then shows its error text.
bool CCongsMaintPage::WriteCongregationFile(int index, const QList<int>& positions, const QString& path) {
    const CCongregationRecord* record = RecordAt(index);
    if (!record) return false;
    // By the list's items, which are sorted, not by their places in the record.
    QList<const CCongregationSpeakerRecord*> speakers;
    // Positions without a speaker record are passed over; the others keep their order.
    for (int position : positions)
        if (const CCongregationSpeakerRecord* speaker = SpeakerRecord(m_lbSpeakers, position))
            speakers.push_back(speaker);
    return CCongregationFileWriter::Write(
        path, *record, speakers, {m_arrCongMemoLabels, m_arrSpeakerMemoLabels, m_arrCoordMemoLabels});
}

void CCongsMaintPage::OnImport() {}
