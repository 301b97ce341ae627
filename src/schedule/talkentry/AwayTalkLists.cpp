/*
 * Reads the talks, speakers and congregation names that a date's talk entry offers, and keeps a
 * brother's talk numbers in order. Each loader opens a read-only snapshot and adds its rows to a
 * container the caller owns, without emptying it first. Names pass through MakeSqlText and dates
 * through FormatSqlDate before they enter the SQL. AddAssignedTalk is the one writer: it stores a
 * row that LoadAwaySpeakers picks up on its next run, while InsertTalkInOrder puts the number into
 * a list already in memory.
 */
#include "AwayTalkLists.h"

#include "LumevoApp.h"
#include "Recordset.h"

namespace {
// Kept as text because the field values it is compared with are read as text.
const QString kNoTalkNumber = QStringLiteral("1000");
} // namespace

void LoadAwayTalkTitles(CDatabase* pDatabase, const QDateTime& date, CAwayTalkTitles& titles) {
    CRecordset recordset(pDatabase);
    // A talk excluded from 1 June is still listed for a date in May, because its [Exclude From] is
    // later. For 1 June itself the comparison fails and the talk drops out.
    recordset.Open(
        CRecordset::snapshot,
        QStringLiteral("SELECT [Talk Number], Theme, [Digital Media] FROM [Public Talk Titles] WHERE "
                       "Exclude <> -1 or (Exclude = -1 and [Exclude From] > %1)ORDER BY [Talk Number]")
            .arg(CLumevoApp::FormatSqlDate(date)),
        CRecordset::readOnly);
    for (; !recordset.IsEOF(); recordset.MoveNext()) {
        const QString number = recordset.GetFieldValue(QStringLiteral("Talk Number"));
        if (number == kNoTalkNumber) {
            // This number only sets the flag and stays out of Numbers, yet its theme is stored
            // below like the others, so Themes can hold a key that Numbers lacks.
            titles.HasNoTalk = true;
        } else {
            titles.Numbers.append(number);
            const QString media = recordset.GetFieldValue(QStringLiteral("Digital Media"));
            // An empty text and "0" both count as no media, so having a key in DigitalMedia
            // already means that the talk has some.
            if (!media.isEmpty() && media != QLatin1String("0")) titles.DigitalMedia.insert(number, media);
        }
        titles.Themes.insert(number, recordset.GetFieldValue(QStringLiteral("Theme")));
    }
}

bool IsFavouriteFlag(const QString& text) {
    return text == QLatin1String("1");
}

void LoadAwaySpeakers(CDatabase* pDatabase, const QString& localCongregation,
                      std::vector<std::unique_ptr<CCongregationSpeakerRecord>>& speakers) {
    const QString local = CLumevoApp::MakeSqlText(localCongregation);
    CRecordset recordset(pDatabase);
    recordset.Open(CRecordset::snapshot,
                   QStringLiteral("SELECT * FROM [Congregation Speakers] WHERE [Congregation]='%1' AND "
                                  "[AwaySpeaker] <> 0")
                       .arg(local),
                   CRecordset::readOnly);
    for (; !recordset.IsEOF(); recordset.MoveNext()) {
        auto speaker = std::make_unique<CCongregationSpeakerRecord>();
        speaker->Speaker = recordset.GetFieldValue(QStringLiteral("Speaker"));
        speaker->Notes = recordset.GetFieldValue(QStringLiteral("Notes"));
        speaker->MinisterialServant =
            recordset.GetFieldValue(QStringLiteral("MinisterialServant")) == QLatin1String("1") ? 1 : 0;
        speaker->Id = recordset.GetFieldValue(QStringLiteral("id")).toInt();
        // The record lives on the heap, so this reference stays valid when the pointer moves into
        // the vector and when the vector grows. As the brother is added before his talks are read,
        // a failing talk query leaves him listed with the talks read so far.
        CCongregationSpeakerRecord& added = *speaker;
        speakers.push_back(std::move(speaker));

        CRecordset talks(pDatabase);
        talks.Open(CRecordset::snapshot,
                   QStringLiteral("SELECT * FROM [Congregation Speaker Talks] WHERE [speaker]='%1' AND "
                                  "[congregation]='%2' ORDER BY [talkno]")
                       .arg(CLumevoApp::MakeSqlText(added.Speaker), local),
                   CRecordset::readOnly);
        for (; !talks.IsEOF(); talks.MoveNext()) {
            const QString number = talks.GetFieldValue(QStringLiteral("talkno"));
            added.Talks.append(number);
            // A favourite is in both lists: Talks holds every number and Favourites repeats the
            // marked ones.
            if (IsFavouriteFlag(talks.GetFieldValue(QStringLiteral("Favourite"))))
                added.Favourites.append(number);
        }
    }
}

