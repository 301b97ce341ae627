/*
 * Builds the Congregations page, wires its controls to their handlers and carries values between
 * the controls and the page's members. The constructor creates and connects everything; texts,
 * colours and formats that come from settings wait for the first OnSetActive. Each activation then
 * loads the congregations, restores the selection, updates the controls and shows the members, in
 * that order. UpdateData is the exchange in both directions, and m_bExchanging keeps its own
 * writes from marking the page as modified.
 */
#include "CongsMaintPage.h"

#include "CongHyperlink.h"
#include "CongsListBox.h"
#include "LabelSettings.h"
#include "LogFont.h"
#include "LumevoApp.h"
#include "MultilineToolTipCtrl.h"
#include "MyListBox.h"
#include "NameEdit.h"
#include "Services.h"
#include "UiText.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>

namespace {
constexpr int kLongDatePictureId = 1024;
// In the stored form that ColorFromStored converts. It serves when there is no application object
// and is also passed as the default of the setting.
constexpr int kDefaultFavouriteColour = 0x020000FF;
const QString kMemoTip = QStringLiteral(" Memo ");

// A clock face for the meeting-time button.
QIcon ClockIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 70, 140), 1.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    // The hands start at the centre (8, 8). One points straight up and the other right and
    // slightly down, so the face shows about four o'clock.
    painter.drawLine(QPointF(8, 8), QPointF(8, 4));
    painter.drawLine(QPointF(8, 8), QPointF(11, 9.5));
    return QIcon(pixmap);
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const char* name = nullptr) {
    auto* label = new QLabel(text, parent);
    // Only labels that are given a name can be found by object name; plain captions go without.
    if (name) label->setObjectName(QString::fromLatin1(name));
    return label;
}
} // namespace

// Date and time start at the current moment, so the first UpdateData(false) has valid values to
// show even when no congregation is selected. The layout's base size of 700 by 530 is the frame in
// which the rectangles of BuildControls are given.
CCongsMaintPage::CCongsMaintPage(QWidget* parent)
    : CMFCPropertyPage(QStringLiteral("Congregations"), QStringLiteral("zvq-congregations.html"), parent),
      m_dtLastInvited(CServices::clock().now()), m_dtMeetingTime(CServices::clock().now().time()),
      m_layout(QSize(700, 530)) {
    BuildControls();
    ConnectControls();
}

CCongsMaintPage::~CCongsMaintPage() {
    // The list items point at the records without owning them, so the page frees them itself. The
    // child widgets go later, in the QWidget destructor.
    FreeCongregationRecords();
}

// Creates a button as a child of the page, which therefore deletes it, and enters it in the
// layout. mx and my are the percentages of the page's extra width and height by which it moves;
// its size stays fixed.
QPushButton* CCongsMaintPage::AddButton(const char* name, const QString& text, const QRect& r, int mx,
                                        int my) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    m_layout.Add(button, r, mx, my);
    return button;
}

