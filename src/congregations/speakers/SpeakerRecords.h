#pragma once
#include "CongregationRecord.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

class CDatabase;

// Favourite flags by talk number text: "-1" made a favourite in the entry
// dialog, "1" a favourite as read, "0" not a favourite.
using SpeakerFavourites = QMap<QString, QString>;

// What a talk worker does with a row the database refuses.
enum class TalkRowFailure {
    ShowAndGoOn, // shows the database's text and writes the other rows
    Stop,        // stops there without a message; the caller reports it
};

// The [Congregation Speakers] values the speaker entry dialog gives.
struct CSpeakerEntry {
    QString Speaker;
    QString Notes;
    bool AwaySpeaker = false;
    bool MinisterialServant = false;
    QStringList Memos; // memo1 to memo5; missing ones are written empty
};

// What Modify Speaker changes: the speaker as he was and as he is now.
struct CSpeakerChange {
    int Id = 0;
    QString OldName;
    QString Congregation;
    bool LocalCongregation = false; // his name is renamed in the local tables too
    CSpeakerEntry Entry;
    QStringList AddedTalks;
    QStringList RemovedTalks;
};

// The SQL of a speaker's rows: [Congregation Speakers], his talks in
// [Congregation Speaker Talks], his days in [Speaker Availability], and his name
// where the schedule keeps it. A speaker is known by congregation and name in
// the talk and schedule tables, and by his [id] in [Speaker Availability].
//
// Changes of several statements run in one transaction: on a failure the error
// is shown with the error icon, nothing of the change stays, and the answer is
// false. The talk workers guard each row on its own; a failure with which the
// engine ended the caller's transaction (full disk, I/O error) is not shown but
// thrown as CDBException, so no later row runs outside the transaction.
class CSpeakerRecords {
public:
    // --- Talk workers -----------------------------------------------------
    // One INSERT per talk number, in order, with its favourite flag taken out
    // of favourites ("0" when it is not there). A failing row is shown with
    // the error icon and the others are still written, or with Stop the
    // worker ends there. False when any failed.
    static bool InsertSpeakerTalks(CDatabase& database, const QString& speaker, const QString& congregation,
                                   const QStringList& talks, SpeakerFavourites& favourites,
                                   TalkRowFailure onFailure = TalkRowFailure::ShowAndGoOn);
    // One DELETE per talk number, each taken out of favourites first; failures
    // as for InsertSpeakerTalks.
    static bool DeleteSpeakerTalks(CDatabase& database, const QString& speaker, const QString& congregation,
                                   const QStringList& talks, SpeakerFavourites& favourites);
    // One UPDATE of [Favourite] per entry left in favourites; failures as for
    // InsertSpeakerTalks.
    static bool UpdateSpeakerFavourites(CDatabase& database, const QString& speaker,
                                        const QString& congregation, const SpeakerFavourites& favourites);

    // --- Changes in one transaction ----------------------------------------
    // His talk rows and, unless talksOnly, his [Congregation Speakers] row and
    // his availability rows.
    static bool DeleteSpeakerRows(CDatabase& database, int id, const QString& speaker,
                                  const QString& congregation, bool talksOnly);
    // New Speaker: his row in the congregation and his talks.
    static bool InsertSpeaker(CDatabase& database, const QString& congregation, const CSpeakerEntry& entry,
                              const QStringList& talks, SpeakerFavourites& favourites);
    // Modify Speaker: his row, his new name in the schedule tables, his memos
    // and his talks. Favourites loses the keys of added and removed talks; every
    // other entry is written as his kept talks' flags. A failing talk row has
    // been shown already when the answer is false.
    static bool ModifySpeaker(CDatabase& database, const CSpeakerChange& change,
                              SpeakerFavourites& favourites);
    // Moves the speaker with his talks and the home talks he has given to the
    // target congregation and clears his away-speaker mark.
    static bool MoveSpeaker(CDatabase& database, int id, const QString& speaker, const QString& source,
                            const QString& target);

    // --- Reading (CDBException passes on) ----------------------------------
    // The speaker's [Congregation Speakers] row as a new record; null when
    // there is none. The not-available flag is left clear.
    static std::unique_ptr<CCongregationSpeakerRecord>
    ReadSpeaker(CDatabase& database, const QString& speaker, const QString& congregation);
    // His talk numbers in order with their favourite flags, "1" or "0".
    static void ReadSpeakerTalks(CDatabase& database, const QString& speaker, const QString& congregation,
                                 QStringList& talks, QStringList& favourites);
};
