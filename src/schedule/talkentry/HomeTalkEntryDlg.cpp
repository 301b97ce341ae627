/*
 * Edits the entry of one meeting date: the home talk with its duties, and the away talks of that
 * day. The caller sets the mode and hands over a record, which SetTalkEntry copies, so the dialog
 * works on its own data. OnInitDialog then loads preferences and lists, fills the members for an
 * existing or a new date and shows them. Between controls and members the data moves as a whole
 * set, through ControlsToMembers and MembersToControls, and UpdateControlStates follows from the
 * members. OK, Previous and Next all pass ConfirmConflicts before the dialog closes.
 */
#include "HomeTalkEntryDlg.h"

#include "GridCtrl.h"
#include "LabelSettings.h"
#include "LogFont.h"
#include "LumevoApp.h"
#include "MyComboBox.h"
#include "Services.h"
#include "SortedList.h"
#include "UiText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
constexpr int kNoneId = 12003;
constexpr int kLongDatePictureId = 1024;
constexpr int kCustom1DefaultId = 5085;
constexpr int kCustom2DefaultId = 4;
constexpr int kCustom3DefaultId = 5142;
// These colours apply when the preference is not stored; like stored values they pass through
// ColorFromStored.
constexpr int kDefaultFavouriteColour = 0x020000FF;
constexpr int kDefaultOfferedColour = 0x02FF0000;
constexpr int kDefaultServantColour = 0x02FF0000;

QComboBox* NamedCombo(const char* name) {
    auto* combo = new QComboBox;
    combo->setObjectName(QString::fromLatin1(name));
    // The width comes from the fixed number of characters set below and not from the longest
    // entry, so a long name in a list does not widen the dialog.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(14);
    return combo;
}

QLineEdit* ReadOnlyEdit(const char* name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}

QPushButton* NamedButton(const QString& text, const char* name) {
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QLabel* Caption(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    // The buddy gives the caption's & shortcut its target: Alt and the letter move the focus to
    // that control. BuildControls also names the custom labels after their buddies.
    label->setBuddy(buddy);
    return label;
}

// Falls back to the default when there is no application object as well as when the setting is
// missing.
int Preference(const char* entry, int defaultValue) {
    const CLumevoApp* app = AfxGetApp();
    return app ? app->GetNumberSetting(QStringLiteral("Preferences"), QString::fromLatin1(entry),
                                       defaultValue)
               : defaultValue;
}
} // namespace

// The meeting time starts as the time of day of m_dtDate. Members are initialised in the order of
// their declaration, so m_dtDate has to be declared before m_dtMeetingTime. Both are provisional:
// OnInitDialog replaces the date when an existing entry is modified.
CHomeTalkEntryDlg::CHomeTalkEntryDlg(QWidget* parent)
    : CDialogBase(parent, QStringLiteral("zvq-editing-home-talk-entries.html")),
      m_pEntry(std::make_unique<CTalkEntryRecord>()), m_dtDate(CServices::clock().now()),
      m_dtMeetingTime(m_dtDate.time()) {
    setObjectName(QStringLiteral("HomeTalkEntryDlg"));
    setWindowTitle(QStringLiteral("Home Talk Entry"));
    BuildControls();
}

CHomeTalkEntryDlg::~CHomeTalkEntryDlg() {
    FreeTalkHistoryDates();
}

