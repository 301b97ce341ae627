/*
 * Builds and runs the preferences page that ties the program to a Google calendar. m_values is the
 * working copy of the settings: showValues writes it to the controls, readBack collects the
 * controls into it and SaveSettings stores it, so code that needs the user's latest input has to
 * call readBack first. On the first activation the settings are read and, if a calendar name is
 * stored, LoadCalendarList asks m_bridge for the calendars and the token. OnAuthenticate signs in
 * and then loads the list again. Ctrl+R leads to RevokeToken and, if that succeeds, to
 * revokeOnKey.
 */
#include "OptionsGoogleCalendarPage.h"

#include "GoogleCalendarSettings.h"
#include "LabelSettings.h"
#include "LumevoApp.h"
#include "MemoOrderDlg.h"
#include "Services.h"
#include "ToolsLibrary.h"
#include "WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// The position in this array is what the page keeps, not a number of minutes: choosing "1 day"
// puts 3 into homeReminderIndex or awayReminderIndex. Reordering the texts or inserting one in the
// middle would give an index already kept another meaning.
const char* const ReminderTexts[] = {"1 hour", "6 hours", "12 hours", "1 day",  "2 days", "3 days",
                                     "4 days", "5 days",  "6 days",   "1 week", "2 weeks"};

QLabel* Note(const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setWordWrap(true);
    return label;
}

// "<Do not send>" goes in before the labels of the group, so index 0 means that no phone field is
// sent. readBack takes the index as it stands, which makes the order of the entries part of the
// setting.
QComboBox* PhoneList(const char* objectName, const char* group) {
    auto* combo = new QComboBox;
    combo->setObjectName(QString::fromLatin1(objectName));
    combo->addItem(QStringLiteral("<Do not send>"));
    AddMemoLabelsToCombo(QString::fromLatin1(group), *combo);
    return combo;
}

QComboBox* ReminderList(const char* objectName) {
    auto* combo = new QComboBox;
    combo->setObjectName(QString::fromLatin1(objectName));
    for (const char* text : ReminderTexts)
        combo->addItem(QString::fromLatin1(text));
    return combo;
}

// The caption of a check box whose text is too long for one line: it wraps,
// and a click on it clicks the box.
class CWrappingCheckCaption : public QLabel {
public:
    // The box this caption serves has no text of its own, so the caption is handed to it as its
    // accessible name; a screen reader would otherwise find an unnamed check box.
    CWrappingCheckCaption(const QString& text, QCheckBox* box) : QLabel(text), m_box(box) {
        setWordWrap(true);
        setBuddy(box);
        box->setAccessibleName(text);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // click() acts like the user's own click and emits clicked, so the handlers connected to
        // the box run as well. setChecked would change the mark without running them.
        if (event->button() == Qt::LeftButton && m_box->isEnabled()) m_box->click();
        QLabel::mouseReleaseEvent(event);
    }

private:
    QCheckBox* m_box;
};

QCheckBox* Check(const char* objectName, const char* text) {
    auto* box = new QCheckBox(QString::fromUtf8(text));
    box->setObjectName(QString::fromLatin1(objectName));
    return box;
}
} // namespace

COptionsGoogleCalendarPage::COptionsGoogleCalendarPage(CLumevoApp& app, QWidget* parent)
    : CMFCPropertyPage(QStringLiteral("Google Calendar"), QStringLiteral("zvq-google-calendar.html"), parent),
      m_app(app) {
    setObjectName(QStringLiteral("OptionsGoogleCalendarPage"));
    buildControls();
}

