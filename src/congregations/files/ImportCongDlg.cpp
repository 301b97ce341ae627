/*
 * Shows a congregation from an exchange file with its speakers and gathers what the user wants to
 * import. OnInitDialog reads the file into members, fills the combo boxes and speaker lists, and
 * copies the members to the widgets with DoDataExchange. Selecting a speaker loads his values into
 * the same members and repeats that copy. accept turns the ticks and combo positions into
 * m_choices, and the code here writes nothing to the database. The file name and the existing
 * speakers must be set before OnInitDialog runs.
 */
#include "ImportCongDlg.h"

#include "LabelSettings.h"
#include "MultilineToolTipCtrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int MemoCount = CImportCongChoices::MemoCount;

// The edit is created without a parent; the grid it is added to hands it to the group box, which
// then owns it.
QLineEdit* ReadOnlyEdit(const char* name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}

// A speaker list a few lines high: the three lists share the dialog's height, which
// has to fit a small screen; a longer list scrolls.
class CompactSpeakerList : public QTreeWidget {
public:
    QSize sizeHint() const override {
        constexpr int VisibleLines = 5;
        const QSize hint = QTreeWidget::sizeHint();
        // Icon and text share a line, so the taller one counts. With a 15-pixel font and 16-pixel
        // icons a line is 18 pixels, and the hint is at most 90 pixels plus the frame.
        const int lineHeight = std::max(fontMetrics().height(), iconSize().height()) + 2;
        return {hint.width(), std::min(hint.height(), VisibleLines * lineHeight + 2 * frameWidth())};
    }
};

// 16-pixel check images: empty, an unticked box, a ticked box.
QIcon DrawCheckImage(int image) {
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined content, so it must be filled before anything is drawn or the
    // empty image is used.
    pixmap.fill(Qt::transparent);
    if (image != CImportCongDlg::ImageEmpty) {
        // The painter lives only in this block, so painting has ended before the pixmap is copied
        // into the icon.
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::white);
        // The half-pixel offset centres the one-pixel pen on whole pixels, which keeps the
        // antialiased frame sharp.
        painter.drawRect(QRectF(2.5, 2.5, 11, 11));
        if (image == CImportCongDlg::ImageTicked) {
            painter.setPen(QPen(Qt::black, 2));
            painter.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5)}));
        }
    }
    return QIcon(pixmap);
}
} // namespace