// The controls in the order of the original template, which is their tab order.
void CHomeTalkEntryDlg::BuildControls() {
    // The widgets are created without a parent. They get one when their layouts are installed on a
    // group box or on the dialog, and from then on Qt deletes them with it.
    m_homeGroup = new QGroupBox(QStringLiteral("Home entry information:"));
    m_homeGroup->setObjectName(QStringLiteral("homeGroup"));
    m_congregation = NamedCombo("congregation");
    m_speaker = new CMyComboBox;
    m_speaker->setObjectName(QStringLiteral("speaker"));
    m_speaker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_speaker->setMinimumContentsLength(14);
    m_date = new QDateEdit;
    m_date->setObjectName(QStringLiteral("dateInvited"));
    m_date->setAlignment(Qt::AlignRight);
    // The date is for display only; it is written from m_dtDate and ControlsToMembers does not
    // read it back.
    m_date->setEnabled(false);
    m_meetingTime = new QTimeEdit;
    m_meetingTime->setObjectName(QStringLiteral("meetingTime"));
    m_meetingTime->setAlignment(Qt::AlignRight);
    // Stays locked until the override is on; UpdateControlStates opens it.
    m_meetingTime->setEnabled(false);
    m_overrideTime = NamedButton(QStringLiteral("Override time"), "overrideTime");
    // Checkable, so the button stays pressed and serves as the on and off state that
    // ControlsToMembers reads.
    m_overrideTime->setCheckable(true);
    m_digitalMedia = NamedButton(QStringLiteral("Has digital media"), "digitalMedia");
    m_digitalMedia->setVisible(false);
    m_talk = new CMyComboBox;
    m_talk->setObjectName(QStringLiteral("talk"));
    m_talk->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_talk->setMinimumContentsLength(5);
    m_theme = ReadOnlyEdit("theme");
    m_chairman = NamedCombo("chairman");
    m_interpreter = NamedCombo("interpreter");
    m_custom1 = NamedCombo("custom1");
    m_custom1Label = Caption(QStringLiteral("Custom brother assignment #1:"), m_custom1);
    m_conductor = NamedCombo("conductor");
    m_host = NamedCombo("host");
    m_custom2 = NamedCombo("custom2");
    m_custom2Label = Caption(QStringLiteral("Custom brother assignment #2:"), m_custom2);
    m_reader = NamedCombo("reader");
    m_coHost = NamedCombo("coHost");
    m_custom3 = NamedCombo("custom3");
    m_custom3Label = Caption(QStringLiteral("Custom brother assignment #3:"), m_custom3);
    m_hospitality = NamedCombo("hospitality");
    m_speakerNotes = ReadOnlyEdit("speakerNotes");
    m_speakerNotesLabel = Caption(QStringLiteral("Speaker notes:"), m_speakerNotes);
    m_congregationNotes = ReadOnlyEdit("congregationNotes");
    m_congregationNotesLabel = Caption(QStringLiteral("Congregation notes:"), m_congregationNotes);
    m_tentative = new QCheckBox(QStringLiteral("&Tentative"));
    m_tentative->setObjectName(QStringLiteral("tentative"));
    // The name comes from the buddy, so the combo "custom1" gives its label the name
    // "custom1Label".
    for (QLabel* label : {m_custom1Label, m_custom2Label, m_custom3Label})
        label->setObjectName(label->buddy()->objectName() + QStringLiteral("Label"));
    m_speakerNotesLabel->setObjectName(QStringLiteral("speakerNotesLabel"));
    m_congregationNotesLabel->setObjectName(QStringLiteral("congregationNotesLabel"));

    m_awayGroup = new QGroupBox(QStringLiteral("Away entry information:"));
    m_awayGroup->setObjectName(QStringLiteral("awayGroup"));
    m_gridAwayTalks = new CGridCtrl;
    m_gridAwayTalks->setObjectName(QStringLiteral("awayTalks"));
    // The last column takes up the spare width, which UpdateControlStates relies on when it fits
    // the columns to their contents.
    m_gridAwayTalks->horizontalHeader()->setStretchLastSection(true);
    m_gridAwayTalks->setMinimumHeight(110);
    m_noAwayTalks = new QLabel(QStringLiteral("No Away Talks Currently Assigned"));
    m_noAwayTalks->setObjectName(QStringLiteral("noAwayTalks"));
    m_noAwayTalks->setAlignment(Qt::AlignCenter);
    // The notice stands in the grid's place, so the away part keeps its height.
    m_noAwayTalks->setMinimumHeight(m_gridAwayTalks->minimumHeight());
    m_newAwayTalk = NamedButton(QStringLiteral("&New"), "newAwayTalk");
    m_modifyAwayTalk = NamedButton(QStringLiteral("M&odify"), "modifyAwayTalk");
    m_deleteAwayTalk = NamedButton(QStringLiteral("&Delete"), "deleteAwayTalk");
    m_ok = NamedButton(QStringLiteral("OK"), "okButton");
    m_ok->setDefault(true);
    m_previous = NamedButton(QStringLiteral("< Previous"), "previousButton");
    m_next = NamedButton(QStringLiteral("Next >"), "nextButton");
    m_cancel = NamedButton(QStringLiteral("Cancel"), "cancelButton");
    m_help = NamedButton(QStringLiteral("Help"), "helpButton");
    m_talkHistoryHeading = new QLabel(QStringLiteral("Talk history:"));
    m_talkHistoryHeading->setObjectName(QStringLiteral("talkHistoryHeading"));
    m_gridTalkHistory = new CGridCtrl;
    m_gridTalkHistory->setObjectName(QStringLiteral("talkHistory"));
    m_gridTalkHistory->setMinimumWidth(150);
    m_talkHistoryLegend = new QLabel(QStringLiteral("# Talk available locally"));
    m_talkHistoryLegend->setObjectName(QStringLiteral("talkHistoryLegend"));
    m_talkHistoryLegend->setWordWrap(true);

    // The home part: congregation, speaker, date and time; the talk; the duties in
    // three columns; the notes.
    auto* top = new QGridLayout;
    top->addWidget(Caption(QStringLiteral("&Congregation:"), m_congregation), 0, 0);
    top->addWidget(Caption(QStringLiteral("&Speaker:"), m_speaker), 0, 1);
    top->addWidget(Caption(QStringLiteral("Date in&vited:"), m_date), 0, 2);
    // The caption spans two columns because the time and its override button share the space below
    // it.
    top->addWidget(Caption(QStringLiteral("Meeting tim&e:"), m_meetingTime), 0, 3, 1, 2);
    top->addWidget(m_congregation, 1, 0);
    top->addWidget(m_speaker, 1, 1);
    top->addWidget(m_date, 1, 2);
    top->addWidget(m_meetingTime, 1, 3);
    top->addWidget(m_overrideTime, 1, 4);
    top->addWidget(Caption(QStringLiteral("Talk n&umber and theme:"), m_talk), 2, 0, 1, 2, Qt::AlignBottom);
    top->addWidget(m_digitalMedia, 2, 2, 1, 3, Qt::AlignRight);
    auto* talkRow = new QHBoxLayout;
    talkRow->addWidget(m_talk);
    talkRow->addWidget(m_theme, 1);
    top->addLayout(talkRow, 3, 0, 1, 5);

    auto* duties = new QGridLayout;
    // Each cell takes two grid rows, the caption in the given row and its list in the next one, so
    // the calls below step by two: 0, 2, 4, 6. An odd step would put captions on top of lists.
    const auto dutyRow = [duties](int row, const QList<QPair<QLabel*, QComboBox*>>& cells) {
        for (int column = 0; column < cells.size(); ++column) {
            duties->addWidget(cells[column].first, row, column);
            duties->addWidget(cells[column].second, row + 1, column);
        }
    };
    dutyRow(0, {{Caption(QStringLiteral("Chair&man:"), m_chairman), m_chairman},
                {Caption(QStringLiteral("Interpreter:"), m_interpreter), m_interpreter},
                {m_custom1Label, m_custom1}});
    dutyRow(2, {{Caption(QStringLiteral("Watchtower Conducto&r:"), m_conductor), m_conductor},
                {Caption(QStringLiteral("Host:"), m_host), m_host},
                {m_custom2Label, m_custom2}});
    dutyRow(4, {{Caption(QStringLiteral("Watchtower R&eader:"), m_reader), m_reader},
                {Caption(QStringLiteral("Co-host:"), m_coHost), m_coHost},
                {m_custom3Label, m_custom3}});
    dutyRow(6, {{Caption(QStringLiteral("&Hospitality:"), m_hospitality), m_hospitality}});
    // Equal stretch keeps the three columns sharing the extra width evenly, even though the last
    // row fills only the first of them.
    for (int column = 0; column < 3; ++column)
        duties->setColumnStretch(column, 1);

    auto* notes = new QGridLayout;
    notes->addWidget(m_speakerNotesLabel, 0, 0);
    notes->addWidget(m_congregationNotesLabel, 0, 1);
    notes->addWidget(m_speakerNotes, 1, 0);
    notes->addWidget(m_congregationNotes, 1, 1);
    notes->addWidget(m_tentative, 2, 1, Qt::AlignRight);

    // Installing the layouts on the group box makes it the parent of the home controls, so hiding
    // the group hides them all at once.
    auto* home = new QVBoxLayout(m_homeGroup);
    home->addLayout(top);
    home->addSpacing(6);
    home->addLayout(duties);
    home->addSpacing(6);
    home->addLayout(notes);

    // The away part: the grid, or the notice in its place; its three commands.
    auto* awayButtons = new QHBoxLayout;
    awayButtons->addStretch();
    for (QPushButton* button : {m_newAwayTalk, m_modifyAwayTalk, m_deleteAwayTalk}) {
        button->setMinimumWidth(120);
        awayButtons->addWidget(button);
        awayButtons->addStretch();
    }
    auto* away = new QVBoxLayout(m_awayGroup);
    away->addWidget(m_gridAwayTalks, 1);
    // Grid and notice share the same place and stretch; UpdateControlStates shows exactly one of
    // them.
    away->addWidget(m_noAwayTalks, 1);
    away->addLayout(awayButtons);

    auto* left = new QVBoxLayout;
    left->addWidget(m_homeGroup);
    left->addWidget(m_awayGroup, 1);

    auto* right = new QVBoxLayout;
    for (QPushButton* button : {m_ok, m_previous, m_next, m_cancel, m_help})
        right->addWidget(button);
    right->addSpacing(8);
    right->addWidget(m_talkHistoryHeading);
    right->addWidget(m_gridTalkHistory, 1);
    right->addWidget(m_talkHistoryLegend);
    // With the history grid visible, its stretch takes the spare height. When it is hidden for
    // away-only use, this spacer takes over and keeps the buttons at the top.
    right->addStretch(0);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    // The order is spelled out because it differs from the layout: the talk history comes last
    // although it stands beside the home part. A new control has to be added here too, or it falls
    // outside this chain.
    const QList<QWidget*> tabOrder{m_congregation,   m_speaker,
                                   m_date,           m_meetingTime,
                                   m_overrideTime,   m_digitalMedia,
                                   m_talk,           m_theme,
                                   m_chairman,       m_interpreter,
                                   m_custom1,        m_conductor,
                                   m_host,           m_custom2,
                                   m_reader,         m_coHost,
                                   m_custom3,        m_hospitality,
                                   m_speakerNotes,   m_congregationNotes,
                                   m_tentative,      m_gridAwayTalks,
                                   m_newAwayTalk,    m_modifyAwayTalk,
                                   m_deleteAwayTalk, m_ok,
                                   m_previous,       m_next,
                                   m_cancel,         m_help,
                                   m_gridTalkHistory};
    // Links each control to the one before it, starting with congregation to speaker. This has to
    // follow the layouts, since setTabOrder needs both widgets in the same window.
    for (int i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // The cast gives both elements one type, which the braced list needs. The lambda keeps its own
    // copy of the pointer, so the handler learns which list was clicked.
    for (QComboBox* list : {static_cast<QComboBox*>(m_speaker), m_congregation}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& position) { OnContextMenu(list, position); });
    }
    // The activated signal comes only from a choice by the user. MembersToControls can therefore
    // set the indexes without starting these handlers; currentIndexChanged would run them on each
    // refresh.
    connect(m_congregation, &QComboBox::activated, this, &CHomeTalkEntryDlg::OnSelChangeCongregation);
    connect(m_speaker, &QComboBox::activated, this, &CHomeTalkEntryDlg::OnSelChangeSpeaker);
    connect(m_talk, &QComboBox::activated, this, &CHomeTalkEntryDlg::OnSelChangeTalk);
    // For the same reason clicked is used and not toggled: OnOverrideTime ends in
    // MembersToControls, whose setChecked would otherwise call it again.
    connect(m_overrideTime, &QPushButton::clicked, this, &CHomeTalkEntryDlg::OnOverrideTime);
    // The call is virtual and the class overrides accept, so the conflict check runs before the
    // dialog closes.
    connect(m_ok, &QPushButton::clicked, this, &CHomeTalkEntryDlg::accept);
    connect(m_previous, &QPushButton::clicked, this, &CHomeTalkEntryDlg::OnPrevious);
    connect(m_next, &QPushButton::clicked, this, &CHomeTalkEntryDlg::OnNext);
    connect(m_cancel, &QPushButton::clicked, this, &CHomeTalkEntryDlg::reject);
    connect(m_help, &QPushButton::clicked, this, &CHomeTalkEntryDlg::ShowHelp);

    connect(m_newAwayTalk, &QPushButton::clicked, this, &CHomeTalkEntryDlg::OnNewAwayTalk);
    connect(m_modifyAwayTalk, &QPushButton::clicked, this, &CHomeTalkEntryDlg::OnModifyAwayTalk);
    connect(m_deleteAwayTalk, &QPushButton::clicked, this, &CHomeTalkEntryDlg::OnDeleteAwayTalk);
    // The heading is the grid's header: a double click there reaches no handler.
    connect(m_gridAwayTalks, &CGridCtrl::cellDoubleClicked, this,
            [this](int row, int) { OnDblClickAwayTalks(row + m_gridAwayTalks->GetFixedRowCount()); });
    connect(m_gridTalkHistory, &CGridCtrl::CellClicked, this, &CHomeTalkEntryDlg::OnClickTalkHistory);
    // A click on the heading is reported as row 0, in the same counting that includes the fixed
    // rows.
    connect(m_gridTalkHistory->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { OnClickTalkHistory(0, column); });
    m_gridTalkHistory->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_gridTalkHistory, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The position is relative to the grid's viewport, which is what indexAt expects. Below
        // the last row the index is invalid and the click is ignored.
        const QModelIndex index = m_gridTalkHistory->indexAt(at);
        if (index.isValid())
            OnRClickTalkHistory(index.row() + m_gridTalkHistory->GetFixedRowCount(), index.column());
    });
    m_gridTalkHistory->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_gridTalkHistory->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) {
                // To the right of the last column this returns -1, and no menu is opened.
                const int column = m_gridTalkHistory->horizontalHeader()->logicalIndexAt(at);
                if (column >= 0) OnRClickTalkHistory(0, column);
            });
}

