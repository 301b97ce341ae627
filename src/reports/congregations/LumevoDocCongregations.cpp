#include "LumevoDoc.h"

#include "CongregationsSetup.h"
#include "DBException.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "ReportDateText.h"
#include "Services.h"
#include "TextCollation.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTime>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {
// The mark of a congregation never invited, after every real date.
const QDateTime CongregationsNeverInvited(QDate(9999, 12, 31), QTime(0, 0));

QDateTime CongregationsLastInvited(const CRecordset& recordset) {
    const QString text = recordset.GetFieldValue(QStringLiteral("Last Invited"));
    return text.isEmpty() ? CongregationsNeverInvited : ReadReportDateText(text);
}

// A talk number as a number in SQL; a text that is no number matches no talk.
QString CongregationsTalkNumberSql(const QString& talkNumber) {
    bool ok = false;
    const int number = talkNumber.trimmed().toInt(&ok);
    return ok ? QString::number(number) : QStringLiteral("NULL");
}

void CongregationsShowError(const CDBException& e) {
    CServices::message(e.m_strError, MsgIcon::Error);
}

int CongregationsListLines(const QStringList& list, int extra) {
    return list.isEmpty() ? 0 : int(list.size()) / 15 + extra;
}
} // namespace

// Names compared as the database compares them, so that grouping in memory finds the
// rows a WHERE on the name would.
struct CongregationsCollatedLess {
    bool operator()(const QString& a, const QString& b) const { return CTextCollation::Compare(a, b) < 0; }
};

using CongregationsNamePair = std::pair<QString, QString>;

struct CongregationsCollatedPairLess {
    bool operator()(const CongregationsNamePair& a, const CongregationsNamePair& b) const {
        const int first = CTextCollation::Compare(a.first, b.first);
        return first != 0 ? first < 0 : CTextCollation::Compare(a.second, b.second) < 0;
    }
};

// The latest home talk date text of each congregation, read once for the booked marks;
// none when the table cannot be read.
std::optional<std::map<QString, QString, CongregationsCollatedLess>>
CongregationsLatestHomeTalks(CDatabase* database) {
    try {
        std::map<QString, QString, CongregationsCollatedLess> latest;
        CRecordset recordset(database);
        // Grouped as the database compares the names; the latest date is the greatest text.
        recordset.Open(CRecordset::snapshot,
                       QStringLiteral("SELECT [Congregation], MAX([Last Given]) FROM [Home Talks] GROUP BY "
                                      "[Congregation]"),
                       CRecordset::readOnly);
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            if (recordset.IsFieldNull(0) || recordset.IsFieldNull(1)) continue;
            latest.try_emplace(recordset.GetFieldValue(short(0)), recordset.GetFieldValue(short(1)));
        }
        return latest;
    } catch (const CDBException&) {
        return std::nullopt; // looked up congregation by congregation, which reports the failure
    }
}

using CongregationsLatestDates = std::optional<std::map<QString, QString, CongregationsCollatedLess>>;

// Whether the congregation has a home talk booked after the date, as the look-up by name
// tells it; such a talk moves the date on to it. None where the look-up must ask the database.
std::optional<bool> CongregationsBookedAfter(QDateTime& date, const QString& congregation,
                                             const CongregationsLatestDates& latest) {
    // A date the database could not take as a literal still goes to it, which says so.
    const int year = date.date().year();
    if (!latest || !date.isValid() || year < 1000 || year > 9999) return std::nullopt;
    const auto found = latest->find(congregation);
    if (found == latest->end()) return false;
    // Later than the date's midnight as stored, and later than the date itself.
    if (found->second <= date.date().toString(u"yyyy-MM-dd") + QStringLiteral(" 00:00:00")) return false;
    const QDateTime given = ReadReportDateText(found->second);
    if (!given.isValid() || given <= date) return false;
    date = given;
    return true;
}

