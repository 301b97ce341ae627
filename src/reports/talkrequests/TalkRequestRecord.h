#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

// One talk of the talk request list with the speakers who give it and its
// history lines. The speaker lists are index-parallel: entry i of each
// describes the same speaker.
struct CTalkRequestRecord {
    int TalkNumber = 0;
    QString Theme;
    QDateTime LastHeard;
    QStringList SpeakerLines;
    QStringList HistoryLines;
    QStringList SpeakerNames;
    QStringList SpeakerCongregations;
    QStringList SpeakerUnavailable; // "1": currently not available

    // Index of the first speaker line with that text; -1 when none.
    int FindSpeakerLine(const QString& line) const { return int(SpeakerLines.indexOf(line)); }
};
