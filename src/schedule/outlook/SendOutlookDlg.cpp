/*
 * Sends speakers and coordinators to Outlook as contacts and the coming talks as appointments,
 * reading them from the database. DoModal first creates the Outlook component and shows the dialog
 * only if that works, so the button handlers can rely on m_outlook. Each send purges the earlier
 * entries, then walks a query and hands its rows to the component while the progress bar moves;
 * RunGuarded turns Outlook and database errors into messages. The field codes and options live in
 * members that LoadSettings fills, the widgets and the options dialog change, and accept saves.
 */
#include "SendOutlookDlg.h"

#include "DBException.h"
#include "DateTimeText.h"
#include "FieldMappingDlg.h"
#include "LabelSettings.h"
#include "LumevoApp.h"
#include "MeetingTimeCache.h"
#include "MessageBoxService.h"
#include "OutlookComHelper.h"
#include "Recordset.h"
#include "Services.h"
#include "WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString Section = QStringLiteral("ZVImporter");
constexpr int NoOutlookId = 5043;
constexpr int MiscAbbreviationId = 5086;
constexpr double NeededVersion = 16.0;
// Five memos and the notes. The arrays of twelve hold the speaker's six first and the
// coordinator's six after them, so coordinator entry i is at i + 6.
constexpr int FieldsPerPerson = 6;
constexpr int ProgressStep = 5;

// Columns of the talk queries.
constexpr short DateColumn = 0;
// These positions must match the SELECT lists of both talk queries. SharedColumns fills 6 to 9 and
// MemoColumns 11 to 26, so a field added to either moves what comes after it.
constexpr short TalkColumn = 1;
constexpr short CongregationColumn = 2;
constexpr short SpeakerColumn = 3;
constexpr short InterpreterColumn = 4;
constexpr short MiscColumn = 5;
constexpr short ThemeColumn = 6;
constexpr short CoordinatorColumn = 8;
constexpr short ChairmanColumn = 10;
// This column and the next exist only in the home talk query; the away query ends at column 26.
constexpr short ReaderColumn = 27;
constexpr short HospitalityColumn = 28;

// The position in this list is the code that is stored and passed to AddContact, so the order has
// to stay as it is. Code 0 means the field is not sent.
const char* const FieldTexts[] = {"<Do not send>", "Business Phone", "Home Phone",     "Mobile Phone",
                                  "Street",        "City",           "State / County", "Post Code / Zip Code",
                                  "Email",         "Notes"};
// Setting names in the order of m_codes, m_lists and m_labels: entry 5 is the speaker's notes and
// entry 6 the coordinator's first memo.
const char* const CodeNames[] = {"SpeakerMemo1", "SpeakerMemo2", "SpeakerMemo3", "SpeakerMemo4",
                                 "SpeakerMemo5", "SpeakerNotes", "CoordMemo1",   "CoordMemo2",
                                 "CoordMemo3",   "CoordMemo4",   "CoordMemo5",   "CoordNotes"};

// The columns both talk queries share, from the theme on.
QString SharedColumns() {
    return QStringLiteral("[Public Talk Titles].Theme, [Congregation Speakers].Notes, "
                          "Congregations.Coordinator, Congregations.Notes");
}

// Fills columns 11 to 26: congregation memos 11 to 15, speaker memos 16 to 20, coordinator notes
// 21 and coordinator memos 22 to 26. The coordinator's notes come before the memos here, unlike in
// the contact lists. CFieldMappingDlg::GetPhoneColumns counts on this order.
QString MemoColumns() {
    return QStringLiteral(
        "Congregations.memo1, Congregations.memo2, Congregations.memo3, Congregations.memo4, "
        "Congregations.memo5, "
        "[Congregation Speakers].memo1, [Congregation Speakers].memo2, [Congregation Speakers].memo3, "
        "[Congregation Speakers].memo4, [Congregation Speakers].memo5, Congregations.CoordinatorNotes, "
        "Congregations.CoordinatorMemo1, Congregations.CoordinatorMemo2, Congregations.CoordinatorMemo3, "
        "Congregations.CoordinatorMemo4, Congregations.CoordinatorMemo5");
}