// The speakers of every congregation with their offered talks and their latest home
// talks, each table read once for a whole load.
struct CongregationsSpeakerTables {
    struct Speaker {
        QString name;
        QString notes;
    };
    struct OfferedTalk {
        QString number;
        bool favourite = false;
    };
    struct HomeTalk {
        QString lastGiven;
        QString number;
    };
    // An id per name, the same for names the database takes as equal; each spelling is
    // compared with the others once, not row after row.
    struct NameIds {
        // Names the database takes as equal differ in letter case alone, so they share
        // their case-folded form: only the few names of one form are compared.
        QHash<QString, std::vector<std::pair<QString, quint32>>> folded;
        quint32 count = 0;
        QHash<QString, quint32> spelled;
        // The same by the stored bytes, so that a name seen before costs no text.
        QHash<QByteArray, quint32> stored;
        QString scratch;
        quint32 of(const QString& name) {
            if (const auto known = spelled.constFind(name); known != spelled.cend()) return *known;
            std::vector<std::pair<QString, quint32>>& alike = folded[name.toCaseFolded()];
            const std::optional<quint32> found = among(alike, name);
            const quint32 id = found ? *found : count++;
            if (!found) alike.emplace_back(name, id);
            spelled.insert(name, id);
            return id;
        }
        static std::optional<quint32> among(const std::vector<std::pair<QString, quint32>>& alike,
                                            const QString& name) {
            for (const auto& [other, id] : alike)
                if (CTextCollation::Compare(other, name) == 0) return id;
            return std::nullopt;
        }
        // The id of a column's name in the current row.
        quint32 of(const CRecordset& recordset, short column) {
            QByteArrayView bytes;
            if (!recordset.GetFieldUtf8(column, bytes)) {
                recordset.GetFieldValue(column, scratch);
                return of(scratch);
            }
            const QByteArray key = QByteArray::fromRawData(bytes.data(), bytes.size());
            if (const auto known = stored.constFind(key); known != stored.cend()) return *known;
            recordset.GetFieldValue(column, scratch);
            const quint32 id = of(scratch);
            stored.insert(QByteArray(bytes.data(), bytes.size()), id);
            return id;
        }
        static quint64 pair(quint32 a, quint32 b) { return quint64(a) << 32 | b; }
    };
    NameIds names;
    // By congregation, in name order.
    QHash<quint32, std::vector<Speaker>> speakers;
    // By speaker and congregation, in talk number order.
    QHash<quint64, std::vector<OfferedTalk>> talks;
    // By congregation and speaker: the latest.
    QHash<quint64, HomeTalk> lastHomeTalks;
    // By whole talk number, whatever the names: the latest date text. Kept only when the
    // whole table was read.
    std::optional<QHash<qint64, QString>> latestByTalk;

