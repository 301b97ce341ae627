#include "TalkTitleLoader.h"

#include "DateTimeText.h"
#include "Recordset.h"
#include "Services.h"
#include "TalkHistoryData.h"
#include "TextNumbers.h"

namespace {
bool IsSet(const QString& flag) {
    return !flag.isEmpty() && flag != QStringLiteral("0");
}
} // namespace

QString CTalkTitleLoader::TalksSql() {
    return QStringLiteral(
        "SELECT [Public Talk Titles].*, [Public Talk Categories].Description AS [Category Description] FROM "
        "[Public Talk Categories] INNER JOIN [Public Talk Titles] ON [Public Talk Categories].Category = "
        "[Public Talk Titles].Category ORDER BY [Public Talk Titles].[Talk Number]");
}

QDateTime CTalkTitleLoader::ReadOptionalDate(const QString& text, int& never) {
    if (text.isEmpty()) {
        never = 1;
        return CTalkHistoryData::NeverDate();
    }
    const QDateTime date = ReadDateText(text);
    never = date.isValid() && date == CTalkHistoryData::NeverDate() ? 1 : 0;
    return date;
}

bool CTalkTitleLoader::Load(std::vector<CTalkTitleListing>& talks, QString* error) {
    try {
        CRecordset recordset(m_database);
        recordset.Open(CRecordset::snapshot, TalksSql(), CRecordset::readOnly);
        for (int row = 1; !recordset.IsEOF(); recordset.MoveNext(), ++row) {
            if (row % 10 == 0 && m_progress) m_progress(row);
            auto record = std::make_unique<CTalkTitleRecord>();
            auto field = [&recordset](const char* name) {
                return recordset.GetFieldValue(QString::fromLatin1(name));
            };
            record->Theme = field("Theme");
            record->Category = field("Category");
            record->Notes = field("Notes");
            record->CategoryDescription = field("Category Description");
            record->TimesHeard = WideAtoi(field("Times Heared"));
            record->LastHeard = ReadOptionalDate(field("Last Heared"), record->NeverHeard);
            record->OutlineDate = ReadOptionalDate(field("Outline Date"), record->NoOutlineDate);
            record->TalkNumber = WideAtoi(field("Talk Number"));
            record->DigitalMedia = IsSet(field("Digital Media")) ? 1 : 0;
            record->Exclude = IsSet(field("Exclude")) ? 1 : 0;
            const QString excludeFrom = field("Exclude From");
            record->ExcludeFrom =
                excludeFrom.isEmpty() ? CServices::clock().now() : ReadDateText(excludeFrom);
            record->Id = WideAtoi(field("id"));
            talks.push_back({std::move(record), {}});
            ReadHistory(*talks.back().Record);
            ReadSpeakers(talks.back());
        }
        return true;
    } catch (const CDBException& e) {
        if (error) *error = e.m_strError;
        return false;
    }
}

void CTalkTitleLoader::ReadHistory(CTalkTitleRecord& record) {
    CRecordset recordset(m_database);
    recordset.Open(
        CRecordset::snapshot,
        QStringLiteral("SELECT * FROM [Home Talks] WHERE [Talk Number] = %1 ORDER BY [Last Given] DESC")
            .arg(record.TalkNumber),
        CRecordset::readOnly);
    for (; !recordset.IsEOF(); recordset.MoveNext())
        record.History.push_back({recordset.GetFieldValue(QStringLiteral("Speaker")),
                                  recordset.GetFieldValue(QStringLiteral("Congregation")),
                                  ReadDateText(recordset.GetFieldValue(QStringLiteral("Last Given")))});
}

void CTalkTitleLoader::ReadSpeakers(CTalkTitleListing& listing) {
    CRecordset recordset(m_database);
    recordset.Open(
        CRecordset::snapshot,
        QStringLiteral(
            "SELECT [Congregation Speaker Talks].*, [Congregation Speakers].notavail, "
            "[Congregation Speakers].MinisterialServant FROM [Congregation Speakers] INNER JOIN "
            "[Congregation "
            "Speaker Talks] ON [Congregation Speakers].Speaker = [Congregation Speaker Talks].speaker AND "
            "[Congregation Speakers].Congregation = [Congregation Speaker Talks].congregation WHERE "
            "[Congregation Speaker Talks].talkno=%1 ORDER BY [Congregation Speaker Talks].congregation, "
            "[Congregation Speaker Talks].speaker")
            .arg(listing.Record->TalkNumber),
        CRecordset::readOnly);
    for (; !recordset.IsEOF(); recordset.MoveNext()) {
        CTalkSpeakerOffer offer;
        offer.Speaker = recordset.GetFieldValue(QStringLiteral("speaker"));
        offer.Congregation = recordset.GetFieldValue(QStringLiteral("congregation"));
        offer.Favourite = IsSet(recordset.GetFieldValue(QStringLiteral("Favourite")));
        offer.NotAvailable = recordset.GetFieldValue(QStringLiteral("notavail")) == QStringLiteral("1");
        offer.MinisterialServant =
            recordset.GetFieldValue(QStringLiteral("MinisterialServant")) == QStringLiteral("1");
        listing.Speakers.push_back(offer);
    }
}