// Takes over a copy of the entry. The away-only mode must be set before this call, because it
// decides whether the home fields are copied; in that mode they keep the values of a fresh record
// and only the date and the away talks come across.
void CHomeTalkEntryDlg::SetTalkEntry(const CTalkEntryRecord& entry) {
    m_pEntry->Date = entry.Date;
    if (!m_bAwayOnly) {
        m_pEntry->Speaker = entry.Speaker;
        m_pEntry->Congregation = entry.Congregation;
        m_pEntry->Chairman = entry.Chairman;
        m_pEntry->Reader = entry.Reader;
        m_pEntry->Hospitality = entry.Hospitality;
        m_pEntry->Conductor = entry.Conductor;
        m_pEntry->Interpreter = entry.Interpreter;
        m_pEntry->Miscellaneous = entry.Miscellaneous;
        m_pEntry->Miscellaneous2 = entry.Miscellaneous2;
        m_pEntry->Miscellaneous3 = entry.Miscellaneous3;
        m_pEntry->VideoConferenceHost = entry.VideoConferenceHost;
        m_pEntry->VideoConferenceCoHost = entry.VideoConferenceCoHost;
        m_pEntry->TalkNumber = entry.TalkNumber;
        m_pEntry->Id = entry.Id;
        m_pEntry->Tentative = entry.Tentative;
        m_pEntry->HasOverrideTime = entry.HasOverrideTime;
        m_pEntry->OverrideTime = entry.OverrideTime;
    }
    for (const auto& away : entry.AwayTalks) {
        if (!away) continue;
        // Each away talk is cloned, so edits in the dialog do not reach the caller's records
        // before it reads the result. The clone starts with EditState 0, whatever state the source
        // was in.
        auto copy = std::make_unique<CAwayTalkRecord>(*away);
        copy->EditState = 0;
        m_pEntry->AwayTalks.push_back(std::move(copy));
    }
}