    void read(CDatabase* database, bool checkDates) {
        // A table that cannot be read says so once; the others are still read.
        try {
            CRecordset recordset(database);
            recordset.Open(CRecordset::snapshot,
                           QStringLiteral("SELECT [Congregation], [Speaker], [Notes] FROM [Congregation "
                                          "Speakers] ORDER BY Speaker"),
                           CRecordset::readOnly);
            for (; !recordset.IsEOF(); recordset.MoveNext()) {
                if (recordset.IsFieldNull(0)) continue;
                speakers[names.of(recordset, 0)].push_back(
                    {recordset.GetFieldValue(short(1)), recordset.GetFieldValue(short(2))});
            }
        } catch (const CDBException& e) {
            CongregationsShowError(e);
        }
        try {
            if (!readOfferedTalksInStoredOrder(database)) readOfferedTalksByNumber(database);
        } catch (const CDBException& e) {
            CongregationsShowError(e);
        }
        if (!checkDates) return;
        try {
            if (!readHomeTalksInStoredOrder(database)) readHomeTalksLatestFirst(database);
        } catch (const CDBException& e) {
            CongregationsShowError(e);
        }
    }
    void readOfferedTalksByNumber(CDatabase* database) {
        talks.clear();
        CRecordset recordset(database);
        recordset.Open(CRecordset::snapshot,
                       QStringLiteral("SELECT [speaker], [congregation], [talkno], [Favourite] FROM "
                                      "[Congregation Speaker Talks] ORDER BY [talkno]"),
                       CRecordset::readOnly);
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            if (recordset.IsFieldNull(0) || recordset.IsFieldNull(1)) continue;
            const quint32 speaker = names.of(recordset, 0);
            talks[NameIds::pair(speaker, names.of(recordset, 1))].push_back(
                {recordset.GetFieldValue(short(2)), recordset.GetFieldValue(short(3)) == QLatin1String("1")});
        }
    }
    // The same in stored order, each speaker's talks then put in number order as the number
    // index gives them: none first, equal numbers in the order they were stored. The talk
    // number index is not walked row by row. False, with nothing kept, at a number that is
    // no whole number.
    bool readOfferedTalksInStoredOrder(CDatabase* database) {
        struct Numbered {
            bool numbered = false;
            qint64 number = 0;
            qint64 row = 0;
            OfferedTalk talk;
        };
        CRecordset recordset(database);
        recordset.Open(CRecordset::snapshot,
                       QStringLiteral("SELECT [speaker], [congregation], [talkno], [Favourite], rowid FROM "
                                      "[Congregation Speaker Talks]"),
                       CRecordset::readOnly);
        QHash<quint64, std::vector<Numbered>> grouped;
        // A speaker's talks are mostly stored one after another: the names of the row
        // before are known without a look-up.
        QByteArray lastSpeaker;
        QByteArray lastCongregation;
        std::vector<Numbered>* lastGroup = nullptr;
        // The text of each small number, made once.
        std::vector<QString> numberTexts(1024);
        QString favourite;
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            Numbered read;
            if (!recordset.IsFieldNull(2)) {
                const QVariant number = recordset.GetFieldVariant(short(2));
                if (number.typeId() != QMetaType::LongLong) return false;
                read.numbered = true;
                read.number = number.toLongLong();
            }
            if (recordset.IsFieldNull(0) || recordset.IsFieldNull(1)) continue;
            read.row = recordset.GetFieldVariant(short(4)).toLongLong();
            if (read.numbered && read.number >= 0 && read.number < qint64(numberTexts.size())) {
                QString& text = numberTexts[size_t(read.number)];
                if (text.isNull()) recordset.GetFieldValue(short(2), text);
                read.talk.number = text;
            } else {
                recordset.GetFieldValue(short(2), read.talk.number);
            }
            recordset.GetFieldValue(short(3), favourite);
            read.talk.favourite = favourite == QLatin1String("1");
            QByteArrayView speakerBytes;
            QByteArrayView congregationBytes;
            const bool stored = recordset.GetFieldUtf8(short(0), speakerBytes) &&
                                recordset.GetFieldUtf8(short(1), congregationBytes);
            std::vector<Numbered>* group = nullptr;
            if (stored && lastGroup && speakerBytes == QByteArrayView(lastSpeaker) &&
                congregationBytes == QByteArrayView(lastCongregation)) {
                group = lastGroup;
            } else {
                const quint32 speaker = names.of(recordset, 0);
                group = &grouped[NameIds::pair(speaker, names.of(recordset, 1))];
                lastGroup = stored ? group : nullptr;
                if (stored) {
                    lastSpeaker = speakerBytes.toByteArray();
                    lastCongregation = congregationBytes.toByteArray();
                }
            }
            group->push_back(std::move(read));
        }
        talks.clear();
        talks.reserve(grouped.size());
        for (auto it = grouped.begin(); it != grouped.end(); ++it) {
            std::vector<Numbered>& rows = it.value();
            std::sort(rows.begin(), rows.end(), [](const Numbered& a, const Numbered& b) {
                if (a.numbered != b.numbered) return !a.numbered;
                return a.number != b.number ? a.number < b.number : a.row < b.row;
            });
            std::vector<OfferedTalk>& kept = talks[it.key()];
            kept.reserve(rows.size());
            for (Numbered& row : rows)
                kept.push_back(std::move(row.talk));
        }
        return true;
    }
    // Latest first: the first row of a talk, and of a congregation and speaker, is its latest.
    void readHomeTalksLatestFirst(CDatabase* database) {
        QString first;
        QString second;
        lastHomeTalks.clear();
        CRecordset recordset(database);
        recordset.Open(CRecordset::snapshot,
                       QStringLiteral("SELECT [Congregation], [Speaker], [Last Given], [Talk Number] FROM "
                                      "[Home Talks] ORDER BY [Last Given] DESC"),
                       CRecordset::readOnly);
        QHash<qint64, QString> latest;
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            recordset.GetFieldValue(short(3), first);
            bool number = false;
            const qint64 talk = first.toLongLong(&number);
            if (number && !latest.contains(talk)) latest.insert(talk, recordset.GetFieldValue(short(2)));
            if (recordset.IsFieldNull(0) || recordset.IsFieldNull(1)) continue;
            recordset.GetFieldValue(short(0), first);
            recordset.GetFieldValue(short(1), second);
            const quint64 key = NameIds::pair(names.of(first), names.of(second));
            if (!lastHomeTalks.contains(key))
                lastHomeTalks.insert(
                    key, HomeTalk{recordset.GetFieldValue(short(2)), recordset.GetFieldValue(short(3))});
        }
        latestByTalk = std::move(latest);
    }
    // The same in stored order, without sorting: where every date is a stored date text or
    // none, the latest row is the one with the greatest text, none before any, and of equal
    // ones the later row, as the date index orders them latest first. False, with nothing
    // kept, at the first value of another kind.
    bool readHomeTalksInStoredOrder(CDatabase* database) {
        struct Latest {
            bool dated = false;
            std::array<char, 19> text{};
            qint64 row = 0;
            qint64 position = 0;
        };
        QString first;
        CRecordset recordset(database);
        recordset.Open(
            CRecordset::snapshot,
            QStringLiteral("SELECT [Congregation], [Speaker], [Last Given], [Talk Number], rowid FROM "
                           "[Home Talks]"),
            CRecordset::readOnly);
        QHash<qint64, Latest> byTalk;
        QHash<quint64, Latest> byPair;
        const auto later = [](const Latest& a, const Latest& b) {
            if (a.dated != b.dated) return a.dated;
            const int order = std::memcmp(a.text.data(), b.text.data(), a.text.size());
            return order != 0 ? order > 0 : a.row > b.row;
        };
        const auto keep = [&later](auto& table, auto key, const Latest& read) {
            const auto found = table.find(key);
            if (found == table.end())
                table.insert(key, read);
            else if (later(read, *found))
                *found = read;
        };
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            Latest read;
            read.position = recordset.GetAbsolutePosition();
            if (!recordset.IsFieldNull(2)) {
                QByteArrayView stored;
                if (!recordset.GetFieldUtf8(short(2), stored) || stored.size() != 19) return false;
                read.dated = true;
                std::memcpy(read.text.data(), stored.data(), read.text.size());
            }
            read.row = recordset.GetFieldVariant(short(4)).toLongLong();
            recordset.GetFieldValue(short(3), first);
            bool number = false;
            const qint64 talk = first.toLongLong(&number);
            if (number) keep(byTalk, talk, read);
            if (recordset.IsFieldNull(0) || recordset.IsFieldNull(1)) continue;
            const quint32 congregation = names.of(recordset, 0);
            keep(byPair, NameIds::pair(congregation, names.of(recordset, 1)), read);
        }
        const auto moveTo = [&recordset](qint64 position) {
            recordset.Move(position - recordset.GetAbsolutePosition());
        };
        QHash<qint64, QString> latest;
        latest.reserve(byTalk.size());
        for (auto it = byTalk.cbegin(); it != byTalk.cend(); ++it) {
            moveTo(it->position);
            latest.insert(it.key(), recordset.GetFieldValue(short(2)));
        }
        lastHomeTalks.clear();
        lastHomeTalks.reserve(byPair.size());
        for (auto it = byPair.cbegin(); it != byPair.cend(); ++it) {
            moveTo(it->position);
            lastHomeTalks.insert(
                it.key(), HomeTalk{recordset.GetFieldValue(short(2)), recordset.GetFieldValue(short(3))});
        }
        latestByTalk = std::move(latest);
        return true;
    }
    // The id of a name no row may have had: none then.
    std::optional<quint32> idOf(const QString& name) const {
        if (const auto known = names.spelled.constFind(name); known != names.spelled.cend()) return *known;
        const auto alike = names.folded.constFind(name.toCaseFolded());
        if (alike == names.folded.cend()) return std::nullopt;
        return NameIds::among(*alike, name);
    }
};

