#pragma once
#include "CongregationRecord.h"
#include "DialogBase.h"
#include "MeetingTimeCache.h"
#include "TalkEntryRecord.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTime>
#include <memory>
#include <vector>

class CGridCtrl;
class CMyComboBox;
class CTalkHistoryData;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPoint;
class QPushButton;
class QTimeEdit;

// "Home Talk Entry": edits one meeting date on a private copy of its day record
// (congregation and speaker, talk, meeting time and its override, the ten
// duties, the tentative flag) with the away talks of the date. Leaving with OK,
// "< Previous" or "Next >" checks the lists and the speaker's availability,
// copies the choices into the record ("(None)" as a single blank) and, when
// "Duplicate" is set, offers the conflicts found. DoModal answers IDOK,
// IDCANCEL, ResultPrevious or ResultNext; the caller stores the record.
// In away-only mode the home part is hidden, neither checked nor copied back.
class CHomeTalkEntryDlg : public CDialogBase {
    Q_OBJECT
public:
    static constexpr int ResultPrevious = 1000;
    static constexpr int ResultNext = 1001;

    explicit CHomeTalkEntryDlg(QWidget* parent = nullptr);
    ~CHomeTalkEntryDlg() override;

    void SetTalkDate(const QDateTime& date) { m_dtDate = date; }
    void SetDefaultCongregation(const QString& congregation) { m_strDefaultCongregation = congregation; }
    // Before SetTalkEntry: the copy depends on the mode.
    void SetAwayTalksOnly(bool bAwayOnly) { m_bAwayOnly = bAwayOnly; }
    void SetModifyMode(bool bModify) { m_bModify = bModify; }
    void SetTalkHistoryData(CTalkHistoryData* pData) { m_pTalkHistoryData = pData; }
    void EnablePreviousNext(bool bPrevious, bool bNext) {
        m_bPreviousEnabled = bPrevious;
        m_bNextEnabled = bNext;
    }
    // Copies the caller's day record; the away talks come with state 0 (unchanged).
    void SetTalkEntry(const CTalkEntryRecord& entry);
    // The dialog's own record, valid while the dialog lives.
    CTalkEntryRecord* GetTalkEntry() const { return m_pEntry.get(); }

    // Empties the list, then appends every conflict of the entry; true when there is one.
    bool CheckConflicts(QStringList& lines);
    // The commit step of OK, Previous and Next: false keeps the dialog open.
    bool ConfirmConflicts();

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void BuildControls();
    void ControlsToMembers();
    void MembersToControls();
    void FillLists();
    void FillTalkTitles();
    void FillCongregations();
    void FillSpeakers();
    void LoadCongregationSpeakers(CCongregationRecord& congregation);
    void FillTalkList(const CCongregationSpeakerRecord* pSpeaker);
    void LoadUnavailableSpeakerIds();
    void FillNewDate();
    void FillExistingDate();
    void RearrangeForAwayOnly();
    void ShowCongregationNotes();
    void UpdateControlStates();
    QTime LocalMeetingTime() const;
    CCongregationRecord* SelectedCongregation() const;
    const CCongregationSpeakerRecord* SelectedSpeaker() const;
    // Selects the item of that name, "(None)" when the list has none.
    static int FindOrNone(const QComboBox* combo, const QString& name);
    QString SelectedName(const QComboBox* combo, int index) const;

    void OnSelChangeCongregation();
    void OnSelChangeSpeaker();
    void OnSelChangeTalk();
    void OnOverrideTime();
    void OnPrevious();
    void OnNext();
    void OnContextMenu(QWidget* list, const QPoint& position);

    // The away talks grid and the talk history panel beside the home part.
    void SetupAwayTalksGrid();
    void FillAwayTalks();
    void FillAwayRow(int row, const CAwayTalkRecord& talk);
    void LoadUnavailableLocalSpeakers();
    void MarkUnavailableAwayBrothers();
    void SetAwayRowStyle(int row, const QColor& colour, int weight);
    CAwayTalkRecord* AwayTalkOfRow(int row) const;
    QList<int> SelectedAwayRows() const;
    void OnNewAwayTalk();
    void OnModifyAwayTalk();
    void OnDeleteAwayTalk();
    void OnDblClickAwayTalks(int row);