void CCongsMaintPage::BuildControls() {
    // The page cannot shrink below the base size, so the layout has only growth to share out.
    setMinimumSize(m_layout.BaseSize());
    // Group boxes first, so the controls over them stay on top.
    m_congGroup = new QGroupBox(QStringLiteral("Congregations:"), this);
    // The numbers after the rectangle are percentages of growth: move across, move down, widen,
    // heighten. At a page width of 800, which is 100 more than the base, this box becomes 390
    // wide. The speakers' box moves from 350 to 400 and becomes 395 wide, so the right margin of 5
    // is kept.
    m_layout.Add(m_congGroup, {5, 2, 340, 388}, 0, 0, 50, 100);
    m_speakerGroup = new QGroupBox(QStringLiteral("Available Speakers:"), this);
    m_layout.Add(m_speakerGroup, {350, 2, 345, 388}, 50, 0, 50, 100);

    m_lbCongregations = new CCongsListBox(this);
    m_lbCongregations->setObjectName(QStringLiteral("congregations"));
    // Without this policy Qt does not send customContextMenuRequested, which ConnectControls
    // relies on for the list's menu.
    m_lbCongregations->setContextMenuPolicy(Qt::CustomContextMenu);
    m_layout.Add(m_lbCongregations, {12, 22, 150, 360}, 0, 0, 50, 100);

    m_layout.Add(MakeLabel(this, QStringLiteral("Last Invited:")), {170, 22, 165, 16}, 50, 0);
    m_lastInvited = new QDateEdit(this);
    m_lastInvited->setObjectName(QStringLiteral("lastInvited"));
    m_lastInvited->setCalendarPopup(true);
    m_layout.Add(m_lastInvited, {170, 38, 165, 22}, 50, 0);

    m_layout.Add(MakeLabel(this, QStringLiteral("Meeting Time:")), {170, 64, 165, 16}, 50, 0);
    m_meetingTime = new QTimeEdit(this);
    m_meetingTime->setObjectName(QStringLiteral("meetingTime"));
    m_layout.Add(m_meetingTime, {170, 80, 110, 22}, 50, 0);
    m_meetingTimeButton = new QToolButton(this);
    m_meetingTimeButton->setObjectName(QStringLiteral("meetingTimeButton"));
    m_meetingTimeButton->setIcon(ClockIcon());
    m_meetingTimeButton->setAutoRaise(true);
    m_layout.Add(m_meetingTimeButton, {284, 80, 24, 22}, 50, 0);
    m_updateTable = AddButton("updateTable", QStringLiteral("Update Table"), {310, 80, 25, 22}, 50, 0);
    // Hidden explicitly, so it stays hidden when the page and its other children are shown.
    m_updateTable->setVisible(false);

    m_layout.Add(MakeLabel(this, QStringLiteral("Coordinator:")), {170, 106, 165, 16}, 50, 0);
    m_coordinator = new CNameEdit(this);
    m_coordinator->setObjectName(QStringLiteral("coordinator"));
    m_layout.Add(m_coordinator, {170, 122, 165, 22}, 50, 0);

    m_newCongregation =
        AddButton("newCongregation", QStringLiteral("New Congregation"), {170, 152, 165, 24}, 50, 0);
    m_modifyCongregation =
        AddButton("modifyCongregation", QStringLiteral("Modify Congregation"), {170, 180, 165, 24}, 50, 0);
    m_deleteCongregation =
        AddButton("deleteCongregation", QStringLiteral("Delete Congregation"), {170, 208, 165, 24}, 50, 0);
    m_local = new QCheckBox(QStringLiteral("Local Congregation"), this);
    m_local->setObjectName(QStringLiteral("localCongregation"));
    m_layout.Add(m_local, {170, 238, 165, 20}, 50, 0);

    m_lbSpeakers = new QListWidget(this);
    m_lbSpeakers->setObjectName(QStringLiteral("speakers"));
    m_lbSpeakers->setContextMenuPolicy(Qt::CustomContextMenu);
    m_layout.Add(m_lbSpeakers, {358, 22, 178, 300}, 50, 0, 50, 100);
    m_lbTalkNumbers = new CMyListBox(this);
    m_lbTalkNumbers->setObjectName(QStringLiteral("talkNumbers"));
    // This list only displays the talk numbers. With no selection and no focus, a click or the Tab
    // key cannot take the keyboard away from the other controls.
    m_lbTalkNumbers->setSelectionMode(QAbstractItemView::NoSelection);
    m_lbTalkNumbers->setFocusPolicy(Qt::NoFocus);
    m_layout.Add(m_lbTalkNumbers, {542, 22, 52, 300}, 100, 0, 0, 100);
    m_newSpeaker = AddButton("newSpeaker", QStringLiteral("New\nSpeaker"), {600, 22, 90, 38}, 100, 0);
    m_modifySpeaker =
        AddButton("modifySpeaker", QStringLiteral("Modify\nSpeaker"), {600, 64, 90, 38}, 100, 0);
    m_deleteSpeaker =
        AddButton("deleteSpeaker", QStringLiteral("Delete\nSpeaker"), {600, 106, 90, 38}, 100, 0);
    m_changeCongregation =
        AddButton("changeCongregation", QStringLiteral("Change\nCongregation"), {600, 148, 90, 38}, 100, 0);
    m_availability = AddButton("availability", QStringLiteral("Availability"), {600, 190, 90, 38}, 100, 0);
    auto* favourites = MakeLabel(
        this, QStringLiteral("Highlighted talk outlines are the Speaker's favourite ones."), "favourites");
    // Needed for the sentence to fit a column only 90 wide.
    favourites->setWordWrap(true);
    m_layout.Add(favourites, {600, 232, 90, 90}, 100, 0);
    m_ministerialServant = new QCheckBox(QStringLiteral("Ministerial Servant"), this);
    m_ministerialServant->setObjectName(QStringLiteral("ministerialServant"));
    m_layout.Add(m_ministerialServant, {358, 328, 200, 20}, 50, 100);

    m_congLink = new CCongHyperlink(QStringLiteral("Congregation Link"), this);
    m_congLink->setObjectName(QStringLiteral("congregationLink"));
    m_layout.Add(m_congLink, {170, 262, 165, 20}, 0, 100);
    m_speakerLink = new CCongHyperlink(QStringLiteral("Speaker Link"), this);
    m_speakerLink->setObjectName(QStringLiteral("speakerLink"));
    m_layout.Add(m_speakerLink, {358, 352, 200, 20}, 55, 100);

    m_notesLabel = MakeLabel(this, QString(), "notesLabel");
    m_layout.Add(m_notesLabel, {12, 396, 108, 22}, 0, 100);
    m_notes = new QLineEdit(this);
    m_notes->setObjectName(QStringLiteral("notes"));
    // Read-only stops typing but not setText, so UpdateData can still fill the field.
    m_notes->setReadOnly(true);
    m_notes->setMaxLength(100);
    m_layout.Add(m_notes, {122, 396, 169, 22}, 0, 100, 50, 0);
    m_memo = AddButton("memo", QStringLiteral("Memo"), {295, 396, 50, 22}, 50, 100);
    m_coordNotesLabel = MakeLabel(this, QString(), "coordinatorNotesLabel");
    m_layout.Add(m_coordNotesLabel, {12, 422, 108, 22}, 0, 100);
    m_coordNotes = new QLineEdit(this);
    m_coordNotes->setObjectName(QStringLiteral("coordinatorNotes"));
    m_coordNotes->setReadOnly(true);
    m_layout.Add(m_coordNotes, {122, 422, 223, 22}, 0, 100, 50, 0);
    m_layout.Add(MakeLabel(this, QStringLiteral("Location Map:")), {12, 448, 108, 22}, 0, 100);
    m_locationMap = new QLineEdit(this);
    m_locationMap->setObjectName(QStringLiteral("locationMap"));
    m_layout.Add(m_locationMap, {122, 448, 169, 22}, 0, 100, 50, 0);
    m_browse = AddButton("browseLocationMap", QStringLiteral("Browse"), {295, 448, 50, 22}, 50, 100);

    m_speakerNotesLabel = MakeLabel(this, QString(), "speakerNotesLabel");
    m_layout.Add(m_speakerNotesLabel, {358, 396, 100, 22}, 50, 100);
    m_speakerNotes = new QLineEdit(this);
    m_speakerNotes->setObjectName(QStringLiteral("speakerNotes"));
    m_speakerNotes->setReadOnly(true);
    m_layout.Add(m_speakerNotes, {460, 396, 230, 22}, 50, 100, 50, 0);

    m_find = AddButton("find", QStringLiteral("Find"), {12, 498, 80, 24}, 0, 100);
    m_findNext = AddButton("findNext", QStringLiteral("Find Next"), {96, 498, 80, 24}, 0, 100);
    m_import = AddButton("import", QStringLiteral("Import"), {290, 498, 80, 24}, 43, 100);
    m_export = AddButton("export", QStringLiteral("Export"), {420, 498, 80, 24}, 60, 100);
    m_applyChanges =
        AddButton("applyChanges", QStringLiteral("Apply Changes"), {590, 498, 100, 24}, 100, 100);
    // Nothing has been edited yet, so there is nothing to apply.
    m_applyChanges->setEnabled(false);

    // The tooltips are only created here; OnInitDialog activates them and ties each to its notes
    // field.
    m_congMemoTip = new CMultilineToolTipCtrl(this);
    m_speakerMemoTip = new CMultilineToolTipCtrl(this);
    m_coordMemoTip = new CMultilineToolTipCtrl(this);
    m_congMemoTip->setObjectName(QStringLiteral("notesMemoTip"));
    m_speakerMemoTip->setObjectName(QStringLiteral("speakerNotesMemoTip"));
    m_coordMemoTip->setObjectName(QStringLiteral("coordinatorNotesMemoTip"));
}

