/*
 * Runs an import inside a database transaction and keeps its results aside until the caller asks
 * for them. Write stores the congregation row first, then removes, updates and inserts speakers,
 * and last reads the rows back into m_congregation and m_speakers. Those two members hold working
 * copies, tied to the caller's speakers only by the original pointers. Failures travel up as
 * CDBException or ImportRefused, and Run turns them into an error text and an emptied speaker
 * list. A successful Run sets m_bDone; TakeNewCongregation or ApplyTo uses that result up, so
 * GetDeletedSpeakers has to be asked before ApplyTo.
 */
#include "CongregationFileImport.h"

#include "CongregationLoader.h"
#include "CongregationTableEdits.h"
#include "DatabaseTransaction.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "Services.h"
#include "SortedList.h"
#include "SpeakerRecords.h"
#include "TimeChanges.h"

namespace {
// The INSERT statements below spell out memo1 to memo5, so this count cannot change without
// changing their column lists too.
constexpr int MemoCount = CImportCongChoices::MemoCount;
constexpr int SuppressErrorsId = 12076;
constexpr int TalksNotStoredId = 330200;
constexpr int TimeChangesDroppedId = 330201;

const QString kAlreadyExists = QStringLiteral("This entry already exists in the database.");
const QString kNoAccess = QStringLiteral("There was a problem while trying to access the data.");

// A failure of the import's own rules, or one shown already, rolled back like a database error.
struct ImportRefused {
    QString text;
};

// The speaker commands' changes show their own failures; the import then only undoes itself.
void Require(bool done) {
    // The empty text passes through Run into error, where it tells the caller that the failure has
    // been shown.
    if (!done) throw ImportRefused{};
}

QString Text(int id, const QList<CTextInsert>& inserts = {}) {
    const CLumevoApp* app = AfxGetApp();
    return app ? app->FormatString(id, inserts) : QString();
}

QString Sql(const QString& value) {
    return CLumevoApp::MakeSqlText(value);
}

// Adds the surrounding apostrophes for text values, so the statement templates hold bare places
// such as %1.
QString Quoted(const QString& value) {
    return QLatin1Char('\'') + Sql(value) + QLatin1Char('\'');
}

// The flag columns are written as -1 for true: a NotAvailable of 1 in the file goes into the
// statement as -1. ReadStoredValues brings it back to 1 or 0.
QString YesNo(int flag) {
    return flag ? QStringLiteral("-1") : QStringLiteral("0");
}

// Callers index the result from 0 to 4 without a check, so its length must be exact: three memos
// gain two empty ones, and of seven the last two are cut off.
QStringList FiveMemos(QStringList memos) {
    while (memos.size() < MemoCount)
        memos.push_back(QString());
    return memos.mid(0, MemoCount);
}

// Returns the first column of the first row as a number. The check for no rows is not enough by
// itself, because a Max query returns a row even when nothing matched; a value that is not an
// integer therefore also gives -1.
int FirstId(CDatabase& database, const QString& sql) {
    CRecordset rs(&database);
    rs.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
    if (rs.IsEOF()) return -1;
    const QString id = rs.GetFieldValue(short(0));
    bool ok = false;
    const int value = id.toInt(&ok);
    return ok ? value : -1;
}
} // namespace

// Database, file and choices are kept as references, so they must outlive this object.
CCongregationFileImport::CCongregationFileImport(CDatabase& database, const CCongregationFileReader& file,
                                                 const CImportCongChoices& choices)
    : m_database(database), m_file(file), m_choices(choices) {}

CCongregationFileImport::~CCongregationFileImport() = default;

bool CCongregationFileImport::Run(const CCongregationRecord* existing, const QDateTime& now, QString& error) {
    m_bDone = false;
    m_bAskOnError = true;
    m_speakers.clear();
    try {
        // Declared inside the try block, so it is destroyed while the exception unwinds, before a
        // handler below runs. Commit stays the last step: an exception from Write skips it.
        CDatabaseTransaction transaction(m_database);
        Write(existing, now);
        transaction.Commit();
    } catch (const CDBException& e) {
        // An empty error would tell the caller that the failure was already shown, so a database
        // error without text gets a general one.
        error = e.m_strError.isEmpty() ? kNoAccess : e.m_strError;
        m_speakers.clear();
        return false;
    } catch (const ImportRefused& refused) {
        error = refused.text;
        m_speakers.clear();
        return false;
    }
    m_bDone = true;
    return true;
}