// Column 0 means no phone was chosen and gives an empty text, as does a column past the end of the
// row. The number can come from the settings, so it is checked before it is used.
QString Value(const CRecordset& rows, int column) {
    return column > 0 && column < rows.GetODBCFieldCount() ? rows.GetFieldValue(short(column)) : QString();
}

// Strips only the end, so a text of nothing but spaces becomes empty while leading spaces stay.
QString TrimRight(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    return text.left(end);
}

QComboBox* FieldList(int index) {
    auto* list = new QComboBox;
    list->setObjectName(QStringLiteral("fieldList%1").arg(index));
    for (const char* text : FieldTexts)
        list->addItem(QString::fromLatin1(text));
    return list;
}
} // namespace

CSendOutlookDlg::CSendOutlookDlg(CLumevoApp& app, QWidget* parent, ComponentFactory factory)
    : CDialogBase(parent, QStringLiteral("zvq-send-to-microsoft-outlook.html")), m_app(app),
      m_factory(std::move(factory)),
      m_includeCoordinators(new QCheckBox(QStringLiteral("Include Coordinators"))),
      m_localCongregation(new QLabel), m_progressText(new QLabel), m_progress(new QProgressBar) {
    setObjectName(QStringLiteral("SendOutlookDlg"));
    setWindowTitle(QStringLiteral("Send to Microsoft Outlook"));
    // A caller can pass its own factory; without one the real Outlook helper is made. The working
    // folder is asked for when the component is created, not here.
    if (!m_factory)
        m_factory = [this] { return std::make_unique<COutlookComHelper>(m_app.GetWorkingFolder()); };
    m_includeCoordinators->setObjectName(QStringLiteral("includeCoordinators"));
    m_localCongregation->setObjectName(QStringLiteral("localCongregation"));
    m_progressText->setObjectName(QStringLiteral("progressText"));
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setRange(0, 100);
    // The percentage is written in m_progressText instead.
    m_progress->setTextVisible(false);

    auto button = [this](const QString& text, const char* name, void (CSendOutlookDlg::*handler)()) {
        auto* push = new QPushButton(text);
        push->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // start a purge or a send.
        push->setAutoDefault(false);
        connect(push, &QPushButton::clicked, this, handler);
        return push;
    };

    auto* contacts = new QGroupBox(QStringLiteral("Send Speakers/Coordinators into Contacts ..."));
    auto* contactsLayout = new QVBoxLayout(contacts);
    auto* contactsNote = new QLabel(QStringLiteral(
        "Click 'Send' to send Speaker/Coordinator information into your Outlook Contacts. Existing "
        "'ZVQContact' entries will be purged before sending the new data."));
    contactsNote->setWordWrap(true);
    auto* mappingNote = new QLabel(QStringLiteral("Use the droplists below to determine how the notes and "
                                                  "memo fields are sent for each type of contact."));
    mappingNote->setWordWrap(true);
    contactsLayout->addWidget(contactsNote);
    contactsLayout->addWidget(mappingNote);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Speakers")), 0, 0, 1, 2);
    grid->addWidget(m_includeCoordinators, 0, 2, 1, 2);
    for (int i = 0; i < 12; ++i) {
        m_lists[size_t(i)] = FieldList(i);
        m_labels[size_t(i)] = new QLabel;
        m_labels[size_t(i)]->setObjectName(QStringLiteral("fieldLabel%1").arg(i));
        // The speaker's fields go to grid columns 0 and 1, the coordinator's to 2 and 3, with row
        // 0 left for the headings. Field 8, for example, lands in row 1 + 8 % 6 = 3, with its
        // label in column 2 and its list in column 3.
        const int column = i < FieldsPerPerson ? 0 : 2;
        grid->addWidget(m_labels[size_t(i)], 1 + i % FieldsPerPerson, column);
        grid->addWidget(m_lists[size_t(i)], 1 + i % FieldsPerPerson, column + 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    contactsLayout->addLayout(grid);
    auto* contactButtons = new QHBoxLayout;
    contactButtons->addStretch();
    contactButtons->addWidget(
        button(QStringLiteral("Clear All"), "clearContacts", &CSendOutlookDlg::OnClearContacts));
    contactButtons->addWidget(
        button(QStringLiteral("Send"), "sendContacts", &CSendOutlookDlg::OnSendContacts));
    contactsLayout->addLayout(contactButtons);
    // clicked is not emitted by setChecked, so ShowValues can set this box without calling the
    // handler again.
    connect(m_includeCoordinators, &QCheckBox::clicked, this, [this] { OnIncludeCoordinators(); });

    auto* calendar = new QGroupBox(QStringLiteral("Send Talks into Calendar ..."));
    auto* calendarLayout = new QVBoxLayout(calendar);
    auto* calendarNote = new QLabel(QStringLiteral(
        "Click 'Send' to send public talk assignments into your Outlook calendar.  Only dates from today "
        "onward "
        "will be sent.  All 'Public Talk' category appointments from today onward will be purged prior to "
        "sending the new schedule."));
    calendarNote->setWordWrap(true);
    calendarLayout->addWidget(calendarNote);
    calendarLayout->addWidget(m_localCongregation);
    auto* calendarButtons = new QHBoxLayout;
    calendarButtons->addWidget(button(QStringLiteral("Options"), "options", &CSendOutlookDlg::OnOptions));
    calendarButtons->addStretch();
    calendarButtons->addWidget(
        button(QStringLiteral("Clear All"), "clearTalks", &CSendOutlookDlg::OnClearTalks));
    calendarButtons->addWidget(button(QStringLiteral("Send"), "sendTalks", &CSendOutlookDlg::OnSendTalks));
    calendarLayout->addLayout(calendarButtons);

    auto* progress = new QGroupBox(QStringLiteral("Progress ..."));
    auto* progressLayout = new QVBoxLayout(progress);
    progressLayout->addWidget(m_progressText);
    progressLayout->addWidget(m_progress);

    auto* buttons = new QDialogButtonBox;
    // The accept role makes Close run accept, which saves the settings.
    auto* close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::AcceptRole);
    close->setObjectName(QStringLiteral("closeButton"));
    auto* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("helpButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CSendOutlookDlg::accept);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &CSendOutlookDlg::ShowHelp);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(contacts);
    layout->addWidget(calendar);
    layout->addWidget(progress);
    layout->addWidget(buttons);
    ResetProgress();
}

// An exception that left a destructor would end the program, so Outlook errors stop here.
// m_outlook is null if the component was never created.
CSendOutlookDlg::~CSendOutlookDlg() {
    if (!m_outlook) return;
    try {
        if (m_outlook->IsReady()) m_outlook->Close();
    } catch (const COutlookException&) {
        // Closing writes nothing; there is no one left to tell.
    }
}

// Returns true only for a component that exists, is ready and has the needed version; otherwise a
// message has been shown. On failure m_outlook may still hold a component, which the destructor
// deals with.
bool CSendOutlookDlg::CreateComponent() {
    try {
        m_outlook = m_factory();
        if (!m_outlook || !m_outlook->IsReady()) {
            CServices::message(m_app.LoadString(NoOutlookId), MsgIcon::Error, MsgButtons::Ok, NoOutlookId);
            return false;
        }
        // These texts carry printf-style places, unlike the %1 formats that SetProgressText fills
        // in.
        m_outlook->SetPurgeTalksText(QStringLiteral("Purging talks (%d%%)"));
        m_outlook->SetPurgeContactsText(QStringLiteral("Purging contacts (%d%%)"));
        if (m_outlook->GetOutlookVersion() < NeededVersion) {
            CServices::message(
                QStringLiteral("You must have Microsoft Outlook XP / 2002 or higher installed in order "
                               "to use this feature."),
                MsgIcon::Error);
            return false;
        }
    } catch (const COutlookException& e) {
        CServices::message(m_app.LoadString(NoOutlookId) + QStringLiteral("\n\n") + e.Message(),
                           MsgIcon::Error, MsgButtons::Ok, NoOutlookId);
        return false;
    }
    return true;
}

int CSendOutlookDlg::DoModal() {
    // The dialog ends before it shows when there is no component to send to.
    if (!CreateComponent()) return IDABORT;
    return exec();
}

// Settings are loaded before ShowValues, which copies the members into the widgets.
void CSendOutlookDlg::OnInitDialog() {
    m_strLocalCongregation = m_app.GetLocalCongregation();
    m_localCongregation->setText(QStringLiteral("Local Congregation Name: %1").arg(m_strLocalCongregation));
    LoadSettings();
    QStringList speaker;
    QStringList coordinator;
    GetMemoLabels(QStringLiteral("SpeakerMem"), speaker, true);
    speaker << GetNotesLabel(QStringLiteral("SpeakerMem"), true);
    GetMemoLabels(QStringLiteral("CoordMem"), coordinator, true);
    coordinator << GetNotesLabel(QStringLiteral("CoordMem"), true);
    for (int i = 0; i < FieldsPerPerson; ++i) {
        // value gives an empty text if there are fewer labels than fields, where an index would go
        // out of bounds.
        m_labels[size_t(i)]->setText(speaker.value(i));
        m_labels[size_t(i + FieldsPerPerson)]->setText(coordinator.value(i));
    }
    // Not kept in the settings: coordinators are left out until the user ticks the box.
    m_nIncludeCoordinators = 0;
    ShowValues();
}

// The "Index2" settings hold query columns, with 0 for none. The options dialog keeps its own list
// indices under "SpeakerPhone", "CoordPhone" and "CongPhone", so the two sets must not be mixed
// up.
void CSendOutlookDlg::LoadSettings() {
    for (int i = 0; i < 12; ++i)
        m_codes[size_t(i)] = m_app.GetNumberSetting(Section, QString::fromLatin1(CodeNames[i]), 0);
    m_nSpeakerPhone = m_app.GetNumberSetting(Section, QStringLiteral("SpeakerPhoneIndex2"), 0);
    m_nCoordPhone = m_app.GetNumberSetting(Section, QStringLiteral("CoordPhoneIndex2"), 0);
    m_nCongPhone = m_app.GetNumberSetting(Section, QStringLiteral("CongPhoneIndex2"), 0);
    m_nHomeIndex = m_app.GetNumberSetting(Section, QStringLiteral("ReminderHomeMins"), 3);
    m_nAwayIndex = m_app.GetNumberSetting(Section, QStringLiteral("ReminderAwayMins"), 3);
    m_nHomeReminder = m_app.GetNumberSetting(Section, QStringLiteral("SetHomeReminder"), 1);
    m_nAwayReminder = m_app.GetNumberSetting(Section, QStringLiteral("SetAwayReminder"), 1);
    m_nPrivate = m_app.GetNumberSetting(Section, QStringLiteral("PrivateSensitivity"), 0);
}

// The reminder settings are not written here, because the options dialog stores them itself on OK.
void CSendOutlookDlg::SaveSettings() {
    for (int i = 0; i < 12; ++i)
        m_app.SetNumberSetting(Section, QString::fromLatin1(CodeNames[i]), m_codes[size_t(i)]);
    m_app.SetNumberSetting(Section, QStringLiteral("SpeakerPhoneIndex2"), m_nSpeakerPhone);
    m_app.SetNumberSetting(Section, QStringLiteral("CoordPhoneIndex2"), m_nCoordPhone);
    m_app.SetNumberSetting(Section, QStringLiteral("CongPhoneIndex2"), m_nCongPhone);
    m_app.SetNumberSetting(Section, QStringLiteral("PrivateSensitivity"), m_nPrivate);
}

// A list without a selection reports -1, which is taken as 0, "<Do not send>".
void CSendOutlookDlg::TakeValues() {
    for (int i = 0; i < 12; ++i)
        m_codes[size_t(i)] = std::max(0, m_lists[size_t(i)]->currentIndex());
    m_nIncludeCoordinators = m_includeCoordinators->isChecked() ? 1 : 0;
}

// A stored code past the end of the list falls back to 0, so the field is not sent. The
// coordinator half, entries 6 to 11, is enabled only while coordinators are included.
void CSendOutlookDlg::ShowValues() {
    for (int i = 0; i < 12; ++i)
        m_lists[size_t(i)]->setCurrentIndex(
            m_codes[size_t(i)] < m_lists[size_t(i)]->count() ? m_codes[size_t(i)] : 0);
    m_includeCoordinators->setChecked(m_nIncludeCoordinators != 0);
    for (int i = FieldsPerPerson; i < 12; ++i) {
        m_lists[size_t(i)]->setEnabled(m_nIncludeCoordinators != 0);
        m_labels[size_t(i)]->setEnabled(m_nIncludeCoordinators != 0);
    }
}

// The picks are taken before they are shown again; otherwise ShowValues would put the old codes
// back and untick the box.
void CSendOutlookDlg::OnIncludeCoordinators() {
    TakeValues();
    ShowValues();
}

// The values can be told apart only by position: three phone columns, the home and away reminder
// indices, the two reminder flags and the privacy flag.
QList<int> CSendOutlookDlg::OptionValues() const {
    return {m_nSpeakerPhone, m_nCoordPhone,   m_nCongPhone,    m_nHomeIndex,
            m_nAwayIndex,    m_nHomeReminder, m_nAwayReminder, m_nPrivate};
}

void CSendOutlookDlg::OnOptions() {
    CFieldMappingDlg options(m_app, this);
    // runOptions, when set, stands in for showing the dialog and supplies the result.
    const int result = runOptions ? runOptions(options) : options.DoModal();
    if (result != IDOK) return;
    // The members receive query columns here, not list indices, ready for Value. They reach the
    // settings in accept, and after any result other than IDOK they keep their old values.
    options.GetPhoneColumns(m_nSpeakerPhone, m_nCoordPhone, m_nCongPhone);
    options.GetReminderSettings(m_nHomeReminder, m_nAwayReminder, m_nHomeIndex, m_nAwayIndex);
    m_nPrivate = options.GetPrivateSensitivity();
}

void CSendOutlookDlg::accept() {
    TakeValues();
    SaveSettings();
    done(IDOK);
}

// Runs a handler's work and reports Outlook and database errors; other exceptions pass through.
// The bar is reset before the message so that it does not stay part way behind it. Entries handed
// over before the error are not taken back here.
void CSendOutlookDlg::RunGuarded(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const COutlookException& e) {
        ResetProgress();
        CServices::message(m_app.LoadString(NoOutlookId) + QStringLiteral("\n\n") + e.Message(),
                           MsgIcon::Error, MsgButtons::Ok, NoOutlookId);
    } catch (const CDBException& e) {
        ResetProgress();
        CServices::message(e.m_strError, MsgIcon::Error);
    }
}

// The text is placed straight after FROM, so a caller can add a WHERE clause to the table name, as
// the talk counts do. The result only drives progress and messages, so a failed count gives 0 and
// does not stop the send.
int CSendOutlookDlg::CountRecords(const QString& table) {
    try {
        CRecordset rows(m_app.GetDatabase());
        rows.Open(CRecordset::snapshot, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table),
                  CRecordset::readOnly);
        return rows.IsEOF() ? 0 : rows.GetFieldValue(short(0)).toInt();
    } catch (const CDBException&) {
        return 0;
    }
}