int CompareLastInvitedAscending(const CCongregationRecord& a, const CCongregationRecord& b) {
    if (!a.LastInvited.isValid() || !b.LastInvited.isValid()) return 0;
    if (a.LastInvited < b.LastInvited) return -1;
    return a.LastInvited > b.LastInvited ? 1 : 0;
}

int CompareLastInvitedDescending(const CCongregationRecord& a, const CCongregationRecord& b) {
    return CompareLastInvitedAscending(b, a);
}

void CLumevoDoc::LoadCongregationsList(CReportSetup* reportSetup) {
    ClearCongregationsListRows();
    SetLineCount(0);
    const auto* setup = dynamic_cast<const CCongregationsSetup*>(reportSetup);
    if (!setup || !App().GetDatabase()) return;
    const bool customTime = App().UseCustomTimeFormat();
    switch (setup->ReportMode) {
    case CCongregationsSetup::SimpleMode:
        LoadCongregationsSimple(*setup, customTime);
        break;
    case CCongregationsSetup::ByTalkNumberMode:
        LoadCongregationsByTalkNumber(*setup);
        break;
    case CCongregationsSetup::ByCongregationMode:
        LoadCongregationsByCongregation(*setup, customTime);
        break;
    default:
        break;
    }
}

void CLumevoDoc::LoadCongregationsSimple(const CCongregationsSetup& setup, bool customTime) {
    SetLineCount(0);
    // Without either sort flag (a stored sort of neither kind) the list goes by name.
    QString sql = QStringLiteral("SELECT * FROM Congregations ORDER BY ");
    sql += setup.SortByLastInvited && !setup.SortByCongregation ? QStringLiteral("[Last Invited]")
                                                                : QStringLiteral("Congregations");
    if (!setup.SortAscending) sql += QStringLiteral(" DESC");
    std::vector<std::unique_ptr<CCongregationListRow>> rows;
    CongregationsLatestDates latest;
    if (setup.ShowBooked) latest = CongregationsLatestHomeTalks(App().GetDatabase());
    try {
        CRecordset recordset(App().GetDatabase());
        recordset.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
        while (!recordset.IsEOF()) {
            auto row = std::make_unique<CCongregationListRow>();
            row->Congregation = recordset.GetFieldValue(QStringLiteral("Congregations"));
            row->LastInvited = CongregationsLastInvited(recordset);
            row->Coordinator = recordset.GetFieldValue(QStringLiteral("Coordinator"));
            const QString time = recordset.GetFieldValue(QStringLiteral("Time"));
            if (setup.ShowBooked) {
                const std::optional<bool> booked =
                    CongregationsBookedAfter(row->LastInvited, row->Congregation, latest);
                row->Booked =
                    (booked ? *booked : GetLastGivenAfter(row->LastInvited, false, 0, row->Congregation)) ? 1
                                                                                                          : 0;
            }
            row->Time = customTime ? App().FormatCustomTime(time) : time;
            rows.push_back(std::move(row));
            recordset.MoveNext();
        }
    } catch (const CDBException& e) {
        CongregationsShowError(e);
    }
    if (setup.ShowBooked && setup.SortByLastInvited && !setup.SortByCongregation) {
        // The booked dates may have moved rows. A merge sort stays sound where invalid
        // dates make the comparison inconsistent.
        const auto compare = setup.SortAscending ? CompareLastInvitedAscending : CompareLastInvitedDescending;
        std::stable_sort(rows.begin(), rows.end(),
                         [compare](const auto& a, const auto& b) { return compare(*a, *b) < 0; });
    }
    for (std::unique_ptr<CCongregationListRow>& row : rows) {
        AddRow(std::move(row));
        SetLineCount(GetLineCount() + 1);
    }
}

