#pragma once
#include "DialogBase.h"

class CLumevoApp;
class QCheckBox;
class QComboBox;

// "Options" of the Send to Outlook dialog: which memo or notes field is sent
// as the speaker's, coordinator's and congregation's phone, the reminders of
// home and away talks and the sensitivity of the appointments. OK stores them
// in "ZVImporter"; Cancel stores nothing.
class CFieldMappingDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CFieldMappingDlg(CLumevoApp& app, QWidget* parent = nullptr);

    // The choices as columns of the talk queries; 0 where nothing is chosen.
    void GetPhoneColumns(int& speakerColumn, int& coordinatorColumn, int& congregationColumn) const;
    void GetReminderSettings(int& homeReminder, int& awayReminder, int& homeIndex, int& awayIndex) const;
    int GetPrivateSensitivity() const { return m_nPrivate; }

    // Minutes of each reminder index.
    static int ReminderMinutes(int index);

protected:
    void OnInitDialog() override;
    void accept() override;

private:
    void TakeValues();
    void EnableReminderLists();

    CLumevoApp& m_app;
    int m_nCongPhone = 0;
    int m_nCoordPhone = 0;
    int m_nSpeakerPhone = 0;
    int m_nHomeReminder = 1;
    int m_nAwayReminder = 1;
    int m_nHomeIndex = 3;
    int m_nAwayIndex = 3;
    int m_nPrivate = 0;
    QComboBox* m_homeList;
    QComboBox* m_awayList;
    QCheckBox* m_homeCheck;
    QCheckBox* m_awayCheck;
    QCheckBox* m_privateCheck;
    QComboBox* m_speakerList;
    QComboBox* m_coordList;
    QComboBox* m_congList;
};
