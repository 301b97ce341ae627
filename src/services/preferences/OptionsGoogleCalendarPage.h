/*
 * Declares the calendar page together with what it holds while the preferences are open: the
 * bridge to the calendar program, the object that withdraws the sign-in, and a working copy of the
 * settings. The static getters read the saved settings without a page, while the other methods
 * work on the open page and its unsaved values.
 */
#pragma once
#include "GoogleCalendarBridge.h"
#include "GoogleCalendarPageSettings.h"
#include "MFCPropertyPage.h"

#include <QStringList>

class CLumevoApp;
class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

// The "Google Calendar" page of the preferences: signing in through the
// calendar program, the calendar that receives the talks, synchronisation,
// reminders, privacy, the phone fields and the memo details of an event's
// place. Ctrl+R withdraws the sign-in.
class COptionsGoogleCalendarPage : public CMFCPropertyPage {
    Q_OBJECT
public:
    explicit COptionsGoogleCalendarPage(CLumevoApp& app, QWidget* parent = nullptr);

    static QString GetGoogleCalendar();
    static QString GetGoogleCalendarID();
    static int GetGoogleCalendarSync();
    static int GetGoogleSetHomeReminder();
    static int GetGoogleReminderHomeMins();
    static int GetGoogleSetAwayReminder();
    static int GetGoogleReminderAwayMins();
    static int GetGooglePrivateSensitivity();
    static int GetGoogleSpeakerPhoneIndex();
    static int GetGoogleCoordinatorPhoneIndex();
    static int GetGoogleCongregationPhoneIndex();
    static int GetGoogleIncludeMemoForWhere();
    static int GetReminderMinutes(bool away);
    static QString GetGoogleSpeakerPhoneField();
    static QString GetGoogleCoordinatorPhoneField();
    static QString GetGoogleCongregationPhoneField();
    static int GetMemoItemId(int item);

    // Tests trust their own server's certificate.
    void SetCaFile(const QString& path) { m_revocation.SetCaFile(path); }

    bool OnSetActive() override;
    void OnOK() override;

    bool LoadCalendarList();
    void OnAuthenticate();
    void OnApplyChanges();
    void OnCustomizeMemo();
    bool RevokeToken();
    // Checks m_values, so readBack must have run before.
    bool ValidateSettings(bool showMessage) const;
    void SaveSettings();
    void EnableApply(bool enable);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void OnInitDialog();
    void showValues();
    void readBack();
    void bringToFront();
    void revokeOnKey();
    void keepToken();

    CLumevoApp& m_app;
    CGoogleCalendarBridge m_bridge;
    CCalendarTokenRevocation m_revocation;
    // Edits gather here and reach the stored settings through SaveSettings.
    CGoogleCalendarPageValues m_values;
    // The token in plain text, as the last successful load delivered it; keepToken stores it
    // encrypted.
    QString m_token;
    // m_names and m_ids run in parallel: entry i of both describes the same calendar, and the list
    // items carry i. Replace or clear them together.
    QStringList m_names;
    QStringList m_ids;
    // Set on the first activation. Until then the controls hold no settings, and OnOK saves
    // nothing.
    bool m_initialised = false;
    const QEvent* m_passedKey = nullptr; // compared only, never used

    QCheckBox* m_sync = nullptr;
    QListWidget* m_calendars = nullptr;
    QCheckBox* m_private = nullptr;
    QCheckBox* m_homeReminder = nullptr;
    QCheckBox* m_awayReminder = nullptr;
    QPushButton* m_apply = nullptr;
    QComboBox* m_homeMinutes = nullptr;
    QComboBox* m_awayMinutes = nullptr;
    QComboBox* m_speakerPhone = nullptr;
    QComboBox* m_coordinatorPhone = nullptr;
    QComboBox* m_congregationPhone = nullptr;
    QCheckBox* m_includeMemo = nullptr;
    QPushButton* m_customize = nullptr;
    QPushButton* m_authenticate = nullptr;
};
