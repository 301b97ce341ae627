/*
 * Runs the dialog for one away talk. OnInitDialog fills the three lists and restores or defaults
 * the choices, the selection handlers derive theme, notes and meeting time from them, and accept
 * turns them into plain strings in the members. The selection handlers read the controls with
 * ControlsToMembers, change the members and write them back with MembersToControls; without the
 * first step, old indexes would overwrite what the user just chose. Row 0 of the brothers and
 * congregations is "(None)", while an index of -1 means no choice.
 */
#include "AwayTalkEntryDlg.h"

#include "CongregationAssignmentsMenu.h"
#include "DBException.h"
#include "LabelSettings.h"
#include "LogFont.h"
#include "LumevoApp.h"
#include "MyComboBox.h"
#include "Services.h"
#include "SortedList.h"
#include "UiText.h"
#include "WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
constexpr int kNoneId = 12003;
constexpr int kLongDatePictureId = 1024;
constexpr int kNotAllFieldsSetId = 12152;
constexpr int kAddTalkQuestionId = 12174;
constexpr int kSpeakerNotAvailableId = 12378;
constexpr int kDefaultFavouriteColour = 0x020000FF;
constexpr int kDefaultOfferedColour = 0x02FF0000;
constexpr int kDefaultServantColour = 0x02FF0000;
// Kept as text because the talk list is filled and searched by text.
const QString kNoTalk = QStringLiteral("1000");
// Stands for "(None)" in the members. OnSelChangeCongregation compares with exactly this one
// blank, while OnOverrideTime trims and so takes an empty string as none too.
const QString kNoName = QStringLiteral(" ");

int AwayPreference(const char* entry, int defaultValue) {
    const CLumevoApp* app = AfxGetApp();
    return app ? app->GetNumberSetting(QStringLiteral("Preferences"), QString::fromLatin1(entry),
                                       defaultValue)
               : defaultValue;
}

CDatabase* AwayDatabase() {
    CLumevoApp* app = AfxGetApp();
    return app ? app->GetDatabase() : nullptr;
}

QString LocalCongregation() {
    CLumevoApp* app = AfxGetApp();
    return app ? app->GetLocalCongregation() : QString();
}

// The buddy gives the letter after the ampersand its use: the shortcut moves the focus to that
// control.
QLabel* AwayCaption(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}
} // namespace

// Members are initialised in the order of their declaration, so m_dtTalkDate must stay declared
// before m_dtMeetingTime, which is taken from it.
CAwayTalkEntryDlg::CAwayTalkEntryDlg(QWidget* parent)
    : CDialogBase(parent, QStringLiteral("zvq-editing-away-talk-entries.html")),
      m_dtTalkDate(CServices::clock().now()), m_dtMeetingTime(m_dtTalkDate.time()) {
    setObjectName(QStringLiteral("AwayTalkEntryDlg"));
    setWindowTitle(QStringLiteral("Away Talk Entry"));
    BuildControls();
}

CAwayTalkEntryDlg::~CAwayTalkEntryDlg() = default;