// Must run after BuildControls, because connect needs the controls to exist.
void CCongsMaintPage::ConnectControls() {
    // This signal also comes when code changes the selection, unless signals are blocked as
    // CCongsListBox::SetCurSel does.
    connect(m_lbCongregations, &QListWidget::itemSelectionChanged, this,
            &CCongsMaintPage::OnSelchangeCongregations);
    connect(m_lbSpeakers, &QListWidget::itemSelectionChanged, this, &CCongsMaintPage::OnSelchangeSpeakers);
    // A double click on a speaker does the same as the Modify Speaker button; the clicked item
    // passed by the signal is dropped.
    connect(m_lbSpeakers, &QListWidget::itemDoubleClicked, this, &CCongsMaintPage::OnModifySpeaker);
    // Both lists share one menu handler, which is told the list and the position on the screen.
    connect(m_lbCongregations, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        OnContextMenu(m_lbCongregations, m_lbCongregations->mapToGlobal(at));
    });
    connect(m_lbSpeakers, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { OnContextMenu(m_lbSpeakers, m_lbSpeakers->mapToGlobal(at)); });

    // Shared by all the editable fields below. textChanged, dateChanged and timeChanged also fire
    // when UpdateData fills the controls, and without the flag merely showing a congregation would
    // count as an edit.
    const auto modified = [this] {
        if (!m_bExchanging) SetPageModified();
    };
    connect(m_lastInvited, &QDateEdit::dateChanged, this, modified);
    connect(m_meetingTime, &QTimeEdit::timeChanged, this, modified);
    connect(m_coordinator, &QLineEdit::textChanged, this, modified);
    connect(m_notes, &QLineEdit::textChanged, this, modified);
    connect(m_coordNotes, &QLineEdit::textChanged, this, modified);
    connect(m_locationMap, &QLineEdit::textChanged, this, modified);
    // clicked comes only from the user, not from setChecked, so this one would stay quiet during
    // an exchange even without the flag.
    connect(m_local, &QCheckBox::clicked, this, modified);

    connect(m_applyChanges, &QPushButton::clicked, this, &CCongsMaintPage::OnApplyChanges);
    connect(m_browse, &QPushButton::clicked, this, &CCongsMaintPage::OnBrowseLocationMap);
    connect(m_meetingTimeButton, &QToolButton::clicked, this, &CCongsMaintPage::OnMeetingTimeChanges);
    connect(m_newCongregation, &QPushButton::clicked, this, &CCongsMaintPage::OnNewCongregation);
    connect(m_modifyCongregation, &QPushButton::clicked, this, &CCongsMaintPage::OnModifyCongregation);
    connect(m_deleteCongregation, &QPushButton::clicked, this, &CCongsMaintPage::OnDeleteCongregation);
    connect(m_memo, &QPushButton::clicked, this, &CCongsMaintPage::OnMemo);
    connect(m_updateTable, &QPushButton::clicked, this, &CCongsMaintPage::OnUpdateTable);
    connect(m_find, &QPushButton::clicked, this, &CCongsMaintPage::OnFind);
    connect(m_findNext, &QPushButton::clicked, this, &CCongsMaintPage::OnFindNext);
    connect(m_newSpeaker, &QPushButton::clicked, this, &CCongsMaintPage::OnNewSpeaker);
    connect(m_modifySpeaker, &QPushButton::clicked, this, &CCongsMaintPage::OnModifySpeaker);
    connect(m_deleteSpeaker, &QPushButton::clicked, this, &CCongsMaintPage::OnDeleteSpeaker);
    connect(m_changeCongregation, &QPushButton::clicked, this, &CCongsMaintPage::OnChangeCongregation);
    connect(m_availability, &QPushButton::clicked, this, &CCongsMaintPage::OnAvailability);
    connect(m_import, &QPushButton::clicked, this, &CCongsMaintPage::OnImport);
    connect(m_export, &QPushButton::clicked, this, &CCongsMaintPage::OnExport);
}

