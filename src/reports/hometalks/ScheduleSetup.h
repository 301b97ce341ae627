#pragma once
#include "ReportRow.h"
#include "ReportSetup.h"
#include "TalkEntryRecord.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The setup of a Home Talks report. Flags are 0 or 1, colours stored colours
// (0x02BBGGRR), -1 for each part of a period date that was invalid.
class CScheduleSetup : public CReportSetup {
public:
    int ShowHorzGrid = 0;
    int ShowVertGrid = 0;
    int DisplayAll = 0;
    int IncludeAwayTalks = 0;
    int IncludeReaders = 0;
    int IncludeChairmen = 0;
    int IncludeHospitality = 0;
    int IncludeConductor = 0;
    int IncludeInterpreter = 0;
    int HighlightTentative = 0;
    int IncludeHomeTalkNumber = 0;
    int IncludeCustomBrotherAssignment = 0;
    int FromDay = 0, FromMonth = 0, FromYear = 0;
    int ToDay = 0, ToMonth = 0, ToYear = 0;
    quint32 TextColourCR = 0;
    quint32 TentativeTextColourCR = 0;
    quint32 BackRowEvenColourCR = 0;
    quint32 BackRowOddColourCR = 0;
    QString ReportTitle;
    QString HeadingDate;
    QString HeadingSpeaker;
    QString HeadingTheme;
    QString HeadingFrom;
    QString HeadingChairman;
    QString HeadingReader;
    QString HeadingAwaySpeaker;
    QString HeadingHospitality;
    QString HeadingConductor;
    QString HeadingInterpreter;
    QString HeadingCustomBrotherAssignment;

    static constexpr int HeadingCount = 12;
    // The twelve texts in the order above, for the heading list and the labels file.
    QString* Heading(int index);
    const QString* Heading(int index) const { return const_cast<CScheduleSetup*>(this)->Heading(index); }
    static QString HeadingKey(int index);
};

// One row of a Home Talks report: a meeting date with the away talks of that date.
class CHomeTalksRow : public CReportRow, public CTalkEntryRecord {
public:
    CHomeTalksRow() = default;
    // Both dates start as the zero the loader made once for all its rows.
    explicit CHomeTalksRow(const QDateTime& zero) : CTalkEntryRecord(zero) {}
};
