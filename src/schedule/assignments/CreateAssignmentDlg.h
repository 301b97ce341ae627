#pragma once
#include "CreateAssignment.h"
#include "DialogBase.h"

#include <QDate>

class CMyMonthCalCtrl;
class QCheckBox;
class QLineEdit;

// "Create assignment": gives a requesting speaker a home date. The calendar
// starts at today and shows in bold the coming days that have a home talk
// with a talk; OK checks the speaker's availability and the conflicts, then
// writes the proposal into the date's home row or a new one.
class CCreateAssignmentDlg : public CDialogBase {
    Q_OBJECT
public:
    // Reads the scheduled days already.
    explicit CCreateAssignmentDlg(QWidget* parent = nullptr);

    // Before DoModal; written unchanged into [Home Talks].
    void SetSpeaker(const QString& speaker) { m_strSpeaker = speaker; }
    void SetCongregation(const QString& congregation) { m_strCongregation = congregation; }
    void SetTalk(int talkNumber, const QString& theme);

    CMyMonthCalCtrl* Calendar() const { return m_calendar; }
    const CExistingAssignment& Existing() const { return m_existing; }
    // As a click on the calendar does.
    void OnSelChangeCalendar(const QDate& date);

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void LoadExisting();
    void RefreshBoldDays();
    QString TalkText(const QString& number, const QString& theme) const;

    QLineEdit* m_existingSpeaker;
    QLineEdit* m_existingCongregation;
    QLineEdit* m_existingTalk;
    QCheckBox* m_existingTentative;
    QLineEdit* m_proposedSpeaker;
    QLineEdit* m_proposedCongregation;
    QLineEdit* m_proposedTalk;
    QCheckBox* m_proposedTentative;
    CMyMonthCalCtrl* m_calendar;

    QString m_strSpeaker;
    QString m_strCongregation;
    QString m_strTalk;
    int m_nTalkNumber = 0;
    QDate m_dtSelected;
    CExistingAssignment m_existing;
    QHash<QString, QString> m_scheduledDays;
};