// Runs once, from the first OnSetActive. The labels and formats must be in place before the
// closing UpdateData(false), which puts the label texts on the page.
void CCongsMaintPage::OnInitDialog() {
    m_lastInvited->setDisplayFormat(LoadUiString(kLongDatePictureId));
    // Hours run from 0 to 23 without a leading zero, while minutes have two digits: 9:05 or 19:30.
    m_meetingTime->setDisplayFormat(QStringLiteral("H:mm"));
    CLumevoApp* app = AfxGetApp();
    // The setting is read only if an application object exists, so the page also works without
    // one.
    const int colour = app ? app->GetNumberSetting(QStringLiteral("Preferences"),
                                                   QStringLiteral("FavTextColour"), kDefaultFavouriteColour)
                           : kDefaultFavouriteColour;
    m_lbTalkNumbers->SetMarkedColour(ColorFromStored(quint32(colour)));

    m_meetingTimeButton->setToolTip(QStringLiteral("Meeting Time Manager"));
    for (auto [tip, field] : {std::pair{m_congMemoTip, static_cast<QWidget*>(m_notes)},
                              std::pair{m_speakerMemoTip, static_cast<QWidget*>(m_speakerNotes)},
                              std::pair{m_coordMemoTip, static_cast<QWidget*>(m_coordNotes)}}) {
        tip->Activate(true);
        tip->AddTool(field, kMemoTip);
    }

    // The same three keys serve both the memo labels and the notes labels below, so a changed key
    // has to change in both places.
    GetMemoLabels(QStringLiteral("CongMem"), m_arrCongMemoLabels, false);
    GetMemoLabels(QStringLiteral("SpeakerMem"), m_arrSpeakerMemoLabels, false);
    GetMemoLabels(QStringLiteral("CoordMem"), m_arrCoordMemoLabels, false);
    m_strNotesLabel = GetNotesLabel(QStringLiteral("CongMem"), true);
    m_strSpeakerNotesLabel = GetNotesLabel(QStringLiteral("SpeakerMem"), true);
    m_strCoordNotesLabel = GetNotesLabel(QStringLiteral("CoordMem"), true);

    for (CCongHyperlink* link : {m_congLink, m_speakerLink}) {
        link->SetTextPosition(3, 1);
        link->SetLinkFont(nullptr, false);
        link->SetWordWrap(false);
        link->ActivateToolTip(true);
    }
    UpdateData(false);
}

