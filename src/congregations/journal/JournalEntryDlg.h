#pragma once
#include "DialogBase.h"

#include <QDateTime>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;

// Adds or edits one journal entry: congregation, memo, the important flag, and
// whether and on which day it shows on the talk calendar. The values are set
// before the dialog runs and read after it ended with OK; the dialog reads the
// congregations and the default memo texts but writes no journal row.
class CJournalEntryDlg : public CDialogBase {
    Q_OBJECT
public:
    static constexpr int MaxEntryLength = 255;

    explicit CJournalEntryDlg(QWidget* pParent = nullptr);
    ~CJournalEntryDlg() override;

    // Edit mode shows "Edit Journal Entry" and the preset congregation; a fixed
    // calendar date can change neither the date nor whether it shows on the calendar.
    void SetEditMode(bool bEdit, bool bFixedCalendarDate);
    void SetCongregation(const QString& congregation) { m_strCongregation = congregation; }
    QString GetCongregation() const { return m_strCongregation; }
    void SetEntry(const QString& entry) { m_strEntry = entry; }
    QString GetEntry() const { return m_strEntry; }
    void SetImportantFlag(bool flag) { m_bImportant = flag; }
    bool GetImportantFlag() const { return m_bImportant; }
    void SetCalendarFlag(bool flag) { m_bCalendarFlag = flag; }
    bool GetCalendarFlag() const { return m_bCalendarFlag; }
    void SetCalendarDate(const QDateTime& date) { m_dtCalendarDate = date; }
    void GetCalendarDate(QDateTime& date) const { date = m_dtCalendarDate; }

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void ValuesToControls();
    void ControlsToValues();
    void SelectCongregation();
    void LoadMemoDefaults();
    void OnCalendarFlag();
    void OnOptions();

    QString m_strCongregation;
    QString m_strEntry;
    bool m_bImportant = false;
    bool m_bCalendarFlag = false;
    QDateTime m_dtCalendarDate;
    bool m_bEdit = false;
    bool m_bFixedCalendarDate = false;

    QComboBox* m_congregation;
    QComboBox* m_memo;
    QCheckBox* m_important;
    QCheckBox* m_showOnCalendar;
    QDateEdit* m_calendarDate;
    QPushButton* m_options;
};
