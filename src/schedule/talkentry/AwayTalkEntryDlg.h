#pragma once
#include "AwayTalkLists.h"
#include "CongregationRecord.h"
#include "DialogBase.h"
#include "MeetingTimeCache.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <memory>
#include <vector>

class CMyComboBox;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPoint;
class QPushButton;
class QTimeEdit;

// "Away Talk Entry": one away talk of a date, which local brother gives which
// talk at which congregation and when. The caller sets the values, runs it and
// reads them back after IDOK; "(None)" or no brother comes back as a single
// blank. The dialog stores nothing of the schedule; its talk list's context
// menu can add a talk to the brother's talks.
class CAwayTalkEntryDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CAwayTalkEntryDlg(QWidget* parent = nullptr);
    ~CAwayTalkEntryDlg() override;

    void SetTalkDate(const QDateTime& date) { m_dtTalkDate = date; }
    void SetBrother(const QString& brother) { m_strBrother = brother; }
    void SetCongregation(const QString& congregation) { m_strCongregation = congregation; }
    void SetTalkNumber(const QString& talkNumber) { m_strTalkNumber = talkNumber; }
    void SetTentative(bool bTentative) { m_bTentative = bTentative; }
    void SetOverrideTime(bool bOverride) { m_bOverrideTime = bOverride; }
    void SetMeetingTime(const QTime& time) { m_dtMeetingTime = time; }
    // TRUE: an existing away talk is shown.
    void SetEditMode(bool bEdit) { m_bEditMode = bEdit; }
    void SetUnavailableSpeakers(const QList<quint32>& ids) { m_arrUnavailableSpeakers = ids; }
    // For a new away talk only.
    void SetDefaultCongregation(const QString& congregation) { m_strDefaultCongregation = congregation; }

    QDateTime GetTalkDate() const { return m_dtTalkDate; }
    QString GetBrother() const { return m_strBrother; }
    QString GetCongregation() const { return m_strCongregation; }
    QString GetTalkNumber() const { return m_strTalkNumber; }
    bool GetTentative() const { return m_bTentative; }
    bool GetOverrideTime() const { return m_bOverrideTime; }
    QTime GetMeetingTime() const { return m_dtMeetingTime; }
    // The user went on with a brother who is not available on the date.
    bool IsUnavailableConfirmed() const { return m_bUnavailableConfirmed; }

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void BuildControls();
    void ControlsToMembers();
    void MembersToControls();
    void FillBrothers();
    void FillTalks();
    void FillCongregations();
    void FillTalkList(const CCongregationSpeakerRecord& brother);
    CCongregationSpeakerRecord* SelectedBrother() const;
    static int FindOrNone(const QComboBox* combo, const QString& name);

    void OnSelChangeCongregation();
    void OnSelChangeBrother();
    void OnSelChangeTalk();
    void OnOverrideTime();
    void OnContextMenu(QWidget* list, const QPoint& position);
    void OnAddToAssignedTalks();

    QDateTime m_dtTalkDate;
    QString m_strBrother;
    QString m_strCongregation;
    QString m_strTalkNumber;
    bool m_bTentative = false;
    bool m_bOverrideTime = false;
    QTime m_dtMeetingTime;
    bool m_bEditMode = false;
    QString m_strDefaultCongregation;
    QList<quint32> m_arrUnavailableSpeakers;
    bool m_bUnavailableConfirmed = false;

    int m_nCongregation = -1;
    int m_nBrother = -1;
    int m_nTalk = -1;
    QString m_strTheme;
    QString m_strNotes;
    QString m_strNotesLabel;
    bool m_bSpeakerTalksFirst = false;
    QString m_strNone;
    CAwayTalkTitles m_titles;
    CMeetingTimeCache m_timeCache;
    // The brother list's records; an entry's data is its index here.
    std::vector<std::unique_ptr<CCongregationSpeakerRecord>> m_brothers;

    CMyComboBox* m_brother;
    QComboBox* m_congregation;
    CMyComboBox* m_talk;
    QLineEdit* m_theme;
    QPushButton* m_digitalMedia;
    QDateEdit* m_date;
    QTimeEdit* m_meetingTime;
    QCheckBox* m_overrideTime;
    QLabel* m_notesLabel;
    QLineEdit* m_notes;
    QCheckBox* m_tentative;
};
