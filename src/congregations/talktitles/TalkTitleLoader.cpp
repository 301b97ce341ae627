#include "TalkTitleLoader.h"

#include "DBException.h"
#include "DateTimeText.h"
#include "Recordset.h"
#include "Services.h"
#include "TalkHistoryData.h"
#include "TextNumbers.h"

#include <QHash>
#include <algorithm>
#include <cstddef>
#include <initializer_list>

namespace {
bool IsSet(const QString& flag) {
    return !flag.isEmpty() && flag != QStringLiteral("0");
}

// A record set's columns looked up by name once, read by position on every row.
class CColumns {
public:
    CColumns(const CRecordset& recordset, std::initializer_list<const char*> names) : m_recordset(recordset) {
        for (const char* name : names) {
            m_names.push_back(QString::fromLatin1(name));
            m_indexes.push_back(recordset.GetFieldIndexByName(m_names.back()));
        }
    }
    QString Text(size_t column) const {
        // An unknown column throws as a read by name does.
        const int index = m_indexes[column];
        return index >= 0 ? m_recordset.GetFieldValue(short(index))
                          : m_recordset.GetFieldValue(m_names[column]);
    }

private:
    const CRecordset& m_recordset;
    std::vector<QString> m_names;
    std::vector<int> m_indexes;
};
} // namespace

QString CTalkTitleLoader::TalksSql() {
    return QStringLiteral("SELECT [Public Talk Titles].*, [Public Talk Categories].Description AS "
                          "[Category Description] FROM "
                          "[Public Talk Categories] INNER JOIN [Public Talk Titles] ON [Public "
                          "Talk Categories].Category = "
                          "[Public Talk Titles].Category ORDER BY [Public Talk Titles].[Talk "
                          "Number]");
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
    const size_t first = talks.size();
    try {
        CRecordset recordset(m_database);
        recordset.Open(CRecordset::snapshot, TalksSql(), CRecordset::readOnly);
        const CColumns columns(recordset, {"Theme", "Category", "Notes", "Category Description",
                                           "Times Heared", "Last Heared", "Outline Date", "Talk Number",
                                           "Digital Media", "Exclude", "Exclude From", "id"});
        for (int row = 1; !recordset.IsEOF(); recordset.MoveNext(), ++row) {
            if (row % 10 == 0 && m_progress) m_progress(row);
            auto record = std::make_unique<CTalkTitleRecord>();
            record->Theme = columns.Text(0);
            record->Category = columns.Text(1);
            record->Notes = columns.Text(2);
            record->CategoryDescription = columns.Text(3);
            record->TimesHeard = WideAtoi(columns.Text(4));
            record->LastHeard = ReadOptionalDate(columns.Text(5), record->NeverHeard);
            record->OutlineDate = ReadOptionalDate(columns.Text(6), record->NoOutlineDate);
            record->TalkNumber = WideAtoi(columns.Text(7));
            record->DigitalMedia = IsSet(columns.Text(8)) ? 1 : 0;
            record->Exclude = IsSet(columns.Text(9)) ? 1 : 0;
            const QString excludeFrom = columns.Text(10);
            record->ExcludeFrom =
                excludeFrom.isEmpty() ? CServices::clock().now() : ReadDateText(excludeFrom);
            record->Id = WideAtoi(columns.Text(11));
            talks.push_back({std::move(record), {}});
        }
    } catch (const CDBException& e) {
        if (error) *error = e.m_strError;
        return false;
    }
    if (talks.size() == first) return true;
    try {
        // Each table once for all the talks, grouped by talk number here.
        ReadHistories(talks, first);
        ReadSpeakers(talks, first);
        return true;
    } catch (const CDBException& e) {
        // The statement fails for every talk alike: read talk by talk, the first
        // would have stayed with what was read of it, and the reading ended there.
        talks.erase(talks.begin() + std::ptrdiff_t(first) + 1, talks.end());
        if (error) *error = e.m_strError;
        return false;
    }
}

void CTalkTitleLoader::ReadHistories(std::vector<CTalkTitleListing>& talks, size_t first) {
    CRecordset recordset(m_database);
    // Ascending, so that rows of one date keep the order a descending look-up by
    // number gives them once each talk's rows are turned round.
    recordset.Open(CRecordset::snapshot,
                   QStringLiteral("SELECT [Talk Number], [Speaker], [Congregation], [Last Given] FROM "
                                  "[Home Talks] ORDER BY [Talk Number], [Last Given], [id]"),
                   CRecordset::readOnly);
    QHash<QString, std::vector<CTalkHistoryEntry>> byNumber;
    for (; !recordset.IsEOF(); recordset.MoveNext())
        byNumber[recordset.GetFieldValue(short(0))].push_back(
            {recordset.GetFieldValue(short(1)), recordset.GetFieldValue(short(2)),
             ReadDateText(recordset.GetFieldValue(short(3)))});
    for (auto& rows : byNumber)
        std::reverse(rows.begin(), rows.end());
    for (size_t i = first; i < talks.size(); ++i) {
        CTalkTitleRecord& record = *talks[i].Record;
        const auto found = byNumber.constFind(QString::number(record.TalkNumber));
        if (found != byNumber.cend()) record.History = *found;
    }
}

void CTalkTitleLoader::ReadSpeakers(std::vector<CTalkTitleListing>& talks, size_t first) {
    CRecordset recordset(m_database);
    recordset.Open(CRecordset::snapshot,
                   QStringLiteral("SELECT [Congregation Speaker Talks].*, [Congregation "
                                  "Speakers].notavail, "
                                  "[Congregation Speakers].MinisterialServant FROM "
                                  "[Congregation Speakers] INNER JOIN "
                                  "[Congregation "
                                  "Speaker Talks] ON [Congregation Speakers].Speaker = "
                                  "[Congregation Speaker Talks].speaker AND "
                                  "[Congregation Speakers].Congregation = [Congregation "
                                  "Speaker Talks].congregation ORDER BY "
                                  "[Congregation Speaker Talks].talkno, [Congregation "
                                  "Speaker Talks].congregation, "
                                  "[Congregation Speaker Talks].speaker"),
                   CRecordset::readOnly);
    const CColumns columns(
        recordset, {"talkno", "speaker", "congregation", "Favourite", "notavail", "MinisterialServant"});
    QHash<QString, std::vector<CTalkSpeakerOffer>> byNumber;
    for (; !recordset.IsEOF(); recordset.MoveNext()) {
        CTalkSpeakerOffer offer;
        offer.Speaker = columns.Text(1);
        offer.Congregation = columns.Text(2);
        offer.Favourite = IsSet(columns.Text(3));
        offer.NotAvailable = columns.Text(4) == QStringLiteral("1");
        offer.MinisterialServant = columns.Text(5) == QStringLiteral("1");
        byNumber[columns.Text(0)].push_back(offer);
    }
    for (size_t i = first; i < talks.size(); ++i) {
        const auto found = byNumber.constFind(QString::number(talks[i].Record->TalkNumber));
        if (found != byNumber.cend()) talks[i].Speakers = *found;
    }
}
