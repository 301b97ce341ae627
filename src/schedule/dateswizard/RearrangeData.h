#pragma once
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class CDatabase;
using TalkThemeMap = QHash<quint16, std::optional<QString>>;

// One home or away talk from today on, as the Rearrange Dates wizard loaded it.
struct CRearrangeRecord {
    static constexpr int HomeTalk = 0;
    static constexpr int AwayTalk = 1;

    QDateTime Date;  // [Last Given] or [Talk Date]; invalid when unreadable
    QString Speaker; // [Speaker], or [Brother] of an away talk
    QString Congregation;
    QString Theme; // "???" without a title
    int TalkNumber = 0;
    int Id = 0;
    int Kind = HomeTalk;
    int Tentative = 0;
    int HasOverrideTime = 0;
    QDateTime OverrideTime; // time of day only
    // The duties, empty for an away talk.
    QString Chairman;
    QString Reader;
    QString Conductor;
    QString Hospitality;
    QString Interpreter;
    QString Miscellaneous;
    QString Miscellaneous2;
    QString Miscellaneous3;
    QString VideoConferenceHost;
    QString VideoConferenceCoHost;
};

using RearrangeDay = std::vector<std::unique_ptr<CRearrangeRecord>>;

// The home and away talks from a day on: the home talks in date order and by
// date key, and the away talks grouped by date. A snapshot: nothing here reads
// the database again until the next Load.
class CRearrangeData {
public:
    // The date in the user's short date form; both maps are keyed by it.
    static QString DateKey(const QDate& date);

    // Empties the data, then reads the talks dated from today on. A database
    // error ends that table's part with its text in errors; what was read stays.
    void Load(CDatabase& database, const QDate& today, const TalkThemeMap& themes, QStringList& errors);
    void Free();

    const std::vector<std::unique_ptr<CRearrangeRecord>>& HomeTalks() const { return m_homeTalks; }
    const std::vector<std::unique_ptr<RearrangeDay>>& AwayDays() const { return m_awayDays; }
    // The home talk of the date key (the later of two on one date); null when none.
    CRearrangeRecord* HomeTalkOn(const QString& key) const { return m_homeByKey.value(key, nullptr); }
    // The away talks of the date key in load order; null when none.
    const RearrangeDay* AwayTalksOn(const QString& key) const { return m_awayByKey.value(key, nullptr); }

private:
    std::vector<std::unique_ptr<CRearrangeRecord>> m_homeTalks;
    std::vector<std::unique_ptr<RearrangeDay>> m_awayDays;
    QHash<QString, CRearrangeRecord*> m_homeByKey;
    QHash<QString, RearrangeDay*> m_awayByKey;
};