void CSendOutlookDlg::SetProgressText(const QString& format, int percent) {
    m_progressText->setText(QString(format).arg(percent));
    m_progress->setValue(percent);
}

void CSendOutlookDlg::ResetProgress() {
    m_progressText->setText(QStringLiteral("Progress"));
    m_progress->setValue(0);
}

// Updates the display in steps of at least 5 to avoid a repaint for each row, and shows 100 once.
// With a total of 200, row 9 gives 4 and is skipped, while row 10 gives 5 and is shown. A total of
// 0 counts as 100, which also avoids dividing by zero.
void CSendOutlookDlg::StepProgress(const QString& format, int count, int total, int& shown) {
    // A row the count did not see (a talk earlier today) shows as done.
    const int percent = total > 0 ? std::min(100, count * 100 / total) : 100;
    if (percent >= shown + ProgressStep || (percent == 100 && shown != 100)) {
        SetProgressText(format, percent);
        shown = percent;
    }
}

void CSendOutlookDlg::OnSendContacts() {
    WaitCursor wait;
    // Field choices have no handler of their own, so m_codes may be out of date until they are
    // taken here.
    TakeValues();
    RunGuarded([this] {
        // The old entries go first; purging after the loop would remove the new contacts too.
        m_outlook->PurgeContacts();
        int total = CountRecords(QStringLiteral("[Congregation Speakers]"));
        // Both tables are counted up front so that one bar covers speakers and coordinators.
        if (m_nIncludeCoordinators) total += CountRecords(QStringLiteral("[Congregations]"));
        const QString format = QStringLiteral("Importing contacts %1%");
        SetProgressText(format, 0);
        int count = 0;
        int shown = 0;
        const QList<int> codes(m_codes.begin(), m_codes.begin() + FieldsPerPerson);
        CRecordset speakers(m_app.GetDatabase());
        speakers.Open(CRecordset::snapshot,
                      QStringLiteral("SELECT * FROM [Congregation Speakers] ORDER BY [Speaker]"),
                      CRecordset::readOnly);
        for (; !speakers.IsEOF(); speakers.MoveNext()) {
            StepProgress(format, ++count, total, shown);
            const QString speaker = speakers.GetFieldValue(QStringLiteral("Speaker"));
            const QString congregation = speakers.GetFieldValue(QStringLiteral("Congregation"));
            const QString notes = speakers.GetFieldValue(QStringLiteral("Notes"));
            QStringList values;
            for (int memo = 1; memo <= 5; ++memo)
                values << speakers.GetFieldValue(QStringLiteral("memo%1").arg(memo));
            // The values must be in the order of codes, memos 1 to 5 and then notes, so that entry
            // i of one belongs to entry i of the other.
            values << notes;
            QStringList talks;
            CRecordset talkRows(m_app.GetDatabase());
            // Talks are looked up by speaker and congregation together, since two congregations
            // may have speakers of the same name. The numbers are joined with commas, as in
            // "5,12,40".
            talkRows.Open(
                CRecordset::snapshot,
                QStringLiteral("SELECT [talkno] FROM [Congregation Speaker Talks] WHERE [speaker]='%1' AND "
                               "[congregation]='%2' ORDER BY [talkno]")
                    .arg(CLumevoApp::MakeSqlText(speaker), CLumevoApp::MakeSqlText(congregation)),
                CRecordset::readOnly);
            for (; !talkRows.IsEOF(); talkRows.MoveNext())
                talks << talkRows.GetFieldValue(short(0));
            m_outlook->AddContact(speaker, congregation, notes, talks.join(QLatin1Char(',')), values, codes,
                                  false);
        }
        if (m_nIncludeCoordinators) SendCoordinatorContacts(count, total, shown);
        CServices::message(QStringLiteral("Imported %1 item(s).").arg(total), MsgIcon::Information);
        ResetProgress();
    });
}