void CAwayTalkEntryDlg::BuildControls() {
    m_brother = new CMyComboBox;
    m_brother->setObjectName(QStringLiteral("brother"));
    m_congregation = new QComboBox;
    m_congregation->setObjectName(QStringLiteral("congregation"));
    m_talk = new CMyComboBox;
    m_talk->setObjectName(QStringLiteral("talk"));
    // The width follows the minimum length and not the longest entry, so a long name does not
    // stretch the dialog.
    for (QComboBox* combo : {static_cast<QComboBox*>(m_brother), m_congregation}) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(14);
    }
    m_talk->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_talk->setMinimumContentsLength(5);
    m_theme = new QLineEdit;
    m_theme->setObjectName(QStringLiteral("theme"));
    m_theme->setReadOnly(true);
    m_digitalMedia = new QPushButton(QStringLiteral("Has digital media"));
    m_digitalMedia->setObjectName(QStringLiteral("digitalMedia"));
    // Stays hidden until OnSelChangeTalk finds the chosen number among the talks with digital
    // media.
    m_digitalMedia->setVisible(false);
    m_date = new QDateEdit;
    m_date->setObjectName(QStringLiteral("talkDate"));
    m_date->setAlignment(Qt::AlignRight);
    m_meetingTime = new QTimeEdit;
    m_meetingTime->setObjectName(QStringLiteral("meetingTime"));
    m_meetingTime->setAlignment(Qt::AlignRight);
    m_meetingTime->setEnabled(false);
    m_overrideTime = new QCheckBox(QStringLiteral("Override time"));
    m_overrideTime->setObjectName(QStringLiteral("overrideTime"));
    m_notes = new QLineEdit;
    m_notes->setObjectName(QStringLiteral("notes"));
    m_notes->setReadOnly(true);
    m_notesLabel = AwayCaption(QStringLiteral("Speaker notes:"), m_notes);
    m_notesLabel->setObjectName(QStringLiteral("notesLabel"));
    m_tentative = new QCheckBox(QStringLiteral("&Tentative"));
    m_tentative->setObjectName(QStringLiteral("tentative"));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* help = new QPushButton(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("helpButton"));

    auto* group = new QGroupBox(QStringLiteral("Entry information:"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(AwayCaption(QStringLiteral("Br&other:"), m_brother), 0, 0);
    grid->addWidget(AwayCaption(QStringLiteral("&Congregation:"), m_congregation), 0, 1);
    grid->addWidget(AwayCaption(QStringLiteral("Tal&k date:"), m_date), 0, 2);
    grid->addWidget(AwayCaption(QStringLiteral("Meeting tim&e:"), m_meetingTime), 0, 3, 1, 2);
    grid->addWidget(m_brother, 1, 0);
    grid->addWidget(m_congregation, 1, 1);
    grid->addWidget(m_date, 1, 2);
    grid->addWidget(m_meetingTime, 1, 3);
    grid->addWidget(m_overrideTime, 1, 4);
    grid->addWidget(AwayCaption(QStringLiteral("Talk n&umber and theme:"), m_talk), 2, 0, 1, 2,
                    Qt::AlignBottom);
    grid->addWidget(m_digitalMedia, 2, 2, 1, 3, Qt::AlignRight);
    auto* talkRow = new QHBoxLayout;
    talkRow->addWidget(m_talk);
    talkRow->addWidget(m_theme, 1);
    grid->addLayout(talkRow, 3, 0, 1, 5);
    grid->addWidget(m_notesLabel, 4, 0, 1, 5);
    grid->addWidget(m_notes, 5, 0, 1, 5);
    grid->addWidget(m_tentative, 6, 0, 1, 5, Qt::AlignRight);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);

    // The chain is set pair by pair, after the layouts have put the controls into this window,
    // because setTabOrder needs both widgets in the same one. The order differs from the grid: the
    // talk comes before the date, although it sits lower.
    const QList<QWidget*> tabOrder{
        m_brother,      m_congregation, m_talk,      m_theme, m_digitalMedia, m_date, m_meetingTime,
        m_overrideTime, m_notes,        m_tentative, ok,      cancel,         help};
    for (int i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // The three lists share one handler, so the lambda passes along which of them was clicked.
    for (QComboBox* list :
         {static_cast<QComboBox*>(m_brother), m_congregation, static_cast<QComboBox*>(m_talk)}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& position) { OnContextMenu(list, position); });
    }
    // activated and clicked fire on user actions only, not on setCurrentIndex or setChecked.
    // MembersToControls can therefore write to the controls without starting these handlers again,
    // and OnInitDialog has to call them itself.
    connect(m_congregation, &QComboBox::activated, this, &CAwayTalkEntryDlg::OnSelChangeCongregation);
    connect(m_brother, &QComboBox::activated, this, &CAwayTalkEntryDlg::OnSelChangeBrother);
    connect(m_talk, &QComboBox::activated, this, &CAwayTalkEntryDlg::OnSelChangeTalk);
    connect(m_overrideTime, &QCheckBox::clicked, this, &CAwayTalkEntryDlg::OnOverrideTime);
    connect(ok, &QPushButton::clicked, this, &CAwayTalkEntryDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CAwayTalkEntryDlg::reject);
    connect(help, &QPushButton::clicked, this, &CAwayTalkEntryDlg::ShowHelp);
}

