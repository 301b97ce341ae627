/*
 * Brings downloaded talk updates into the [Public Talk Titles] table. DoModal does the work that
 * can fail before any window shows: it fills the box of existing talks, downloads the update file
 * and turns its entries into list items. After that the current list item drives the dialog:
 * RefreshSelection points m_pCurrentEntry into it, looks for a matching existing talk and enables
 * either Add or Modify. Both commands write to the database first, then update the box, then
 * delete the list item, because the entry they read lives inside that item. OnDestroy finally
 * records progress and deletes the download.
 */
#include "UpdatePublicTalksDlg.h"

#include "DatabaseTransaction.h"
#include "DateFormatter.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "Services.h"
#include "TalkHistoryData.h"
#include "TalkTitleLoader.h"
#include "TalkTitleTable.h"
#include "TalkTreeImages.h"
#include "TalkUpdateDownload.h"
#include "TextNumbers.h"
#include "UpdateCheck.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <tinyxml2.h>
#include <vector>

namespace {
// Stands between number and theme in the texts of both lists. FindMatchingTalk searches the box
// texts for it, so the texts and the search must go on sharing this constant.
const QString kDash = QStringLiteral(" \u2014 ");

// A list item that owns the talk it offers.
class CTalkUpdateItem : public QTreeWidgetItem {
public:
    explicit CTalkUpdateItem(const TalkUpdateEntry& entry) : m_entry(entry) {}
    const TalkUpdateEntry& Entry() const { return m_entry; }

private:
    TalkUpdateEntry m_entry;
};

// The cast is unchecked and relies on AddNewTalkItems putting nothing but CTalkUpdateItem objects
// in the list. The reference is good only as long as the item exists.
const TalkUpdateEntry& EntryOf(const QTreeWidgetItem* item) {
    return static_cast<const CTalkUpdateItem*>(item)->Entry();
}

QString MonthYear(const QDateTime& date) {
    return date.toString(QStringLiteral("MM/yyyy"));
}

// Compares the day alone, so the never date counts as no outline date whatever its time of day.
bool HasOutlineDate(const QDateTime& date) {
    return date.isValid() && date.date() != CTalkHistoryData::NeverDate().date();
}
} // namespace

// Only builds the widgets; the talks are loaded by DoModal. The default time-outs can therefore
// still be replaced through SetDownloadTimeouts between construction and DoModal.
CUpdatePublicTalksDlg::CUpdatePublicTalksDlg(QWidget* parent)
    : CResizingDialog(QStringLiteral("UpdateTessary"), 0, parent, false),
      m_connectTimeout(CTalkUpdateDownload::kConnectTimeoutSeconds),
      m_stallTimeout(CTalkUpdateDownload::kStallTimeoutSeconds), m_images(CTalkTreeImages::Create()),
      m_newTalks(new QTreeWidget(this)), m_status(new QLabel(this)), m_existingTalks(new QComboBox(this)),
      m_add(new QPushButton(QStringLiteral("&Add"), this)),
      m_addNote(new QLabel(QStringLiteral("Use to add selected talk to database."), this)),
      m_modify(new QPushButton(QStringLiteral("&Modify"), this)),
      m_modifyNote(new QLabel(QStringLiteral("Use to modify existing talk in database."), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)),
      m_help(new QPushButton(QStringLiteral("&Help"), this)) {
    setObjectName(QStringLiteral("UpdatePublicTalksDlg"));
    setWindowTitle(QStringLiteral("Update Tessary"));
    BuildLayout();
    InitTalkList();
}

// Covers a dialog that is destroyed without having gone through done. The child widgets still
// exist here, because the base class deletes them after this body, so OnDestroy can still use the
// list.
CUpdatePublicTalksDlg::~CUpdatePublicTalksDlg() {
    OnDestroy();
}