// Carries on with the caller's count and shown, so the bar does not start again: after 80 speakers
// and with 20 congregations, the first row here is 81 of 100. Errors go up to the caller's
// RunGuarded.
void CSendOutlookDlg::SendCoordinatorContacts(int& count, int total, int& shown) {
    const QString format = QStringLiteral("Importing contacts %1%");
    // The second half of m_codes, matching the memos and notes gathered below.
    const QList<int> codes(m_codes.begin() + FieldsPerPerson, m_codes.end());
    CRecordset rows(m_app.GetDatabase());
    rows.Open(CRecordset::snapshot, QStringLiteral("SELECT * FROM [Congregations] ORDER BY [Congregations]"),
              CRecordset::readOnly);
    for (; !rows.IsEOF(); rows.MoveNext()) {
        StepProgress(format, ++count, total, shown);
        const QString notes = rows.GetFieldValue(QStringLiteral("CoordinatorNotes"));
        QStringList values;
        for (int memo = 1; memo <= 5; ++memo)
            values << rows.GetFieldValue(QStringLiteral("CoordinatorMemo%1").arg(memo));
        values << notes;
        // A coordinator has no talk list, so that text is empty; the last argument is true here
        // and false for speakers.
        m_outlook->AddContact(rows.GetFieldValue(QStringLiteral("Coordinator")),
                              rows.GetFieldValue(QStringLiteral("Congregations")), notes, QString(), values,
                              codes, true);
    }
}

