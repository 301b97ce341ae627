/*
 * Reads the talk numbers and the congregations with their speakers and offered talks into memory.
 * Load reads speakers and talks whole, each in a single query, and joins them to the congregations
 * by name with binary searches. This works only while the queries' ORDER BY agrees with
 * CTextCollation, which every search and grouping here relies on. A database error is shown as a
 * message, and what was read before it is kept.
 */
#include "CongregationLoader.h"

#include "DBException.h"
#include "DateTimeText.h"
#include "LumevoApp.h"
#include "PersistentWaitCursor.h"
#include "Recordset.h"
#include "Services.h"
#include "TextCollation.h"

#include <algorithm>
#include <initializer_list>

namespace {
constexpr int kIdleMessage = 57345;

void ShowError(const CDBException& e) {
    CServices::message(e.m_strError, MsgIcon::Error);
}

// A record set's columns looked up by name once, read by position on every row.
class CColumns {
public:
    // A name's place in the list is the column number the readers pass, so a name put in the
    // middle shifts the numbers after it. The record set is held by reference and must outlive
    // this object.
    CColumns(const CRecordset& recordset, std::initializer_list<QString> names) : m_recordset(recordset) {
        for (const QString& name : names) {
            m_names.push_back(name);
            m_indexes.push_back(recordset.GetFieldIndexByName(name));
        }
    }
    QString Text(size_t column) const {
        // An unknown column throws as a read by name does.
        const int index = m_indexes[column];
        return index >= 0 ? m_recordset.GetFieldValue(short(index))
                          : m_recordset.GetFieldValue(m_names[column]);
    }
    // Does the same as Text but fills the caller's string, which lets a loop use one buffer for
    // all its rows.
    void Read(size_t column, QString& value) const {
        const int index = m_indexes[column];
        if (index >= 0)
            m_recordset.GetFieldValue(short(index), value);
        else
            value = m_recordset.GetFieldValue(m_names[column]);
    }
    // NULL matches no name in a comparison.
    bool IsNull(size_t column) const {
        // An unknown column counts as not null here; the read that follows then throws for it.
        const int index = m_indexes[column];
        return index >= 0 && m_recordset.IsFieldNull(short(index));
    }
    // Needs the five names to stand together and in order in the constructor's list: Five(8) reads
    // columns 8 to 12.
    QStringList Five(size_t first) const {
        QStringList values;
        for (size_t i = first; i < first + 5; ++i)
            values << Text(i);
        return values;
    }

private:
    const CRecordset& m_recordset;
    std::vector<QString> m_names;
    std::vector<int> m_indexes;
};

// Names equal as the database compares them; the same text, as most often, without the collation.
bool SameName(const QString& a, const QString& b) {
    return a == b || CTextCollation::Compare(a, b) == 0;
}

// The talks one speaker offers, as [Congregation Speaker Talks] names him.
struct OfferedTalks {
    QString Congregation;
    QString Speaker;
    // Runs parallel to Favourites: the entries at one index come from the same row, so both must
    // grow together.
    QStringList Talks;
    QStringList Favourites;
};

// Every speaker's talks in one read, in the database's order of congregation,
// speaker and talk number; a speaker's talks are those whose names compare
// equal to his.
std::vector<OfferedTalks> ReadTalks(CDatabase* database) {
    std::vector<OfferedTalks> offers;
    try {
        CRecordset recordset(database);
        recordset.Open(CRecordset::snapshot,
                       QStringLiteral("SELECT * FROM [Congregation Speaker Talks] "
                                      "ORDER BY [congregation], "
                                      "[speaker], [talkno], [id]"),
                       CRecordset::readOnly);
        const CColumns columns(recordset, {QStringLiteral("congregation"), QStringLiteral("speaker"),
                                           QStringLiteral("talkno"), QStringLiteral("Favourite")});
        // Read into the same buffers row after row: most rows repeat the names of the row before.
        QString congregation;
        QString speaker;
        QString favourite;
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            if (columns.IsNull(0) || columns.IsNull(1)) continue;
            columns.Read(0, congregation);
            columns.Read(1, speaker);
            // Comparing with the last group is enough because the query puts equal names next to
            // each other. Rows (A, X, 5), (A, X, 12) and (B, X, 5) give two groups, the first with
            // talks 5 and 12.
            if (offers.empty() || !SameName(offers.back().Congregation, congregation) ||
                !SameName(offers.back().Speaker, speaker))
                offers.push_back({congregation, speaker, {}, {}});
            offers.back().Talks << columns.Text(2);
            columns.Read(3, favourite);
            offers.back().Favourites << CCongregationLoader::FavouriteFlag(favourite);
        }
    } catch (const CDBException& e) {
        ShowError(e);
    }
    // After an error these are the groups read so far, and the last may lack some of its talks.
    return offers;
}

// The offers by their names as first spelled in the table.
using SpelledOffers = QHash<std::pair<QString, QString>, const OfferedTalks*>;

// The map points into the vector, so offers must be neither changed nor destroyed while the map is
// in use.
SpelledOffers BySpelling(const std::vector<OfferedTalks>& offers) {
    SpelledOffers spelled;
    spelled.reserve(qsizetype(offers.size()));
    for (const OfferedTalks& talks : offers)
        spelled.insert({talks.Congregation, talks.Speaker}, &talks);
    return spelled;
}