void CLumevoDoc::LoadCongregationsByTalkNumber(const CCongregationsSetup& setup) {
    SetLineCount(0);
    for (const QString& talkNumber : setup.Selection) {
        auto row = std::make_unique<CTalkSpeakersRecord>();
        row->TalkNumber = talkNumber;
        const QString number = CongregationsTalkNumberSql(talkNumber);
        try {
            CRecordset recordset(App().GetDatabase());
            recordset.Open(
                CRecordset::snapshot,
                QStringLiteral("SELECT [Theme] FROM [Public Talk Titles] WHERE [Talk Number]=%1").arg(number),
                CRecordset::readOnly);
            row->Theme = recordset.GetFieldValue(QStringLiteral("Theme"));
        } catch (const CDBException& e) {
            row->Theme.clear();
            CongregationsShowError(e);
        }
        try {
            CRecordset recordset(App().GetDatabase());
            recordset.Open(
                CRecordset::snapshot,
                QStringLiteral("SELECT [congregation], [speaker] FROM [Congregation Speaker Talks] "
                               "WHERE [talkno]=%1 ORDER BY [congregation]")
                    .arg(number),
                CRecordset::readOnly);
            while (!recordset.IsEOF()) {
                row->Congregations << recordset.GetFieldValue(QStringLiteral("congregation"));
                row->Speakers << recordset.GetFieldValue(QStringLiteral("speaker"));
                recordset.MoveNext();
            }
        } catch (const CDBException& e) {
            // The talk number's row is dropped, and with it its lines.
            CongregationsShowError(e);
            continue;
        }
        int lines = GetLineCount() == 0 ? 2 : GetLineCount() + 5;
        lines += row->Speakers.isEmpty() ? 1 : int(row->Speakers.size());
        SetLineCount(lines);
        AddRow(std::move(row));
    }
    if (setup.Selection.size() > 1) SetLineCount(GetLineCount() + 3);
}

