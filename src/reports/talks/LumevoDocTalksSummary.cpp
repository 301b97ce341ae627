/*
 * Builds a report that gives each meeting date one row holding at most one home talk and a list of
 * away talks, and stores that report in a file. LoadTalksSummary takes the dates from the setup,
 * reads both talk tables over their span and matches the talks to the dates through a text key.
 * SerializeTalksSummary writes the setup and the finished rows, and reads them back without going
 * to the database. Both leave the document with rows and a line count that the grid is sized from,
 * so the count has to agree with what the rows report through LineCount.
 */
#include "LumevoDoc.h"

#include "Archive.h"
#include "DBException.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "Services.h"
#include "TalkSummarySetup.h"

#include <QHash>
#include <QStringList>

#include <array>
#include <limits>
#include <optional>

namespace {
// Files from this version on keep the tentative flags and colour.
constexpr int TalkSummaryTentativeVersion = 106;
// The meeting dates are dates of one year.
constexpr quint64 TalkSummaryMostDates = 366;

// The caller passes only the end of the sentence: "has no setup" becomes "The Talks Summary in the
// file has no setup." The exception is returned, not thrown, so the throw stays visible at the
// place of the check.
CArchiveException TalkSummaryDamaged(const QString& what) {
    return CArchiveException(CArchiveException::badFormat,
                             QStringLiteral("The Talks Summary in the file %1.").arg(what));
}

// The count goes first because TalkSummaryReadDwords needs it to know how many values follow.
void TalkSummaryWriteDwords(CArchive& ar, const QList<quint32>& values) {
    ar.WriteCount(quint64(values.size()));
    for (const quint32 value : values)
        ar.WriteDword(value);
}

// Values past the limit are refused before anything is sized from their count.
QList<quint32> TalkSummaryReadDwords(CArchive& ar, quint64 limit) {
    const quint64 count = ar.ReadCount();
    // This test has to stay ahead of the multiplication and the reserve below. With the count held
    // to the limit the product cannot overflow: 366 dates, the most allowed, ask for 1464.
    if (count > limit) throw TalkSummaryDamaged(QStringLiteral("has a list longer than it can hold"));
    ar.RequireItems(count);
    ar.RequireItems(count * 4);
    QList<quint32> values;
    values.reserve(qsizetype(count));
    for (quint64 i = 0; i < count; ++i)
        values.append(ar.ReadDword());
    return values;
}

// Being a template, this serves both directions: a const setup gives pointers to read from when
// storing, and a plain one gives pointers to write through when loading. The order of the array is
// the order of the eight strings in the file, so moving an entry would put stored headings under
// the wrong names.
template <typename Setup> auto TalkSummaryLabels(Setup& setup) {
    return std::array{&setup.ReportTitle,       &setup.HeadingDate,     &setup.HeadingHomeSpeaker,
                      &setup.HeadingHomeTalkNo, &setup.HeadingHomeCong, &setup.HeadingAwaySpeaker,
                      &setup.HeadingAwayTalkNo, &setup.HeadingAwayCong};
}

// Any text but an empty one or "0" counts as set, so "1" and "-1" both mean tentative.
bool TalkSummaryIsTentative(const QString& text) {
    return !text.isEmpty() && text != QLatin1String("0");
}

struct TalkSummaryHomeTalk {
    QString speaker;
    QString number;
    QString congregation;
    bool tentative = false;
};

// A date's away talks, in the record's parallel lists.
struct TalkSummaryAwayTalks {
    QStringList speakers;
    QStringList numbers;
    QStringList congregations;
    // One entry of 1 or 0 for each talk, in the number type that the row and the file use.
    QList<quint32> tentative;
};
} // namespace