// Returns null when the speaker offers no talks. The result points into offers and is not owned by
// the caller.
const OfferedTalks* FindTalks(const std::vector<OfferedTalks>& offers, const SpelledOffers& spelled,
                              const QString& congregation, const QString& speaker) {
    // Names spelled as in the table, as most are, need no search by the collation.
    if (const OfferedTalks* same = spelled.value({congregation, speaker})) return same;
    // Binary search over offers, which must be sorted by congregation and then speaker, as
    // ReadTalks leaves them. The key is a pair of pointers, so the search copies no names.
    const auto found =
        std::lower_bound(offers.begin(), offers.end(), std::make_pair(&congregation, &speaker),
                         [](const OfferedTalks& o, auto key) {
                             const int byCongregation = CTextCollation::Compare(o.Congregation, *key.first);
                             // The speaker decides only between equal congregations, the same
                             // precedence as in the query's ORDER BY.
                             return byCongregation != 0 ? byCongregation < 0
                                                        : CTextCollation::Compare(o.Speaker, *key.second) < 0;
                         });
    // lower_bound gives the first entry not below the key, which can belong to another speaker, so
    // both names are checked again.
    if (found == offers.end() || !SameName(found->Congregation, congregation) ||
        !SameName(found->Speaker, speaker))
        return nullptr;
    return &*found;
}

// One row of [Congregation Speakers] with the congregation it names.
struct SpeakerRow {
    QString Congregation;
    CCongregationSpeakerRecord Record;
};

// Every speaker in one read, in the database's order of congregation and name.
std::vector<SpeakerRow> ReadSpeakers(CDatabase* database) {
    std::vector<SpeakerRow> speakers;
    try {
        CRecordset recordset(database);
        recordset.Open(CRecordset::snapshot,
                       QStringLiteral("SELECT * FROM [Congregation Speakers] ORDER "
                                      "BY [Congregation], Speaker, [id]"),
                       CRecordset::readOnly);
        const CColumns columns(
            recordset, {QStringLiteral("Congregation"), QStringLiteral("Speaker"), QStringLiteral("Notes"),
                        QStringLiteral("Speaker Link"), QStringLiteral("AwaySpeaker"),
                        QStringLiteral("notavail"), QStringLiteral("MinisterialServant"),
                        QStringLiteral("id"), QStringLiteral("memo1"), QStringLiteral("memo2"),
                        QStringLiteral("memo3"), QStringLiteral("memo4"), QStringLiteral("memo5")});
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            // A row without a congregation name belongs to no congregation and is left out.
            if (columns.IsNull(0)) continue;
            SpeakerRow row;
            row.Congregation = columns.Text(0);
            CCongregationSpeakerRecord& speaker = row.Record;
            speaker.Speaker = columns.Text(1);
            speaker.Notes = columns.Text(2);
            speaker.Link = columns.Text(3);
            speaker.AwaySpeaker = CCongregationLoader::IsSet(columns.Text(4));
            speaker.NotAvailable = CCongregationLoader::IsSet(columns.Text(5));
            speaker.MinisterialServant = CCongregationLoader::IsSet(columns.Text(6));
            // A text that is not a number gives id 0.
            speaker.Id = columns.Text(7).toInt();
            // Columns 8 to 12 are memo1 to memo5 in the list of names above.
            speaker.Memos = columns.Five(8);
            speakers.push_back(std::move(row));
        }
    } catch (const CDBException& e) {
        ShowError(e);
    }
    // Also reached after an error, with the speakers read up to then.
    return speakers;
}

// The speakers whose congregation's name compares equal to the congregation's,
// with their talks.
void AddSpeakers(CCongregationRecord& congregation, const std::vector<SpeakerRow>& speakers,
                 const std::vector<OfferedTalks>& offers, const SpelledOffers& spelled) {
    // Finds the first speaker of the congregation; the loop then runs on to the first row with a
    // different name. Both depend on speakers being sorted by congregation name.
    auto row = std::lower_bound(speakers.begin(), speakers.end(), congregation.Congregation,
                                [](const SpeakerRow& s, const QString& name) {
                                    return CTextCollation::Compare(s.Congregation, name) < 0;
                                });
    for (; row != speakers.end() && SameName(row->Congregation, congregation.Congregation); ++row) {
        // Copies the row, because the shared vector is constant and two congregations with equal
        // names each need speaker records of their own.
        auto speaker = std::make_unique<CCongregationSpeakerRecord>(row->Record);
        // Looks the talks up under the congregation's own spelling, not the one in the speaker's
        // row. Without a match the speaker keeps the lists of a new record.
        if (const OfferedTalks* talks =
                FindTalks(offers, spelled, congregation.Congregation, speaker->Speaker)) {
            speaker->Talks = talks->Talks;
            speaker->Favourites = talks->Favourites;
        }
        congregation.Speakers.push_back(std::move(speaker));
    }
}
} // namespace

