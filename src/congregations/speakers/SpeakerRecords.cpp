/*
 * Reads and writes a speaker together with the rows that hang on him in other tables. The speaker
 * and availability rows are found by id, but talk rows and given talks are tied to him by name and
 * congregation, so a rename or a move has to change them in the same transaction. The methods that
 * open a transaction return true only after Commit; the three that work on talk lists open none
 * and report a failed row through their result. The favourites map is shared between them:
 * inserting and deleting talks take their entries out, and what is left is for updating.
 */
#include "SpeakerRecords.h"

#include "DatabaseTransaction.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "Services.h"
#include "TextNumbers.h"

namespace {

// MakeSqlText must run on the bare value, before the outer quotes are added, so that it does not
// treat them as part of the text.
QString Quoted(const QString& value) {
    return QLatin1Char('\'') + CLumevoApp::MakeSqlText(value) + QLatin1Char('\'');
}

// Yes is written as -1, the value Access uses for true.
QString YesNo(bool value) {
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

// Empty text and "0" read as no; other text, such as the "-1" that YesNo writes, reads as yes.
bool ReadYesNo(const CRecordset& recordset, const QString& field) {
    const QString text = recordset.GetFieldValue(field);
    return !text.isEmpty() && text != QLatin1String("0");
}

// Runs one row's statement. depth is the transaction depth the worker started
// in: a failure with which the engine ended that transaction passes on, since
// the later rows would run outside it. Any other failure is shown and the
// caller goes on, unless it asked to stop, which then has the failure to report.
bool RunRow(CDatabase& database, int depth, TalkRowFailure onFailure, const QString& sql,
            const QVariantList& parameters = {}) {
    try {
        database.ExecuteSQL(sql, parameters);
        return true;
    } catch (const CDBException& e) {
        // If the worker started at depth 1 and the depth is now 0, the transaction is gone, and
        // the rethrown error reaches the caller's own handler. With the depth still 1, only this
        // row has failed.
        if (database.GetTransactionDepth() < depth) throw;
        if (onFailure == TalkRowFailure::ShowAndGoOn) CServices::message(e.m_strError, MsgIcon::Error);
        return false;
    }
}

// The WHERE clause looks at the name alone, without a congregation, so this suits only tables
// where the name is enough to identify the speaker.
void Rename(CDatabase& database, const QString& table, const QString& column, const QString& oldName,
            const QString& newName) {
    database.ExecuteSQL(QStringLiteral("UPDATE [%1] SET [%2]=%3 WHERE [%2]=%4")
                            .arg(table, column, Quoted(newName), Quoted(oldName)));
}

} // namespace

bool CSpeakerRecords::InsertSpeakerTalks(CDatabase& database, const QString& speaker,
                                         const QString& congregation, const QStringList& talks,
                                         SpeakerFavourites& favourites, TalkRowFailure onFailure) {
    // Taken before the first row, so that RunRow can tell whether a failure has ended the
    // transaction the caller opened.
    const int depth = database.GetTransactionDepth();
    bool all = true;
    for (const QString& talk : talks) {
        // take returns a null string for a talk that has no entry, which becomes "0". With talks 5
        // and 10 and a map holding only 10 as "1", talk 5 is stored with 0 and talk 10 with 1, and
        // the map ends up empty. Taking the entry out also spares UpdateSpeakerFavourites a second
        // write for the new row.
        const QString favourite = favourites.take(talk);
        const QString flag = favourite.isNull() ? QStringLiteral("0") : favourite;
        // &= evaluates its right side even when all is already false, so the later rows are still
        // tried after a failure. With && they would be skipped.
        all &= RunRow(database, depth, onFailure,
                      QStringLiteral("INSERT INTO [Congregation Speaker Talks] (congregation, speaker, "
                                     "talkno, Favourite) VALUES (%1, %2, %3, %4)")
                          .arg(Quoted(congregation), Quoted(speaker), Quoted(talk), Quoted(flag)));
        if (!all && onFailure == TalkRowFailure::Stop) return false;
    }
    return all;
}

bool CSpeakerRecords::DeleteSpeakerTalks(CDatabase& database, const QString& speaker,
                                         const QString& congregation, const QStringList& talks,
                                         SpeakerFavourites& favourites) {
    const int depth = database.GetTransactionDepth();
    bool all = true;
    for (const QString& talk : talks) {
        // A removed talk must not leave its flag in the map, or UpdateSpeakerFavourites would run
        // an update for a row that has just been deleted.
        favourites.remove(talk);
        all &= RunRow(database, depth, TalkRowFailure::ShowAndGoOn,
                      QStringLiteral("DELETE FROM [Congregation Speaker Talks] WHERE congregation = %1 AND "
                                     "speaker = %2 AND talkno = ?")
                          .arg(Quoted(congregation), Quoted(speaker)),
                      {talk});
    }
    return all;
}

bool CSpeakerRecords::UpdateSpeakerFavourites(CDatabase& database, const QString& speaker,
                                              const QString& congregation,
                                              const SpeakerFavourites& favourites) {
    const int depth = database.GetTransactionDepth();
    bool all = true;
    // Runs one update per entry left in the map; an empty map writes nothing and counts as
    // success.
    for (auto it = favourites.cbegin(); it != favourites.cend(); ++it)
        all &= RunRow(database, depth, TalkRowFailure::ShowAndGoOn,
                      QStringLiteral("UPDATE [Congregation Speaker Talks] SET [Favourite] = %1 WHERE "
                                     "[congregation] = %2 AND [speaker] = %3 AND [talkno] = ?")
                          .arg(Quoted(it.value()), Quoted(congregation), Quoted(speaker)),
                      {it.key()});
    return all;
}

bool CSpeakerRecords::DeleteSpeakerRows(CDatabase& database, int id, const QString& speaker,
                                        const QString& congregation, bool talksOnly) {
    try {
        CDatabaseTransaction transaction(database);
        // Talk rows carry no speaker id, so they are matched by name and congregation; the
        // congregation keeps a speaker of the same name elsewhere untouched.
        database.ExecuteSQL(
            QStringLiteral(
                "DELETE FROM [Congregation Speaker Talks] WHERE [congregation] = %1 AND [speaker] = %2")
                .arg(Quoted(congregation), Quoted(speaker)));
        // With talksOnly the speaker's own row and his unavailable days stay.
        if (!talksOnly) {
            database.ExecuteSQL(
                QStringLiteral("DELETE FROM [Congregation Speakers] WHERE [id] = %1").arg(id));
            database.ExecuteSQL(
                QStringLiteral("DELETE FROM [Speaker Availability] WHERE [speakerid] = %1").arg(id));
        }
        transaction.Commit();
        return true;
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return false;
    }
}

bool CSpeakerRecords::InsertSpeaker(CDatabase& database, const QString& congregation,
                                    const CSpeakerEntry& entry, const QStringList& talks,
                                    SpeakerFavourites& favourites) {
    try {
        CDatabaseTransaction transaction(database);
        // The order of the values must follow the column list of the INSERT below: five fields,
        // then memo1 to memo5.
        QStringList values{Quoted(congregation), Quoted(entry.Speaker), Quoted(entry.Notes),
                           YesNo(entry.AwaySpeaker), YesNo(entry.MinisterialServant)};
        // value(i) gives an empty string past the end of the list, so a short memo list still
        // yields five values and the INSERT keeps its ten.
        for (int i = 0; i < 5; ++i)
            values << Quoted(entry.Memos.value(i));
        database.ExecuteSQL(
            QStringLiteral("INSERT INTO [Congregation Speakers] (Congregation, Speaker, Notes, "
                           "AwaySpeaker, MinisterialServant, memo1, memo2, memo3, memo4, "
                           "memo5) VALUES (%1)")
                .arg(values.join(QStringLiteral(", "))));
        // Talk rows are matched by name, so they get the same name and congregation as the new
        // speaker row. Returning here leaves the transaction uncommitted, so one failed talk also
        // gives up the speaker.
        if (!InsertSpeakerTalks(database, entry.Speaker, congregation, talks, favourites)) return false;
        transaction.Commit();
        return true;
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return false;
    }
}

bool CSpeakerRecords::ModifySpeaker(CDatabase& database, const CSpeakerChange& change,
                                    SpeakerFavourites& favourites) {
    const CSpeakerEntry& entry = change.Entry;
    // A change of letter case is a new name too.
    const bool renamed = entry.Speaker != change.OldName;
    try {
        CDatabaseTransaction transaction(database);
        // Found by id, so this works whatever the name was. The tables below know him only by name
        // and must be searched with the old one.
        database.ExecuteSQL(QStringLiteral("UPDATE [Congregation Speakers] SET [speaker] = %1, [Notes] = %2, "
                                           "[AwaySpeaker] = %3, [MinisterialServant] = %4 WHERE id = %5")
                                .arg(Quoted(entry.Speaker), Quoted(entry.Notes), YesNo(entry.AwaySpeaker),
                                     YesNo(entry.MinisterialServant), QString::number(change.Id)));
        // The renames have to come before the talk lists are worked on, because those statements
        // look for rows under the new name. Without them, deleting a talk would miss the row still
        // stored under the old name.
        if (renamed) {
            database.ExecuteSQL(
                QStringLiteral("UPDATE [Home Talks] SET [Speaker] = %1 WHERE [Congregation] = %2 "
                               "AND [Speaker] = %3")
                    .arg(Quoted(entry.Speaker), Quoted(change.Congregation), Quoted(change.OldName)));
            database.ExecuteSQL(
                QStringLiteral("UPDATE [Congregation Speaker Talks] SET [speaker] = %1 WHERE "
                               "[congregation] = %2 AND [speaker] = %3")
                    .arg(Quoted(entry.Speaker), Quoted(change.Congregation), Quoted(change.OldName)));
            // These three tables are searched by name alone, so a speaker from another
            // congregation must not reach them: his rename could change the rows of a local
            // brother with the same name.
            if (change.LocalCongregation) {
                Rename(database, QStringLiteral("Away Talks"), QStringLiteral("Brother"), change.OldName,
                       entry.Speaker);
                Rename(database, QStringLiteral("Hospitality"), QStringLiteral("name"), change.OldName,
                       entry.Speaker);
                Rename(database, QStringLiteral("Brothers"), QStringLiteral("BrotherName"), change.OldName,
                       entry.Speaker);
            }
        }
        // Builds one SET list, "[memo1] = ..., [memo2] = ...", where list index 0 goes to column
        // memo1. All five columns are written, so a memo that was emptied or is missing from the
        // list clears the stored text.
        QStringList memos;
        for (int i = 0; i < 5; ++i)
            memos
                << QStringLiteral("[memo%1] = %2").arg(QString::number(i + 1), Quoted(entry.Memos.value(i)));
        database.ExecuteSQL(QStringLiteral("UPDATE [Congregation Speakers] SET %1 WHERE id = %2")
                                .arg(memos.join(QStringLiteral(", ")), QString::number(change.Id)));
        const QString& name = entry.Speaker;
        // The order matters. Inserting uses up the flags of new talks, deleting drops those of
        // removed ones, and the update then handles only flags changed on talks that were there
        // before. The first step that reports a failure skips the rest and leaves without Commit.
        if (!InsertSpeakerTalks(database, name, change.Congregation, change.AddedTalks, favourites) ||
            !DeleteSpeakerTalks(database, name, change.Congregation, change.RemovedTalks, favourites) ||
            !UpdateSpeakerFavourites(database, name, change.Congregation, favourites))
            return false;
        transaction.Commit();
        return true;
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return false;
    }
}

// Moves the speaker's row, his talk list and his given talks together. A partial move would leave
// talks under the source congregation, where ReadSpeakerTalks would no longer find them for the
// target.
bool CSpeakerRecords::MoveSpeaker(CDatabase& database, int id, const QString& speaker, const QString& source,
                                  const QString& target) {
    try {
        CDatabaseTransaction transaction(database);
        // The move also clears the away speaker mark, so he starts in the target congregation
        // without it.
        database.ExecuteSQL(
            QStringLiteral(
                "UPDATE [Congregation Speakers] SET [Congregation]=%1,[AwaySpeaker]='0' WHERE [id]=%2")
                .arg(Quoted(target), QString::number(id)));
        database.ExecuteSQL(QStringLiteral("UPDATE [Congregation Speaker Talks] SET [congregation]=%1 WHERE "
                                           "[speaker]=%2 AND [congregation]=%3")
                                .arg(Quoted(target), Quoted(speaker), Quoted(source)));
        database.ExecuteSQL(
            QStringLiteral(
                "UPDATE [Home Talks] SET [Congregation]=%1 WHERE [Speaker]=%2 AND [Congregation]=%3")
                .arg(Quoted(target), Quoted(speaker), Quoted(source)));
        transaction.Commit();
        return true;
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return false;
    }
}

// Returns null when no such speaker exists, and uses the first row if several match. Unlike the
// writing methods it catches nothing, so a database error goes to the caller, as it does in
// ReadSpeakerTalks.
std::unique_ptr<CCongregationSpeakerRecord>
CSpeakerRecords::ReadSpeaker(CDatabase& database, const QString& speaker, const QString& congregation) {
    CRecordset recordset(&database);
    recordset.Open(CRecordset::snapshot,
                   QStringLiteral("SELECT * FROM [Congregation Speakers] WHERE [Speaker] = %1 AND "
                                  "[Congregation] = %2")
                       .arg(Quoted(speaker), Quoted(congregation)),
                   CRecordset::readOnly);
    if (recordset.IsEOF()) return nullptr;
    auto record = std::make_unique<CCongregationSpeakerRecord>();
    record->Id = WideAtoi(recordset.GetFieldValue(QStringLiteral("id")));
    // The name is the one the caller asked for, not the text stored in the row.
    record->Speaker = speaker;
    record->AwaySpeaker = ReadYesNo(recordset, QStringLiteral("AwaySpeaker"));
    record->MinisterialServant = ReadYesNo(recordset, QStringLiteral("MinisterialServant"));
    record->Notes = recordset.GetFieldValue(QStringLiteral("Notes"));
    // Appends in column order, so memo1 ends up at index 0, where InsertSpeaker and ModifySpeaker
    // expect it.
    for (int i = 1; i <= 5; ++i)
        record->Memos << recordset.GetFieldValue(QStringLiteral("memo%1").arg(i));
    record->NotAvailable = 0;
    return record;
}

void CSpeakerRecords::ReadSpeakerTalks(CDatabase& database, const QString& speaker,
                                       const QString& congregation, QStringList& talks,
                                       QStringList& favourites) {
    // Both lists are emptied first, so a speaker without talks yields two empty lists rather than
    // the caller's earlier content.
    talks.clear();
    favourites.clear();
    CRecordset recordset(&database);
    recordset.Open(CRecordset::snapshot,
                   QStringLiteral("SELECT * FROM [Congregation Speaker Talks] WHERE [speaker] = %1 AND "
                                  "[congregation] = %2 ORDER BY [talkno]")
                       .arg(Quoted(speaker), Quoted(congregation)),
                   CRecordset::readOnly);
    for (; !recordset.IsEOF(); recordset.MoveNext()) {
        // The two lists grow together, so the flag at an index belongs to the talk at the same
        // index.
        talks << recordset.GetFieldValue(QStringLiteral("talkno"));
        const QString flag = recordset.GetFieldValue(QStringLiteral("Favourite"));
        // Anything but "1", including an empty field, becomes "0". Rows 5 with no flag and 10 with
        // "1" give the talks 5, 10 and the favourites 0, 1.
        favourites << (flag == QLatin1String("1") ? flag : QStringLiteral("0"));
    }
}
