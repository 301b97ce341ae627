/*
 * Lets the user pick which memo or notes field serves as a phone number, along with reminder and
 * privacy options, and keeps the picks in the settings. OnInitDialog fills the lists, reads the
 * stored values into the m_n members and shows them; after that TakeValues copies the widgets back
 * into those members. accept takes the values once more, stores them and ends with IDOK. The
 * caller then reads the result through the getters, which turn phone picks into column numbers of
 * the talk queries but hand reminders over as list indices.
 */
#include "FieldMappingDlg.h"

#include "LabelSettings.h"
#include "LumevoApp.h"
#include "MessageBoxService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace {
const QString Section = QStringLiteral("ZVImporter");
// Index of the notes label in a phone list: 0 is "<Do not send>", 1 to 5 are the memo labels and 6
// is notes. It has to follow any change in what FillPhoneList adds.
constexpr int NotesChoice = 6;
// Kept in step with ReminderTexts: index 3 is 1440 minutes here and "1 Day" there. The settings
// hold the index, so reordering the entries would change the meaning of choices already stored.
constexpr std::array<int, 11> ReminderTable = {60,   360,  720,  1440,  2880, 4320,
                                               5760, 7200, 8640, 10080, 20160};
const char* const ReminderTexts[] = {"1 Hour", "6 Hours", "12 Hours", "1 Day",  "2 Days", "3 Days",
                                     "4 Days", "5 Days",  "6 Days",   "1 Week", "2 Weeks"};

QComboBox* MappingList(const char* name) {
    auto* list = new QComboBox;
    list->setObjectName(QString::fromLatin1(name));
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return list;
}

QCheckBox* MappingCheck(const QString& text, const char* name) {
    auto* check = new QCheckBox(text);
    check->setObjectName(QString::fromLatin1(name));
    return check;
}

// "<Do not send>", then the five memo labels and the notes label of the group.
void FillPhoneList(QComboBox* list, const QString& group) {
    list->clear();
    QStringList labels;
    GetMemoLabels(group, labels, false);
    labels << GetNotesLabel(group, false);
    list->addItems(labels);
    // Going in at the front moves the labels up by one, so memo 1 has index 1 and index 0 means no
    // phone.
    list->insertItem(0, QStringLiteral("<Do not send>"));
}

// Both -1 (nothing selected) and 0 ("<Do not send>") give 0, which stands for no phone. The five
// memos lie side by side in the query, so adding an offset finds them; the notes lie apart from
// them and need their own column.
int Column(int choice, int notesColumn, int offset) {
    if (choice < 1) return 0;
    return choice == NotesChoice ? notesColumn : choice + offset;
}
} // namespace

// Builds the widgets but loads no values; that is left to OnInitDialog. The lists and boxes start
// without a parent and get one when their layouts are installed, so the dialog ends up owning
// them.
CFieldMappingDlg::CFieldMappingDlg(CLumevoApp& app, QWidget* parent)
    : CDialogBase(parent), m_app(app), m_homeList(MappingList("homeReminderList")),
      m_awayList(MappingList("awayReminderList")),
      m_homeCheck(MappingCheck(QStringLiteral("Home Talk reminder"), "homeReminder")),
      m_awayCheck(MappingCheck(QStringLiteral("Away Talk reminder"), "awayReminder")),
      m_privateCheck(MappingCheck(QStringLiteral("Set sensitivity to private"), "privateSensitivity")),
      m_speakerList(MappingList("speakerPhone")), m_coordList(MappingList("coordinatorPhone")),
      m_congList(MappingList("congregationPhone")) {
    setObjectName(QStringLiteral("FieldMappingDlg"));
    setWindowTitle(QStringLiteral("Options"));

    auto* mappings = new QGroupBox(QStringLiteral("Field Mappings ..."));
    auto* mappingForm = new QFormLayout(mappings);
    mappingForm->addRow(QStringLiteral("Speaker Phone:"), m_speakerList);
    mappingForm->addRow(QStringLiteral("Coordinator Phone:"), m_coordList);
    mappingForm->addRow(QStringLiteral("Congregation Phone:"), m_congList);

    auto* reminders = new QGroupBox(QStringLiteral("Reminders ..."));
    auto* reminderForm = new QFormLayout(reminders);
    reminderForm->addRow(m_homeCheck, m_homeList);
    reminderForm->addRow(m_awayCheck, m_awayList);

    auto* calendar = new QGroupBox(QStringLiteral("Calendar Settings ..."));
    auto* calendarLayout = new QVBoxLayout(calendar);
    calendarLayout->addWidget(m_privateCheck);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CFieldMappingDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CFieldMappingDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mappings);
    layout->addWidget(reminders);
    layout->addWidget(calendar);
    layout->addWidget(buttons);

    // toggled also fires on setChecked, not just on a click, so code that shows stored values has
    // to block it.
    connect(m_homeCheck, &QCheckBox::toggled, this, [this] { EnableReminderLists(); });
    connect(m_awayCheck, &QCheckBox::toggled, this, [this] { EnableReminderLists(); });
}