QString CCongregationLoader::FavouriteFlag(const QString& text) {
    // Any text but exactly "1" becomes "0", an empty one included, so the result is one of two
    // values.
    return text == QStringLiteral("1") ? text : QStringLiteral("0");
}

// Refills all three outputs. The talk numbers and the congregations have a try block each, so an
// error with the first still lets the second load. Afterwards local points into a record that
// records owns, or is null when no row is marked local.
void CCongregationLoader::Load(CDatabase* database, CongregationRecords& records,
                               QHash<QString, QString>& knownTalkNumbers, CCongregationRecord*& local) {
    CPersistentWaitCursor wait;
    CLumevoApp* app = AfxGetApp();
    knownTalkNumbers.clear();
    try {
        CRecordset recordset(database);
        recordset.Open(CRecordset::snapshot,
                       QStringLiteral("SELECT [Talk Number] FROM [Public Talk "
                                      "Titles] ORDER BY [Talk Number]"),
                       CRecordset::readOnly);
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            const QString number = recordset.GetFieldValue(short(0));
            // Key and value are the same, as the hash serves for looking up whether a number is
            // known.
            knownTalkNumbers.insert(number, number);
        }
    } catch (const CDBException& e) {
        ShowError(e);
    }

    // Clearing the records ends the life of the one local pointed to, so the two are reset
    // together.
    records.clear();
    local = nullptr;
    try {
        CRecordset recordset(database);
        recordset.Open(CRecordset::snapshot,
                       QStringLiteral("SELECT * FROM Congregations ORDER BY Congregations"),
                       CRecordset::readOnly);
        // Each table once, the speakers and their talks grouped by name here.
        const std::vector<SpeakerRow> speakers =
            recordset.IsEOF() ? std::vector<SpeakerRow>() : ReadSpeakers(database);
        // Talks are reached through speakers alone, so without speakers the query is spared.
        const std::vector<OfferedTalks> offers =
            speakers.empty() ? std::vector<OfferedTalks>() : ReadTalks(database);
        // Points into offers, which stays unchanged until the end of this block.
        const SpelledOffers spelled = BySpelling(offers);
        // The numbers used in the loop follow this order: 0 is Local, 10 is Location Map, 11 to 15
        // are the memos and 16 to 20 the coordinator's memos. New columns go at the end, or the
        // numbers below must change too.
        const CColumns columns(recordset, {QStringLiteral("Local"),
                                           QStringLiteral("Congregations"),
                                           QStringLiteral("Last Invited"),
                                           QStringLiteral("Coordinator"),
                                           QStringLiteral("Notes"),
                                           QStringLiteral("CoordinatorNotes"),
                                           QStringLiteral("Time"),
                                           QStringLiteral("id"),
                                           QStringLiteral("CongMeetTimeChanges"),
                                           QStringLiteral("Congregation Link"),
                                           QStringLiteral("Location Map"),
                                           QStringLiteral("memo1"),
                                           QStringLiteral("memo2"),
                                           QStringLiteral("memo3"),
                                           QStringLiteral("memo4"),
                                           QStringLiteral("memo5"),
                                           QStringLiteral("CoordinatorMemo1"),
                                           QStringLiteral("CoordinatorMemo2"),
                                           QStringLiteral("CoordinatorMemo3"),
                                           QStringLiteral("CoordinatorMemo4"),
                                           QStringLiteral("CoordinatorMemo5")});
        int count = 0;
        int lastShown = 0;
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            // Reports every tenth row: 25 congregations give messages at 10 and 20.
            if (++count == lastShown + 10) {
                lastShown = count;
                if (app)
                    app->SetStatusBarText(QStringLiteral("Reading congregation entry %1 ...").arg(count));
            }
            auto record = std::make_unique<CCongregationRecord>();
            // The first row marked local wins; a later marked row is loaded like an unmarked one.
            if (IsSet(columns.Text(0)) && !local) {
                record->Local = 1;
                // Stays valid after the push_back below, since moving the smart pointer leaves the
                // record itself in place.
                local = record.get();
            }
            record->Congregation = columns.Text(1);
            const QDateTime invited = ReadDateText(columns.Text(2));
            // A text that gives no valid date is replaced by the current time of the service
            // clock, so LastInvited is set either way.
            record->LastInvited = invited.isValid() ? invited : CServices::clock().now();
            record->Coordinator = columns.Text(3);
            record->Notes = columns.Text(4);
            record->CoordinatorNotes = columns.Text(5);
            record->Time = columns.Text(6);
            record->Id = columns.Text(7).toInt();
            record->TimeChanges = columns.Text(8);
            record->Memos = columns.Five(11);
            record->CoordinatorMemos = columns.Five(16);
            record->Link = columns.Text(9);
            record->LocationMap = columns.Text(10);
            // Must come after the name is read above, because the speakers are found by
            // record->Congregation.
            AddSpeakers(*record, speakers, offers, spelled);
            records.push_back(std::move(record));
        }
    } catch (const CDBException& e) {
        ShowError(e);
    }
    // Runs after a database error too, since the handlers above do not rethrow, so the reading
    // message does not stay behind.
    if (app) app->SetProgress(kIdleMessage, -1);
}