// This getter and the ones below forward to CGoogleCalendarSettings and need no page object. Edits
// still waiting in m_values are therefore not visible through them until SaveSettings has run.
QString COptionsGoogleCalendarPage::GetGoogleCalendar() {
    return CGoogleCalendarSettings::GetGoogleCalendar();
}
QString COptionsGoogleCalendarPage::GetGoogleCalendarID() {
    return CGoogleCalendarSettings::GetGoogleCalendarID();
}
int COptionsGoogleCalendarPage::GetGoogleCalendarSync() {
    return CGoogleCalendarSettings::GetGoogleCalendarSync();
}
int COptionsGoogleCalendarPage::GetGoogleSetHomeReminder() {
    return CGoogleCalendarSettings::GetGoogleSetHomeReminder();
}
int COptionsGoogleCalendarPage::GetGoogleReminderHomeMins() {
    return CGoogleCalendarSettings::GetGoogleReminderHomeMins();
}
int COptionsGoogleCalendarPage::GetGoogleSetAwayReminder() {
    return CGoogleCalendarSettings::GetGoogleSetAwayReminder();
}
int COptionsGoogleCalendarPage::GetGoogleReminderAwayMins() {
    return CGoogleCalendarSettings::GetGoogleReminderAwayMins();
}
int COptionsGoogleCalendarPage::GetGooglePrivateSensitivity() {
    return CGoogleCalendarSettings::GetGooglePrivateSensitivity();
}
int COptionsGoogleCalendarPage::GetGoogleSpeakerPhoneIndex() {
    return CGoogleCalendarSettings::GetGoogleSpeakerPhoneIndex();
}
int COptionsGoogleCalendarPage::GetGoogleCoordinatorPhoneIndex() {
    return CGoogleCalendarSettings::GetGoogleCoordinatorPhoneIndex();
}
int COptionsGoogleCalendarPage::GetGoogleCongregationPhoneIndex() {
    return CGoogleCalendarSettings::GetGoogleCongregationPhoneIndex();
}
int COptionsGoogleCalendarPage::GetGoogleIncludeMemoForWhere() {
    return CGoogleCalendarSettings::GetGoogleIncludeMemoForWhere();
}
int COptionsGoogleCalendarPage::GetReminderMinutes(bool away) {
    return CGoogleCalendarSettings::GetReminderMinutes(away);
}
QString COptionsGoogleCalendarPage::GetGoogleSpeakerPhoneField() {
    return CGoogleCalendarSettings::GetGoogleSpeakerPhoneField();
}
QString COptionsGoogleCalendarPage::GetGoogleCoordinatorPhoneField() {
    return CGoogleCalendarSettings::GetGoogleCoordinatorPhoneField();
}
QString COptionsGoogleCalendarPage::GetGoogleCongregationPhoneField() {
    return CGoogleCalendarSettings::GetGoogleCongregationPhoneField();
}
int COptionsGoogleCalendarPage::GetMemoItemId(int item) {
    return CGoogleCalendarSettings::GetMemoItemId(item);
}

