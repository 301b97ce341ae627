#pragma once
#include "DialogBase.h"
#include "SpeakerAvailability.h"

#include <QSet>

class CMyMonthCalCtrl;
class QCheckBox;

// "Speaker Availability": the days, from today on, on which one speaker cannot
// come, drawn bold and toggled by a double click, and whether he is not
// available at all. OK writes them; when that fails the dialog stays open with
// the user's marks.
class CSpeakerAvailabilityDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CSpeakerAvailabilityDlg(QWidget* parent = nullptr);

    void SetSpeakerId(int id) { m_dates.SetSpeakerId(id); }
    void SetNotAvailable(bool notAvailable) { m_bNotAvailable = notAvailable; }
    // After OK.
    bool IsNotAvailable() const { return m_bNotAvailable; }

    // The days the calendar draws bold at present.
    const QSet<QDate>& GetBoldDays() const { return m_boldDays; }
    const CSpeakerAvailability& GetDates() const { return m_dates; }

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void RefreshDayStates();
    void OnSelChangeCalendar(const QDate& date);
    void OnDblClkCalendar(const QPoint& position);
    void OnClearAllDates();

    CSpeakerAvailability m_dates;
    bool m_bNotAvailable = false;
    QString m_strSelectedDate;
    QSet<QDate> m_boldDays;
    CMyMonthCalCtrl* m_calendar;
    QCheckBox* m_notAvailable;
};