void CHomeTalkEntryDlg::OnInitDialog() {
    // The lists are read for the meeting date, which a handed-over record carries;
    // a new date's record has it from the start, as its away talks are checked
    // around it even when the home part is not copied back.
    if (m_bModify)
        m_dtDate = m_pEntry->Date;
    else
        m_pEntry->Date = m_dtDate;
    // LocalMeetingTime answers from this cache, so it is loaded before any step that may need the
    // time.
    m_timeCache.Load();

    m_bDefaultConductor = Preference("DefaultConductor", 0) != 0;
    m_bDefaultHospitality = Preference("DefaultHospitality", 0) != 0;
    m_bDefaultReader = Preference("DefaultReader", 0) != 0;
    m_bDefaultChairman = Preference("DefaultChairman", 0) != 0;
    m_bSpeakerTalksFirst = Preference("SpeakerTalksFirst", 0) != 0;

    m_strNone = LoadUiString(kNoneId);
    // The setting is read as a signed number and cast, so that a stored value with the top bit set
    // keeps its bits.
    m_crFavourite = ColorFromStored(quint32(Preference("FavTextColour", kDefaultFavouriteColour)));
    m_crOffered = ColorFromStored(quint32(Preference("AssTextColour", kDefaultOfferedColour)));
    m_talk->SetFirstListColour(m_crFavourite);
    m_talk->SetSecondListColour(m_crOffered);

    SetupAwayTalksGrid();

    m_date->setDisplayFormat(LoadUiString(kLongDatePictureId));
    m_meetingTime->setDisplayFormat(QStringLiteral("H:mm"));

    // The configured names replace the numbered captions that BuildControls gave the three custom
    // duties.
    m_custom1Label->setText(
        GetOtherLabel(QStringLiteral("CustomBrotherAssignment"), kCustom1DefaultId, true));
    m_custom2Label->setText(
        GetOtherLabel(QStringLiteral("CustomBrotherAssignment2"), kCustom2DefaultId, true));
    m_custom3Label->setText(
        GetOtherLabel(QStringLiteral("CustomBrotherAssignment3"), kCustom3DefaultId, true));

    // MembersToControls selects by index, and an index beyond a list's end selects nothing, so the
    // lists have to be ready before it runs.
    FillLists();

    // In away-only use the history is neither set up nor read; its controls are hidden instead.
    if (!m_bAwayOnly) {
        SetupTalkHistoryGrid();
        FillTalkHistory();
    } else {
        RearrangeForAwayOnly();
    }

    if (m_bModify)
        FillExistingDate();
    else
        FillNewDate();

    // The captions of the notes are members as well, so they must be set before MembersToControls
    // copies them to the labels.
    m_strCongregationNotesLabel = GetNotesLabel(QStringLiteral("CoordMem"), true);
    m_strSpeakerNotesLabel = GetNotesLabel(QStringLiteral("SpeakerMem"), true);
    // Shows what the fill step above put into the members. Run any earlier, it would show the
    // constructor's values.
    MembersToControls();

    m_speaker->SetUseIdList(true);
    m_speaker->SetFlaggedItemColour(
        ColorFromStored(quint32(Preference("MinisterialServantTextColour", kDefaultServantColour))));

    LoadUnavailableSpeakerIds();
    // Handed over after the loading step above, so that the speaker list gets the ids for this
    // date.
    m_speaker->SetIdList(m_arrUnavailableIds);
    LoadUnavailableLocalSpeakers();
    MarkUnavailableAwayBrothers();
    // Comes last because it depends on the rows of the away grid and on the override flag, which
    // the steps above settle.
    UpdateControlStates();
}