// The widgets are created without a parent and get one when their layouts are attached to a group
// box or to the page. Connecting the signals comes after the controls exist, and installing the
// event filter comes last, when the page can find its children.
void COptionsGoogleCalendarPage::buildControls() {
    m_sync = Check("syncCheck", "Automatically synchronize to your Google calendar");
    m_calendars = new QListWidget;
    m_calendars->setObjectName(QStringLiteral("calendarList"));
    m_authenticate = new QPushButton(QStringLiteral("Authenticate"));
    m_authenticate->setObjectName(QStringLiteral("authenticateButton"));
    auto* calendarLabel = new QLabel(QStringLiteral("Calendar to use:"));
    calendarLabel->setBuddy(m_calendars);
    auto* settings = new QGroupBox(QStringLiteral("Settings ..."));
    auto* settingsLayout = new QVBoxLayout(settings);
    settingsLayout->addWidget(m_sync);
    settingsLayout->addWidget(calendarLabel);
    settingsLayout->addWidget(m_calendars, 1);
    auto* authenticateRow = new QHBoxLayout;
    authenticateRow->addStretch(1);
    authenticateRow->addWidget(m_authenticate);
    settingsLayout->addLayout(authenticateRow);

    auto* notes = new QGroupBox(QStringLiteral("Notes ..."));
    auto* notesLayout = new QVBoxLayout(notes);
    notesLayout->addWidget(
        Note("You must have already created an account with Google in order to use this facility."));
    notesLayout->addWidget(
        Note("You must press \"Authenticate\" atleast once so that my routine has permission to "
             "access your Google calendars."));
    notesLayout->addWidget(
        Note("You will be asked for permission to access your calendars (via your web browser)."));

    m_homeReminder = Check("homeReminderCheck", "Home Talk reminder");
    m_awayReminder = Check("awayReminderCheck", "Away Talk reminder");
    m_homeMinutes = ReminderList("homeReminderList");
    m_awayMinutes = ReminderList("awayReminderList");
    auto* reminders = new QGroupBox(QStringLiteral("Reminders ..."));
    auto* remindersLayout = new QGridLayout(reminders);
    remindersLayout->addWidget(m_homeReminder, 0, 0);
    remindersLayout->addWidget(m_homeMinutes, 0, 1);
    remindersLayout->addWidget(m_awayReminder, 1, 0);
    remindersLayout->addWidget(m_awayMinutes, 1, 1);
    remindersLayout->setColumnStretch(1, 1);

    m_speakerPhone = PhoneList("speakerPhoneList", "SpeakerMem");
    m_coordinatorPhone = PhoneList("coordinatorPhoneList", "CoordMem");
    m_congregationPhone = PhoneList("congregationPhoneList", "CongMem");
    auto* mappings = new QGroupBox(QStringLiteral("Field Mappings ..."));
    auto* mappingsLayout = new QFormLayout(mappings);
    mappingsLayout->addRow(QStringLiteral("Speaker Phone:"), m_speakerPhone);
    mappingsLayout->addRow(QStringLiteral("Coordinator Phone:"), m_coordinatorPhone);
    mappingsLayout->addRow(QStringLiteral("Congregation Phone:"), m_congregationPhone);

    m_private = Check("privateCheck", "Set sensitivity to private");
    m_includeMemo = Check("includeMemoCheck", "");
    auto* includeMemoCaption = new CWrappingCheckCaption(
        QStringLiteral(
            "Use congregation memo details for the \"Where\" entry on the Google calendar (for home "
            "and away talk events)"),
        m_includeMemo);
    includeMemoCaption->setObjectName(QStringLiteral("includeMemoCaption"));
    m_customize = new QPushButton(QStringLiteral("Customize memo information"));
    m_customize->setObjectName(QStringLiteral("customizeMemoButton"));
    auto* other = new QGroupBox(QStringLiteral("Other ..."));
    auto* otherLayout = new QVBoxLayout(other);
    otherLayout->addWidget(m_private);
    auto* includeMemoRow = new QHBoxLayout;
    includeMemoRow->addWidget(m_includeMemo, 0, Qt::AlignTop);
    includeMemoRow->addWidget(includeMemoCaption, 1);
    otherLayout->addLayout(includeMemoRow);
    auto* customizeRow = new QHBoxLayout;
    customizeRow->addStretch(1);
    customizeRow->addWidget(m_customize);
    otherLayout->addLayout(customizeRow);

    m_apply = new QPushButton(QStringLiteral("Apply changes"));
    m_apply->setObjectName(QStringLiteral("applyChangesButton"));
    // Apply stays off until the user changes something; EnableApply(true) is what the handlers
    // below call for that.
    m_apply->setEnabled(false);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(settings, 1);
    left->addWidget(notes);
    auto* right = new QVBoxLayout;
    right->addWidget(reminders);
    right->addWidget(mappings);
    right->addWidget(other);
    right->addStretch(1);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_apply);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(bottom);

    // clicked, like activated of the combo boxes below, fires for user actions but not for
    // setChecked or setCurrentIndex. showValues can therefore fill these controls without
    // switching Apply on.
    for (QCheckBox* box : {m_sync, m_private, m_homeReminder, m_awayReminder})
        connect(box, &QCheckBox::clicked, this, [this] { EnableApply(true); });
    // readBack runs here so that m_values already holds the new mark; EnableApply then switches
    // the Customize button according to the box.
    connect(m_includeMemo, &QCheckBox::clicked, this, [this] {
        readBack();
        EnableApply(true);
    });
    for (QComboBox* combo :
         {m_homeMinutes, m_awayMinutes, m_speakerPhone, m_coordinatorPhone, m_congregationPhone})
        connect(combo, &QComboBox::activated, this, [this] { EnableApply(true); });
    // Unlike clicked and activated, currentRowChanged also fires when code changes the row. That
    // is why code that fills, clears or selects in this list holds a QSignalBlocker.
    connect(m_calendars, &QListWidget::currentRowChanged, this, [this] { EnableApply(true); });
    connect(m_authenticate, &QPushButton::clicked, this, &COptionsGoogleCalendarPage::OnAuthenticate);
    connect(m_apply, &QPushButton::clicked, this, &COptionsGoogleCalendarPage::OnApplyChanges);
    connect(m_customize, &QPushButton::clicked, this, &COptionsGoogleCalendarPage::OnCustomizeMemo);

    // Ctrl+R reaches the page whichever of its controls has the focus.
    installEventFilter(this);
    // findChildren searches the whole tree below the page, so it has to run after the layouts have
    // given the controls their parents. A control added later would need the filter installed
    // separately.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool COptionsGoogleCalendarPage::OnSetActive() {
    // Set up once per opening of the sheet, like a dialog's first showing.
    if (!m_initialised) {
        // The flag is set before the set-up starts, because OnInitDialog can show messages; an
        // activation arriving meanwhile does not start a second set-up. OnOK also relies on the
        // flag.
        m_initialised = true;
        OnInitDialog();
    }
    return CMFCPropertyPage::OnSetActive();
}