void LoadCongregationNames(CDatabase* pDatabase, QStringList& names) {
    CRecordset recordset(pDatabase);
    recordset.Open(CRecordset::snapshot,
                   QStringLiteral("SELECT Congregations FROM Congregations ORDER BY Congregations"),
                   CRecordset::readOnly);
    for (; !recordset.IsEOF(); recordset.MoveNext())
        names.append(recordset.GetFieldValue(QStringLiteral("Congregations")));
}

void LoadUnavailableLocalSpeakers(CDatabase* pDatabase, const QString& localCongregation,
                                  const QDateTime& date, QHash<QString, QString>& names) {
    const QString local = CLumevoApp::MakeSqlText(localCongregation);
    CRecordset recordset(pDatabase);
    // The left join keeps speakers without an availability row, which the notavail half of the
    // condition needs. The other half matches a row for exactly this date.
    recordset.Open(
        CRecordset::snapshot,
        QStringLiteral(
            "SELECT [Congregation Speakers].Congregation, [Congregation Speakers].Speaker, [Congregation "
            "Speakers].id, [Congregation Speakers].notavail, [Speaker Availability].date FROM [Congregation "
            "Speakers] LEFT JOIN [Speaker Availability] ON [Congregation Speakers].id = [Speaker "
            "Availability].speakerid WHERE ((([Congregation Speakers].Congregation)='%1') AND "
            "(([Congregation "
            "Speakers].notavail)=-1)) OR ((([Congregation Speakers].Congregation)='%1') AND (([Speaker "
            "Availability].date)=%2))")
            .arg(local, CLumevoApp::FormatSqlDate(date)),
        CRecordset::readOnly);
    for (; !recordset.IsEOF(); recordset.MoveNext()) {
        const QString speaker = recordset.GetFieldValue(QStringLiteral("Speaker"));
        // The join can return a speaker several times, once for each availability row; inserting
        // under his name leaves one entry.
        names.insert(speaker, speaker);
    }
}

void AddAssignedTalk(CDatabase* pDatabase, const QString& congregation, const QString& speaker,
                     const QString& talkNumber) {
    // The '0' is what IsFavouriteFlag reads as not marked, so the talk comes back in Talks but not
    // in Favourites.
    pDatabase->ExecuteSQL(QStringLiteral("INSERT INTO [Congregation Speaker Talks] (congregation, speaker, "
                                         "talkno, Favourite) VALUES ('%1', '%2', '%3', '0')")
                              .arg(CLumevoApp::MakeSqlText(congregation), CLumevoApp::MakeSqlText(speaker),
                                   CLumevoApp::MakeSqlText(talkNumber)));
}

void InsertTalkInOrder(QStringList& talks, const QString& talkNumber) {
    const int number = talkNumber.toInt();
    for (int i = 0; i < talks.size(); ++i) {
        // Compared as numbers, since as text "101" would sort before "45". With 12, 45, 101 in the
        // list, 50 goes in before 101; an equal number does not stop the search, so the new one
        // lands behind it.
        if (talks[i].toInt() > number) {
            talks.insert(i, talkNumber);
            return;
        }
    }
    talks.append(talkNumber);
}