// Only builds the widgets and their connections; the texts, combo entries and list items come
// later in OnInitDialog.
CImportCongDlg::CImportCongDlg(QWidget* parent)
    : CDialogBase(parent, QStringLiteral("zvq-congregations-sync-data.html")) {
    setWindowTitle(QStringLiteral("Import Congregation"));
    auto* layout = new QVBoxLayout(this);
    auto* halves = new QHBoxLayout;
    layout->addLayout(halves);

    auto* congGroup = new QGroupBox(QStringLiteral("Congregation..."));
    auto* cong = new QGridLayout(congGroup);
    halves->addWidget(congGroup);
    m_congregationEdit = ReadOnlyEdit("congregation");
    m_coordinatorEdit = ReadOnlyEdit("coordinator");
    m_meetingTimeEdit = ReadOnlyEdit("meetingTime");
    m_timeChangesEdit = ReadOnlyEdit("timeChanges");
    m_congNotesEdit = ReadOnlyEdit("congNotes");
    m_coordNotesEdit = ReadOnlyEdit("coordNotes");
    m_congLinkEdit = ReadOnlyEdit("congLink");
    m_congNotesLabel = new QLabel;
    m_coordNotesLabel = new QLabel;
    int row = 0;
    // Captures row by reference and moves it on by one with each call, so the order of the calls
    // is the order on screen.
    const auto addRow = [&](QGridLayout* grid, QWidget* label, QWidget* field) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1);
    };
    addRow(cong, new QLabel(QStringLiteral("Congregation:")), m_congregationEdit);
    addRow(cong, new QLabel(QStringLiteral("Coordinator:")), m_coordinatorEdit);
    addRow(cong, new QLabel(QStringLiteral("Meeting Time:")), m_meetingTimeEdit);
    addRow(cong, new QLabel(QStringLiteral("Meeting Time Changes:")), m_timeChangesEdit);
    addRow(cong, m_congNotesLabel, m_congNotesEdit);
    AddMemoRows(cong, row, QStringLiteral("congMemo"), m_congMemos);
    // AddMemoRows gets row by value, so it has to be moved past the memos here. The notes are in
    // row 4, the memos in rows 5 to 9, and the coordinator notes follow in row 10.
    row += MemoCount;
    addRow(cong, m_coordNotesLabel, m_coordNotesEdit);
    AddMemoRows(cong, row, QStringLiteral("coordMemo"), m_coordMemos);
    row += MemoCount;
    addRow(cong, new QLabel(QStringLiteral("Congregation Link:")), m_congLinkEdit);

    auto* speakerGroup = new QGroupBox(QStringLiteral("Speakers..."));
    auto* speakers = new QGridLayout(speakerGroup);
    halves->addWidget(speakerGroup);
    m_lcUpdate = MakeSpeakerList("updateList");
    m_lcInsert = MakeSpeakerList("insertList");
    m_lcDelete = MakeSpeakerList("deleteList");
    // The second grid counts from 0 again: the lists take rows 0 to 2, the two check boxes share
    // row 3 and the speaker notes go into row 4.
    row = 0;
    for (QTreeWidget* list : {m_lcUpdate, m_lcInsert, m_lcDelete})
        speakers->addWidget(list, row++, 0, 1, 2);
    m_notAvailableCheck = new QCheckBox(QStringLiteral("Not available"));
    m_notAvailableCheck->setObjectName(QStringLiteral("notAvailable"));
    // Disabled because the box only displays the speaker's value; DoDataExchange can still set it.
    m_notAvailableCheck->setEnabled(false);
    m_ministerialServantCheck = new QCheckBox(QStringLiteral("Ministerial Servant"));
    m_ministerialServantCheck->setObjectName(QStringLiteral("ministerialServant"));
    m_ministerialServantCheck->setEnabled(false);
    speakers->addWidget(m_notAvailableCheck, row, 0);
    speakers->addWidget(m_ministerialServantCheck, row++, 1);
    m_speakerNotesEdit = ReadOnlyEdit("speakerNotes");
    m_speakerLinkEdit = ReadOnlyEdit("speakerLink");
    m_speakerNotesLabel = new QLabel;
    addRow(speakers, m_speakerNotesLabel, m_speakerNotesEdit);
    AddMemoRows(speakers, row, QStringLiteral("speakerMemo"), m_speakerMemos);
    row += MemoCount;
    addRow(speakers, new QLabel(QStringLiteral("Speaker Link:")), m_speakerLinkEdit);

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
    layout->addWidget(buttons);
    // The OK button must reach this class's accept, since that is where the choices are collected
    // before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &CImportCongDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CImportCongDlg::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &CImportCongDlg::ShowHelp);
}

CImportCongDlg::~CImportCongDlg() = default;

QTreeWidget* CImportCongDlg::MakeSpeakerList(const char* name) {
    auto* list = new CompactSpeakerList;
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setColumnCount(1);
    list->setIconSize(QSize(16, 16));
    // Two signals are needed: a click shows the speaker and toggles his tick, while a change of
    // the current item, for example with the arrow keys, only shows him.
    connect(list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { OnClickList(item); });
    connect(list, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { OnItemChangedList(current); });
    return list;
}

// rows must point to at least MemoCount entries. The combo boxes are named by kind and number,
// such as "congMemo1", and their labels "congMemoLabel1"; the label texts set here are replaced in
// DoDataExchange.
void CImportCongDlg::AddMemoRows(QGridLayout* grid, int firstRow, const QString& kind, MemoRow* rows) {
    for (int i = 0; i < MemoCount; ++i) {
        const QString n = QString::number(i + 1);
        rows[i].label = new QLabel(QStringLiteral("Memo") + n);
        rows[i].label->setObjectName(kind + QStringLiteral("Label") + n);
        rows[i].choice = new QComboBox;
        rows[i].choice->setObjectName(kind + n);
        grid->addWidget(rows[i].label, firstRow + i, 0);
        grid->addWidget(rows[i].choice, firstRow + i, 1);
    }
}