void CAwayTalkEntryDlg::OnInitDialog() {
    m_date->setDisplayFormat(LoadUiString(kLongDatePictureId));
    m_meetingTime->setDisplayFormat(QStringLiteral("H:mm"));
    // Loaded before the first GetMeetingTime call, which comes further down in both modes.
    m_timeCache.Load();
    m_bSpeakerTalksFirst = AwayPreference("SpeakerTalksFirst", 0) != 0;
    // Needed before the lists are filled, since FillBrothers and FillCongregations insert it as
    // row 0.
    m_strNone = LoadUiString(kNoneId);

    {
        // The block ends the wait cursor as soon as the three lists are filled.
        WaitCursor wait;
        FillBrothers();
        FillTalks();
        FillCongregations();
    }
    m_date->setEnabled(false);

    // The order matters here. The indexes go to the controls first, because OnSelChangeBrother
    // begins by reading them back. That handler may rebuild the talk list, so the talk is looked
    // up only afterwards and written out before OnSelChangeTalk fetches its theme. The
    // congregation handler comes last and only without an override, because it clears the override
    // and replaces the stored time.
    if (m_bEditMode) {
        m_nCongregation = FindOrNone(m_congregation, m_strCongregation);
        m_nBrother = FindOrNone(m_brother, m_strBrother);
        MembersToControls();
        OnSelChangeBrother();
        m_nTalk = CSortedList::FindStringExact(m_talk, m_strTalkNumber);
        MembersToControls();
        OnSelChangeTalk();
        if (!m_bOverrideTime) OnSelChangeCongregation();
    } else {
        if (!m_strDefaultCongregation.isEmpty()) {
            // The list's spelling, which the meeting times are kept under.
            m_nCongregation = CSortedList::FindStringExact(m_congregation, m_strDefaultCongregation);
            m_strCongregation = m_nCongregation >= 0 ? m_congregation->itemText(m_nCongregation) : QString();
            m_nTalk = CSortedList::FindStringExact(m_talk, kNoTalk);
        }
        m_dtMeetingTime = m_timeCache.GetMeetingTime(m_strCongregation, m_dtTalkDate, false);
        MembersToControls();
        OnSelChangeTalk();
    }

    m_strNotesLabel = GetNotesLabel(QStringLiteral("SpeakerMem"), true);
    m_notesLabel->setText(m_strNotesLabel);

    // accept tests the chosen row against this list to decide whether to ask about an unavailable
    // speaker.
    m_brother->SetUseIdList(true);
    m_brother->SetFlaggedItemColour(
        ColorFromStored(quint32(AwayPreference("MinisterialServantTextColour", kDefaultServantColour))));
    m_brother->SetIdList(m_arrUnavailableSpeakers);
    // MembersToControls restores the check mark but not the enabled state, so the time field is
    // switched separately, here and in the handlers that change the override.
    m_meetingTime->setEnabled(m_bOverrideTime);
}

// Date, theme and notes are not read back: the user cannot edit them, so they flow only from
// members to controls.
void CAwayTalkEntryDlg::ControlsToMembers() {
    m_nCongregation = m_congregation->currentIndex();
    m_nBrother = m_brother->currentIndex();
    m_nTalk = m_talk->currentIndex();
    m_bTentative = m_tentative->isChecked();
    m_bOverrideTime = m_overrideTime->isChecked();
    m_dtMeetingTime = m_meetingTime->time();
}