// The old rows and the line count go before the checks, so a setup of another type or a missing
// database leaves an empty report and not a stale one. After that each entry of MeetingDates makes
// one row in the order given, even when the date has no talks or cannot be read. A date listed
// twice makes two rows with the same talks.
void CLumevoDoc::LoadTalksSummary(CReportSetup* reportSetup) {
    ClearTalksSummaryRows();
    SetLineCount(0);
    auto* setup = dynamic_cast<CTalkSummarySetup*>(reportSetup);
    CDatabase* database = App().GetDatabase();
    if (!setup || !database) return;

    // Each table is read once over the span of the dates; a date takes the talks stored at
    // its midnight, as a date literal in SQL matches them.
    QDate first;
    // Both ends stay invalid until the first readable date sets them, and the dates need not be in
    // order: 10 May, 3 May and 17 May give the span 3 May to 17 May.
    QDate last;
    for (const quint32 number : setup->MeetingDates) {
        QDate date;
        CLumevoApp::DateFromNumber(number, date);
        if (!date.isValid()) continue;
        if (!first.isValid() || date < first) first = date;
        if (!last.isValid() || date > last) last = date;
    }
    QHash<QString, TalkSummaryHomeTalk> homeByDay;
    QHash<QString, TalkSummaryAwayTalks> awayByDay;
    // A failed query is kept here and reported in the second loop, so that the rows are still
    // made.
    std::optional<CDBException> homeError;
    std::optional<CDBException> awayError;
    // With no readable date there is no span to ask for, and both tables are left alone.
    if (first.isValid()) {
        try {
            CRecordset home(database);
            home.Open(
                CRecordset::snapshot,
                QStringLiteral("SELECT [Last Given], [Speaker], [Talk Number], [Congregation], [Tentative] "
                               "FROM [Home Talks] WHERE [Last Given] BETWEEN ? AND ? ORDER BY [Last Given]"),
                CRecordset::readOnly, {first, last});
            QString day;
            for (; !home.IsEOF(); home.MoveNext()) {
                // The first talk of a date is its home talk.
                home.GetFieldValue(short(0), day);
                // The query sorts by date alone, so among talks of the same date the one the
                // database returns first is kept and the later ones are passed over.
                if (homeByDay.contains(day)) continue;
                homeByDay.insert(
                    day, TalkSummaryHomeTalk{home.GetFieldValue(short(1)), home.GetFieldValue(short(2)),
                                             home.GetFieldValue(short(3)),
                                             TalkSummaryIsTentative(home.GetFieldValue(short(4)))});
            }
        } catch (const CDBException& e) {
            homeError = e;
        }
        try {
            CRecordset away(database);
            away.Open(
                CRecordset::snapshot,
                QStringLiteral("SELECT [Talk Date], [Brother], [Talk Number], [Congregation], [Tentative] "
                               "FROM [Away Talks] WHERE [Talk Date] BETWEEN ? AND ? ORDER BY [Talk Date]"),
                CRecordset::readOnly, {first, last});
            for (; !away.IsEOF(); away.MoveNext()) {
                // The first talk of a date creates its entry. Each talk then adds one item to all
                // four lists, which keeps them the same length; an index means the same talk in
                // each of them. Columns are read by position here, so the numbers must follow the
                // SELECT list.
                TalkSummaryAwayTalks& talks = awayByDay[away.GetFieldValue(short(0))];
                talks.speakers.append(away.GetFieldValue(short(1)));
                talks.numbers.append(away.GetFieldValue(short(2)));
                talks.congregations.append(away.GetFieldValue(short(3)));
                talks.tentative.append(TalkSummaryIsTentative(away.GetFieldValue(short(4))) ? 1 : 0);
            }
        } catch (const CDBException& e) {
            awayError = e;
        }
    }

    for (const quint32 number : setup->MeetingDates) {
        auto row = std::make_unique<CTalkSummaryRecord>();
        QDate date;
        CLumevoApp::DateFromNumber(number, date);
        // An unreadable date gives an invalid date and time, which the row keeps.
        row->Date = QDateTime(date, QTime(0, 0));
        if (date.isValid()) {
            // The key must match the text of the date column character for character: 3 May 2024
            // becomes "2024-05-03 00:00:00". A talk stored at another hour of that day has a
            // different text and is not found.
            const QString key = date.toString(u"yyyy-MM-dd") + QStringLiteral(" 00:00:00");
            // When the home talks failed, the away talks are not looked up either. The branch for
            // unreadable dates behaves alike, since an exception from its home query skips its
            // away query.
            if (homeError) {
                CServices::message(homeError->m_strError, MsgIcon::Error);
            } else {
                if (const auto home = homeByDay.constFind(key); home != homeByDay.cend()) {
                    row->HasHomeTalk = true;
                    row->HomeSpeaker = home->speaker;
                    row->HomeTalkNumber = home->number;
                    // A home talk number of 9999 is kept as an empty text, so the grid shows a
                    // blank cell.
                    if (row->HomeTalkNumber == QLatin1String("9999")) row->HomeTalkNumber.clear();
                    row->HomeCongregation = home->congregation;
                    row->HomeTentative = home->tentative;
                }
                if (awayError) {
                    CServices::message(awayError->m_strError, MsgIcon::Error);
                } else if (const auto away = awayByDay.constFind(key); away != awayByDay.cend()) {
                    row->HasAwayTalks = true;
                    row->AwaySpeakers = away->speakers;
                    row->AwayTalkNumbers = away->numbers;
                    row->AwayCongregations = away->congregations;
                    row->AwayTentative = away->tentative;
                }
            }
        } else {
            // A date that is no date goes to the database as it always did, which says what is wrong.
            const QString day = CLumevoApp::FormatSqlDate(date);
            try {
                CRecordset home(database);
                const bool homeOpen = home.Open(
                    CRecordset::snapshot,
                    QStringLiteral(
                        "SELECT [Speaker], [Talk Number], [Congregation], [Tentative] FROM [Home Talks] "
                        "WHERE [Last Given]=%1")
                        .arg(day),
                    CRecordset::readOnly);
                if (homeOpen && !home.IsEOF()) {
                    row->HasHomeTalk = true;
                    row->HomeSpeaker = home.GetFieldValue(QStringLiteral("Speaker"));
                    row->HomeTalkNumber = home.GetFieldValue(QStringLiteral("Talk Number"));
                    if (row->HomeTalkNumber == QLatin1String("9999")) row->HomeTalkNumber.clear();
                    row->HomeCongregation = home.GetFieldValue(QStringLiteral("Congregation"));
                    row->HomeTentative =
                        TalkSummaryIsTentative(home.GetFieldValue(QStringLiteral("Tentative")));
                }
                home.Close();
                CRecordset away(database);
                const bool awayOpen = away.Open(
                    CRecordset::snapshot,
                    QStringLiteral(
                        "SELECT [Brother], [Talk Number], [Congregation], [Tentative] FROM [Away Talks] "
                        "WHERE [Talk Date]=%1")
                        .arg(day),
                    CRecordset::readOnly);
                // The flag is set inside the loop, so a query without records leaves the row with
                // no away talks. The four lists grow together here too.
                for (; awayOpen && !away.IsEOF(); away.MoveNext()) {
                    row->HasAwayTalks = true;
                    row->AwaySpeakers.append(away.GetFieldValue(QStringLiteral("Brother")));
                    row->AwayTalkNumbers.append(away.GetFieldValue(QStringLiteral("Talk Number")));
                    row->AwayCongregations.append(away.GetFieldValue(QStringLiteral("Congregation")));
                    row->AwayTentative.append(
                        TalkSummaryIsTentative(away.GetFieldValue(QStringLiteral("Tentative"))) ? 1 : 0);
                }
            } catch (const CDBException& e) {
                CServices::message(e.m_strError, MsgIcon::Error);
            }
        }
        // The lines must be counted before the row is handed over, because the pointer is empty
        // after the move. Rows of 1, 3 and 2 lines bring the total to 6.
        SetLineCount(GetLineCount() + row->LineCount());
        AddRow(std::move(row));
    }
}