// Keeps plain pointers to the records, so the caller's vector must outlive their use here. It has
// to be called before OnInitDialog, which sorts the names into the lists.
void CImportCongDlg::SetExistingSpeakers(
    const std::vector<std::unique_ptr<CCongregationSpeakerRecord>>& speakers) {
    m_existingSpeakers.clear();
    for (const auto& speaker : speakers)
        if (speaker) m_existingSpeakers.insert(speaker->Speaker, speaker.get());
}

QString CImportCongDlg::ReadIniString(const QString& section, const QString& key) const {
    return m_file.ReadString(section, key);
}

int CImportCongDlg::ReadIniInt(const QString& section, const QString& key) const {
    return m_file.ReadInt(section, key);
}

void CImportCongDlg::OnInitDialog() {
    // The images must exist before FillSpeakerList puts them on the items.
    for (int image = ImageEmpty; image <= ImageTicked; ++image)
        m_checkImages[image] = DrawCheckImage(image);
    // Comes first because the combo boxes show the memo descriptions it reads and ClassifySpeakers
    // needs its speaker names. The labels must likewise be loaded before DoDataExchange puts them
    // on screen.
    ReadCongregation();
    LoadMemoLabels();
    FillCongMemoCombos();
    FillCoordMemoCombos();
    FillSpeakerMemoCombos();
    DoDataExchange();

    QStringList insert, update, remove;
    ClassifySpeakers(insert, update, remove);
    FillSpeakerList(m_lcInsert, QStringLiteral("Insert"), insert);
    FillSpeakerList(m_lcUpdate, QStringLiteral("Update"), update);
    FillSpeakerList(m_lcDelete, QStringLiteral("Delete"), remove);

    // Created before a speaker is selected below, because ShowSpeaker updates the speaker notes
    // tip and UpdateMemoToolTip does nothing while the pointer is null.
    m_congNotesTip = new CMultilineToolTipCtrl(this);
    m_speakerNotesTip = new CMultilineToolTipCtrl(this);
    m_coordNotesTip = new CMultilineToolTipCtrl(this);
    const std::pair<CMultilineToolTipCtrl*, QLineEdit*> tips[] = {{m_congNotesTip, m_congNotesEdit},
                                                                  {m_speakerNotesTip, m_speakerNotesEdit},
                                                                  {m_coordNotesTip, m_coordNotesEdit}};
    for (const auto& [tip, edit] : tips) {
        tip->Activate(true);
        tip->AddTool(edit, QStringLiteral(" Memo "));
    }
    // The speaker notes tip is left out here, as its text depends on the speaker selected.
    UpdateMemoToolTip(m_congNotesTip, m_congNotesEdit, m_arrCongMemoDescs, m_arrCongMemos);
    UpdateMemoToolTip(m_coordNotesTip, m_coordNotesEdit, m_arrCoordMemoDescs, m_arrCoordMemos);

    // The first update is preferred, then the first insert. If there are only speakers to delete,
    // none is selected at the start.
    for (QTreeWidget* list : {m_lcUpdate, m_lcInsert}) {
        if (list->topLevelItemCount() == 0) continue;
        // Selecting the item shows its speaker and his notes tool tip.
        list->setCurrentItem(list->topLevelItem(0));
        break;
    }
}