// Writes the three list indexes along with the rest, so they must be current when this is called.
// An index of -1 leaves a list without a choice.
void CAwayTalkEntryDlg::MembersToControls() {
    m_date->setDate(m_dtTalkDate.date());
    m_congregation->setCurrentIndex(m_nCongregation);
    m_brother->setCurrentIndex(m_nBrother);
    m_talk->setCurrentIndex(m_nTalk);
    m_theme->setText(m_strTheme);
    m_notes->setText(m_strNotes);
    m_tentative->setChecked(m_bTentative);
    m_overrideTime->setChecked(m_bOverrideTime);
    m_meetingTime->setTime(m_dtMeetingTime);
}

// Suits only lists whose row 0 is "(None)". The talk list has no such row, so its lookups keep the
// -1 for a number that is not found.
int CAwayTalkEntryDlg::FindOrNone(const QComboBox* combo, const QString& name) {
    const int index = CSortedList::FindStringExact(combo, name);
    return index < 0 ? 0 : index;
}

void CAwayTalkEntryDlg::FillBrothers() {
    m_brother->clear();
    m_brothers.clear();
    try {
        LoadAwaySpeakers(AwayDatabase(), LocalCongregation(), m_brothers);
    } catch (const CDBException& e) {
        // The dialog still opens after a failed load, and "(None)" is added below in that case as
        // well.
        CServices::message(e.m_strError, MsgIcon::Error);
    }
    for (size_t i = 0; i < m_brothers.size(); ++i) {
        const CCongregationSpeakerRecord& brother = *m_brothers[i];
        // Sorting moves the rows, so each carries its position in m_brothers as data. If the third
        // brother loaded sorts first, his row holds 2, and it still does after "(None)" has pushed
        // it down to row 1.
        const int index = CSortedList::AddString(m_brother, brother.Speaker, int(i));
        m_brother->SetItemRecord(index, quint32(brother.Id), quint32(brother.MinisterialServant));
    }
    // Inserted after the loop so that it stays on top whatever the names are, and without data, as
    // it stands for no record.
    m_brother->insertItem(0, m_strNone);
}

