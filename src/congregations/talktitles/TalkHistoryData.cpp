/*
 * Holds in memory, by talk number, when each public talk was last heard and last given at home,
 * and which talks the local speakers offer. Load fills both collections from the database; after
 * that the add, rename, remove and set methods change memory alone, while the refresh methods
 * query the last given date again. NotGivenSinceHeard ties the two dates together: it is 0 once a
 * home talk later than LastHeard is known, and only then does LastGiven count. LastHeard must
 * therefore be in place before ReadLastGiven runs.
 */
#include "TalkHistoryData.h"

#include "DBException.h"
#include "DateTimeText.h"
#include "LumevoApp.h"
#include "PersistentWaitCursor.h"
#include "Recordset.h"
#include "Services.h"

namespace {
// Day zero of OLE Automation dates, the filler for a date that is not set. It differs from
// NeverDate, which marks a talk never heard.
QDateTime TimeZero() {
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// Only two valid values are ever later than one another.
bool IsLater(const QDateTime& a, const QDateTime& b) {
    return a.isValid() && b.isValid() && a > b;
}

CDatabase* Database() {
    CLumevoApp* app = AfxGetApp();
    return app ? app->GetDatabase() : nullptr;
}
} // namespace

QDateTime CTalkHistoryData::NeverDate() {
    return QDateTime(QDate(1931, 7, 26), QTime(0, 0));
}

CTalkHistoryData::~CTalkHistoryData() {
    RemoveAll();
}

// Runs one further query for each talk, through ReadLastGiven, while the outer record set is still
// open. A database error is shown and ends the loop, and the talks stored before it stay.
void CTalkHistoryData::Load() {
    CPersistentWaitCursor wait;
    RemoveAll();
    LoadLocalSpeakerTalks();
    try {
        CRecordset recordset(Database());
        recordset.Open(CRecordset::snapshot, QStringLiteral("SELECT * FROM [Public Talk Titles]"),
                       CRecordset::readOnly);
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            auto status = std::make_unique<TalkHistoryStatus>();
            status->TalkNumber = recordset.GetFieldValue(QStringLiteral("Talk Number"));
            const QDateTime heard = ReadDateText(recordset.GetFieldValue(QStringLiteral("Last Heared")));
            // An empty or unreadable text becomes 1931 rather than an invalid date, because
            // ReadLastGiven puts LastHeard into its SQL; every home talk after 1931 then counts as
            // given since.
            status->LastHeard = heard.isValid() ? heard : NeverDate();
            status->LastGiven = TimeZero();
            const QString exclude = recordset.GetFieldValue(QStringLiteral("Exclude"));
            status->Exclude = exclude.isEmpty() || exclude == QStringLiteral("0") ? 0 : 1;
            const QString excludeFrom = recordset.GetFieldValue(QStringLiteral("Exclude From"));
            status->ExcludeFrom = excludeFrom.isEmpty() ? TimeZero() : ReadDateText(excludeFrom);
            ReadLastGiven(status.get());
            // The key is a copy, taken before the record is handed over. A second row with the
            // same number replaces the first.
            const QString key = status->TalkNumber;
            Talks[key] = std::move(status);
        }
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
}

// Destroys the records, so pointers got from GetNextTalk must not be used afterwards.
// LocalSpeakerTalks keeps its content until LoadLocalSpeakerTalks clears it.
void CTalkHistoryData::RemoveAll() {
    Talks.clear();
}

void CTalkHistoryData::LoadLocalSpeakerTalks() {
    CPersistentWaitCursor wait;
    LocalSpeakerTalks.clear();
    CLumevoApp* app = AfxGetApp();
    if (!app) return;
    try {
        const QString local = app->GetLocalCongregation();
        CRecordset recordset(app->GetDatabase());
        recordset.Open(CRecordset::snapshot,
                       QStringLiteral("SELECT * FROM [Congregation Speaker Talks] WHERE [congregation]='%1'")
                           .arg(CLumevoApp::MakeSqlText(local)),
                       CRecordset::readOnly);
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            // Several speakers offering the same talk leave one entry, since the number is the
            // key.
            const QString talk = recordset.GetFieldValue(QStringLiteral("talkno"));
            LocalSpeakerTalks.insert(talk, talk);
        }
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
}

bool CTalkHistoryData::AddLocalSpeakerTalk(const QString& talkNumber) {
    if (LocalSpeakerTalks.contains(talkNumber)) return false;
    LocalSpeakerTalks.insert(talkNumber, talkNumber);
    return true;
}

bool CTalkHistoryData::RemoveLocalSpeakerTalk(const QString& talkNumber) {
    return LocalSpeakerTalks.remove(talkNumber) > 0;
}

bool CTalkHistoryData::IsLocalSpeakerTalk(const QString& talkNumber) const {
    return LocalSpeakerTalks.contains(talkNumber);
}

void CTalkHistoryData::AddTalk(const QString& talkNumber) {
    // A known number is left alone, so adding it again does not wipe its dates.
    if (Talks.count(talkNumber)) return;
    auto status = std::make_unique<TalkHistoryStatus>();
    status->TalkNumber = talkNumber;
    status->LastHeard = NeverDate();
    status->LastGiven = TimeZero();
    status->NotGivenSinceHeard = 1;
    status->Exclude = 0;
    status->ExcludeFrom = TimeZero();
    Talks[talkNumber] = std::move(status);
}

// The record itself moves to the new key, so pointers to it stay good; a record already under the
// new number is destroyed. An offer by a local speaker follows the number.
void CTalkHistoryData::RenameTalk(const QString& oldNumber, const QString& newNumber) {
    if (oldNumber == newNumber) return;
    auto node = Talks.extract(oldNumber);
    if (node.empty()) return;
    node.mapped()->TalkNumber = newNumber;
    Talks[newNumber] = std::move(node.mapped());
    if (RemoveLocalSpeakerTalk(oldNumber)) AddLocalSpeakerTalk(newNumber);
}

void CTalkHistoryData::RemoveTalk(const QString& talkNumber) {
    if (Talks.erase(talkNumber)) RemoveLocalSpeakerTalk(talkNumber);
}

CTalkHistoryData::Position CTalkHistoryData::GetStartPosition() const {
    if (Talks.empty()) return std::nullopt;
    return Talks.cbegin();
}

// Hands out the talk at pos and steps on; pos is already empty when the last talk is returned.
// Keys sort as text, so the order is "1", "10", "2". As pos has moved on, the talk just returned
// may be removed without upsetting the walk.
void CTalkHistoryData::GetNextTalk(Position& pos, TalkHistoryStatus*& pStatus) const {
    if (!pos) {
        pStatus = nullptr;
        return;
    }
    auto it = *pos;
    pStatus = it->second.get();
    ++it;
    pos = it == Talks.cend() ? Position() : Position(it);
}

TalkHistoryStatus* CTalkHistoryData::Lookup(const QString& talkNumber) const {
    const auto it = Talks.find(talkNumber);
    return it == Talks.end() ? nullptr : it->second.get();
}

void CTalkHistoryData::ReadLastGiven(TalkHistoryStatus* pStatus) {
    // Set before the query, so it stands both when no row is found and when the query throws.
    pStatus->NotGivenSinceHeard = 1;
    CRecordset recordset(Database());
    // The number goes in as a value; it may come from what the user typed.
    recordset.Open(CRecordset::snapshot,
                   QStringLiteral("SELECT [Last Given] FROM [Home Talks] WHERE [Talk Number]=? AND "
                                  "[Last Given] > %1 ORDER BY [Last Given] DESC")
                       .arg(CLumevoApp::FormatSqlDate(pStatus->LastHeard)),
                   CRecordset::readOnly, {pStatus->TalkNumber});
    // Rows come latest first and strictly after LastHeard. Heard on 1 March 2020 and given on 5
    // May 2019 and 6 June 2021, the talk gets 6 June 2021.
    if (recordset.IsEOF()) return;
    const QDateTime given = ReadDateText(recordset.GetFieldValue(QStringLiteral("Last Given")));
    // A row whose date cannot be read still proves the talk was given, so the flag becomes 0 all
    // the same.
    pStatus->LastGiven = given.isValid() ? given : NeverDate();
    pStatus->NotGivenSinceHeard = 0;
}

void CTalkHistoryData::RefreshAll() {
    for (auto& entry : Talks)
        ReadLastGiven(entry.second.get());
}

void CTalkHistoryData::RefreshTalk(int nTalkNumber) {
    RefreshTalkByKey(QString::number(nTalkNumber));
}

void CTalkHistoryData::RefreshTalkByKey(const QString& talkNumber) {
    if (TalkHistoryStatus* status = Lookup(talkNumber)) ReadLastGiven(status);
}

void CTalkHistoryData::SetLastHeard(int nTalkNumber, const QDateTime& date) {
    SetLastHeardByKey(QString::number(nTalkNumber), date);
}

void CTalkHistoryData::SetLastHeardByKey(const QString& talkNumber, const QDateTime& date) {
    TalkHistoryStatus* status = Lookup(talkNumber);
    if (!status) return;
    status->LastHeard = date;
    // Only a later hearing changes the flag: given on 1 May, heard on 3 May sets it to 1, heard on
    // 1 May leaves it 0. Moving LastHeard back never resets it to 0; that takes a refresh from the
    // database.
    if (status->NotGivenSinceHeard == 0 && IsLater(status->LastHeard, status->LastGiven))
        status->NotGivenSinceHeard = 1;
}

void CTalkHistoryData::SetLastGiven(int nTalkNumber, const QDateTime& date) {
    SetLastGivenByKey(QString::number(nTalkNumber), date);
}

void CTalkHistoryData::SetLastGivenByKey(const QString& talkNumber, const QDateTime& date) {
    TalkHistoryStatus* status = Lookup(talkNumber);
    if (!status) return;
    // With the flag at 1 the stored LastGiven means nothing, so the new date is taken without
    // comparing. Otherwise a date that is not later is ignored.
    if (status->NotGivenSinceHeard == 1) {
        status->NotGivenSinceHeard = 0;
        status->LastGiven = date;
    } else if (IsLater(date, status->LastGiven)) {
        status->LastGiven = date;
    }
}