void CLumevoDoc::LoadCongregationsByCongregation(const CCongregationsSetup& setup, bool customTime) {
    SetLineCount(0);
    QDateTime cutOff;
    if (setup.CheckDates) cutOff = GetDateMonthsBack(setup.NumMonths);
    // The latest dates are read afresh by each load.
    struct LatestDatesScope {
        std::optional<QHash<QString, LatestTalkDates>>& cache;
        explicit LatestDatesScope(std::optional<QHash<QString, LatestTalkDates>>& latest) : cache(latest) {
            cache.emplace();
        }
        ~LatestDatesScope() { cache.reset(); }
        LatestDatesScope(const LatestDatesScope&) = delete;
        LatestDatesScope& operator=(const LatestDatesScope&) = delete;
    } latestDates(m_latestTalkDates);
    CongregationsSpeakerTables tables;
    CongregationsLatestDates latest;
    if (!setup.Selection.isEmpty()) {
        tables.read(App().GetDatabase(), setup.CheckDates);
        // The home talks just read, latest first, give each talk's latest date too.
        if (tables.latestByTalk)
            m_latestTalkDates->insert(QStringLiteral("Home Talks"),
                                      LatestTalkDates{std::move(*tables.latestByTalk), {}, {}, {}});
        if (setup.ShowBooked) latest = CongregationsLatestHomeTalks(App().GetDatabase());
    }
    for (const QString& name : setup.Selection) {
        auto owned = std::make_unique<CCongregationListRow>();
        CCongregationListRow* row = owned.get();
        try {
            CRecordset recordset(App().GetDatabase());
            // The name is bound, as the quoted text had it, so one prepared statement serves all.
            const QString trimmed = name == QLatin1String(" ") ? name : name.trimmed();
            recordset.Open(CRecordset::snapshot,
                           QStringLiteral("SELECT * FROM Congregations WHERE Congregations=?"),
                           CRecordset::readOnly, {trimmed});
            row->Congregation = recordset.GetFieldValue(QStringLiteral("Congregations"));
            row->Coordinator = recordset.GetFieldValue(QStringLiteral("Coordinator"));
            row->LastInvited = CongregationsLastInvited(recordset);
            const QString time = recordset.GetFieldValue(QStringLiteral("Time"));
            row->Time = customTime ? App().FormatCustomTime(time) : time;
            row->Notes = recordset.GetFieldValue(QStringLiteral("Notes"));
        } catch (const CDBException& e) {
            CongregationsShowError(e);
            continue;
        }
        if (setup.ShowBooked) {
            const std::optional<bool> booked =
                CongregationsBookedAfter(row->LastInvited, row->Congregation, latest);
            row->Booked =
                (booked ? *booked : GetLastGivenAfter(row->LastInvited, false, 0, row->Congregation)) ? 1 : 0;
        }
        AddRow(std::move(owned));
        SetLineCount(GetLineCount() == 0 ? 7 : GetLineCount() + 10);
        const std::optional<quint32> congregationId = tables.idOf(row->Congregation);
        const auto speakers =
            congregationId ? tables.speakers.constFind(*congregationId) : tables.speakers.cend();
        if (speakers != tables.speakers.cend()) {
            for (const CongregationsSpeakerTables::Speaker& each : *speakers) {
                auto speaker = std::make_unique<CCongregationSpeakerRecord>();
                speaker->Speaker = each.name;
                speaker->Notes = each.notes;
                SetLineCount(GetLineCount() + 2);
                if (setup.CheckDates) {
                    LoadSpeakerLastHomeTalk(*speaker, row->Congregation, cutOff, tables);
                    SetLineCount(GetLineCount() + 1);
                }
                LoadSpeakerTalks(*speaker, row->Congregation, setup.CheckDates, cutOff, tables);
                SetLineCount(GetLineCount() + CongregationsListLines(speaker->Favourites, 1) +
                             CongregationsListLines(speaker->Talks, 1) +
                             CongregationsListLines(speaker->OldTalks, 2) + 1);
                row->Speakers.push_back(std::move(speaker));
            }
        }
        // A congregation without speakers says so on a line of its own.
        if (row->Speakers.empty()) SetLineCount(GetLineCount() + 1);
    }
    // The blank line and the separator after the last congregation.
    if (setup.Selection.size() > 1) SetLineCount(GetLineCount() + 2);
}