// The order of the steps matters: the name check comes before the first write, the congregation is
// renamed and stored before its speakers, and deletions come before the file's speakers are
// matched by name.
void CCongregationFileImport::Write(const CCongregationRecord* existing, const QDateTime& now) {
    const QString name = m_choices.Congregation.Congregation;
    // Two congregations of one name would merge in every table that names them.
    const int owner = GetCongregationId(m_database, name);
    // When congregation 7 is updated, a name owned by 7 passes and one owned by 9 is refused. For
    // a new congregation, any owner refuses the import.
    if (owner != -1 && (!existing || owner != existing->Id)) throw ImportRefused{kAlreadyExists};
    // The rows that name the congregation follow its new name, as a rename does.
    if (existing && existing->Congregation != name)
        CCongregationTableEdits::Rename(m_database, existing->Id, existing->Congregation, name);
    // This also fills m_congregation, from which congregationName() takes the name for the talk
    // rows and for the read-back.
    StoreImportedCongregation(existing, now);

    if (existing) {
        // Works on copies, so the caller's records stay as they were if a later step fails. The
        // pointer kept beside each copy lets ApplyTo find the record it came from.
        for (const auto& speaker : existing->Speakers)
            if (speaker) m_speakers.push_back({speaker.get(), *speaker, false});
        for (Speaker& speaker : m_speakers) {
            if (!m_choices.DeleteNames.contains(speaker.value.Speaker)) continue;
            // Uses the new congregation name, because a rename has already moved the rows to it.
            Require(CSpeakerRecords::DeleteSpeakerRows(m_database, speaker.value.Id, speaker.value.Speaker,
                                                       name, false));
            speaker.deleted = true;
        }
    }

    for (int k : m_file.GetSpeakerSections()) {
        const QString speakerName =
            m_file.ReadString(CCongregationFileReader::SpeakerSection(k), QStringLiteral("Name"));
        QStringList badNumbers;
        // Without an existing congregation the update list is passed over. A name in both lists is
        // updated when there is one, since this test comes first, and a section whose name is in
        // neither list is skipped.
        if (existing && m_choices.UpdateNames.contains(speakerName)) {
            Speaker* speaker = FindSpeakerByName(speakerName);
            if (!speaker) throw ImportRefused{kNoAccess};
            // Must come before ReadImportedSpeaker, which overwrites the stored name in
            // speaker->value with the file's spelling. The speaker's own row has to outlast this
            // call: the UPDATE below finds it by id, and ReadStoredValues refuses the import when
            // that id is gone.
            Require(CSpeakerRecords::DeleteSpeakerRows(m_database, speaker->value.Id, speaker->value.Speaker,
                                                       name, true));
            badNumbers = ReadImportedSpeaker(k, speaker->value);
            m_database.ExecuteSQL(BuildSpeakerUpdateSql(speaker->value, name));
            StoreImportedSpeakerTalks(speaker->value, badNumbers);
        } else if (m_choices.InsertNames.contains(speakerName)) {
            // Its original pointer stays null, which is how TakeNewCongregation and ApplyTo
            // recognise a speaker they have to add.
            Speaker speaker;
            speaker.value.Memos = FiveMemos({});
            badNumbers = ReadImportedSpeaker(k, speaker.value);
            m_database.ExecuteSQL(BuildSpeakerInsertSql(speaker.value, name));
            // The id is known only once the row is in the table, and ReadStoredValues needs it to
            // select that row again.
            speaker.value.Id = GetSpeakerId(m_database, speaker.value.Speaker, name);
            if (speaker.value.Id == -1) throw ImportRefused{kNoAccess};
            StoreImportedSpeakerTalks(speaker.value, badNumbers);
            m_speakers.push_back(std::move(speaker));
        }
    }
    // Still inside the transaction, so a row that cannot be read back undoes the import as well.
    ReadStoredValues(now);
}

