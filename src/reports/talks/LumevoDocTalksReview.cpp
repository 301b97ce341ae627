/*
 * Builds the annual review of home talks, which shows for each public talk and year of a range how
 * often it was given and who gave it last, and stores it in or restores it from an archive.
 * Loading gathers the home talks into one slot per talk and year, then walks the talk titles and
 * copies the slots into rows. The gathering compares date texts itself and falls back to a read
 * ordered by the database when a date has another form. Restoring fills local objects and replaces
 * the document's content at the end.
 */
#include "LumevoDoc.h"

#include "Archive.h"
#include "DBException.h"
#include "Database.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "ReportDateText.h"
#include "Services.h"
#include "TalkThemes.h"
#include "TalksReviewSetup.h"

#include <QByteArrayView>
#include <QDate>
#include <QHash>
#include <QList>
#include <QStringView>
#include <QTime>
#include <array>
#include <cstring>
#include <limits>
#include <optional>

namespace {
// The years a date can fall in, and so the years a review can show.
constexpr int TalksReviewFirstYear = 100;
constexpr int TalksReviewLastYear = 9999;

CArchiveException TalksReviewDamaged(const QString& what) {
    return CArchiveException(CArchiveException::badFormat,
                             QStringLiteral("The Talks Annual Review in the file %1.").arg(what));
}
} // namespace