void CAwayTalkEntryDlg::FillTalks() {
    // The two colours are set once. The numbers they belong to change with the brother, through
    // SetMarkedNames.
    m_talk->SetFirstListColour(
        ColorFromStored(quint32(AwayPreference("FavTextColour", kDefaultFavouriteColour))));
    m_talk->SetSecondListColour(
        ColorFromStored(quint32(AwayPreference("AssTextColour", kDefaultOfferedColour))));
    try {
        // The titles are loaded for the talk date, so m_dtTalkDate must hold its value before the
        // dialog is initialised.
        LoadAwayTalkTitles(AwayDatabase(), m_dtTalkDate, m_titles);
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
    m_talk->clear();
    if (m_titles.HasNoTalk) m_talk->addItem(kNoTalk);
    m_talk->addItems(m_titles.Numbers);
}

void CAwayTalkEntryDlg::FillCongregations() {
    QStringList names;
    try {
        LoadCongregationNames(AwayDatabase(), names);
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
    m_congregation->clear();
    for (const QString& name : names)
        CSortedList::AddString(m_congregation, name);
    // Put in last, outside the sorting, because index 0 is tested as "(None)" throughout the
    // dialog.
    m_congregation->insertItem(0, m_strNone);
}

// Gives null for "(None)", for no choice and for a row without usable data. The record belongs to
// m_brothers, so the pointer lasts only until FillBrothers clears that list.
CCongregationSpeakerRecord* CAwayTalkEntryDlg::SelectedBrother() const {
    if (m_nBrother < 1 || m_nBrother >= m_brother->count()) return nullptr;
    const QVariant data = m_brother->itemData(m_nBrother);
    if (!data.isValid()) return nullptr;
    const size_t index = data.toUInt();
    return index < m_brothers.size() ? m_brothers[index].get() : nullptr;
}

void CAwayTalkEntryDlg::FillTalkList(const CCongregationSpeakerRecord& brother) {
    // The choice is remembered as text because the rebuild moves the rows. This relies on m_nTalk
    // being current, which OnSelChangeBrother sees to by reading the controls first.
    const QString chosen = m_nTalk >= 0 ? m_talk->itemText(m_nTalk) : QString();
    m_talk->clear();
    m_talk->addItem(kNoTalk);
    for (const QString& number : brother.Talks)
        m_talk->addItem(number);
    // The remaining numbers follow without repeats. With brother's talks 12 and 45 and titles 3,
    // 12, 45 and 60, the list becomes 1000, 12, 45, 3, 60, and a chosen 45 moves from row 3 to row
    // 2.
    for (const QString& number : m_titles.Numbers)
        if (m_talk->findText(number, Qt::MatchExactly) < 0) m_talk->addItem(number);
    m_nTalk = chosen.isEmpty() ? -1 : m_talk->findText(chosen, Qt::MatchExactly);
    m_talk->setCurrentIndex(m_nTalk);
}

void CAwayTalkEntryDlg::OnSelChangeCongregation() {
    ControlsToMembers();
    // Covers both "(None)" at 0 and no choice at -1.
    m_strCongregation = m_nCongregation <= 0 ? kNoName : m_congregation->itemText(m_nCongregation);
    // An override belongs to the congregation it was set for, so a new choice drops it and takes
    // that congregation's own time. For "(None)" the time on show stays.
    m_bOverrideTime = false;
    if (m_strCongregation != kNoName)
        m_dtMeetingTime = m_timeCache.GetMeetingTime(m_strCongregation, m_dtTalkDate, false);
    MembersToControls();
    m_meetingTime->setEnabled(m_bOverrideTime);
}

void CAwayTalkEntryDlg::OnSelChangeBrother() {
    ControlsToMembers();
    const CCongregationSpeakerRecord* brother = SelectedBrother();
    if (!brother) {
        m_strBrother = kNoName;
        // Without a brother there are no favourites or assigned talks, so the marks of the
        // previous one are taken away.
        m_talk->SetMarkedNames({}, {});
    } else {
        m_strBrother = m_brother->itemText(m_nBrother);
        m_talk->SetMarkedNames(brother->Favourites, brother->Talks);
        m_strNotes = brother->Notes;
        // Only with this preference are the brother's own talks moved to the top. Otherwise the
        // list keeps its order and only the marks change.
        if (m_bSpeakerTalksFirst) FillTalkList(*brother);
    }
    m_talk->update();
    MembersToControls();
}

void CAwayTalkEntryDlg::OnSelChangeTalk() {
    ControlsToMembers();
    if (m_nTalk < 0) {
        m_strTheme = QStringLiteral("???");
    } else {
        m_strTalkNumber = m_talk->itemText(m_nTalk);
        m_strTheme = m_titles.Themes.value(m_strTalkNumber, QStringLiteral("???"));
    }
    m_digitalMedia->setVisible(m_titles.DigitalMedia.contains(m_strTalkNumber));
    MembersToControls();
}

void CAwayTalkEntryDlg::OnOverrideTime() {
    ControlsToMembers();
    m_meetingTime->setEnabled(m_bOverrideTime);
    // "(None)" has no meeting time of its own to go back to.
    if (m_bOverrideTime || m_strCongregation.trimmed().isEmpty()) return;
    // Clearing the check box discards the typed time and brings back the congregation's own.
    // Ticking it has already returned above, with the time on show left as the starting point.
    m_dtMeetingTime = m_timeCache.GetMeetingTime(m_strCongregation, m_dtTalkDate, false);
    MembersToControls();
}

void CAwayTalkEntryDlg::accept() {
    ControlsToMembers();
    // Only -1 is refused, and only for talk and congregation. "(None)" is index 0 and passes, so
    // an entry may be stored without a brother or a congregation.
    if (m_nTalk < 0 || m_nCongregation < 0) {
        CServices::message(LoadUiString(kNotAllFieldsSetId), MsgIcon::Error, MsgButtons::Ok,
                           kNotAllFieldsSetId);
        return;
    }
    // Worked out anew on each OK, so choosing another brother clears an earlier yes.
    m_bUnavailableConfirmed = m_nBrother >= 1 && m_brother->IsItemInIdList(m_nBrother);
    if (m_bUnavailableConfirmed) {
        CLumevoApp* app = AfxGetApp();
        const QString date = QLocale::system().toString(m_dtTalkDate.date(), QLocale::ShortFormat);
        const QString text = app ? app->FormatString(kSpeakerNotAvailableId, QStringList{date})
                                 : LoadUiString(kSpeakerNotAvailableId);
        // An answer other than yes returns to the open dialog with the choices untouched.
        if (CServices::message(text, MsgIcon::Question, MsgButtons::YesNo, kSpeakerNotAvailableId) != IDYES)
            return;
    }
    // The choices as the lists show them: "(None)" and no choice are a single blank.
    m_strBrother = m_nBrother >= 1 ? m_brother->itemText(m_nBrother) : kNoName;
    m_strCongregation = m_nCongregation >= 1 ? m_congregation->itemText(m_nCongregation) : kNoName;
    m_strTalkNumber = m_talk->itemText(m_nTalk);
    // Comes last, once the strings are set, because it ends the dialog as accepted.
    CDialogBase::accept();
}

void CAwayTalkEntryDlg::OnContextMenu(QWidget* list, const QPoint& position) {
    // Brings the indexes up to date, since the menus below depend on the current rows.
    ControlsToMembers();
    QMenu menu;
    if (list == m_talk) {
        if (m_nTalk >= 0) m_strTalkNumber = m_talk->itemText(m_nTalk);
        QAction* add = menu.addAction(QStringLiteral("Add to list of assigned talks"));
        add->setData(33180);
        // Offered only for a real brother, and only when the number is in neither of the marked
        // lists that OnSelChangeBrother set.
        add->setEnabled(m_nBrother >= 1 && !m_talk->IsInFirstList(m_strTalkNumber) &&
                        !m_talk->IsInSecondList(m_strTalkNumber));
        // exec gives null when the menu is dismissed, which never equals the action.
        if (menu.exec(list->mapToGlobal(position)) == add) OnAddToAssignedTalks();
        return;
    }
    QMenu* popup = nullptr;
    try {
        // Row 0 has no assignments to show, so for "(None)" popup stays null and no menu opens.
        if (list == m_brother && m_nBrother >= 1)
            popup =
                BuildSpeakerAssignmentsMenu(menu, m_brother->itemText(m_nBrother), LocalCongregation(), true);
        else if (list == m_congregation && m_nCongregation >= 1)
            popup = BuildCongregationAssignmentsMenu(menu, m_congregation->itemText(m_nCongregation), true);
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return;
    }
    if (!popup) return;
    QIcon icons[3];
    LoadAssignmentsMenuBitmaps(icons);
    SetAssignmentsMenuBitmaps(icons, popup);
    // Information only: choosing an entry does nothing.
    popup->exec(list->mapToGlobal(position));
}

void CAwayTalkEntryDlg::OnAddToAssignedTalks() {
    CCongregationSpeakerRecord* brother = SelectedBrother();
    CDatabase* database = AwayDatabase();
    // Checked before the question, so the user is not asked about something that cannot be stored.
    if (m_strTalkNumber.isEmpty() || !brother || !database) return;
    CLumevoApp* app = AfxGetApp();
    const QString question = app ? app->FormatString(kAddTalkQuestionId, QStringList{m_strTalkNumber})
                                 : LoadUiString(kAddTalkQuestionId);
    if (CServices::message(question, MsgIcon::Question, MsgButtons::YesNo, kAddTalkQuestionId) != IDYES)
        return;
    try {
        // The database comes first: if the statement throws, the brother's list in memory stays as
        // it was.
        AddAssignedTalk(database, LocalCongregation(), m_brother->itemText(m_nBrother), m_strTalkNumber);
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return;
    }
    // The record in memory has to hold the number before the handler below runs, because
    // FillTalkList rebuilds the talk list from it. The chosen talk survives the rebuild, as it is
    // found again by its text.
    if (m_bSpeakerTalksFirst) InsertTalkInOrder(brother->Talks, m_strTalkNumber);
    OnSelChangeBrother();
}
