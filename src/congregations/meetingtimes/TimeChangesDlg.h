#pragma once
#include "DialogBase.h"
#include "TimeChangesValues.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTimeEdit;

// "Time Changes Manager": a congregation's meeting time, the date it is valid
// from and its scheduled changes, as the stored time-changes text. It reads and
// writes no table; the caller stores what OK returns.
class CTimeChangesDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CTimeChangesDlg(QWidget* parent = nullptr);

    void SetTimeChanges(const QString& text) { m_values.Text = text; }
    void SetMeetingTime(const QTime& time) { m_values.MeetingTime = time; }
    QString GetTimeChanges() const { return m_values.Text; }
    void GetMeetingTime(QTime& time) const { time = m_values.MeetingTime; }
    int GetChangeCount() const { return m_values.GetChangeCount(); }

    void accept() override;
    void UpdateControls();

protected:
    void OnInitDialog() override;

private:
    // Controls to values when saving, values to controls otherwise.
    void DoDataExchange(bool save);
    void OnChangeCount();
    void OnNoChanges();

    CTimeChangesValues m_values;

    QTimeEdit* m_meetingTime;
    QDateEdit* m_validFrom;
    QCheckBox* m_noChanges;
    QComboBox* m_count;
    QLabel* m_rowLabels[CTimeChangesValues::Rows];
    QComboBox* m_months[CTimeChangesValues::Rows];
    QTimeEdit* m_times[CTimeChangesValues::Rows];
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_help;
};
