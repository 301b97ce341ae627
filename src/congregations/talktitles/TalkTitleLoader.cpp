#include "TalkTitleLoader.h"

#include "DBException.h"
#include "DateTimeText.h"
#include "Recordset.h"
#include "Services.h"
#include "TalkHistoryData.h"
#include "TextCollation.h"
#include "TextNumbers.h"

#include <QHash>
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <utility>

namespace {
bool IsSet(const QString& flag) {
    return !flag.isEmpty() && flag != QStringLiteral("0");
}

// Names equal as the database compares them; the same text, as most often, without the collation.
bool SameName(const QString& a, const QString& b) {
    return a == b || CTextCollation::Compare(a, b) == 0;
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
    // The speakers' flags by name, joined to the offers here rather than by the
    // engine for every offer: names compare by the collation, so a speaker is
    // found by the exact text of his names first, and by the collation only when
    // the offer spells them otherwise.
    struct Flags {
        bool NotAvailable = false;
        bool MinisterialServant = false;
    };
    struct Names {
        QString Congregation;
        QString Speaker;
        std::vector<Flags> Rows;
    };
    std::vector<Names> speakers;
    QHash<std::pair<QString, QString>, size_t> spelled;
    {
        CRecordset recordset(m_database);
        recordset.Open(
            CRecordset::snapshot,
            QStringLiteral("SELECT [Congregation], [Speaker], [notavail], [MinisterialServant] FROM "
                           "[Congregation Speakers] ORDER BY [Congregation], [Speaker], [id]"),
            CRecordset::readOnly);
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            // NULL joins no offer.
            if (recordset.IsFieldNull(0) || recordset.IsFieldNull(1)) continue;
            const QString congregation = recordset.GetFieldValue(short(0));
            const QString speaker = recordset.GetFieldValue(short(1));
            if (speakers.empty() || !SameName(speakers.back().Congregation, congregation) ||
                !SameName(speakers.back().Speaker, speaker))
                speakers.push_back({congregation, speaker, {}});
            speakers.back().Rows.push_back({recordset.GetFieldValue(short(2)) == QStringLiteral("1"),
                                            recordset.GetFieldValue(short(3)) == QStringLiteral("1")});
            spelled.insert({congregation, speaker}, speakers.size() - 1);
        }
    }
    const auto find = [&speakers, &spelled](const QString& congregation,
                                            const QString& speaker) -> const Names* {
        const auto exact = spelled.constFind({congregation, speaker});
        if (exact != spelled.cend()) return &speakers[*exact];
        const auto found = std::lower_bound(
            speakers.begin(), speakers.end(), std::make_pair(&congregation, &speaker),
            [](const Names& names, auto key) {
                const int byCongregation = CTextCollation::Compare(names.Congregation, *key.first);
                return byCongregation != 0 ? byCongregation < 0
                                           : CTextCollation::Compare(names.Speaker, *key.second) < 0;
            });
        if (found == speakers.end() || !SameName(found->Congregation, congregation) ||
            !SameName(found->Speaker, speaker))
            return nullptr;
        return &*found;
    };

    // The offers in stored order, sorted here: the speakers above are already in the
    // collation's order of congregation and speaker, so an offer sorts by the place
    // of its speaker, and offers of one speaker keep their stored order, as the
    // engine's sort by talk, congregation and speaker left them.
    struct Offer {
        size_t Speaker;
        CTalkSpeakerOffer Names;
    };
    QHash<QString, std::vector<Offer>> offersByNumber;
    {
        CRecordset recordset(m_database);
        recordset.Open(CRecordset::snapshot,
                       QStringLiteral("SELECT [talkno], [speaker], [congregation], [Favourite] FROM "
                                      "[Congregation Speaker Talks] ORDER BY [id]"),
                       CRecordset::readOnly);
        QString talk;
        // Offers of one speaker mostly follow each other: the last look-up serves again.
        bool looked = false;
        CTalkSpeakerOffer lastOffer;
        const Names* names = nullptr;
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            if (recordset.IsFieldNull(1) || recordset.IsFieldNull(2)) continue;
            CTalkSpeakerOffer offer;
            offer.Speaker = recordset.GetFieldValue(short(1));
            offer.Congregation = recordset.GetFieldValue(short(2));
            if (!looked || lastOffer.Speaker != offer.Speaker ||
                lastOffer.Congregation != offer.Congregation) {
                names = find(offer.Congregation, offer.Speaker);
                lastOffer = offer;
                looked = true;
            }
            if (!names) continue;
            offer.Favourite = IsSet(recordset.GetFieldValue(short(3)));
            recordset.GetFieldValue(short(0), talk);
            offersByNumber[talk].push_back({size_t(names - speakers.data()), std::move(offer)});
        }
    }
    QHash<QString, std::vector<CTalkSpeakerOffer>> byNumber;
    for (auto it = offersByNumber.begin(); it != offersByNumber.end(); ++it) {
        std::vector<Offer>& sorted = it.value();
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Offer& a, const Offer& b) { return a.Speaker < b.Speaker; });
        std::vector<CTalkSpeakerOffer>& offers = byNumber[it.key()];
        for (Offer& offer : sorted) {
            for (const Flags& flags : speakers[offer.Speaker].Rows) {
                offer.Names.NotAvailable = flags.NotAvailable;
                offer.Names.MinisterialServant = flags.MinisterialServant;
                offers.push_back(offer.Names);
            }
        }
    }
    for (size_t i = first; i < talks.size(); ++i) {
        const int number = talks[i].Record->TalkNumber;
        const auto found = byNumber.find(QString::number(number));
        if (found == byNumber.end()) continue;
        // Talks of one number follow each other; the last of them takes the list itself.
        if (i + 1 < talks.size() && talks[i + 1].Record->TalkNumber == number)
            talks[i].Speakers = *found;
        else
            talks[i].Speakers = std::move(*found);
    }
}