// Local, Booked and LocationMap are not copied from the stored record; they keep what
// StoreImportedCongregation gave them.
void CCongregationFileImport::ReadStoredValues(const QDateTime& now) {
    const std::unique_ptr<CCongregationRecord> stored =
        CCongregationTableEdits::ReadCongregation(m_database, congregationName(), now);
    if (!stored) throw ImportRefused{kNoAccess};
    CCongregationRecord& cong = m_congregation;
    cong.Id = stored->Id;
    cong.LastInvited = stored->LastInvited;
    cong.Congregation = stored->Congregation;
    cong.Coordinator = stored->Coordinator;
    cong.Notes = stored->Notes;
    cong.Time = stored->Time;
    cong.TimeChanges = stored->TimeChanges;
    cong.Link = stored->Link;
    cong.Memos = stored->Memos;
    cong.CoordinatorNotes = stored->CoordinatorNotes;
    cong.CoordinatorMemos = stored->CoordinatorMemos;
    for (Speaker& speaker : m_speakers) {
        // A deleted speaker stays in m_speakers for GetDeletedSpeakers and ApplyTo, but looking
        // for its row here would refuse the import.
        if (speaker.deleted) continue;
        CCongregationSpeakerRecord& value = speaker.value;
        CRecordset rs(&m_database);
        rs.Open(CRecordset::snapshot,
                QStringLiteral("SELECT * FROM [Congregation Speakers] WHERE [id]=%1").arg(value.Id),
                CRecordset::readOnly);
        if (rs.IsEOF()) throw ImportRefused{kNoAccess};
        const auto isSet = [&rs](const char* column) {
            return CCongregationLoader::IsSet(rs.GetFieldValue(QString::fromLatin1(column))) ? 1 : 0;
        };
        value.Speaker = rs.GetFieldValue(QStringLiteral("Speaker"));
        value.Notes = rs.GetFieldValue(QStringLiteral("Notes"));
        value.Link = rs.GetFieldValue(QStringLiteral("Speaker Link"));
        value.AwaySpeaker = isSet("AwaySpeaker");
        value.NotAvailable = isSet("notavail");
        value.MinisterialServant = isSet("MinisterialServant");
        // The loop below appends, so without clearing, the five stored memos would follow the
        // imported ones.
        value.Memos.clear();
        for (int i = 1; i <= MemoCount; ++i)
            value.Memos << rs.GetFieldValue(QStringLiteral("memo%1").arg(i));
        // Looks the talks up by speaker and congregation name, both as just read from the tables.
        CSpeakerRecords::ReadSpeakerTalks(m_database, value.Speaker, cong.Congregation, value.Talks,
                                          value.Favourites);
    }
}

// Builds the full row in m_congregation from two sources: what the existing congregation has, or
// defaults for a new one, and on top of that the values chosen for the import. Memos not mapped
// keep the first source's text.
void CCongregationFileImport::StoreImportedCongregation(const CCongregationRecord* existing,
                                                        const QDateTime& now) {
    CCongregationRecord& cong = m_congregation;
    if (existing) {
        cong.LastInvited = existing->LastInvited;
        cong.Id = existing->Id;
        cong.Local = existing->Local;
        cong.Booked = existing->Booked;
        cong.LocationMap = existing->LocationMap;
        cong.Memos = FiveMemos(existing->Memos);
        cong.CoordinatorMemos = FiveMemos(existing->CoordinatorMemos);
    } else {
        cong.LastInvited = now;
        cong.Local = 0;
        cong.Memos = FiveMemos({});
        cong.CoordinatorMemos = FiveMemos({});
    }
    const CCongregationRecord& chosen = m_choices.Congregation;
    cong.Congregation = chosen.Congregation;
    cong.Coordinator = chosen.Coordinator;
    cong.Link = chosen.Link;
    cong.Notes = chosen.Notes;
    cong.Time = chosen.Time;
    cong.TimeChanges = chosen.TimeChanges;
    TimeChangesRecord changes;
    // Blank text skips the check and is stored as it is. The parsed result in changes is not used;
    // only whether parsing succeeds counts.
    if (!cong.TimeChanges.trimmed().isEmpty() && !ParseTimeChanges(cong.TimeChanges.trimmed(), changes)) {
        // Stored, it would make every meeting time of the congregation read 00:00.
        CServices::message(Text(TimeChangesDroppedId, {cong.TimeChanges}), MsgIcon::Warning, MsgButtons::Ok,
                           TimeChangesDroppedId);
        // Comes after the message, which still has to quote the rejected text. An update keeps its
        // former time changes, and a new congregation gets none.
        cong.TimeChanges = existing ? existing->TimeChanges : QString();
    }
    cong.CoordinatorNotes = chosen.CoordinatorNotes;
    for (int j = 0; j < MemoCount; ++j) {
        // Map entries count from 1, and 0 leaves the memo alone. With CongMemoMap[1] = 4, the
        // chosen memo at index 3 goes into the congregation's second memo; an entry past the end
        // of the list gives an empty text.
        if (const int m = m_choices.CongMemoMap[j]) cong.Memos[j] = chosen.Memos.value(m - 1);
        if (const int m = m_choices.CoordMemoMap[j])
            cong.CoordinatorMemos[j] = chosen.CoordinatorMemos.value(m - 1);
    }
    if (existing) {
        m_database.ExecuteSQL(BuildCongregationUpdateSql(cong));
        return;
    }
    m_database.ExecuteSQL(BuildCongregationInsertSql(cong));
    // Write has refused a name already in use, so looking up by name finds the row just inserted.
    cong.Id = GetCongregationId(m_database, cong.Congregation);
    if (cong.Id == -1) throw ImportRefused{kNoAccess};
}