void COptionsGoogleCalendarPage::OnInitDialog() {
    m_values = CGoogleCalendarPageValues::Read();
    // The controls must show the stored values before LoadCalendarList runs, since that begins
    // with readBack. Without this call the blank controls would overwrite what Read has just
    // delivered.
    showValues();
    if (!m_values.calendar.isEmpty())
        LoadCalendarList();
    else
        CServices::message(QStringLiteral("Google calendar - Please click the \"Authenticate\" button!"),
                           MsgIcon::Information);
    // This second call covers the branches in which LoadCalendarList did not reach its own
    // showValues: no stored calendar, or a list that could not be read.
    showValues();
    m_apply->setEnabled(false);
    m_customize->setEnabled(m_values.includeMemo != 0);
}

void COptionsGoogleCalendarPage::showValues() {
    // Selecting the calendar below would otherwise emit currentRowChanged and switch Apply on
    // although the user changed nothing. The other controls need no blocker, as their connected
    // signals react to the user alone.
    const QSignalBlocker quietList(m_calendars);
    m_sync->setChecked(m_values.sync != 0);
    m_private->setChecked(m_values.privateSensitivity != 0);
    m_homeReminder->setChecked(m_values.homeReminder != 0);
    m_awayReminder->setChecked(m_values.awayReminder != 0);
    m_includeMemo->setChecked(m_values.includeMemo != 0);
    m_homeMinutes->setCurrentIndex(m_values.homeReminderIndex);
    m_awayMinutes->setCurrentIndex(m_values.awayReminderIndex);
    m_speakerPhone->setCurrentIndex(m_values.speakerPhone);
    m_coordinatorPhone->setCurrentIndex(m_values.coordinatorPhone);
    m_congregationPhone->setCurrentIndex(m_values.congregationPhone);
    // The calendar is looked up by its full name. If the list does not contain it, as before the
    // first load, the selection is left as it is.
    const QList<QListWidgetItem*> matches = m_calendars->findItems(m_values.calendar, Qt::MatchExactly);
    if (!matches.isEmpty()) m_calendars->setCurrentItem(matches.first());
}

// Brings m_values up to date with the controls. memoOrder and memoVisible are not touched here,
// because OnCustomizeMemo lets its dialog work on them directly.
void COptionsGoogleCalendarPage::readBack() {
    m_values.sync = m_sync->isChecked() ? 1 : 0;
    m_values.privateSensitivity = m_private->isChecked() ? 1 : 0;
    m_values.homeReminder = m_homeReminder->isChecked() ? 1 : 0;
    m_values.awayReminder = m_awayReminder->isChecked() ? 1 : 0;
    m_values.includeMemo = m_includeMemo->isChecked() ? 1 : 0;
    m_values.homeReminderIndex = m_homeMinutes->currentIndex();
    m_values.awayReminderIndex = m_awayMinutes->currentIndex();
    m_values.speakerPhone = m_speakerPhone->currentIndex();
    m_values.coordinatorPhone = m_coordinatorPhone->currentIndex();
    m_values.congregationPhone = m_congregationPhone->currentIndex();
    // Without a selection the chosen name stays as it is.
    if (const QListWidgetItem* item = m_calendars->currentItem()) m_values.calendar = item->text();
}

// Signing in goes through the web browser, which may cover the program. raise changes the stacking
// order and activateWindow asks for the keyboard focus; they act on the window that holds the
// page.
void COptionsGoogleCalendarPage::bringToFront() {
    window()->raise();
    window()->activateWindow();
}