// Without a setup or a database the old rows are gone and the report stays empty: the setup
// supplies the year range and the talk limit, which have no default here.
void CLumevoDoc::LoadTalksReview(CReportSetup* reportSetup) {
    ClearTalksReviewRows();
    SetLineCount(0);
    const auto* setup = dynamic_cast<const CTalksReviewSetup*>(reportSetup);
    CDatabase* database = App().GetDatabase();
    if (!setup || !database) return;
    const int yearCount = setup->YearCount();
    try {
        // Every home talk at once, kept by talk and year of the review.
        struct Given {
            QDateTime lastGiven;
            QString speaker;
            QString congregation;
            // A count of 0 means the slot is unused and its other members hold nothing to read;
            // the code below tests it before it takes them.
            quint32 count = 0;
            // While read in stored order: the latest stored text so far and its row.
            std::array<char, 19> latest{};
            qint64 latestRow = 0;
            QDate date;
            QTime time;
        };
        QHash<qint64, QList<Given>> givenByTalk;
        const auto yearsOf = [&](qint64 talk) -> QList<Given>& {
            // The first request for a talk creates its list with a slot per year. The reference
            // points into the hash, where a later insertion may move the entries, so it must not
            // be kept across a request for another talk.
            QList<Given>& years = givenByTalk[talk];
            if (years.isEmpty()) years.resize(yearCount);
            return years;
        };
        // Read in stored order first. When every date is in the stored form, the last given of a
        // talk and year is its greatest text, and of equal texts the later row, as the date index
        // orders them latest first; any other value leaves it to the ordered read below.
        bool storedForms = true;
        {
            CRecordset given(database);
            given.Open(CRecordset::snapshot,
                       QStringLiteral("SELECT [Talk Number], [Last Given], Speaker, Congregation, rowid "
                                      "FROM [Home Talks]"),
                       CRecordset::readOnly);
            QString numberText;
            for (; storedForms && given.IsOpen() && !given.IsEOF(); given.MoveNext()) {
                // A row without a date is not counted, and does not force the second read either.
                if (given.IsFieldNull(short(1))) continue;
                QByteArrayView stored;
                QDate date;
                QTime time;
                char16_t wide[19];
                // Just the 19 character form passes here, since the comparison below needs texts
                // of equal length. A date without a time, 10 characters long, sends the whole
                // table to the ordered read.
                bool ascii = given.GetFieldUtf8(short(1), stored) && stored.size() == 19;
                for (qsizetype i = 0; ascii && i < stored.size(); ++i) {
                    ascii = uchar(stored[i]) < 0x80;
                    wide[i] = char16_t(uchar(stored[i]));
                }
                if (!ascii || !CDatabase::ParseDateText(QStringView(wide, stored.size()), date, time)) {
                    storedForms = false;
                    break;
                }
                bool number = false;
                given.GetFieldValue(short(0), numberText);
                const qint64 talk = numberText.toLongLong(&number);
                // Slot index from the first year: with YearMin 2020 and four years, 2023 gives 3,
                // the last slot, while 2019 gives -1 and 2024 gives 4, and both rows are skipped.
                const int k = date.year() - setup->YearMin;
                if (!number || k < 0 || k >= yearCount) continue;
                Given& year = yearsOf(talk)[k];
                const qint64 row = given.GetFieldVariant(short(4)).toLongLong();
                // The texts run from the year down to the second in fixed width, so byte order is
                // time order. For an unused slot this compares with zero bytes and the result does
                // not matter, as the count decides first.
                const int order = std::memcmp(stored.data(), year.latest.data(), year.latest.size());
                if (year.count == 0 || order > 0 || (order == 0 && row > year.latestRow)) {
                    std::memcpy(year.latest.data(), stored.data(), year.latest.size());
                    year.latestRow = row;
                    year.date = date;
                    year.time = time;
                    year.speaker = given.GetFieldValue(short(2));
                    year.congregation = given.GetFieldValue(short(3));
                }
                ++year.count;
            }
        }
        if (storedForms) {
            for (QList<Given>& years : givenByTalk)
                for (Given& year : years)
                    if (year.count != 0) year.lastGiven = QDateTime(year.date, year.time);
        } else {
            // Latest first: the first of a talk and year is its last given.
            givenByTalk.clear();
            {
                // The first read may have stopped midway with some slots filled; the hash was
                // emptied so that this read does not count those rows again.
                CRecordset given(database);
                given.Open(CRecordset::snapshot,
                           QStringLiteral("SELECT [Talk Number], [Last Given], Speaker, Congregation, rowid "
                                          "FROM [Home Talks] ORDER BY [Last Given] DESC"),
                           CRecordset::readOnly);
                // The year of a date in the stored form is read here; any other value takes the
                // database's Year, read once for the whole table when the first such value comes.
                std::optional<QHash<qint64, int>> otherYears;
                // Gives the year of the current row and sets inYear when there is one. The caller
                // must test inYear and not just the 0 returned for a date without a year, which
                // would be a valid slot if YearMin were 0.
                const auto yearOf = [&](bool& inYear) {
                    QByteArrayView stored;
                    if (given.GetFieldUtf8(short(1), stored) &&
                        (stored.size() == 10 || stored.size() == 19)) {
                        char16_t wide[19];
                        bool ascii = true;
                        for (qsizetype i = 0; i < stored.size(); ++i) {
                            ascii = ascii && uchar(stored[i]) < 0x80;
                            wide[i] = char16_t(uchar(stored[i]));
                        }
                        QDate date;
                        QTime time;
                        if (ascii && CDatabase::ParseDateText(QStringView(wide, stored.size()), date, time)) {
                            inYear = true;
                            return date.year();
                        }
                    }
                    // Tested before the table of other years is built, so null dates alone do not
                    // cause that extra read.
                    if (given.IsFieldNull(short(1))) return 0;
                    if (!otherYears) {
                        otherYears.emplace();
                        CRecordset years(database);
                        years.Open(CRecordset::snapshot,
                                   QStringLiteral("SELECT rowid, Year([Last Given]) FROM [Home Talks]"),
                                   CRecordset::readOnly);
                        for (; years.IsOpen() && !years.IsEOF(); years.MoveNext()) {
                            bool number = false;
                            const int year = years.GetFieldValue(short(1)).toInt(&number);
                            // Keyed by rowid, which the outer query carries as its last column. A
                            // row for which Year gives no whole number is left out, so its look-up
                            // fails and the talk is not counted.
                            if (number) otherYears->insert(years.GetFieldValue(short(0)).toLongLong(), year);
                        }
                    }
                    const auto found = otherYears->constFind(given.GetFieldValue(short(4)).toLongLong());
                    if (found == otherYears->cend()) return 0;
                    inYear = true;
                    return *found;
                };
                QString numberText;
                for (; given.IsOpen() && !given.IsEOF(); given.MoveNext()) {
                    bool number = false, inYear = false;
                    const int k = yearOf(inYear) - setup->YearMin;
                    given.GetFieldValue(short(0), numberText);
                    const qint64 talk = numberText.toLongLong(&number);
                    if (!number || !inYear || k < 0 || k >= yearCount) continue;
                    Given& year = yearsOf(talk)[k];
                    // Zero here means the first row of the slot, which gives the date, speaker and
                    // congregation. Three talks in one year leave the data of the first row read
                    // and a count of 3.
                    if (year.count == 0) {
                        year.lastGiven = ReadReportDateText(given.GetFieldValue(short(1)));
                        year.speaker = given.GetFieldValue(short(2));
                        year.congregation = given.GetFieldValue(short(3));
                    }
                    ++year.count;
                }
            }
        }
        const QDateTime zeroDate = CTalksReviewRow::ZeroDate();
        CRecordset talks(database);
        // TalkLimit is the highest talk number shown. Home talks with a higher number, or one that
        // has no title, were gathered above but find no row here.
        talks.Open(
            CRecordset::snapshot,
            QStringLiteral("SELECT [Talk Number], Theme FROM [Public Talk Titles] WHERE [Talk Number] <= %1 "
                           "ORDER BY [Talk Number]")
                .arg(setup->TalkLimit),
            CRecordset::readOnly);
        for (; talks.IsOpen() && !talks.IsEOF(); talks.MoveNext()) {
            const int number = talks.GetFieldValue(QStringLiteral("Talk Number")).toInt();
            // A placeholder is never given: its home talk rows are no talks of the review.
            if (CTalkThemes::IsPlaceholderTalk(number)) continue;
            auto row = std::make_unique<CTalksReviewRow>();
            row->TalkNumber = number;
            row->Theme = talks.GetFieldValue(QStringLiteral("Theme"));
            row->YearCount = yearCount;
            // The four lists run in parallel, with entry k for the year YearMin + k. Sized in full
            // at once, they leave a zero date, a count of 0 and empty texts for a year without a
            // talk.
            row->LastGiven = QList<QDateTime>(yearCount, zeroDate);
            row->Counts = QList<quint32>(yearCount, 0);
            row->Speakers = QStringList(yearCount, QString());
            row->Congregations = QStringList(yearCount, QString());
            // A talk not given in the range has no entry in the hash; it still gets its row and
            // its line.
            if (const auto found = givenByTalk.constFind(row->TalkNumber); found != givenByTalk.cend()) {
                for (int k = 0; k < yearCount; ++k) {
                    const Given& year = (*found)[k];
                    if (year.count == 0) continue;
                    row->LastGiven[k] = year.lastGiven;
                    row->Speakers[k] = year.speaker;
                    row->Congregations[k] = year.congregation;
                    row->Counts[k] = year.count;
                }
            }
            AddRow(std::move(row));
            SetLineCount(GetLineCount() + 1);
        }
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
}

void CLumevoDoc::ClearTalksReviewRows() {
    ClearRows();
}

// Both branches must keep the same field order, as nothing in the file names the fields. The
// report name is not among them.
void CLumevoDoc::SerializeTalksReview(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteDword(quint32(m_lineCount));
        const auto* setup = dynamic_cast<const CTalksReviewSetup*>(m_setup.get());
        ar.WriteDword(setup ? 1 : 0);
        if (setup) {
            ar.WriteDword(setup->IncludeCount ? 1 : 0);
            ar.WriteDword(setup->IncludeSpeaker ? 1 : 0);
            ar.WriteDword(setup->IncludeMargin ? 1 : 0);
            ar.WriteDword(quint32(setup->TalkLimit));
            ar.WriteDword(quint32(setup->YearMax));
            ar.WriteDword(quint32(setup->YearMin));
            ar.WriteDword(quint32(setup->DateSetting));
        }
        ar.WriteDword(quint32(m_rows.size()));
        for (const std::unique_ptr<CReportRow>& entry : m_rows) {
            const auto* row = dynamic_cast<const CTalksReviewRow*>(entry.get());
            ar.WriteDword(row ? 1 : 0);
            if (!row) continue;
            ar.WriteInt32(row->TalkNumber);
            ar.WriteDword(quint32(row->YearCount));
            ar.WriteString(row->Theme);
            ar.WriteCount(quint64(row->Counts.size()));
            for (const quint32 count : row->Counts)
                ar.WriteDword(count);
            ar.WriteStringArray(row->Speakers);
            ar.WriteStringArray(row->Congregations);
            // Dates are written just for years with a count, without a mark for the others. Counts
            // 2, 0, 1 give two date entries, for k = 0 and k = 2, so the reader needs the counts
            // before it can place them.
            for (int k = 0; k < row->YearCount; ++k) {
                if (row->Counts.value(k) == 0) continue;
                const CArchiveDate date = CArchiveDate::FromDateTime(row->LastGiven.value(k));
                ar.WriteDword(date.value == 0.0 ? 0 : 1);
                if (date.value != 0.0) ar.WriteDate(date);
            }
        }
        return;
    }
    // Read whole before the document takes any of it.
    const quint32 lines = ar.ReadDword();
    ar.RequireItems(lines);
    if (ar.ReadDword() == 0) throw TalksReviewDamaged(QStringLiteral("has no setup"));
    auto setup = std::make_unique<CTalksReviewSetup>();
    setup->IncludeCount = ar.ReadDword() != 0;
    setup->IncludeSpeaker = ar.ReadDword() != 0;
    setup->IncludeMargin = ar.ReadDword() != 0;
    setup->TalkLimit = ar.ReadInt32();
    setup->YearMax = ar.ReadInt32();
    setup->YearMin = ar.ReadInt32();
    setup->DateSetting = ar.ReadInt32();
    // A grid column per year: the range must lie within the years of dates.
    for (const int year : {setup->YearMin, setup->YearMax})
        if (year < TalksReviewFirstYear || year > TalksReviewLastYear)
            throw TalksReviewDamaged(QStringLiteral("has a year out of range"));
    const quint32 count = ar.ReadDword();
    ar.RequireItems(count);
    // One grid line per row.
    if (lines > count) throw TalksReviewDamaged(QStringLiteral("has more lines than rows"));
    std::vector<std::unique_ptr<CTalksReviewRow>> rows;
    for (quint32 i = 0; i < count; ++i) {
        // An empty slot is refused, not skipped, so the number of rows equals the stored count;
        // that is why the line count could be checked against it before a row was read.
        if (ar.ReadDword() == 0) throw TalksReviewDamaged(QStringLiteral("has an empty row"));
        auto row = std::make_unique<CTalksReviewRow>();
        row->TalkNumber = ar.ReadInt32();
        const quint32 years = ar.ReadDword();
        if (years != quint32(setup->YearCount()))
            throw TalksReviewDamaged(QStringLiteral("has a row of other years than its setup"));
        row->Theme = ar.ReadString();
        const quint64 counts = ar.ReadCount();
        // The first check bounds the count so that the product in the second cannot wrap: 2^62
        // times 4 is 2^64, which is 0 in 64 bits and would pass on its own.
        ar.RequireItems(counts);
        ar.RequireItems(counts * 4);
        for (quint64 k = 0; k < counts; ++k)
            row->Counts.append(ar.ReadDword());
        row->Speakers = ar.ReadStringArray();
        row->Congregations = ar.ReadStringArray();
        // Every year of the row has its count, speaker and congregation.
        if (years > quint32(std::numeric_limits<int>::max()) || row->Counts.size() < qsizetype(years) ||
            row->Speakers.size() < qsizetype(years) || row->Congregations.size() < qsizetype(years))
            throw TalksReviewDamaged(QStringLiteral("has fewer entries than years"));
        row->YearCount = int(years);
        row->LastGiven = QList<QDateTime>(qsizetype(years), CTalksReviewRow::ZeroDate());
        for (int k = 0; k < row->YearCount; ++k) {
            // Mirrors the writer, which stored nothing for this year; reading a marker here would
            // take bytes of the next entry.
            if (row->Counts[k] == 0) continue;
            // The writer writes 0 for the zero date, also for a date that did not read; it is read back so.
            const quint32 present = ar.ReadDword();
            if (present == 1)
                row->LastGiven[k] = ar.ReadDate().ToDateTime();
            else if (present != 0)
                throw TalksReviewDamaged(QStringLiteral("has a damaged date"));
        }
        rows.push_back(std::move(row));
    }
    ClearTalksReviewRows();
    // The file carries no name, so the one of the report held before must not stay with the new
    // rows.
    m_reportName.clear();
    m_lineCount = int(std::min<quint32>(lines, quint32(std::numeric_limits<int>::max())));
    m_setup = std::move(setup);
    for (std::unique_ptr<CTalksReviewRow>& row : rows)
        AddRow(std::move(row));
}
