#pragma once
#include "CongregationRecord.h"
#include "ReportRow.h"
#include "ReportSetup.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The setup of a Congregations List: the simple list's sort, the report mode with its
// chosen talk numbers or congregations, the date check and the sixteen label texts.
class CCongregationsSetup : public CReportSetup {
public:
    static constexpr int SimpleMode = 0;
    static constexpr int ByTalkNumberMode = 1;
    static constexpr int ByCongregationMode = 2;
    static constexpr int LabelCount = 16;

    bool SortAscending = false;
    bool SortByCongregation = false;
    bool SortByLastInvited = false;
    int ReportMode = 0;
    QStringList Selection;
    QString LabelCong;
    QString LabelInvited;
    QString LabelCoord;
    QString LabelTime;
    QString LabelSpeakers;
    QString LabelTalkNo;
    QString LabelNone;
    QString LabelRecSep;
    QString LabelNotes;
    QString LabelLastTalkNo;
    QString LabelAvailTalks;
    QString LabelFavTalks;
    QString LabelOldTalks1;
    QString LabelOldTalks2;
    QString LabelNotAvailable;
    QString LabelNotHeard;
    bool CheckDates = false;
    int NumMonths = 0;
    bool ShowBooked = false;

    // The labels in field order, with their keys in the label file.
    static const char* const LabelKeys[LabelCount];
    QString* Labels(int i) {
        QString* labels[LabelCount] = {&LabelCong,      &LabelInvited,    &LabelCoord,        &LabelTime,
                                       &LabelSpeakers,  &LabelTalkNo,     &LabelNone,         &LabelRecSep,
                                       &LabelNotes,     &LabelLastTalkNo, &LabelAvailTalks,   &LabelFavTalks,
                                       &LabelOldTalks1, &LabelOldTalks2,  &LabelNotAvailable, &LabelNotHeard};
        return labels[i];
    }
    const QString& Label(int i) const { return *const_cast<CCongregationsSetup*>(this)->Labels(i); }
};

// A congregation of the simple list or of the report by congregations, with its speakers.
class CCongregationListRow : public CReportRow, public CCongregationRecord {
public:
    // A report file keeps the date but not whether it was booked.
    bool BookedKnown = true;
};

// A talk number of the report by talk numbers with the speakers who give it; Speakers and
// Congregations are parallel.
class CTalkSpeakersRecord : public CReportRow {
public:
    QString TalkNumber;
    QString Theme;
    QStringList Speakers;
    QStringList Congregations;
};

// Three-way comparisons of the last invited dates; an invalid date is neither earlier nor later.
int CompareLastInvitedAscending(const CCongregationRecord& a, const CCongregationRecord& b);
int CompareLastInvitedDescending(const CCongregationRecord& a, const CCongregationRecord& b);

// The label with its first "%d" replaced by the number of months; nothing else of it is read as a format.
QString FormatMonthsLabel(const QString& label, int months);