bool COptionsGoogleCalendarPage::LoadCalendarList() {
    // Unsaved edits are collected first, because the showValues at the end rewrites the controls
    // from m_values and would otherwise undo them.
    readBack();
    QStringList names;
    QStringList ids;
    QString token;
    // The results arrive in local variables, so a failed call leaves the names, ids and token of
    // the last good load in place.
    if (!m_bridge.GetCalendarList(names, ids, token)) {
        bringToFront();
        // On Yes, OnAuthenticate is queued instead of called. It calls LoadCalendarList itself, so
        // a direct call would nest one level deeper with every failed attempt; this way the
        // present call returns false first.
        if (CServices::message(QStringLiteral("Failed to read calendar list. Try authenticating again?"),
                               MsgIcon::Question, MsgButtons::YesNo) == IDYES)
            QMetaObject::invokeMethod(this, &COptionsGoogleCalendarPage::OnAuthenticate,
                                      Qt::QueuedConnection);
        return false;
    }
    m_names = names;
    m_ids = ids;
    m_token = token;
    {
        // Clearing and refilling the list changes the current row several times. The blocker keeps
        // those changes from counting as a choice by the user; the inner braces end it before the
        // token is stored.
        const QSignalBlocker quiet(m_calendars);
        m_calendars->clear();
        for (int i = 0; i < m_names.size(); ++i) {
            auto* item = new QListWidgetItem(m_names[i], m_calendars);
            // The position in m_names and m_ids travels with the entry, so SaveSettings can find
            // the id without searching by name. Passing the list to the item's constructor has
            // already added the item and made the list its owner.
            item->setData(Qt::UserRole, i);
        }
        const QList<QListWidgetItem*> matches = m_calendars->findItems(m_values.calendar, Qt::MatchExactly);
        if (!matches.isEmpty()) {
            m_calendars->setCurrentItem(matches.first());
        } else if (m_calendars->count() > 0) {
            // The stored calendar is not among those received, so the first one takes its place,
            // both in m_values and in the selection. With an empty list the old name stays in
            // m_values.
            m_values.calendar = m_names.first();
            m_calendars->setCurrentRow(0);
        }
    }
    keepToken();
    showValues();
    return true;
}

// Stores the token in its encrypted form under "GoogleToken". An empty token skips the encryption
// and writes an empty text, which overwrites a value kept earlier; a failed encryption returns
// early and leaves the earlier value.
void COptionsGoogleCalendarPage::keepToken() {
    QString sealed;
    if (!m_token.isEmpty()) {
        m_app.GetToolsLibrary().EncryptDecryptText(sealed, m_token, true);
        // Never the token's own text: without the key nothing is kept.
        if (sealed.isEmpty()) return;
    }
    m_app.SetStringSetting(QStringLiteral("Options"), QStringLiteral("GoogleToken"), sealed);
}

void COptionsGoogleCalendarPage::OnAuthenticate() {
    QString accessToken;
    QString refreshToken;
    const bool signedIn = m_bridge.Authenticate(accessToken, refreshToken);
    // The page has no use for these two texts and empties them at once. The token it works with is
    // m_token, which LoadCalendarList receives along with the calendars.
    accessToken.clear();
    refreshToken.clear();
    if (!signedIn) {
        bringToFront();
        CServices::message(QStringLiteral("Google calendar - Failed to authenticate!"), MsgIcon::Information);
        return;
    }
    // The message of success waits for the list, because a completed sign-in alone does not show
    // that the calendars can be read. On failure LoadCalendarList has already asked the user what
    // to do.
    if (!LoadCalendarList()) return;
    bringToFront();
    CServices::message(
        QStringLiteral("You are now authorised and have access to the calendar list.\nYou can now "
                       "close down the Google redirection page in the browser."),
        MsgIcon::Information);
}

// Returns true if the sign-in was withdrawn or if there is no token to withdraw, and false for the
// other outcomes. The caller clears the chosen calendar on true, so a failure leaves that choice
// alone.
bool COptionsGoogleCalendarPage::RevokeToken() {
    const WaitCursor wait;
    if (m_token.isEmpty()) return true;
    const CCalendarTokenRevocation::Outcome outcome =
        m_revocation.Revoke(CCalendarTokenRevocation::Address(m_app), m_token);
    switch (outcome) {
    case CCalendarTokenRevocation::Outcome::Revoked:
        // The program's own copy goes too; the sign-in is withdrawn either way.
        m_bridge.DeleteToken();
        return true;
    case CCalendarTokenRevocation::Outcome::NoAddress:
        CServices::message(QStringLiteral("No address is set for withdrawing the calendar sign-in."),
                           MsgIcon::Information);
        return false;
    case CCalendarTokenRevocation::Outcome::NotSecure:
        CServices::message(QStringLiteral("The address for withdrawing the calendar sign-in must be an HTTPS "
                                          "address."),
                           MsgIcon::Error);
        return false;
    case CCalendarTokenRevocation::Outcome::BadAddress:
        CServices::message(QStringLiteral("Revoke error"), MsgIcon::Error);
        return false;
    case CCalendarTokenRevocation::Outcome::Failed:
        CServices::message(m_revocation.ErrorText(), MsgIcon::Error);
        return false;
    // This is the one failure that shows no message; the caller just sees false.
    case CCalendarTokenRevocation::Outcome::NoStatus:
        return false;
    case CCalendarTokenRevocation::Outcome::Refused:
        CServices::message(QStringLiteral("Revoke error: %1").arg(m_revocation.Status()), MsgIcon::Error);
        return false;
    }
    // Reached only if outcome holds a value outside the cases above; it counts as a failure.
    return false;
}

