#pragma once
#include "JournalRecord.h"
#include "MFCPropertyPage.h"
#include "ScheduleData.h"
#include "ScheduleFind.h"
#include "SummaryInfoSettings.h"
#include "TalkThemes.h"

#include <QDate>

class CGridCtrl;
class CHomeAwayTalksImport;
class CHomeTalkEntryDlg;
class CMyMonthCalCtrl;
class ICalendarBridge;
class CTalkHistoryData;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPoint;
class QPushButton;
class QTimer;

// The "Away/Home Talks" page of the maintenance sheet: the talk schedule on a
// month calendar from 1980 to 2050 with its marked days and journal tool tips,
// the selected date's summary, a find over the whole schedule, and the
// calendar's journal commands. The schedule is read each time the page is
// entered and freed when it is left.
class CHomeAwayMaintPage : public CMFCPropertyPage {
    Q_OBJECT
public:
    static constexpr int FirstYear = 1980;
    static constexpr int LastYear = 2050;

    explicit CHomeAwayMaintPage(QWidget* parent = nullptr);
    ~CHomeAwayMaintPage() override;

    bool OnSetActive() override;
    bool OnKillActive() override;
    void SetTalkHistoryData(CTalkHistoryData* pData) { m_schedule.m_pTalkHistoryData = pData; }
    // The calendar program, not owned; without one nothing goes to the calendar.
    void SetCalendarBridge(ICalendarBridge* bridge);
    ICalendarBridge* GetCalendarBridge() const { return m_pCalendarBridge; }
    // Whether changes of the schedule go to the calendar at once: a bridge and "GoogleCalendarSync".
    bool IsCalendarSyncOn() const;

    // The schedule's operations; after a change of the day records the caller
    // runs SelectCurrentDay, UpdateControls and RefreshDayStates.
    void LoadSchedule();
    void SetCurrentDate(const QDate& date);
    void SelectCurrentDay();
    void SelectEntryAt(int nIndex);
    void RefreshDayStates();
    void UpdateControls();
    void FillSummaryGrid();

    void OnFind();
    void OnFindNext();
    // A search as the find dialog gives it.
    void StartFind(int kind, int match, const QString& text, int number);
    void OnTodayOnwards();
    void OnSelChangeEntryMode();
    void OnSelChangeMonth();
    void OnSelChangeYear();
    void OnCalendarSelChange(const QDate& date);
    void OnAddJournalEntry();
    void OnEditJournalEntry(int index);
    void OnDeleteJournalEntry(int index);
    // The entry commands on the selected day (HomeAwayMaintPageEntry.cpp): each
    // stores or deletes the date's home and away talks as one change, then
    // keeps the talk history, the day records and the calendar in step.
    void OnNewEntry();
    void OnModifyEntry();
    void OnDeleteEntry();
    // A double click at that point of the calendar: an entry for the selected day.
    void OnCalendarDblClk(const QPoint& point);
    // The scheduled date before or after the selected day. Throws CDBException.
    bool FindNeighbourDate(bool bPrevious, QString& strKey, QDate& date);
    // The selected day's day record read back, brought up to date or removed.
    // The first two throw CDBException.
    void LoadCurrentEntry();
    void UpdateCurrentEntry(const CTalkEntryRecord* pEntry);
    void RemoveCurrentEntry();
    // The schedule as a tab-delimited file and back (HomeAwayMaintPageFile.cpp).
    void OnExport();
    void OnImport();
    // Sends the whole schedule the page holds to the calendar, showing the
    // calendar program's progress meanwhile.
    void OnUpdateGoogleCalendar();
    // Shows the progress the calendar program writes into the running request.
    void OnTimer();

    const CScheduleData& Schedule() const { return m_schedule; }
    const JournalDayMap& JournalDays() const { return m_journalDays; }
    const CTalkEntryRecord* CurrentEntry() const { return m_pCurrentEntry; }
    QDate CurrentDate() const { return m_dtCurrentDate; }
    const CSummaryInfoSettings& SummarySettings() const { return m_summary; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ControlsToMembers();
    void MembersToControls();
    void FindNextEntry();
    void FitSummaryColumns();
    void OnJournalCommand(int command, int entry);
    void OnJournalMenu(QMenu* menu);
    // Opens the scheduled date before or after the selected one for modification
    // once this command has returned; without one says so and stays.
    void MoveToNeighbourDate(bool bPrevious);
    // Whether the dialog offers "< Previous" and "Next >"; false after showing a database error.
    bool EnableNeighbourDates(CHomeTalkEntryDlg& dialog);
    // Empties the tables first when replacing, then inserts every row read, all
    // in one transaction; false when nothing was changed. allImported: no insert failed.
    bool InsertImportedEntries(const CHomeAwayTalksImport& import, bool replace, bool& allImported);

    CScheduleData m_schedule;
    CScheduleFind m_find;
    CSummaryInfoSettings m_summary;
    TalkThemeMap m_mapTalkThemes;
    JournalDayMap m_journalDays;
    CTalkEntryRecord* m_pCurrentEntry = nullptr;
    QDate m_dtCurrentDate;
    QString m_strCurrentKey;
    ICalendarBridge* m_pCalendarBridge = nullptr;
    // The request of the running whole-schedule update, empty otherwise.
    QString m_strCalendarRequestFile;
    QTimer* m_calendarTimer;
    // The congregation New Entry saved last, offered again with "ReuseCong".
    QString m_strLastCongregation;

    QComboBox* m_month;
    QComboBox* m_year;
    CMyMonthCalCtrl* m_calendar;
    QPushButton* m_updateGoogleCalendar;
    QComboBox* m_entryMode;
    QCheckBox* m_todayOnwards;
    CGridCtrl* m_grid;
    QLabel* m_noSummary;
    QPushButton* m_findButton;
    QPushButton* m_findNext;
    QPushButton* m_import;
    QPushButton* m_export;
    QPushButton* m_modifyEntry;
    QPushButton* m_newEntry;
    QPushButton* m_deleteEntry;
};
