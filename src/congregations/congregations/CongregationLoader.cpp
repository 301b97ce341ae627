#include "CongregationLoader.h"

#include "DBException.h"
#include "DateTimeText.h"
#include "LumevoApp.h"
#include "PersistentWaitCursor.h"
#include "Recordset.h"
#include "Services.h"

namespace {
constexpr int kIdleMessage = 57345;

void ShowError(const CDBException& e) {
    CServices::message(e.m_strError, MsgIcon::Error);
}

QStringList ReadFive(const CRecordset& recordset, const char* pattern) {
    QStringList values;
    for (int i = 1; i <= 5; ++i)
        values << recordset.GetFieldValue(QString::fromLatin1(pattern).arg(i));
    return values;
}

void ReadTalks(CDatabase* database, CCongregationSpeakerRecord& speaker, const QString& congregation) {
    try {
        CRecordset recordset(database);
        recordset.Open(
            CRecordset::snapshot,
            QStringLiteral("SELECT * FROM [Congregation Speaker Talks] WHERE [speaker]='%1' AND "
                           "[congregation]='%2' ORDER BY [talkno]")
                .arg(CLumevoApp::MakeSqlText(speaker.Speaker), CLumevoApp::MakeSqlText(congregation)),
            CRecordset::readOnly);
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            speaker.Talks << recordset.GetFieldValue(QStringLiteral("talkno"));
            speaker.Favourites << CCongregationLoader::FavouriteFlag(
                recordset.GetFieldValue(QStringLiteral("Favourite")));
        }
    } catch (const CDBException& e) {
        ShowError(e);
    }
}

void ReadSpeakers(CDatabase* database, CCongregationRecord& congregation) {
    try {
        CRecordset recordset(database);
        recordset.Open(CRecordset::snapshot,
                       QStringLiteral("SELECT * FROM [Congregation Speakers] WHERE [Congregation]='%1' "
                                      "ORDER BY Speaker")
                           .arg(CLumevoApp::MakeSqlText(congregation.Congregation)),
                       CRecordset::readOnly);
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            auto speaker = std::make_unique<CCongregationSpeakerRecord>();
            speaker->Speaker = recordset.GetFieldValue(QStringLiteral("Speaker"));
            speaker->Notes = recordset.GetFieldValue(QStringLiteral("Notes"));
            speaker->Link = recordset.GetFieldValue(QStringLiteral("Speaker Link"));
            speaker->AwaySpeaker =
                CCongregationLoader::IsSet(recordset.GetFieldValue(QStringLiteral("AwaySpeaker")));
            speaker->NotAvailable =
                CCongregationLoader::IsSet(recordset.GetFieldValue(QStringLiteral("notavail")));
            speaker->MinisterialServant =
                CCongregationLoader::IsSet(recordset.GetFieldValue(QStringLiteral("MinisterialServant")));
            speaker->Id = recordset.GetFieldValue(QStringLiteral("id")).toInt();
            speaker->Memos = ReadFive(recordset, "memo%1");
            ReadTalks(database, *speaker, congregation.Congregation);
            congregation.Speakers.push_back(std::move(speaker));
        }
    } catch (const CDBException& e) {
        ShowError(e);
    }
}
} // namespace

QString CCongregationLoader::FavouriteFlag(const QString& text) {
    return text == QStringLiteral("1") ? text : QStringLiteral("0");
}

void CCongregationLoader::Load(CDatabase* database, CongregationRecords& records,
                               QHash<QString, QString>& knownTalkNumbers, CCongregationRecord*& local) {
    CPersistentWaitCursor wait;
    CLumevoApp* app = AfxGetApp();
    knownTalkNumbers.clear();
    try {
        CRecordset recordset(database);
        recordset.Open(
            CRecordset::snapshot,
            QStringLiteral("SELECT [Talk Number] FROM [Public Talk Titles] ORDER BY [Talk Number]"),
            CRecordset::readOnly);
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            const QString number = recordset.GetFieldValue(short(0));
            knownTalkNumbers.insert(number, number);
        }
    } catch (const CDBException& e) {
        ShowError(e);
    }

    records.clear();
    local = nullptr;
    try {
        CRecordset recordset(database);
        recordset.Open(CRecordset::snapshot,
                       QStringLiteral("SELECT * FROM Congregations ORDER BY Congregations"),
                       CRecordset::readOnly);
        int count = 0;
        int lastShown = 0;
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            if (++count == lastShown + 10) {
                lastShown = count;
                if (app)
                    app->SetStatusBarText(QStringLiteral("Reading congregation entry %1 ...").arg(count));
            }
            auto record = std::make_unique<CCongregationRecord>();
            if (IsSet(recordset.GetFieldValue(QStringLiteral("Local"))) && !local) {
                record->Local = 1;
                local = record.get();
            }
            record->Congregation = recordset.GetFieldValue(QStringLiteral("Congregations"));
            const QDateTime invited = ReadDateText(recordset.GetFieldValue(QStringLiteral("Last Invited")));
            record->LastInvited = invited.isValid() ? invited : CServices::clock().now();
            record->Coordinator = recordset.GetFieldValue(QStringLiteral("Coordinator"));
            record->Notes = recordset.GetFieldValue(QStringLiteral("Notes"));
            record->CoordinatorNotes = recordset.GetFieldValue(QStringLiteral("CoordinatorNotes"));
            record->Time = recordset.GetFieldValue(QStringLiteral("Time"));
            record->Id = recordset.GetFieldValue(QStringLiteral("id")).toInt();
            record->TimeChanges = recordset.GetFieldValue(QStringLiteral("CongMeetTimeChanges"));
            record->Memos = ReadFive(recordset, "memo%1");
            record->CoordinatorMemos = ReadFive(recordset, "CoordinatorMemo%1");
            record->Link = recordset.GetFieldValue(QStringLiteral("Congregation Link"));
            record->LocationMap = recordset.GetFieldValue(QStringLiteral("Location Map"));
            ReadSpeakers(database, *record);
            records.push_back(std::move(record));
        }
    } catch (const CDBException& e) {
        ShowError(e);
    }
    if (app) app->SetProgress(kIdleMessage, -1);
}