void CUpdatePublicTalksDlg::BuildLayout() {
    m_newTalks->setObjectName(QStringLiteral("newTalksList"));
    m_status->setObjectName(QStringLiteral("statusText"));
    m_status->setWordWrap(true);
    m_existingTalks->setObjectName(QStringLiteral("existingTalksBox"));
    m_add->setObjectName(QStringLiteral("addButton"));
    m_addNote->setObjectName(QStringLiteral("addNote"));
    m_modify->setObjectName(QStringLiteral("modifyButton"));
    m_modifyNote->setObjectName(QStringLiteral("modifyNote"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_help->setObjectName(QStringLiteral("helpButton"));
    // Push buttons in a QDialog are auto-default, so Enter could press the focused one. Turning
    // this off keeps Enter from starting Add or Modify, which write to the database at once.
    for (QPushButton* button : {m_add, m_modify, m_help})
        button->setAutoDefault(false);

    auto* newGroup = new QGroupBox(QStringLiteral("New Tessary..."), this);
    auto* newLayout = new QGridLayout(newGroup);
    newLayout->addWidget(m_newTalks, 0, 0, 1, 2);
    newLayout->addWidget(m_status, 1, 0, 1, 2);
    newLayout->addWidget(m_add, 2, 0);
    newLayout->addWidget(m_addNote, 2, 1);
    newLayout->setRowStretch(0, 1);
    newLayout->setColumnStretch(1, 1);

    auto* modifyGroup = new QGroupBox(QStringLiteral("Public Talk to Modify..."), this);
    auto* modifyLayout = new QGridLayout(modifyGroup);
    modifyLayout->addWidget(m_existingTalks, 0, 0, 1, 2);
    modifyLayout->addWidget(m_modify, 1, 0);
    modifyLayout->addWidget(m_modifyNote, 1, 1);
    modifyLayout->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(newGroup, 1);
    layout->addWidget(modifyGroup);
    layout->addLayout(buttons);

    connect(m_add, &QPushButton::clicked, this, &CUpdatePublicTalksDlg::OnAdd);
    connect(m_modify, &QPushButton::clicked, this, &CUpdatePublicTalksDlg::OnModify);
    // QDialog's reject ends in the virtual done, so cancelling passes through the same clean-up as
    // any other way of closing through done.
    connect(m_cancel, &QPushButton::clicked, this, &CUpdatePublicTalksDlg::reject);
    connect(m_help, &QPushButton::clicked, this, &CUpdatePublicTalksDlg::OnHelp);
    // The current entry follows the selection however it moves (mouse or keys), so
    // Add and Modify always act on the talk the user sees selected.
    connect(m_newTalks, &QTreeWidget::currentItemChanged, this, [this] { RefreshSelection(true); });
}

void CUpdatePublicTalksDlg::InitTalkList() {
    m_newTalks->setColumnCount(1);
    m_newTalks->setHeaderLabels({QStringLiteral("Talk")});
    m_newTalks->setHeaderHidden(true);
    m_newTalks->setRootIsDecorated(false);
    m_newTalks->setSelectionMode(QAbstractItemView::SingleSelection);
    m_newTalks->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_newTalks->setIconSize(QSize(16, 16));
    // Stretching would tie the only column to the width of the view, and a longer talk text could
    // not be scrolled to. The width of 100 set next lasts only until OnInitDialog computes the
    // real one.
    m_newTalks->header()->setStretchLastSection(false);
    m_newTalks->setColumnWidth(0, 100);
    m_newTalks->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// When the preparation fails, done is not called, so the clean-up is run here. It also removes a
// file that was downloaded but offered nothing.
int CUpdatePublicTalksDlg::DoModal() {
    if (!PrepareOffers()) {
        OnDestroy();
        return IDCANCEL;
    }
    return CResizingDialog::DoModal();
}

// The order matters: the address needs the language, the download needs the address, and the
// reading needs the downloaded file. A file that cannot be loaded leaves the list empty and ends
// with the same message as a file without new talks.
bool CUpdatePublicTalksDlg::PrepareOffers() {
    LoadDatabaseLanguage();
    ResetStatusText();
    FillExistingTalks();
    BuildTalkUpdateUrl();
    if (!DownloadTalkUpdateFile()) return false;
    ReadTalkUpdateXml();
    if (m_newTalks->topLevelItemCount() == 0) {
        CServices::message(QStringLiteral("There are no new talks to add to the database."),
                           MsgIcon::Information);
        return false;
    }
    return true;
}

void CUpdatePublicTalksDlg::OnInitDialog() {
    CResizingDialog::OnInitDialog();
    // The column is as wide as the list or its widest theme, less a vertical scroll bar.
    if (layout()) layout()->activate();
    // With a viewport of 400, a widest theme of 520 and a scroll bar of 17 pixels the column gets
    // 503; with a widest theme of 300 it gets 383. The layout is activated beforehand so that the
    // viewport already has its laid-out width.
    const int width = std::max(m_newTalks->viewport()->width(), m_nWidestTheme) -
                      style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_newTalks);
    m_newTalks->setColumnWidth(0, width);
    if (m_newTalks->topLevelItemCount() > 0) {
        // Blocked so that choosing the first item does not trigger a refresh of its own. The call
        // below then does it once, and also sets the buttons when the list is empty.
        const QSignalBlocker block(m_newTalks);
        m_newTalks->setCurrentItem(m_newTalks->topLevelItem(0));
    }
    RefreshSelection(true);
}

void CUpdatePublicTalksDlg::LoadDatabaseLanguage() {
    CLumevoApp* app = AfxGetApp();
    m_nDatabaseLanguage = app ? app->GetDatabaseLanguage() : 0;
}

void CUpdatePublicTalksDlg::ResetStatusText() {
    m_strStatusText = QStringLiteral("There is no public talk selected.");
    ShowStatusText();
}

void CUpdatePublicTalksDlg::ShowStatusText() {
    m_status->setText(m_strStatusText);
}

// Lists the talks by falling number, the order AddExistingTalk relies on when it inserts. Without
// an open database the box stays empty with index -1, which OnModify checks for.
void CUpdatePublicTalksDlg::FillExistingTalks() {
    m_existingTalks->clear();
    CLumevoApp* app = AfxGetApp();
    CDatabase* database = app ? app->GetDatabase() : nullptr;
    if (database && database->IsOpen()) {
        try {
            CRecordset recordset(database);
            recordset.Open(CRecordset::snapshot,
                           QStringLiteral("SELECT [Theme], [Talk Number], [Outline Date] FROM [Public Talk "
                                          "Titles] WHERE [Talk Number] <> 1000 ORDER BY [Talk Number] DESC"),
                           CRecordset::readOnly);
            for (; !recordset.IsEOF(); recordset.MoveNext()) {
                const QString number = recordset.GetFieldValue(QStringLiteral("Talk Number"));
                int never = 0;
                const QDateTime outline = CTalkTitleLoader::ReadOptionalDate(
                    recordset.GetFieldValue(QStringLiteral("Outline Date")), never);
                m_existingTalks->addItem(
                    ExistingTalkText(number, recordset.GetFieldValue(QStringLiteral("Theme")), outline),
                    WideAtoi(number));
            }
        } catch (const CDBException&) {
            // The box keeps the talks read so far.
        }
    }
    m_existingTalks->setCurrentIndex(m_existingTalks->count() > 0 ? 0 : -1);
}

// An address is built only for a well-formed http or https site with a host. A bare host name
// without a scheme, for instance, leaves m_strAddress empty, and DownloadTalkUpdateFile then
// reports that no address is set.
void CUpdatePublicTalksDlg::BuildTalkUpdateUrl() {
    m_strAddress.clear();
    CLumevoApp* app = AfxGetApp();
    if (!app) return;
    const QString site = CUpdateCheck(*app).GetUpdateSite();
    const QUrl url(site, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    // The QUrl above serves only as a check; the address is built from the site text as it was
    // read. m_nDatabaseLanguage must be loaded by now, or the address is built for language 0.
    m_strAddress = CTalkUpdateFile::BuildAddress(site, m_nDatabaseLanguage, CServices::clock().now());
}

bool CUpdatePublicTalksDlg::DownloadTalkUpdateFile() {
    if (m_strAddress.isEmpty()) {
        CServices::message(QStringLiteral("No address is set for the update site."), MsgIcon::Information);
        return false;
    }
    // The path handed over here is the one ReadTalkUpdateXml opens and OnDestroy deletes.
    CTalkUpdateDownload download;
    download.SetTimeouts(m_connectTimeout, m_stallTimeout);
    return download.Download(m_strAddress, m_strDownloadPath);
}

// Both values are reset first, so a file that fails to load leaves nothing behind from an earlier
// one. The entries are collected and handed to the list in a single call, which then sorts and
// merges only once. Themes are measured in the list's own font, for the column width set in
// OnInitDialog.
void CUpdatePublicTalksDlg::ReadTalkUpdateXml() {
    m_nUpdatesCount = 0;
    m_nWidestTheme = 0;
    CLumevoApp* app = AfxGetApp();
    if (!app) return;
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (!app->LoadXmlFile(m_strDownloadPath, document)) return;
    const QLocale userLocale = QLocale::system();
    const QFontMetrics metrics = m_newTalks->fontMetrics();
    QList<TalkUpdateEntry> entries;
    // The last applied update that goes in is the value OnDestroy stores after a run in which
    // every offer was applied. The two callbacks hold references to locals, so they are good only
    // during this call.
    CTalkUpdateFile::Read(
        document, app->GetLastTalkNumberUpdate(),
        [&userLocale](const QString& text) { return CDateFormatter::ParseDateText(text, userLocale); },
        [this, &metrics, &entries](const TalkUpdateEntry& entry) {
            entries << entry;
            m_nWidestTheme = std::max(m_nWidestTheme, metrics.horizontalAdvance(entry.Theme));
        },
        m_nUpdatesCount);
    AddNewTalkItems(entries);
}

// Talk 12 with the theme Hope and a date in March 2024 reads "#12 — Hope (03/2024)".
QString CUpdatePublicTalksDlg::NewTalkText(const TalkUpdateEntry& entry) {
    return QStringLiteral("#%1").arg(entry.Number) + kDash + entry.Theme + QStringLiteral(" (") +
           MonthYear(entry.Date) + QLatin1Char(')');
}

// Without an outline date the text stops after the theme, as in "#12 — Hope". FindMatchingTalk
// searches these texts, so changing the format changes which talks match.
QString CUpdatePublicTalksDlg::ExistingTalkText(const QString& number, const QString& theme,
                                                const QDateTime& outlineDate) {
    QString text = QLatin1Char('#') + number + kDash + theme;
    if (HasOutlineDate(outlineDate)) text += QStringLiteral(" (") + MonthYear(outlineDate) + QLatin1Char(')');
    return text;
}

// Returns copies, so the result outlives the items, which are deleted as talks are applied or the
// dialog closes.
QList<TalkUpdateEntry> CUpdatePublicTalksDlg::GetOfferedTalks() const {
    QList<TalkUpdateEntry> talks;
    for (int i = 0; i < m_newTalks->topLevelItemCount(); ++i)
        talks << EntryOf(m_newTalks->topLevelItem(i));
    return talks;
}

void CUpdatePublicTalksDlg::AddNewTalkItems(const QList<TalkUpdateEntry>& entries) {
    // Sorted once and merged with the listed items, rather than each placed by a scan
    // of the list: a stable sort and a merge that takes the listed item first among
    // equal numbers give the order of inserting each before the first greater number.
    if (entries.isEmpty()) return;
    std::vector<QTreeWidgetItem*> added;
    added.reserve(size_t(entries.size()));
    for (const TalkUpdateEntry& entry : entries) {
        auto* item = new CTalkUpdateItem(entry);
        item->setText(0, NewTalkText(entry));
        item->setIcon(
            0, m_images.value(entry.HasDigitalMedia ? CTalkTreeImages::DigitalMedia : CTalkTreeImages::Talk));
        added.push_back(item);
    }
    // Compares numbers only, so that talks of one number count as equal and the stable sort leaves
    // them in the order they came.
    const auto byNumber = [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return EntryOf(a).Number < EntryOf(b).Number;
    };
    std::stable_sort(added.begin(), added.end(), byNumber);

    // Taking the items out and putting them back changes the current item. Blocking the signals
    // keeps RefreshSelection from running on a half-built list.
    const QSignalBlocker block(m_newTalks);
    QTreeWidgetItem* current = m_newTalks->currentItem();
    // takeChildren detaches the items without deleting them, and addTopLevelItems gives them back
    // to the tree. The same objects are reused, so m_pCurrentEntry still points at a living entry.
    const QList<QTreeWidgetItem*> listed = m_newTalks->invisibleRootItem()->takeChildren();
    QList<QTreeWidgetItem*> merged;
    merged.reserve(listed.size() + qsizetype(added.size()));
    // Both inputs must be in rising order; the listed items are, because this method is what fills
    // the list. Listed 5 and 9 merged with added 3 and 9 give 3, 5, the listed 9, then the added
    // 9.
    std::merge(listed.begin(), listed.end(), added.begin(), added.end(), std::back_inserter(merged),
               byNumber);
    m_newTalks->addTopLevelItems(merged);
    if (current) m_newTalks->setCurrentItem(current);
}

// Passes every talk whose number is greater or equal, which keeps the box in falling order. With
// 30, 20 and 10 in the box, a talk 20 passes the first two and goes in at position 2, before 10.
int CUpdatePublicTalksDlg::AddExistingTalk(const TalkUpdateEntry& entry) {
    int position = 0;
    const int count = m_existingTalks->count();
    while (position < count && m_existingTalks->itemData(position).toInt() >= entry.Number)
        ++position;
    m_existingTalks->insertItem(
        position, ExistingTalkText(QString::number(entry.Number), entry.Theme, entry.Date), entry.Number);
    return position;
}

// Goes through the whole box by theme first, and by number only if no theme fits, so a talk that
// kept its theme under another number is found before one that merely has the same number. A hit
// also becomes the current entry of the box, the one OnModify will change; without a hit the box
// keeps its selection.
bool CUpdatePublicTalksDlg::FindMatchingTalk() {
    if (!m_pCurrentEntry) return false;
    // Only talks that show an outline date can match by theme.
    const QString byTheme = kDash + m_pCurrentEntry->Theme + QStringLiteral(" (");
    // The closing space ends the number: "#12 " fits "#12 — Hope" but not "#123 — Hope". It is the
    // space that kDash begins with.
    const QString byNumber = QStringLiteral("#%1 ").arg(m_pCurrentEntry->Number);
    for (const QString& part : {byTheme, byNumber}) {
        for (int i = 0; i < m_existingTalks->count(); ++i) {
            if (m_existingTalks->itemText(i).contains(part)) {
                m_existingTalks->setCurrentIndex(i);
                return true;
            }
        }
    }
    return false;
}

// Brings m_pCurrentEntry, the status text, the box selection and the buttons in line with the
// current list item. It has to run after each change of that item, including those made while
// signals were blocked. With enable false the buttons keep their state.
void CUpdatePublicTalksDlg::RefreshSelection(bool enable) {
    QTreeWidgetItem* item = m_newTalks->currentItem();
    bool matched = false;
    if (!item) {
        m_pCurrentEntry = nullptr;
        m_strStatusText = QStringLiteral("There is no public talk selected.");
    } else {
        m_pCurrentEntry = &EntryOf(item);
        // Type is a set of flags. An entry with both flags gets the special talk text, because
        // that one is tested first.
        if (m_pCurrentEntry->Type & TalkUpdateEntry::SpecialTalk)
            m_strStatusText = QStringLiteral("Special Talk.  Add to the database or select the matching "
                                             "temporary talk from the list below to modify.");
        else if (m_pCurrentEntry->Type & TalkUpdateEntry::CircuitOverseer)
            m_strStatusText = QStringLiteral("This has been given by your Circuit Overseer.  Add to the "
                                             "database or select the matching temporary talk from the list "
                                             "below to modify.");
        else
            m_strStatusText = QStringLiteral("Add to the database.");
        matched = FindMatchingTalk();
    }
    if (enable) EnableActions(matched);
    ShowStatusText();
}

// Add and Modify exclude each other: a matched entry can only modify, an unmatched one can only be
// added, and without an entry both are off. The box follows Modify, so the user can pick another
// talk to change only when a match was found.
void CUpdatePublicTalksDlg::EnableActions(bool matched) {
    const bool current = m_pCurrentEntry != nullptr;
    m_add->setEnabled(current && !matched);
    m_addNote->setEnabled(current && !matched);
    m_modify->setEnabled(current && matched);
    m_modifyNote->setEnabled(current && matched);
    m_existingTalks->setEnabled(current && matched);
}

void CUpdatePublicTalksDlg::OnAdd() {
    if (!m_pCurrentEntry) return;
    const TalkUpdateEntry& entry = *m_pCurrentEntry;
    // Talk 1000 is never matched, so it is offered for adding although it is there.
    if (CTalkTitleTable::TalkNumberExists(entry.Number)) {
        CServices::message(QStringLiteral("This entry already exists in the database."), MsgIcon::Error);
        return;
    }
    const QDateTime never = CTalkHistoryData::NeverDate();
    if (!CTalkTitleTable::AddTalkTitle(entry.Number, entry.Theme, QStringLiteral("NS"), 0, never, entry.Date,
                                       entry.HasDigitalMedia, false, never, QString()))
        return;
    // The entry is a reference into the current list item, so it must be copied into the box
    // before RemoveCurrentTalkItem deletes that item. When the database refuses the talk, the
    // return above leaves both lists as they were.
    AddExistingTalk(entry);
    RemoveCurrentTalkItem();
    m_bDataChanged = true;
    SetCloseCaption();
}

void CUpdatePublicTalksDlg::OnModify() {
    if (!m_pCurrentEntry || m_existingTalks->currentIndex() < 0) return;
    // The number comes from the box, where the user may have chosen a talk other than the one
    // FindMatchingTalk selected.
    const int oldNumber = m_existingTalks->currentData().toInt();
    if (!ApplyToExistingTalk(oldNumber)) return;
    // The old text goes and the talk is inserted anew, because its number may have changed and
    // with it its place. If talk 25 becomes 40, it moves up in the falling order. The list item
    // goes last, as m_pCurrentEntry points into it.
    m_existingTalks->removeItem(m_existingTalks->currentIndex());
    m_existingTalks->setCurrentIndex(AddExistingTalk(*m_pCurrentEntry));
    RemoveCurrentTalkItem();
    m_bDataChanged = true;
    SetCloseCaption();
}

// The caller must have checked m_pCurrentEntry. The test for a taken number is skipped when the
// number stays the same, since the talk being modified would itself be found: 25 to 25 passes,
// while 25 to 40 is refused if there is already a talk 40.
bool CUpdatePublicTalksDlg::ApplyToExistingTalk(int oldNumber) {
    const TalkUpdateEntry& entry = *m_pCurrentEntry;
    if (entry.Number != oldNumber && CTalkTitleTable::TalkNumberExists(entry.Number)) {
        CServices::message(QStringLiteral("This entry already exists in the database."), MsgIcon::Error);
        return false;
    }
    CLumevoApp* app = AfxGetApp();
    CDatabase* database = app ? app->GetDatabase() : nullptr;
    if (!database) return false;
    const QString newNumber = QString::number(entry.Number);
    try {
        // The new number, its outline date and digital media together, or none of them.
        CDatabaseTransaction transaction(*database);
        // The number is changed first, because the two steps after it look the talk up by its new
        // number. If one of them answers false, the method returns before Commit.
        if (!CTalkTitleTable::ChangeTalkNumber(QString::number(oldNumber), newNumber, entry.Theme, true) ||
            !UpdateOutlineDate(newNumber, entry.Date) ||
            !CTalkTitleTable::SetDigitalMedia(newNumber, entry.HasDigitalMedia))
            return false;
        transaction.Commit();
        return true;
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return false;
    }
}

// Uses the application and its database without testing them, so it relies on the check in
// ApplyToExistingTalk. Errors are shown here and answered with false, which makes the caller
// return without committing.
bool CUpdatePublicTalksDlg::UpdateOutlineDate(const QString& number, const QDateTime& date) {
    try {
        AfxGetApp()->GetDatabase()->ExecuteSQL(
            QStringLiteral("UPDATE [Public Talk Titles] SET [Outline Date]=%1 WHERE [Talk Number]=%2")
                .arg(CLumevoApp::FormatSqlDate(date), QString::number(WideAtoi(number))));
        return true;
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return false;
    }
}

void CUpdatePublicTalksDlg::RemoveCurrentTalkItem() {
    QTreeWidgetItem* item = m_newTalks->currentItem();
    if (!item) return;
    // Read before the deletion, so that the selection stays in place: of three items, deleting
    // position 0 selects the next one, now at 0, and deleting position 2 selects min(2, 1) = 1,
    // the new last one.
    const int position = m_newTalks->indexOfTopLevelItem(item);
    {
        // Deleting the item moves the current one, and a refresh in the middle of that could take
        // an entry from the item being deleted. The pointer is cleared first, and RefreshSelection
        // runs once the block has ended.
        const QSignalBlocker block(m_newTalks);
        m_pCurrentEntry = nullptr;
        delete item;
        const int count = m_newTalks->topLevelItemCount();
        m_newTalks->setCurrentItem(count > 0 ? m_newTalks->topLevelItem(std::min(position, count - 1))
                                             : nullptr);
    }
    RefreshSelection(true);
}

// Clearing the list deletes the items together with their entries, so the pointer into them is
// dropped first.
void CUpdatePublicTalksDlg::FreeTalkItems() {
    const QSignalBlocker block(m_newTalks);
    m_pCurrentEntry = nullptr;
    m_newTalks->clear();
}

// Rejecting the dialog does not undo what OnAdd or OnModify has written, so after the first change
// the button no longer says Cancel.
void CUpdatePublicTalksDlg::SetCloseCaption() {
    m_cancel->setText(QStringLiteral("Close"));
}

void CUpdatePublicTalksDlg::OnHelp() {
    if (CLumevoApp* app = AfxGetApp()) app->ShowHelpTopic(QStringLiteral("zvq-check-for-new-talks.html"));
}

void CUpdatePublicTalksDlg::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::HelpContents)) {
        OnHelp();
        return;
    }
    CResizingDialog::keyPressEvent(event);
}

// The base class ends the dialog first, while the list is still filled. After that the offered
// talks are gone, but IsDataChanged and GetUpdatesCount still answer for the run.
void CUpdatePublicTalksDlg::done(int result) {
    CResizingDialog::done(result);
    OnDestroy();
}

// Reached from a failed DoModal, from done and from the destructor; the flag lets only the first
// call through. The empty-list test must come before FreeTalkItems, which would otherwise make
// each run with a change look complete. An empty list alone is not enough, because a failed
// download leaves one too.
void CUpdatePublicTalksDlg::OnDestroy() {
    if (m_bDestroyed) return;
    m_bDestroyed = true;
    // Only when every offered talk was applied; else the same updates come again.
    if (m_bDataChanged && m_newTalks->topLevelItemCount() == 0)
        if (CLumevoApp* app = AfxGetApp()) app->SetLastTalkNumberUpdate(m_nUpdatesCount);
    FreeTalkItems();
    if (!m_strDownloadPath.isEmpty() && QFile::exists(m_strDownloadPath)) QFile::remove(m_strDownloadPath);
}