// Overwrites only what it reads from the section, so for an update the Id, AwaySpeaker and
// unmapped memos already in speaker survive and go into the UPDATE. It writes nothing to the
// database.
QStringList CCongregationFileImport::ReadImportedSpeaker(int section,
                                                         CCongregationSpeakerRecord& speaker) const {
    const QString name = CCongregationFileReader::SpeakerSection(section);
    speaker.Speaker = m_file.ReadString(name, QStringLiteral("Name"));
    speaker.Notes = m_file.ReadString(name, QStringLiteral("Notes"));
    speaker.Link = m_file.ReadString(name, QStringLiteral("Link"));
    speaker.NotAvailable = m_file.ReadInt(name, QStringLiteral("NotAvailable"));
    speaker.Memos = FiveMemos(speaker.Memos);
    // Here the map entry is used as it stands, because the file's memo keys count from 1 as well:
    // SpeakerMemoMap[0] = 3 reads Memo3 into the first memo.
    for (int j = 0; j < MemoCount; ++j)
        if (const int m = m_choices.SpeakerMemoMap[j])
            speaker.Memos[j] = m_file.ReadString(name, QStringLiteral("Memo%1").arg(m));
    QStringList badNumbers;
    m_file.ReadTalks(section, speaker.Talks, speaker.Favourites, badNumbers);
    return badNumbers;
}

// Expects the speaker's old talk rows to be gone: Write calls DeleteSpeakerRows first for an
// update, and a new speaker has just been given its row.
void CCongregationFileImport::StoreImportedSpeakerTalks(const CCongregationSpeakerRecord& speaker,
                                                        const QStringList& badNumbers) {
    SpeakerFavourites favourites;
    for (qsizetype i = 0; i < speaker.Talks.size(); ++i) {
        // The file's "1" becomes the "-1" used for true, other flags pass unchanged, and a missing
        // flag is empty.
        const QString flag = speaker.Favourites.value(i);
        favourites.insert(speaker.Talks[i], flag == QLatin1String("1") ? QStringLiteral("-1") : flag);
    }
    // A refused talk row undoes the whole import: a congregation must not be
    // handed on with talks the table does not hold.
    bool stored = false;
    try {
        stored = CSpeakerRecords::InsertSpeakerTalks(m_database, speaker.Speaker, congregationName(),
                                                     speaker.Talks, favourites, TalkRowFailure::Stop);
    } catch (const CDBException&) {
        // The engine ended the transaction; nothing of the import is left to undo.
    }
    if (!stored) throw ImportRefused{Text(TalksNotStoredId, {speaker.Speaker})};
    // The numbers that are no whole numbers are left out, each asked about as a
    // tab-delimited import asks about an entry it could not import.
    for (qsizetype i = 0; i < badNumbers.size(); ++i) {
        // Yes ends the questions for the rest of this Run, later speakers included, because the
        // flag is reset only when Run starts. With three bad numbers, No each time asks three
        // times, and Yes at the first asks once.
        if (!m_bAskOnError) break;
        if (CServices::message(Text(SuppressErrorsId), MsgIcon::Warning, MsgButtons::YesNo,
                               SuppressErrorsId) == IDYES)
            m_bAskOnError = false;
    }
}

// The pointer leads into the m_speakers vector, so it is good only until the next push_back.
// Deleted speakers are passed over, which makes Write refuse an update of a name it has just
// deleted.
CCongregationFileImport::Speaker* CCongregationFileImport::FindSpeakerByName(const QString& name) {
    for (Speaker& speaker : m_speakers)
        if (!speaker.deleted && CSortedList::Compare(speaker.value.Speaker, name) == 0) return &speaker;
    return nullptr;
}