// Forgets the chosen calendar in m_values, in the stored settings and in the list. The two
// settings are written directly instead of through SaveSettings, so other edits on the page remain
// unsaved.
void COptionsGoogleCalendarPage::revokeOnKey() {
    m_values.calendar.clear();
    m_app.SetStringSetting(QStringLiteral("Preferences"), QStringLiteral("GoogleCalendar"), QString());
    m_app.SetStringSetting(QStringLiteral("Preferences"), QStringLiteral("GoogleCalendarID"), QString());
    m_names.clear();
    m_ids.clear();
    {
        const QSignalBlocker quiet(m_calendars);
        m_calendars->clear();
    }
    showValues();
    CServices::message(QStringLiteral("Revoked!"), MsgIcon::Information);
}

bool COptionsGoogleCalendarPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The test looks for Ctrl among the modifiers, so Ctrl+Shift+R matches too. The comparison
        // with m_passedKey lets a key press that was already handled pass on its way up through
        // the parents.
        if (key->key() == Qt::Key_R && (key->modifiers() & Qt::ControlModifier) && event != m_passedKey) {
            OnAuthenticate();
            if (RevokeToken()) {
                revokeOnKey();
                return true;
            }
            // The key goes on to the parents, whose filter is this one too: act once.
            m_passedKey = event;
            // The mark is removed once control is back in the event loop, after the key has
            // finished its way up. If it stayed, a later key event placed at the same address
            // would be taken for the old one.
            QMetaObject::invokeMethod(
                this, [this] { m_passedKey = nullptr; }, Qt::QueuedConnection);
        }
    }
    return CMFCPropertyPage::eventFilter(watched, event);
}

// Judges m_values and not the controls, so readBack has to come first, as it does in both callers.
// showMessage decides whether a refusal is explained to the user.
bool COptionsGoogleCalendarPage::ValidateSettings(bool showMessage) const {
    if (m_values.IsValid()) return true;
    if (showMessage) CServices::message(QStringLiteral("You must select a calendar to use!"), MsgIcon::Error);
    return false;
}

void COptionsGoogleCalendarPage::SaveSettings() {
    QString id;
    const QListWidgetItem* item = m_calendars->currentItem();
    // -1 stands for no selection. The position is also checked against m_ids, because the entries
    // are made from m_names and nothing here ensures that both lists have the same length.
    const int position = item ? item->data(Qt::UserRole).toInt() : -1;
    const bool chosen = item && position >= 0 && position < m_ids.size();
    if (chosen) id = m_ids[position];
    // A null pointer tells Save that no id is known, which keeps this case apart from a calendar
    // whose id is an empty text.
    m_values.Save(m_app, chosen ? &id : nullptr);
}

void COptionsGoogleCalendarPage::OnApplyChanges() {
    readBack();
    // After a refusal Apply stays enabled, so the user can pick a calendar and press it again.
    if (!ValidateSettings(true)) return;
    SaveSettings();
    m_apply->setEnabled(false);
}

void COptionsGoogleCalendarPage::OnOK() {
    // If the page was not opened, its controls were not filled from the settings, and saving them
    // would replace the stored values with blanks.
    if (!m_initialised) return;
    readBack();
    // Closing the sheet is not held up by a missing calendar: the check is silent, and invalid
    // values are simply not saved.
    if (ValidateSettings(false)) SaveSettings();
}

// Also brings the Customize button in line with the memo box, whatever the value of enable, since
// the memo details matter only while that box is ticked.
void COptionsGoogleCalendarPage::EnableApply(bool enable) {
    m_apply->setEnabled(enable);
    m_customize->setEnabled(m_includeMemo->isChecked());
}

void COptionsGoogleCalendarPage::OnCustomizeMemo() {
    CMemoOrderDlg dialog(this);
    // The dialog gets pointers to the arrays inside m_values, so what it changes there is already
    // in the working copy, waiting for SaveSettings. The result of DoModal is not examined, and
    // Apply is enabled however the dialog was closed.
    dialog.SetMemoArrays(&m_values.memoOrder, &m_values.memoVisible);
    dialog.SetFirstFiveOnly(true);
    dialog.DoModal();
    EnableApply(true);
}