void CSendOutlookDlg::OnClearContacts() {
    WaitCursor wait;
    RunGuarded([this] {
        const long purged = m_outlook->PurgeContacts();
        CServices::message(QStringLiteral("Purged %1 item(s).").arg(purged), MsgIcon::Information);
        ResetProgress();
    });
}

void CSendOutlookDlg::OnSendTalks() {
    WaitCursor wait;
    RunGuarded([this] {
        // Purged before sending, so that talks sent earlier do not appear twice. Clear All passes
        // true instead of false.
        m_outlook->PurgeAppointments(false);
        CMeetingTimeCache times;
        // Loaded once and shared by both loops, which look up a meeting time for each talk.
        times.Load();
        int sent = SendAwayTalks(times);
        sent += SendHomeTalks(times);
        CServices::message(QStringLiteral("Imported %1 item(s).").arg(sent), MsgIcon::Information);
        ResetProgress();
    });
}

void CSendOutlookDlg::OnClearTalks() {
    WaitCursor wait;
    RunGuarded([this] {
        const long purged = m_outlook->PurgeAppointments(true);
        CServices::message(QStringLiteral("Purged %1 item(s).").arg(purged), MsgIcon::Information);
        ResetProgress();
    });
}

// Starts the body with the theme. If the row's congregation is not the local one, a second line
// gives its coordinator and the chosen phones, as in "PTC: name phone Cong Ph: phone". For a home
// talk by a local speaker that line is left out.
QString CSendOutlookDlg::BodyStart(const CRecordset& rows) const {
    QString body = rows.GetFieldValue(ThemeColumn) + QStringLiteral("\r\n");
    if (rows.GetFieldValue(CongregationColumn) != m_strLocalCongregation) {
        body += QStringLiteral("PTC: %1").arg(rows.GetFieldValue(CoordinatorColumn));
        if (m_nCoordPhone) body += QLatin1Char(' ') + Value(rows, m_nCoordPhone);
        if (m_nCongPhone)
            body += QLatin1Char(' ') + QStringLiteral("Cong Ph: %1").arg(Value(rows, m_nCongPhone));
        body += QStringLiteral("\r\n");
    }
    return body;
}