void CImportCongDlg::ReadCongregation() {
    // If loading fails, a fresh reader takes over, so the reads below cannot pick up anything left
    // from the failed load.
    if (!m_file.Load(m_strFileName)) m_file = CCongregationFileReader();
    const QString section = CCongregationFileReader::CongregationSection();
    m_strCongregation = ReadIniString(section, QStringLiteral("Name"));
    m_strCoordinator = ReadIniString(section, QStringLiteral("Coordinator"));
    m_strMeetingTime = ReadIniString(section, QStringLiteral("Time"));
    m_strTimeChanges = ReadIniString(section, QStringLiteral("TimeChanges"));
    m_strCongNotes = ReadIniString(section, QStringLiteral("Notes"));
    m_strCongLink = ReadIniString(section, QStringLiteral("Link"));
    m_strCoordNotes = ReadIniString(section, QStringLiteral("CoordNotes"));
    // The lists are filled by appending, so they must be empty first for entry i to belong to memo
    // i + 1.
    m_arrCongMemoDescs.clear();
    m_arrCongMemos.clear();
    m_arrSpeakerMemoDescs.clear();
    m_arrCoordMemoDescs.clear();
    m_arrCoordMemos.clear();
    // The keys in the file count from 1 and the lists from 0: "Memo3" ends up at index 2.
    for (int i = 1; i <= MemoCount; ++i) {
        const QString n = QString::number(i);
        m_arrCongMemoDescs << ReadIniString(section, QStringLiteral("CongMemoDesc") + n);
        m_arrCongMemos << ReadIniString(section, QStringLiteral("Memo") + n);
        m_arrSpeakerMemoDescs << ReadIniString(section, QStringLiteral("SpeakerMemoDesc") + n);
        m_arrCoordMemoDescs << ReadIniString(section, QStringLiteral("CoordMemoDesc") + n);
        m_arrCoordMemos << ReadIniString(section, QStringLiteral("CoordMemo") + n);
    }
    m_fileSpeakers.clear();
    // Only the name and section number are kept; ShowSpeaker reads the other values from the file
    // when the speaker is selected.
    for (int k : m_file.GetSpeakerSections()) {
        const QString name =
            ReadIniString(CCongregationFileReader::SpeakerSection(k), QStringLiteral("Name"));
        // A section without a name is no speaker.
        if (!name.isEmpty()) m_fileSpeakers.insert(name, k);
    }
}

// These labels stand beside the rows, while the descriptions from the file are the entries in the
// combo boxes. The two can differ, which is why each row lets the user choose a memo.
void CImportCongDlg::LoadMemoLabels() {
    GetMemoLabels(QStringLiteral("CongMem"), m_congMemoLabels, true);
    GetMemoLabels(QStringLiteral("SpeakerMem"), m_speakerMemoLabels, true);
    GetMemoLabels(QStringLiteral("CoordMem"), m_coordMemoLabels, true);
    m_strCongNotesLabel = GetNotesLabel(QStringLiteral("CongMem"), true);
    m_strSpeakerNotesLabel = GetNotesLabel(QStringLiteral("SpeakerMem"), true);
    m_strCoordNotesLabel = GetNotesLabel(QStringLiteral("CoordMem"), true);
}

void CImportCongDlg::FillMemoCombos(MemoRow* rows, const QStringList& descriptions) {
    for (int i = 0; i < MemoCount; ++i) {
        QComboBox* choice = rows[i].choice;
        choice->clear();
        // The exclude entry must stay at index 0 and the sender's memos at 1 to 5, because
        // CollectMemoMappings stores the index itself as the choice.
        choice->addItem(QStringLiteral("<Exclude>"));
        for (int m = 0; m < MemoCount; ++m)
            choice->addItem(descriptions.value(m));
        // Each row starts with the sender's memo of the same number: row i = 2 selects index 3,
        // the third memo.
        choice->setCurrentIndex(i + 1);
    }
}

void CImportCongDlg::FillCongMemoCombos() {
    FillMemoCombos(m_congMemos, m_arrCongMemoDescs);
}

void CImportCongDlg::FillCoordMemoCombos() {
    FillMemoCombos(m_coordMemos, m_arrCoordMemoDescs);
}

void CImportCongDlg::FillSpeakerMemoCombos() {
    FillMemoCombos(m_speakerMemos, m_arrSpeakerMemoDescs);
}