void CLumevoDoc::LoadSpeakerTalks(CCongregationSpeakerRecord& speaker, const QString& congregation,
                                  bool checkDates, const QDateTime& cutOff,
                                  const CongregationsSpeakerTables& tables) {
    const std::optional<quint32> speakerId = tables.idOf(speaker.Speaker);
    const std::optional<quint32> congregationId = tables.idOf(congregation);
    if (!speakerId || !congregationId) return;
    const auto talks =
        tables.talks.constFind(CongregationsSpeakerTables::NameIds::pair(*speakerId, *congregationId));
    if (talks == tables.talks.cend()) return;
    for (const CongregationsSpeakerTables::OfferedTalk& talk : *talks) {
        if (talk.favourite) speaker.Favourites << talk.number;
        bool old = false;
        if (checkDates) {
            bool notSince = true;
            if (LookUpLatestTalkDate(talk.number, cutOff, QStringLiteral("Home Talks"),
                                     QStringLiteral("Last Given"), notSince) ||
                LookUpLatestTalkDate(talk.number, cutOff, QStringLiteral("Public Talk Titles"),
                                     QStringLiteral("Last Heared"), notSince))
                old = notSince;
        }
        (old ? speaker.OldTalks : speaker.Talks) << talk.number;
    }
}

QDateTime CLumevoDoc::GetDateMonthsBack(int months) {
    const QDate today = CServices::clock().now().toUTC().date();
    int year = today.year() - months / 12;
    int month = today.month() - months % 12;
    if (month < 1) {
        month += 12;
        --year;
    } else if (month > 12) {
        month -= 12;
        ++year;
    }
    const QDate first(year, month, 1);
    if (!first.isValid()) return QDateTime();
    return QDateTime(QDate(year, month, std::min(today.day(), first.daysInMonth())), QTime(0, 0));
}