// Clamping keeps the lookup inside the table: -1, from a list with no selection, gives 60 minutes,
// and 50 gives 20160.
int CFieldMappingDlg::ReminderMinutes(int index) {
    return ReminderTable[static_cast<size_t>(std::clamp(index, 0, int(ReminderTable.size()) - 1))];
}

// The lists are filled before the stored indices are applied, because the range checks compare
// against their counts.
void CFieldMappingDlg::OnInitDialog() {
    FillPhoneList(m_speakerList, QStringLiteral("SpeakerMem"));
    FillPhoneList(m_coordList, QStringLiteral("CoordMem"));
    FillPhoneList(m_congList, QStringLiteral("CongMem"));
    for (QComboBox* list : {m_homeList, m_awayList}) {
        list->clear();
        for (const char* text : ReminderTexts)
            list->addItem(QString::fromLatin1(text));
    }

    m_nSpeakerPhone = m_app.GetNumberSetting(Section, QStringLiteral("SpeakerPhone"), 0);
    m_nCoordPhone = m_app.GetNumberSetting(Section, QStringLiteral("CoordPhone"), 0);
    m_nCongPhone = m_app.GetNumberSetting(Section, QStringLiteral("CongPhone"), 0);
    // With nothing stored, both reminders are on at index 3, which is one day ahead.
    m_nHomeIndex = m_app.GetNumberSetting(Section, QStringLiteral("ReminderHomeMins"), 3);
    m_nAwayIndex = m_app.GetNumberSetting(Section, QStringLiteral("ReminderAwayMins"), 3);
    m_nHomeReminder = m_app.GetNumberSetting(Section, QStringLiteral("SetHomeReminder"), 1);
    m_nAwayReminder = m_app.GetNumberSetting(Section, QStringLiteral("SetAwayReminder"), 1);
    m_nPrivate = m_app.GetNumberSetting(Section, QStringLiteral("PrivateSensitivity"), 0);

    // A stored value out of range shows no choice rather than a wrong one.
    m_speakerList->setCurrentIndex(m_nSpeakerPhone < m_speakerList->count() ? m_nSpeakerPhone : -1);
    m_coordList->setCurrentIndex(m_nCoordPhone < m_coordList->count() ? m_nCoordPhone : -1);
    m_congList->setCurrentIndex(m_nCongPhone < m_congList->count() ? m_nCongPhone : -1);
    m_homeList->setCurrentIndex(m_nHomeIndex < m_homeList->count() ? m_nHomeIndex : -1);
    m_awayList->setCurrentIndex(m_nAwayIndex < m_awayList->count() ? m_nAwayIndex : -1);
    {
        // Each box is shown before either one's handler takes the values back.
        const QSignalBlocker blockHome(m_homeCheck);
        const QSignalBlocker blockAway(m_awayCheck);
        // With signals on, ticking the home box would run TakeValues while the away box is still
        // unticked. A stored away value of 1 would turn into 0, and the next line would show it as
        // off.
        m_homeCheck->setChecked(m_nHomeReminder != 0);
        m_awayCheck->setChecked(m_nAwayReminder != 0);
    }
    // Set before EnableReminderLists, whose TakeValues reads this box back into m_nPrivate.
    m_privateCheck->setChecked(m_nPrivate != 0);
    EnableReminderLists();
}