void CHomeTalkEntryDlg::RearrangeForAwayOnly() {
    // The away part takes the home part's place and the dialog shrinks to it;
    // the layout keeps the buttons on the right where they were.
    m_homeGroup->setVisible(false);
    // The check box sits in the home group and disappears with it; hiding it as well keeps it
    // hidden should the group be shown again.
    m_tentative->setVisible(false);
    m_talkHistoryHeading->setVisible(false);
    m_gridTalkHistory->setVisible(false);
    m_talkHistoryLegend->setVisible(false);
    // Hidden widgets take no room in a layout, so the size computed here covers just the away part
    // and the buttons.
    adjustSize();
}

// Reads what the user can change. Date, theme and notes are display only and are left out. A list
// without a selection gives -1, which MembersToControls turns back into no selection.
void CHomeTalkEntryDlg::ControlsToMembers() {
    m_nCongregation = m_congregation->currentIndex();
    m_nSpeaker = m_speaker->currentIndex();
    m_nTalk = m_talk->currentIndex();
    m_nChairman = m_chairman->currentIndex();
    m_nReader = m_reader->currentIndex();
    m_nConductor = m_conductor->currentIndex();
    m_nHospitality = m_hospitality->currentIndex();
    m_nInterpreter = m_interpreter->currentIndex();
    m_nHost = m_host->currentIndex();
    m_nCoHost = m_coHost->currentIndex();
    m_nCustom1 = m_custom1->currentIndex();
    m_nCustom2 = m_custom2->currentIndex();
    m_nCustom3 = m_custom3->currentIndex();
    m_bTentative = m_tentative->isChecked() ? 1 : 0;
    m_bOverrideTime = m_overrideTime->isChecked() ? 1 : 0;
    m_dtMeetingTime = m_meetingTime->time();
}