// Copies value by value, since a record owns its speakers through unique_ptr and cannot simply be
// copied. A value added to the record needs a line here, and in ReadStoredValues and ApplyTo where
// it applies.
std::unique_ptr<CCongregationRecord> CCongregationFileImport::TakeNewCongregation() {
    if (!m_bDone) return nullptr;
    auto record = std::make_unique<CCongregationRecord>();
    const CCongregationRecord& cong = m_congregation;
    record->LastInvited = cong.LastInvited;
    record->Congregation = cong.Congregation;
    record->Coordinator = cong.Coordinator;
    record->Notes = cong.Notes;
    record->Id = cong.Id;
    record->Local = cong.Local;
    record->Time = cong.Time;
    record->TimeChanges = cong.TimeChanges;
    record->Link = cong.Link;
    record->Memos = cong.Memos;
    record->CoordinatorNotes = cong.CoordinatorNotes;
    record->CoordinatorMemos = cong.CoordinatorMemos;
    for (const Speaker& speaker : m_speakers)
        if (!speaker.original)
            record->Speakers.push_back(std::make_unique<CCongregationSpeakerRecord>(speaker.value));
    // The result can be taken once; a second call returns null until another Run succeeds.
    m_bDone = false;
    return record;
}

// The pointers belong to the record given to Run. After ApplyTo the list is empty, because m_bDone
// has been cleared and the records are freed.
QList<const CCongregationSpeakerRecord*> CCongregationFileImport::GetDeletedSpeakers() const {
    QList<const CCongregationSpeakerRecord*> deleted;
    if (!m_bDone) return deleted;
    for (const Speaker& speaker : m_speakers)
        if (speaker.deleted) deleted.push_back(speaker.original);
    return deleted;
}

// Must be given the very record Run had, because speakers are matched by address: in a copy none
// would match, so deletions and updates would be missed while new speakers were still appended.
// Id, LastInvited, Local, Booked and LocationMap are left alone.
void CCongregationFileImport::ApplyTo(CCongregationRecord& existing) {
    if (!m_bDone) return;
    const CCongregationRecord& cong = m_congregation;
    existing.Congregation = cong.Congregation;
    existing.Coordinator = cong.Coordinator;
    existing.Notes = cong.Notes;
    existing.Time = cong.Time;
    existing.TimeChanges = cong.TimeChanges;
    existing.Link = cong.Link;
    existing.Memos = cong.Memos;
    existing.CoordinatorNotes = cong.CoordinatorNotes;
    existing.CoordinatorMemos = cong.CoordinatorMemos;

    auto& records = existing.Speakers;
    for (auto it = records.begin(); it != records.end();) {
        const auto found = std::find_if(m_speakers.begin(), m_speakers.end(),
                                        [&it](const Speaker& s) { return s.original == it->get(); });
        if (found != m_speakers.end() && found->deleted) {
            // erase returns the next element, so the step at the end of the loop must be skipped
            // or a speaker would be passed over.
            it = records.erase(it);
            continue;
        }
        // Assigns into the existing object instead of replacing it, so pointers to this speaker
        // held elsewhere stay valid.
        if (found != m_speakers.end()) **it = found->value;
        ++it;
    }
    for (const Speaker& speaker : m_speakers)
        if (!speaker.original) records.push_back(std::make_unique<CCongregationSpeakerRecord>(speaker.value));
    m_bDone = false;
}

// The first eight values go in through one arg call, which fills the places in a single pass; in
// chained calls, a "%2" typed in a name would be replaced by the next value. The rest is appended
// in column order: 8 + 5 memos + notes + 5 memos make the 19 columns.
QString CCongregationFileImport::BuildCongregationInsertSql(const CCongregationRecord& cong) {
    QString sql =
        QStringLiteral("INSERT INTO [Congregations] ([Congregations], [Coordinator], [Notes], "
                       "[Last Invited], [Time], [Local], [CongMeetTimeChanges], [Congregation Link], "
                       "[memo1], [memo2], [memo3], [memo4], [memo5], [CoordinatorNotes], "
                       "[CoordinatorMemo1], [CoordinatorMemo2], [CoordinatorMemo3], [CoordinatorMemo4], "
                       "[CoordinatorMemo5]) VALUES (%1, %2, %3, %4, %5, %6, %7, %8")
            .arg(Quoted(cong.Congregation), Quoted(cong.Coordinator), Quoted(cong.Notes),
                 CLumevoApp::FormatSqlDate(cong.LastInvited), Quoted(cong.Time), YesNo(cong.Local),
                 Quoted(cong.TimeChanges), Quoted(cong.Link));
    for (const QString& memo : FiveMemos(cong.Memos))
        sql += QStringLiteral(",") + Quoted(memo);
    sql += QStringLiteral(", ") + Quoted(cong.CoordinatorNotes);
    for (const QString& memo : FiveMemos(cong.CoordinatorMemos))
        sql += QStringLiteral(",") + Quoted(memo);
    return sql + QLatin1Char(')');
}