// Sends the talks that local speakers give elsewhere and returns the number of rows sent. The
// tables are joined by equality, so a talk without a matching title, speaker or congregation is
// not sent, and the count used for progress can differ from the rows found.
int CSendOutlookDlg::SendAwayTalks(const CMeetingTimeCache& times) {
    const int total = CountRecords(QStringLiteral("[Away Talks] WHERE [Away Talks].[Talk Date] > NOW"));
    const QString format = QStringLiteral("Importing away talks (%1%)");
    SetProgressText(format, 0);
    // Brother is selected three times to fill the interpreter and miscellaneous places, and
    // Congregations.Time takes the chairman's. This keeps the shared and memo columns at the same
    // numbers as in the home query. One arg call fills the four places in a single pass, so a
    // percent sign in the congregation's name is not taken for a place.
    const QString sql =
        QStringLiteral(
            "SELECT [Away Talks].[Talk Date], [Away Talks].[Talk Number], [Away Talks].Congregation, "
            "[Away Talks].Brother, [Away Talks].Brother AS Interpreter, [Away Talks].Brother AS "
            "Miscellaneous, %1, Congregations.Time, %2 "
            "FROM [Away Talks], [Public Talk Titles], [Congregation Speakers], Congregations "
            "WHERE [Away Talks].[Talk Number] = [Public Talk Titles].[Talk Number] "
            "AND [Away Talks].[Talk Date] >= %3 AND [Away Talks].Brother = [Congregation Speakers].Speaker "
            "AND [Congregation Speakers].Congregation = '%4' "
            "AND [Away Talks].Congregation = Congregations.Congregations "
            "ORDER BY [Away Talks].[Talk Date]")
            .arg(SharedColumns(), MemoColumns(), CLumevoApp::FormatSqlDate(CServices::clock().today()),
                 CLumevoApp::MakeSqlText(m_strLocalCongregation));
    CRecordset rows(m_app.GetDatabase());
    rows.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
    int count = 0;
    int shown = 0;
    for (; !rows.IsEOF(); rows.MoveNext()) {
        StepProgress(format, ++count, total, shown);
        const QString congregation = rows.GetFieldValue(CongregationColumn);
        const QDateTime date = ReadDateText(rows.GetFieldValue(DateColumn));
        // The time is that of the congregation visited, on the date of the talk.
        const QTime time = times.GetMeetingTime(congregation, date, false);
        // Rebuilt from hour and minute to drop any seconds.
        const QDateTime start(date.date(), QTime(time.hour(), time.minute()));
        QString subject = QStringLiteral("Away Talk #%1 - %2")
                              .arg(rows.GetFieldValue(TalkColumn), rows.GetFieldValue(SpeakerColumn));
        if (m_nSpeakerPhone) subject += QStringLiteral(": ") + Value(rows, m_nSpeakerPhone);
        // The minutes are passed even when the reminder is off; the flag before them tells which
        // it is.
        m_outlook->AddAppointment(subject, congregation, BodyStart(rows), start, m_nAwayReminder != 0,
                                  CFieldMappingDlg::ReminderMinutes(m_nAwayIndex), m_nPrivate != 0);
    }
    return count;
}