// Writes every control from the members. Whatever the user changed since the last
// ControlsToMembers is overwritten, so a handler that refreshes the dialog has to call that first.
void CHomeTalkEntryDlg::MembersToControls() {
    m_date->setDate(m_dtDate.date());
    m_theme->setText(m_strTheme);
    m_congregation->setCurrentIndex(m_nCongregation);
    m_speaker->setCurrentIndex(m_nSpeaker);
    m_talk->setCurrentIndex(m_nTalk);
    m_chairman->setCurrentIndex(m_nChairman);
    m_reader->setCurrentIndex(m_nReader);
    m_conductor->setCurrentIndex(m_nConductor);
    m_hospitality->setCurrentIndex(m_nHospitality);
    m_interpreter->setCurrentIndex(m_nInterpreter);
    m_host->setCurrentIndex(m_nHost);
    m_coHost->setCurrentIndex(m_nCoHost);
    m_custom1->setCurrentIndex(m_nCustom1);
    m_custom2->setCurrentIndex(m_nCustom2);
    m_custom3->setCurrentIndex(m_nCustom3);
    m_tentative->setChecked(m_bTentative != 0);
    m_congregationNotes->setText(m_strCongregationNotes);
    m_speakerNotes->setText(m_strSpeakerNotes);
    m_congregationNotesLabel->setText(m_strCongregationNotesLabel);
    m_speakerNotesLabel->setText(m_strSpeakerNotesLabel);
    m_meetingTime->setTime(m_dtMeetingTime);
    m_overrideTime->setChecked(m_bOverrideTime != 0);
}