bool CCongsMaintPage::OnSetActive() {
    if (!m_bInitialised) {
        // Set before the call, so that an activation arriving during the set-up would not start it
        // a second time.
        m_bInitialised = true;
        OnInitDialog();
    }
    // Loading on each activation picks up changes made elsewhere while another page was in front.
    // The selection has to follow the load, since it needs the filled list.
    LoadCongregations();
    SelectCongregation(m_nCurrentCongregation);
    UpdateControls();
    // Comes last, to show the values the steps above have left in the members.
    UpdateData(false);
    return CMFCPropertyPage::OnSetActive();
}

void CCongsMaintPage::OnHelp() {
    if (CLumevoApp* app = AfxGetApp()) app->ShowHelpTopic(QStringLiteral("zvq-congregations.html"));
}

void CCongsMaintPage::keyPressEvent(QKeyEvent* event) {
    // F1 ends here and is not passed on to the base class; other keys keep their usual handling.
    if (event->key() == Qt::Key_F1) {
        OnHelp();
        return;
    }
    CMFCPropertyPage::keyPressEvent(event);
}

void CCongsMaintPage::resizeEvent(QResizeEvent* event) {
    CMFCPropertyPage::resizeEvent(event);
    // Places the controls for the new size after the base class has dealt with the event.
    m_layout.Apply(size());
}

// With save true the controls are read into the members, otherwise the members are shown in the
// controls. Call it with true before using the members, or unsaved typing is missed.
void CCongsMaintPage::UpdateData(bool save) {
    if (save) {
        // Only the date is replaced: an invitation time of 14:30 stays 14:30 on the new day. If
        // that gives no valid date-time, the next line takes midnight of the chosen day.
        m_dtLastInvited.setDate(m_lastInvited->date());
        if (!m_dtLastInvited.isValid()) m_dtLastInvited = QDateTime(m_lastInvited->date(), QTime(0, 0));
        m_dtMeetingTime = m_meetingTime->time();
        m_strCoordinator = m_coordinator->text();
        m_strSpeakerNotes = m_speakerNotes->text();
        // The same limit of 100 characters as the field's maximum length.
        m_strNotes = m_notes->text().left(100);
        m_bLocal = m_local->isChecked();
        m_strLocationMap = m_locationMap->text();
        m_strCoordinatorNotes = m_coordNotes->text();
        m_bMinisterialServant = m_ministerialServant->isChecked();
        return;
    }
    // Stays set until the last control is filled. The signals arrive while the setters run, so
    // resetting it earlier would let the remaining ones mark the page as modified.
    m_bExchanging = true;
    // An invalid date or time is not shown, and the control keeps its previous value. A later
    // UpdateData(true) then reads that previous value into the member.
    if (m_dtLastInvited.isValid()) m_lastInvited->setDate(m_dtLastInvited.date());
    if (m_dtMeetingTime.isValid()) m_meetingTime->setTime(m_dtMeetingTime);
    m_coordinator->setText(m_strCoordinator);
    m_speakerNotes->setText(m_strSpeakerNotes);
    m_notes->setText(m_strNotes);
    m_local->setChecked(m_bLocal);
    // The label texts travel in this direction only, as the user cannot edit them.
    m_notesLabel->setText(m_strNotesLabel);
    m_speakerNotesLabel->setText(m_strSpeakerNotesLabel);
    m_locationMap->setText(m_strLocationMap);
    m_coordNotesLabel->setText(m_strCoordNotesLabel);
    m_coordNotes->setText(m_strCoordinatorNotes);
    m_ministerialServant->setChecked(m_bMinisterialServant);
    m_bExchanging = false;
}
