#pragma once
#include "SummaryInfoSettings.h"
#include "TalkEntryRecord.h"
#include "TalkThemes.h"

#include <QList>
#include <QString>
#include <QStringList>

// The selected date's summary on the Away/Home Talks page: a bold label and a
// value per row, for the items the preferences show, in their order.
struct SummaryRow {
    QString label;
    QString value;
    bool operator==(const SummaryRow&) const = default;
};

class CScheduleSummary {
public:
    // The item that lists the away talks, two rows each.
    static constexpr int AwayTalksItem = 3;

    // Rows for the entry; in entry mode 1 only the away talks. None without an entry.
    static int CountSummaryRows(const CTalkEntryRecord* entry, int entryMode,
                                const CSummaryInfoSettings& settings);
    // labels: the 19 item labels by id ("Away %d:" for the away talks); memos: the speaker's five.
    static QList<SummaryRow> BuildRows(const CTalkEntryRecord& entry, int entryMode,
                                       const CSummaryInfoSettings& settings, const TalkThemeMap& themes,
                                       const QStringList& labels, const QStringList& memos);
    // The item labels in the interface and database languages.
    static QStringList ItemLabels();
    // "theme (number)", "???" for a number without a title; a placeholder's title alone.
    static QString TalkText(int talkNumber, const TalkThemeMap& themes);
    // memo1 to memo5 of the speaker's [Congregation Speakers] row; five empty
    // values for no speaker or congregation (empty or " "), no row or a failed query.
    static QStringList GetSpeakerMemos(const QString& speaker, const QString& congregation);
};