// Copies in one direction only, from the members to the widgets. It runs again for each speaker
// shown and leaves the combo boxes alone, so memo choices already made are kept.
void CImportCongDlg::DoDataExchange() {
    m_congregationEdit->setText(m_strCongregation);
    m_coordinatorEdit->setText(m_strCoordinator);
    m_meetingTimeEdit->setText(m_strMeetingTime);
    m_timeChangesEdit->setText(m_strTimeChanges);
    m_congNotesEdit->setText(m_strCongNotes);
    m_congLinkEdit->setText(m_strCongLink);
    m_coordNotesEdit->setText(m_strCoordNotes);
    m_speakerNotesEdit->setText(m_strSpeakerNotes);
    m_speakerLinkEdit->setText(m_strSpeakerLink);
    m_notAvailableCheck->setChecked(m_bNotAvailable != 0);
    m_ministerialServantCheck->setChecked(m_bMinisterialServant != 0);
    m_congNotesLabel->setText(m_strCongNotesLabel);
    m_coordNotesLabel->setText(m_strCoordNotesLabel);
    m_speakerNotesLabel->setText(m_strSpeakerNotesLabel);
    for (int i = 0; i < MemoCount; ++i) {
        m_congMemos[i].label->setText(m_congMemoLabels.value(i));
        m_speakerMemos[i].label->setText(m_speakerMemoLabels.value(i));
        m_coordMemos[i].label->setText(m_coordMemoLabels.value(i));
    }
}

// Passes the keys of both maps, so the names in the lists are exactly those that ShowSpeaker can
// look up again.
void CImportCongDlg::ClassifySpeakers(QStringList& insert, QStringList& update, QStringList& remove) const {
    CImportCongChoices::ClassifySpeakers(m_fileSpeakers.keys(), m_existingSpeakers.keys(), insert, update,
                                         remove);
}

void CImportCongDlg::FillSpeakerList(QTreeWidget* list, const QString& heading, const QStringList& names) {
    // Repainting is held back while the list is rebuilt, and must be switched on again at the end.
    list->setUpdatesEnabled(false);
    list->clear();
    list->setHeaderLabels({heading});
    for (const QString& name : names) {
        auto* item = new QTreeWidgetItem(list, {name});
        // The tick is held in CheckRole and the icon only shows it, so both must change together.
        // Every item starts ticked, deletions included, so accepting at once takes them all.
        item->setData(0, CheckRole, ImageTicked);
        item->setIcon(0, m_checkImages[ImageTicked]);
    }
    list->header()->setStretchLastSection(true);
    list->resizeColumnToContents(0);
    list->setUpdatesEnabled(true);
}

void CImportCongDlg::ShowSpeaker(const QString& name) {
    // The file comes first, so a speaker to be updated is shown with his incoming values and not
    // with those stored now.
    if (const auto section = m_fileSpeakers.constFind(name); section != m_fileSpeakers.cend()) {
        const QString speaker = CCongregationFileReader::SpeakerSection(*section);
        m_bNotAvailable = ReadIniInt(speaker, QStringLiteral("NotAvailable"));
        m_bMinisterialServant = ReadIniInt(speaker, QStringLiteral("MinisterialServant"));
        m_strSpeakerNotes = ReadIniString(speaker, QStringLiteral("Notes"));
        m_strSpeakerLink = ReadIniString(speaker, QStringLiteral("Link"));
        // The memos are appended below, so those of the speaker shown before must go first.
        m_arrSpeakerMemos.clear();
        for (int i = 1; i <= MemoCount; ++i)
            m_arrSpeakerMemos << ReadIniString(speaker, QStringLiteral("Memo%1").arg(i));
    } else if (const CCongregationSpeakerRecord* record = m_existingSpeakers.value(name)) {
        // Reached only for a name the file lacks, which is a speaker in the delete list.
        m_bNotAvailable = record->NotAvailable;
        m_bMinisterialServant = record->MinisterialServant;
        m_strSpeakerNotes = record->Notes;
        m_strSpeakerLink = record->Link;
        m_arrSpeakerMemos = record->Memos;
    }
    DoDataExchange();
    UpdateMemoToolTip(m_speakerNotesTip, m_speakerNotesEdit, m_arrSpeakerMemoDescs, m_arrSpeakerMemos);
}