bool CLumevoDoc::LookUpLatestTalkDate(const QString& talkNumber, const QDateTime& cutOff,
                                      const QString& table, const QString& column, bool& notSince) {
    notSince = true;
    if (m_latestTalkDates) {
        auto latestOfTable = m_latestTalkDates->find(table);
        if (latestOfTable == m_latestTalkDates->end()) {
            try {
                QHash<qint64, QString> latest;
                CRecordset recordset(App().GetDatabase());
                recordset.Open(CRecordset::snapshot,
                               QStringLiteral("SELECT [Talk Number], [%1] FROM [%2] ORDER BY [%1] DESC")
                                   .arg(column, table),
                               CRecordset::readOnly);
                for (; !recordset.IsEOF(); recordset.MoveNext()) {
                    // Only whole numbers match a talk number; the first row of each is its latest.
                    bool number = false;
                    const qint64 talk = recordset.GetFieldValue(short(0)).toLongLong(&number);
                    if (number && !latest.contains(talk))
                        latest.insert(talk, recordset.GetFieldValue(short(1)));
                }
                latestOfTable = m_latestTalkDates->insert(table, LatestTalkDates{latest, {}, {}, {}});
            } catch (const CDBException&) {
                // Looked up talk by talk below, which reports the failure.
            }
        }
        if (latestOfTable != m_latestTalkDates->end()) {
            bool number = false;
            const int talk = talkNumber.trimmed().toInt(&number);
            const QHash<qint64, QString>& texts = latestOfTable->texts;
            const auto found = number ? texts.constFind(talk) : texts.cend();
            if (found == texts.cend()) return false;
            // Each talk comes back for speaker after speaker: its verdict is kept for the
            // cut-off it was reached for, without making its date a local time again.
            const bool remembered = cutOff.timeSpec() == Qt::LocalTime;
            if (remembered &&
                (latestOfTable->cutOffDate != cutOff.date() || latestOfTable->cutOffTime != cutOff.time())) {
                latestOfTable->notSince.clear();
                latestOfTable->cutOffDate = cutOff.date();
                latestOfTable->cutOffTime = cutOff.time();
            }
            if (remembered) {
                if (const auto known = latestOfTable->notSince.constFind(talk);
                    known != latestOfTable->notSince.cend()) {
                    notSince = *known;
                    return true;
                }
            }
            const QDateTime latest = found->isEmpty() ? QDateTime() : ReadReportDateText(*found);
            if (latest.isValid() && latest > cutOff) notSince = false;
            if (remembered) latestOfTable->notSince.insert(talk, notSince);
            return true;
        }
    }
    try {
        CRecordset recordset(App().GetDatabase());
        recordset.Open(CRecordset::snapshot,
                       QStringLiteral("SELECT [%1] FROM [%2] WHERE [Talk Number]=%3 ORDER BY [%1] DESC")
                           .arg(column, table, CongregationsTalkNumberSql(talkNumber)),
                       CRecordset::readOnly);
        if (recordset.IsEOF()) return false;
        const QString text = recordset.GetFieldValue(column);
        const QDateTime latest = text.isEmpty() ? QDateTime() : ReadReportDateText(text);
        if (latest.isValid() && latest > cutOff) notSince = false;
        return true;
    } catch (const CDBException& e) {
        CongregationsShowError(e);
        return false;
    }
}

void CLumevoDoc::LoadSpeakerLastHomeTalk(CCongregationSpeakerRecord& speaker, const QString& congregation,
                                         const QDateTime& cutOff, const CongregationsSpeakerTables& tables) {
    speaker.NotHeard = 1;
    speaker.LastTalkNumber.clear();
    const std::optional<quint32> speakerId = tables.idOf(speaker.Speaker);
    const std::optional<quint32> congregationId = tables.idOf(congregation);
    if (!speakerId || !congregationId) return;
    const auto latest = tables.lastHomeTalks.constFind(
        CongregationsSpeakerTables::NameIds::pair(*congregationId, *speakerId));
    if (latest == tables.lastHomeTalks.cend()) return;
    const QDateTime given = ReadReportDateText(latest->lastGiven);
    if (!given.isValid()) return;
    speaker.LastGiven = given;
    speaker.LastTalkNumber = latest->number;
    if (given > cutOff) speaker.NotHeard = 0;
}

void CLumevoDoc::ClearCongregationsListRows() {
    // Each row is destroyed as what it was made as: a congregation with the speakers it
    // owns, or a talk number's speakers.
    ClearRows();
}