// Leaves [Last Invited] and [Local] out, so an import over an existing congregation does not
// change them. In the memo parts the column number is filled in first and the text last, so a
// percent sign in a memo is not taken for a place.
QString CCongregationFileImport::BuildCongregationUpdateSql(const CCongregationRecord& cong) {
    QString sql =
        QStringLiteral("UPDATE [Congregations] SET [Congregations]=%1, [Coordinator]=%2, [Notes]=%3, "
                       "[Time]=%4, [CongMeetTimeChanges]=%5, [Congregation Link]=%6")
            .arg(Quoted(cong.Congregation), Quoted(cong.Coordinator), Quoted(cong.Notes), Quoted(cong.Time),
                 Quoted(cong.TimeChanges), Quoted(cong.Link));
    const QStringList memos = FiveMemos(cong.Memos);
    for (int i = 0; i < MemoCount; ++i)
        sql += QStringLiteral(", [memo%1]=%2").arg(i + 1).arg(Quoted(memos[i]));
    sql += QStringLiteral(", [CoordinatorNotes]=%1").arg(Quoted(cong.CoordinatorNotes));
    const QStringList coordinatorMemos = FiveMemos(cong.CoordinatorMemos);
    for (int i = 0; i < MemoCount; ++i)
        sql += QStringLiteral(", [CoordinatorMemo%1]=%2").arg(i + 1).arg(Quoted(coordinatorMemos[i]));
    return sql + QStringLiteral(" WHERE [id]=%1").arg(cong.Id);
}

// Six values and five memos must match the eleven columns named. Id is not among them; Write looks
// it up afterwards.
QString CCongregationFileImport::BuildSpeakerInsertSql(const CCongregationSpeakerRecord& speaker,
                                                       const QString& congregation) {
    QString sql =
        QStringLiteral("INSERT INTO [Congregation Speakers] ([Congregation], [Speaker], [Notes], "
                       "[AwaySpeaker], [notavail], [Speaker Link], [memo1], [memo2], [memo3], [memo4], "
                       "[memo5]) VALUES (%1, %2, %3, %4, %5, %6")
            .arg(Quoted(congregation), Quoted(speaker.Speaker), Quoted(speaker.Notes),
                 YesNo(speaker.AwaySpeaker), YesNo(speaker.NotAvailable), Quoted(speaker.Link));
    for (const QString& memo : FiveMemos(speaker.Memos))
        sql += QStringLiteral(", ") + Quoted(memo);
    return sql + QLatin1Char(')');
}

// Finds the row by Id, so the speaker's name can change in the same statement.
QString CCongregationFileImport::BuildSpeakerUpdateSql(const CCongregationSpeakerRecord& speaker,
                                                       const QString& congregation) {
    QString sql =
        QStringLiteral("UPDATE [Congregation Speakers] SET [Congregation]=%1, [Speaker]=%2, [Notes]=%3, "
                       "[AwaySpeaker]=%4, [notavail]=%5, [Speaker Link]=%6")
            .arg(Quoted(congregation), Quoted(speaker.Speaker), Quoted(speaker.Notes),
                 YesNo(speaker.AwaySpeaker), YesNo(speaker.NotAvailable), Quoted(speaker.Link));
    const QStringList memos = FiveMemos(speaker.Memos);
    for (int i = 0; i < MemoCount; ++i)
        sql += QStringLiteral(", [memo%1]=%2").arg(i + 1).arg(Quoted(memos[i]));
    return sql + QStringLiteral(" WHERE [id]=%1").arg(speaker.Id);
}

// Serves both Write's check for a name in use and the lookup of a new congregation's id.
int CCongregationFileImport::GetCongregationId(CDatabase& database, const QString& name) {
    return FirstId(
        database,
        QStringLiteral("SELECT [id] FROM [Congregations] WHERE [Congregations]=%1").arg(Quoted(name)));
}

int CCongregationFileImport::GetSpeakerId(CDatabase& database, const QString& speaker,
                                          const QString& congregation) {
    // Ids are never given twice, so the row just inserted has the highest.
    return FirstId(database, QStringLiteral("SELECT Max([id]) AS [id] FROM [Congregation Speakers] WHERE "
                                            "[Speaker]=%1 AND [Congregation]=%2")
                                 .arg(Quoted(speaker), Quoted(congregation)));
}