    void SetupTalkHistoryGrid();
    void FillTalkHistory();
    // By the grid's sort column and direction, or by those given.
    void SortTalkHistory();
    void SortTalkHistory(int column, bool ascending);
    void MarkTalkHistory(const QStringList& favourites, const QStringList& offered);
    void MoveTalkHistoryRow(int target, int source);
    void SelectTalk(const QString& talkNumber);
    void FreeTalkHistoryDates();
    void OnClickTalkHistory(int row, int column);
    void OnRClickTalkHistory(int row, int column);
    void OnAddToAssignedTalks();
    void OnLastGivenBy();
    CCongregationSpeakerRecord* SelectedSpeakerRecord() const;

    std::unique_ptr<CTalkEntryRecord> m_pEntry;
    QDateTime m_dtDate;
    QTime m_dtMeetingTime;
    int m_bOverrideTime = 0;
    int m_bTentative = 0;
    int m_nCongregation = -1;
    int m_nSpeaker = -1;
    int m_nTalk = -1;
    int m_nChairman = -1;
    int m_nReader = -1;
    int m_nConductor = -1;
    int m_nHospitality = -1;
    int m_nInterpreter = 0;
    int m_nHost = 0;
    int m_nCoHost = 0;
    int m_nCustom1 = 0;
    int m_nCustom2 = 0;
    int m_nCustom3 = 0;
    QString m_strTheme;
    QString m_strCongregationNotes;
    QString m_strSpeakerNotes;
    QString m_strCongregationNotesLabel;
    QString m_strSpeakerNotesLabel;
    bool m_bModify = false;
    bool m_bAwayOnly = false;
    bool m_bPreviousEnabled = false;
    bool m_bNextEnabled = false;
    QString m_strDefaultCongregation;
    CTalkHistoryData* m_pTalkHistoryData = nullptr;
    QString m_strNone;
    QHash<QString, QString> m_mapTalkThemes;
    QHash<QString, QString> m_mapDigitalMedia;
    // Every listed talk number but "1000", ascending.
    QStringList m_arrTalkNumbers;
    QList<quint32> m_arrUnavailableIds;
    QHash<QString, QString> m_mapUnavailableLocal;
    // The talk of the history row last right-clicked, and that row.
    QString m_strPickedTalk;
    int m_nPickedRow = -1;
    QColor m_crFavourite;
    QColor m_crOffered;
    bool m_bSpeakerTalksFirst = false;
    bool m_bDefaultChairman = false;
    bool m_bDefaultReader = false;
    bool m_bDefaultConductor = false;
    bool m_bDefaultHospitality = false;
    CMeetingTimeCache m_timeCache;
    // The congregation list's records; an item's data is its index here.
    std::vector<std::unique_ptr<CCongregationRecord>> m_congregations;

    QGroupBox* m_homeGroup;
    QComboBox* m_congregation;
    CMyComboBox* m_speaker;
    QDateEdit* m_date;
    QTimeEdit* m_meetingTime;
    QPushButton* m_overrideTime;
    QPushButton* m_digitalMedia;
    CMyComboBox* m_talk;
    QLineEdit* m_theme;
    QComboBox* m_chairman;
    QComboBox* m_interpreter;
    QLabel* m_custom1Label;
    QComboBox* m_custom1;
    QComboBox* m_conductor;
    QComboBox* m_host;
    QLabel* m_custom2Label;
    QComboBox* m_custom2;
    QComboBox* m_reader;
    QComboBox* m_coHost;
    QLabel* m_custom3Label;
    QComboBox* m_custom3;
    QComboBox* m_hospitality;
    QLabel* m_speakerNotesLabel;
    QLineEdit* m_speakerNotes;
    QLabel* m_congregationNotesLabel;
    QLineEdit* m_congregationNotes;
    QCheckBox* m_tentative;
    QGroupBox* m_awayGroup;
    CGridCtrl* m_gridAwayTalks;
    QLabel* m_noAwayTalks;
    QPushButton* m_newAwayTalk;
    QPushButton* m_modifyAwayTalk;
    QPushButton* m_deleteAwayTalk;
    QPushButton* m_ok;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_cancel;
    QPushButton* m_help;
    QLabel* m_talkHistoryHeading;
    CGridCtrl* m_gridTalkHistory;
    QLabel* m_talkHistoryLegend;
};
