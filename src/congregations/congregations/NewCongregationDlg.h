#pragma once
#include "CongregationRecord.h"
#include "DialogBase.h"
#include "NewCongregationValues.h"

class CNameEdit;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTimeEdit;
class QToolButton;
class QWidget;

// "New Congregation Entry": every column of a new congregation, or, given a
// record (memo mode), the notes and memos of a congregation and its coordinator
// beside its details shown read-only. It writes nothing; the caller stores
// what OK returns.
class CNewCongregationDlg : public CDialogBase {
    Q_OBJECT
public:
    static constexpr int MaxNameLength = 100;
    static constexpr int MaxMemoLength = 50;
    static constexpr int MaxCoordinatorNotesLength = 100;

    explicit CNewCongregationDlg(QWidget* parent = nullptr);

    // A record, not owned, switches to memo mode; call before the dialog is shown.
    void SetRecord(CCongregationRecord* record) { m_pRecord = record; }

    QString GetCongregation() const { return m_values.Congregation; }
    QString GetCoordinator() const { return m_values.Coordinator; }
    QString GetNotes() const { return m_values.Notes; }
    QString GetCoordinatorNotes() const { return m_values.CoordinatorNotes; }
    QString GetMemo(int index) const { return m_values.GetMemo(index); }
    QString GetCoordinatorMemo(int index) const { return m_values.GetCoordinatorMemo(index); }
    QString GetTimeChanges() const { return m_values.TimeChanges; }
    QString GetLocalSql() const { return m_values.GetLocalSql(); }
    QString GetLastInvitedSql() const { return m_values.GetLastInvitedSql(); }
    QString GetMeetingTimeText() const { return m_values.GetMeetingTimeText(); }
    const CNewCongregationValues& GetValues() const { return m_values; }

    // OK: checks the name, that it is new (new mode only) and the coordinator.
    void accept() override;
    void OnMeetingTimeChanges();

protected:
    void OnInitDialog() override;

private:
    // Controls to values when saving, values to controls otherwise.
    void DoDataExchange(bool save);
    // Memo mode: the row of details cannot be changed.
    void DisableDetailControls();

    CNewCongregationValues m_values;
    CCongregationRecord* m_pRecord = nullptr; // not owned

    QWidget* m_details;
    CNameEdit* m_congregation;
    QCheckBox* m_local;
    CNameEdit* m_coordinator;
    QTimeEdit* m_meetingTime;
    QToolButton* m_meetingTimeButton;
    QDateEdit* m_lastInvited;
    QLabel* m_notesLabel;
    QLineEdit* m_notes;
    QLabel* m_memoLabels[CNewCongregationValues::MemoCount];
    QLineEdit* m_memos[CNewCongregationValues::MemoCount];
    QLabel* m_coordinatorNotesLabel;
    QLineEdit* m_coordinatorNotes;
    QLabel* m_coordinatorMemoLabels[CNewCongregationValues::MemoCount];
    QLineEdit* m_coordinatorMemos[CNewCongregationValues::MemoCount];
};