void CImportCongDlg::UpdateMemoToolTip(CMultilineToolTipCtrl* tip, QWidget* control,
                                       const QStringList& labels, const QStringList& values) {
    if (!tip) return;
    // This means a list without entries, not empty texts: the lists read from the file have five
    // entries each, so their tips stay active even if all the memos are blank.
    if (values.isEmpty()) {
        tip->UpdateTipText(QStringLiteral("Memo"), control);
        tip->Activate(false);
        return;
    }
    // An earlier speaker without memos may have switched the tip off, so it is switched on each
    // time.
    tip->Activate(true);
    tip->UpdateTipText(CImportCongChoices::MemoToolTipText(labels, values), control);
}

void CImportCongDlg::ToggleSpeakerCheck(QTreeWidgetItem* item) {
    // Anything but an unticked item becomes unticked, so the first click on a new item clears its
    // tick.
    const int image = item->data(0, CheckRole).toInt() == ImageUnticked ? ImageTicked : ImageUnticked;
    item->setData(0, CheckRole, image);
    item->setIcon(0, m_checkImages[image]);
}

void CImportCongDlg::OnClickList(QTreeWidgetItem* item) {
    if (!item) return;
    ShowSpeaker(item->text(0));
    // A click anywhere on the row counts, not just one on the box, so clicking a speaker to look
    // at him changes his tick as well.
    ToggleSpeakerCheck(item);
}

void CImportCongDlg::OnItemChangedList(QTreeWidgetItem* current) {
    // The pointer is null when the list has no current item; the speaker shown last then stays on
    // screen.
    if (current) ShowSpeaker(current->text(0));
}

QSet<QString> CImportCongDlg::CollectCheckedNames(const QTreeWidget* list) const {
    QSet<QString> names;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        // The item text is the unchanged speaker name, so the set can be matched against exact
        // names.
        if (item->data(0, CheckRole).toInt() == ImageTicked) names.insert(item->text(0));
    }
    return names;
}

void CImportCongDlg::CollectMemoMappings() {
    for (int i = 0; i < MemoCount; ++i) {
        // A combo box without a selection reports -1, which becomes 0, the value for leaving the
        // field alone. If the third row is set to the sender's first memo, CongMemoMap[2] is 1.
        m_choices.CongMemoMap[i] = std::max(0, m_congMemos[i].choice->currentIndex());
        m_choices.SpeakerMemoMap[i] = std::max(0, m_speakerMemos[i].choice->currentIndex());
        m_choices.CoordMemoMap[i] = std::max(0, m_coordMemos[i].choice->currentIndex());
    }
}

// The choices are gathered before the base class ends the dialog; reject does not come through
// here, so cancelling does not collect them.
void CImportCongDlg::accept() {
    m_choices.InsertNames = CollectCheckedNames(m_lcInsert);
    m_choices.UpdateNames = CollectCheckedNames(m_lcUpdate);
    m_choices.DeleteNames = CollectCheckedNames(m_lcDelete);
    CollectMemoMappings();
    CCongregationRecord& cong = m_choices.Congregation;
    // The values come from the members and not from the edits, which are read-only and show the
    // same text. Fields not set here, such as LastInvited and Speakers, stay as they were.
    cong.Congregation = m_strCongregation;
    cong.Coordinator = m_strCoordinator;
    cong.Link = m_strCongLink;
    cong.Notes = m_strCongNotes;
    cong.Time = m_strMeetingTime;
    cong.TimeChanges = m_strTimeChanges;
    cong.CoordinatorNotes = m_strCoordNotes;
    cong.Memos = m_arrCongMemos;
    cong.CoordinatorMemos = m_arrCoordMemos;
    CDialogBase::accept();
}