void CLumevoDoc::ClearTalksSummaryRows() {
    ClearRows();
}

// Storing ends with its own return and everything after it is loading. The two halves must name
// the same fields in the same order, so a new field needs a place in both, and a version test when
// reading if older files lack it.
void CLumevoDoc::SerializeTalksSummary(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteString(m_reportName);
        ar.WriteDword(quint32(m_lineCount));
        const auto* setup = dynamic_cast<const CTalkSummarySetup*>(m_setup.get());
        ar.WriteDword(setup ? 1 : 0);
        if (setup) {
            ar.WriteDword(setup->ShowHorzGrid ? 1 : 0);
            ar.WriteDword(setup->ShowVertGrid ? 1 : 0);
            // The day and the year are stored as unsigned numbers and read back as signed ones, so
            // a negative value survives: -1 is written as 4294967295 and returns as -1.
            ar.WriteDword(quint32(setup->TalkMeetingDay));
            ar.WriteDword(quint32(setup->TalkYear));
            ar.WriteDword(setup->HighlightTentative ? 1 : 0);
            ar.WriteDword(setup->TentativeTextColourCR);
            TalkSummaryWriteDwords(ar, setup->MeetingDates);
            for (const QString* label : TalkSummaryLabels(*setup))
                ar.WriteString(*label);
        }
        ar.WriteDword(quint32(m_rows.size()));
        for (const std::unique_ptr<CReportRow>& entry : m_rows) {
            const auto* row = dynamic_cast<const CTalkSummaryRecord*>(entry.get());
            // A row of another type is stored as a lone 0, which keeps the number of slots equal
            // to the count written before the loop.
            ar.WriteDword(row ? 1 : 0);
            if (!row) continue;
            ar.WriteDate(row->Date);
            ar.WriteDword(row->HasHomeTalk ? 1 : 0);
            if (row->HasHomeTalk) {
                ar.WriteString(row->HomeSpeaker);
                ar.WriteString(row->HomeTalkNumber);
                ar.WriteString(row->HomeCongregation);
                ar.WriteDword(row->HomeTentative ? 1 : 0);
            }
            ar.WriteDword(row->HasAwayTalks ? 1 : 0);
            if (row->HasAwayTalks) {
                ar.WriteStringArray(row->AwaySpeakers);
                ar.WriteStringArray(row->AwayTalkNumbers);
                ar.WriteStringArray(row->AwayCongregations);
                TalkSummaryWriteDwords(ar, row->AwayTentative);
            }
        }
        return;
    }
    // Read whole before the document takes any of it.
    const bool tentativeStored = GetVersion() >= TalkSummaryTentativeVersion;
    const QString name = ar.ReadString();
    // The line count comes before the rows in the file, so it can be compared with them only after
    // they have been read.
    const quint32 lines = ar.ReadDword();
    ar.RequireItems(lines);
    if (ar.ReadDword() == 0) throw TalkSummaryDamaged(QStringLiteral("has no setup"));
    auto setup = std::make_unique<CTalkSummarySetup>();
    setup->ShowHorzGrid = ar.ReadDword() != 0;
    setup->ShowVertGrid = ar.ReadDword() != 0;
    setup->TalkMeetingDay = ar.ReadInt32();
    setup->TalkYear = ar.ReadInt32();
    if (tentativeStored) {
        setup->HighlightTentative = ar.ReadDword() != 0;
        setup->TentativeTextColourCR = ar.ReadDword();
    }
    setup->MeetingDates = TalkSummaryReadDwords(ar, TalkSummaryMostDates);
    for (QString* label : TalkSummaryLabels(*setup))
        *label = ar.ReadString();
    const quint32 count = ar.ReadDword();
    ar.RequireItems(count);
    // The rows wait here until all checks have passed; an exception on the way frees them and
    // leaves the document as it was.
    std::vector<std::unique_ptr<CTalkSummaryRecord>> rows;
    // The grid lines the rows fill.
    quint64 fillable = 0;
    for (quint32 i = 0; i < count; ++i) {
        // An empty slot makes no row.
        if (ar.ReadDword() == 0) continue;
        auto row = std::make_unique<CTalkSummaryRecord>();
        row->Date = ar.ReadDate().ToDateTime();
        row->HasHomeTalk = ar.ReadDword() != 0;
        if (row->HasHomeTalk) {
            row->HomeSpeaker = ar.ReadString();
            row->HomeTalkNumber = ar.ReadString();
            row->HomeCongregation = ar.ReadString();
            if (tentativeStored) row->HomeTentative = ar.ReadDword() != 0;
        }
        row->HasAwayTalks = ar.ReadDword() != 0;
        if (row->HasAwayTalks) {
            row->AwaySpeakers = ar.ReadStringArray();
            row->AwayTalkNumbers = ar.ReadStringArray();
            row->AwayCongregations = ar.ReadStringArray();
            // The number of speakers is the limit, so a longer list of flags is refused while it
            // is read and a shorter one by the comparison below. Three speakers from an older file
            // get the flags 0, 0, 0.
            if (tentativeStored)
                row->AwayTentative = TalkSummaryReadDwords(ar, quint64(row->AwaySpeakers.size()));
            else
                row->AwayTentative = QList<quint32>(row->AwaySpeakers.size(), 0);
            // The grid shows the four lists side by side.
            const qsizetype speakers = row->AwaySpeakers.size();
            if (row->AwayTalkNumbers.size() != speakers || row->AwayCongregations.size() != speakers ||
                row->AwayTentative.size() != speakers)
                throw TalkSummaryDamaged(QStringLiteral("has away talks of differing lengths"));
        }
        // The sum is 64 bits wide so that a large number of rows cannot make it wrap and pass the
        // comparison below.
        fillable += quint64(row->LineCount());
        rows.push_back(std::move(row));
    }
    // Fewer lines than the rows fill are accepted, since the grid leaves out what does not fit.
    // For rows that fill 6 lines a stored 4 or 6 passes and a 7 is refused.
    if (lines > fillable) throw TalkSummaryDamaged(QStringLiteral("has more lines than its rows fill"));
    // All reading and checking is done by now, so a damaged file has thrown before the old rows
    // are given up.
    ClearTalksSummaryRows();
    m_reportName = name;
    // The file holds an unsigned count and the document an int: 3000000000 would turn negative, so
    // it is cut to 2147483647.
    m_lineCount = int(std::min<quint32>(lines, quint32(std::numeric_limits<int>::max())));
    m_setup = std::move(setup);
    for (std::unique_ptr<CTalkSummaryRecord>& row : rows)
        AddRow(std::move(row));
}