// A list with no selection yields -1. That value is stored as it is and shows no choice again the
// next time.
void CFieldMappingDlg::TakeValues() {
    m_nSpeakerPhone = m_speakerList->currentIndex();
    m_nCoordPhone = m_coordList->currentIndex();
    m_nCongPhone = m_congList->currentIndex();
    m_nHomeIndex = m_homeList->currentIndex();
    m_nAwayIndex = m_awayList->currentIndex();
    m_nHomeReminder = m_homeCheck->isChecked() ? 1 : 0;
    m_nAwayReminder = m_awayCheck->isChecked() ? 1 : 0;
    m_nPrivate = m_privateCheck->isChecked() ? 1 : 0;
}

// Takes the values first so the lists follow the boxes as they now stand. The members therefore
// change before OK is pressed, and a caller should read them only after IDOK.
void CFieldMappingDlg::EnableReminderLists() {
    TakeValues();
    m_homeList->setEnabled(m_nHomeReminder != 0);
    m_awayList->setEnabled(m_nAwayReminder != 0);
}

// Stores list indices, not query columns, so the lists can be shown again from them. The values
// are taken here because a change in a list triggers no handler of its own.
void CFieldMappingDlg::accept() {
    TakeValues();
    m_app.SetNumberSetting(Section, QStringLiteral("SpeakerPhone"), m_nSpeakerPhone);
    m_app.SetNumberSetting(Section, QStringLiteral("CoordPhone"), m_nCoordPhone);
    m_app.SetNumberSetting(Section, QStringLiteral("CongPhone"), m_nCongPhone);
    m_app.SetNumberSetting(Section, QStringLiteral("ReminderHomeMins"), m_nHomeIndex);
    m_app.SetNumberSetting(Section, QStringLiteral("ReminderAwayMins"), m_nAwayIndex);
    m_app.SetNumberSetting(Section, QStringLiteral("SetHomeReminder"), m_nHomeReminder);
    m_app.SetNumberSetting(Section, QStringLiteral("SetAwayReminder"), m_nAwayReminder);
    m_app.SetNumberSetting(Section, QStringLiteral("PrivateSensitivity"), m_nPrivate);
    done(IDOK);
}

// Speaker memos 1 to 5 become columns 16 to 20 (1 + 15 = 16), coordinator memos 22 to 26 and
// congregation memos 11 to 15; the notes are at 7, 21 and 9. The numbers follow the SELECT order
// in SendAwayTalks and SendHomeTalks, so the two places must change together.
void CFieldMappingDlg::GetPhoneColumns(int& speakerColumn, int& coordinatorColumn,
                                       int& congregationColumn) const {
    speakerColumn = Column(m_nSpeakerPhone, 7, 15);
    coordinatorColumn = Column(m_nCoordPhone, 21, 21);
    congregationColumn = Column(m_nCongPhone, 9, 10);
}

// Hands out indices, not minutes; ReminderMinutes converts them. An index can be -1 when its list
// has no selection.
void CFieldMappingDlg::GetReminderSettings(int& homeReminder, int& awayReminder, int& homeIndex,
                                           int& awayIndex) const {
    homeReminder = m_nHomeReminder;
    awayReminder = m_nAwayReminder;
    homeIndex = m_nHomeIndex;
    awayIndex = m_nAwayIndex;
}