void CHomeTalkEntryDlg::UpdateControlStates() {
    // The heading counts as a fixed row, so a grid with just its heading has 1 row against 1 fixed
    // row and holds no talks. One talk makes it 2 against 1.
    const bool hasAwayTalks = m_gridAwayTalks->GetRowCount() > m_gridAwayTalks->GetFixedRowCount();
    m_deleteAwayTalk->setEnabled(hasAwayTalks);
    m_modifyAwayTalk->setEnabled(hasAwayTalks);
    m_noAwayTalks->setVisible(!hasAwayTalks);
    m_gridAwayTalks->setVisible(hasAwayTalks);
    // The last column takes the width the others leave.
    m_gridAwayTalks->resizeColumnsToContents();

    // Whether neighbouring dates can be reached comes from the members; the dialog does not work
    // it out here.
    m_previous->setEnabled(m_bPreviousEnabled);
    m_next->setEnabled(m_bNextEnabled);
    // Follows the member and not the button, so ControlsToMembers must have run after a click.
    m_meetingTime->setEnabled(m_bOverrideTime != 0);
}

// Looks up the local congregation's time for the dialog's own date, as the usual time may differ
// from one date to another. Without an application object the lookup is made with an empty name.
QTime CHomeTalkEntryDlg::LocalMeetingTime() const {
    CLumevoApp* app = AfxGetApp();
    const QString local = app ? app->GetLocalCongregation() : QString();
    return m_timeCache.GetMeetingTime(local, m_dtDate, false);
}

// Switching the override on unlocks the time and keeps the value shown as a starting point.
// Switching it off discards the typed time and goes back to the congregation's usual one.
void CHomeTalkEntryDlg::OnOverrideTime() {
    // Saves all current choices first. Without this the refresh at the end would put back the old
    // selections in every list.
    ControlsToMembers();
    UpdateControlStates();
    if (m_bOverrideTime) return;
    m_dtMeetingTime = LocalMeetingTime();
    MembersToControls();
}

// When ConfirmConflicts returns false the dialog stays open with its contents untouched here, and
// the user can go on editing.
void CHomeTalkEntryDlg::accept() {
    if (ConfirmConflicts()) CDialogBase::accept();
}

// Leaves by the same check as OK but with its own result code, so the caller can tell a wish to
// move to the previous date from a plain OK.
void CHomeTalkEntryDlg::OnPrevious() {
    if (ConfirmConflicts()) done(ResultPrevious);
}

// The counterpart of OnPrevious for the following date; a refused check likewise keeps the dialog
// on the current one.
void CHomeTalkEntryDlg::OnNext() {
    if (ConfirmConflicts()) done(ResultNext);
}
