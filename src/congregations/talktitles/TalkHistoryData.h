#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>
#include <map>
#include <memory>
#include <optional>

// What the local congregation knows of one public talk.
struct TalkHistoryStatus {
    QString TalkNumber;
    QDateTime LastHeard;
    // Meaningless while NotGivenSinceHeard is 1.
    QDateTime LastGiven;
    int NotGivenSinceHeard = 1;
    int Exclude = 0;
    QDateTime ExcludeFrom;
};

// The history of every talk and the talks the local speakers offer, loaded once
// by the maintenance sheet and kept in step by its pages, so nothing has to be
// queried again while the sheet is open. It never writes the database.
class CTalkHistoryData {
    using TalkMap = std::map<QString, std::unique_ptr<TalkHistoryStatus>>;

public:
    // Null (empty) when there is nothing more to visit.
    using Position = std::optional<TalkMap::const_iterator>;

    // 26 July 1931 stands for never.
    static QDateTime NeverDate();

    CTalkHistoryData() = default;
    virtual ~CTalkHistoryData();
    CTalkHistoryData(const CTalkHistoryData&) = delete;
    CTalkHistoryData& operator=(const CTalkHistoryData&) = delete;

    void Load();
    void RemoveAll();

    void LoadLocalSpeakerTalks();
    bool AddLocalSpeakerTalk(const QString& talkNumber);
    bool RemoveLocalSpeakerTalk(const QString& talkNumber);
    bool IsLocalSpeakerTalk(const QString& talkNumber) const;

    void AddTalk(const QString& talkNumber);
    void RenameTalk(const QString& oldNumber, const QString& newNumber);
    void RemoveTalk(const QString& talkNumber);
    int GetTalkCount() const { return static_cast<int>(Talks.size()); }
    Position GetStartPosition() const;
    void GetNextTalk(Position& pos, TalkHistoryStatus*& pStatus) const;

    // These throw CDBException: the caller reports database errors.
    void ReadLastGiven(TalkHistoryStatus* pStatus);
    void RefreshAll();
    void RefreshTalk(int nTalkNumber);
    void RefreshTalkByKey(const QString& talkNumber);

    void SetLastHeard(int nTalkNumber, const QDateTime& date);
    void SetLastHeardByKey(const QString& talkNumber, const QDateTime& date);
    void SetLastGiven(int nTalkNumber, const QDateTime& date);
    void SetLastGivenByKey(const QString& talkNumber, const QDateTime& date);

    QHash<QString, QString> LocalSpeakerTalks;
    TalkMap Talks;

private:
    TalkHistoryStatus* Lookup(const QString& talkNumber) const;
};
