#pragma once
#include "TalkRequestRecord.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class CDatabase;
class CLumevoApp;

// The pictures of the talk request tree, by image index.
enum TalkRequestImage {
    TalkImageBlank = 0,
    TalkImageMedia,
    TalkImageNote,
    TalkImageExcluded,
    TalkImageDetail,
    TalkImageHeading
};

// What the list is built from: the window's filter values.
struct CTalkRequestFilter {
    QDate NotHeardSince;
    QString TalkLimit;               // the chosen maximum talk number as listed
    bool CongregationChosen = false; // false for "<No filter>"
    QString TalkFilter;              // the congregation when chosen
    int FilterMode = 0;              // 0 none, 1 category, 2 speaker
    // The category code or the speaker of the selected filter entry; none
    // when no entry is selected, which builds as without that filter.
    std::optional<QString> FilterValue;
    int TalkSortField = 0;
    int TalkSortOrder = 0;
    int SpeakerSortField = 1;
    int SpeakerSortOrder = 0;
    bool IncludeTalkHistory = true;
};

// One line of the tree; only speaker lines name a record.
struct CTalkRequestNode {
    QString Text;
    int Image = TalkImageBlank;
    int Record = -1; // index into the records
    std::vector<CTalkRequestNode> Children;
};

class CReportDateTexts;

// The talk request list without its window: the talks that may be requested,
// in query order, each with its speakers and, when asked, its history.
class CTalkRequestList {
public:
    explicit CTalkRequestList(CLumevoApp& app) : m_app(app) {}

    // Rebuilds the tree and the records. A database error ends the query
    // that ran into it and is shown nowhere.
    void Build(CDatabase* database, const CTalkRequestFilter& filter, const QDate& today);
    void Clear();

    const CTalkRequestNode& Root() const { return m_root; }
    int GetRecordCount() const { return int(m_records.size()); }
    const CTalkRequestRecord* GetRecord(int index) const;
    // The record's last heard date in the report format; no date for a talk never heard.
    // Report dates are written by the caller's writer: one per build or page, not one per date.
    static QString LastHeardText(const CTalkRequestRecord& record, const CReportDateTexts& dates);

    // The statements; an empty text when the maximum talk number is not a whole number.
    static QString MakeTalkQuery(const CTalkRequestFilter& filter, const QDate& today);
    static QString MakeSpeakersQuery(const CTalkRequestFilter& filter, int talkNumber);
    static QString MakeHistoryQuery(int talkNumber);
    // The speakers of the talks in one statement: by talk number, each talk's speakers in
    // the order MakeSpeakersQuery gives them.
    static QString MakeAllSpeakersQuery(const CTalkRequestFilter& filter, const QList<int>& talks);

private:
    struct SpeakerRow {
        QString speaker;
        QString congregation;
        QString unavailable;
        QString ministerialServant;
    };
    struct HistoryRow {
        QString lastGiven;
        QString speaker;
        QString congregation;
    };
    // By talk number; none when the statement failed.
    using SpeakerRows = std::optional<QHash<int, std::vector<SpeakerRow>>>;
    using HistoryRows = std::optional<QHash<int, std::vector<HistoryRow>>>;
    static SpeakerRows ReadSpeakers(CDatabase* database, const CTalkRequestFilter& filter,
                                    const QList<int>& talks);
    static HistoryRows ReadHistory(CDatabase* database, const QList<int>& talks);

    void AddTalkSpeakers(const SpeakerRows& speakers, CTalkRequestNode& talkItem, int talkNumber,
                         CTalkRequestRecord* record, int recordIndex);
    static void AddTalkHistory(const HistoryRows& history, int talkNumber, CTalkRequestNode& talkItem,
                               CTalkRequestRecord* record, const CReportDateTexts& dates,
                               const QString& headingText);

    CLumevoApp& m_app;
    CTalkRequestNode m_root;
    std::vector<std::unique_ptr<CTalkRequestRecord>> m_records;
};