// Sends the talks given at the local congregation and returns the number of rows sent. The speaker
// is matched by name and congregation together, because visiting speakers come from many
// congregations and a name alone could match more than one.
int CSendOutlookDlg::SendHomeTalks(const CMeetingTimeCache& times) {
    const int total = CountRecords(QStringLiteral(
        "[Home Talks] WHERE [Home Talks].[Last Given] > NOW AND [Home Talks].[Speaker] <> ''"));
    const QString format = QStringLiteral("Importing home talks (%1%)");
    SetProgressText(format, 0);
    const QString sql =
        QStringLiteral(
            "SELECT [Home Talks].[Last Given], [Home Talks].[Talk Number], [Home Talks].Congregation, "
            "[Home Talks].Speaker, [Home Talks].Interpreter, [Home Talks].Miscellaneous, %1, "
            "[Home Talks].Chairman, %2, [Home Talks].Reader, [Home Talks].Hospitality "
            "FROM [Home Talks], [Public Talk Titles], [Congregation Speakers], Congregations "
            "WHERE [Home Talks].[Talk Number] = [Public Talk Titles].[Talk Number] "
            "AND [Home Talks].[Last Given] >= %3 AND [Home Talks].Speaker = [Congregation Speakers].Speaker "
            "AND [Home Talks].Congregation = [Congregation Speakers].Congregation "
            "AND [Home Talks].Congregation = Congregations.Congregations "
            "ORDER BY [Home Talks].[Last Given]")
            .arg(SharedColumns(), MemoColumns(), CLumevoApp::FormatSqlDate(CServices::clock().today()));
    // The label is the same for the whole run, so it is fetched once before the loop.
    const QString misc =
        GetOtherLabel(QStringLiteral("CustomBrotherAssignmentAbbreviated"), MiscAbbreviationId, false);
    CRecordset rows(m_app.GetDatabase());
    rows.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
    int count = 0;
    int shown = 0;
    for (; !rows.IsEOF(); rows.MoveNext()) {
        StepProgress(format, ++count, total, shown);
        const QDateTime date = ReadDateText(rows.GetFieldValue(DateColumn));
        // A home talk is given at our own meeting, at its own time where it has one.
        const QTime time = times.GetMeetingTime(m_strLocalCongregation, date, true);
        const QDateTime start(date.date(), QTime(time.hour(), time.minute()));
        QString subject = QStringLiteral("Local Talk #%1 - %2")
                              .arg(rows.GetFieldValue(TalkColumn), rows.GetFieldValue(SpeakerColumn));
        if (m_nSpeakerPhone) subject += QStringLiteral(": ") + Value(rows, m_nSpeakerPhone);
        QStringList parts;
        // Adds a part only if it has text after trimming, so an empty or blank field leaves no
        // bare prefix. With just a chairman and a reader the line has two parts, joined by a
        // space.
        auto part = [&](const QString& prefix, short column) {
            const QString value = TrimRight(rows.GetFieldValue(column));
            if (!value.isEmpty()) parts << prefix + value;
        };
        part(QStringLiteral("Interp: "), InterpreterColumn);
        part(QStringLiteral("Chrm: "), ChairmanColumn);
        part(QStringLiteral("Read:  "), ReaderColumn);
        part(QStringLiteral("Hosp:  "), HospitalityColumn);
        part(misc + QStringLiteral(": "), MiscColumn);
        // The line break is added even when there are no parts.
        const QString body = BodyStart(rows) + parts.join(QLatin1Char(' ')) + QStringLiteral("\r\n");
        // The congregation passed here is the speaker's own, although the start time is that of
        // the local meeting.
        m_outlook->AddAppointment(subject, rows.GetFieldValue(CongregationColumn), body, start,
                                  m_nHomeReminder != 0, CFieldMappingDlg::ReminderMinutes(m_nHomeIndex),
                                  m_nPrivate != 0);
    }
    return count;
}
