/*
 * Turns the filter values into SQL and builds a tree of talks with matching records from the
 * results. Build runs the talk query, walks it once to collect the talk numbers, fetches the
 * speakers and the history of all those talks with one statement each, then walks the talks again
 * to attach them. The fetched rows are grouped in hashes by talk number, and an empty optional
 * marks a group whose statement failed. Speaker nodes point into the record list by index, so tree
 * and records are cleared and filled together.
 */
#include "TalkRequestList.h"

#include "DBException.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "ReportDateText.h"
#include "ReportDateTexts.h"
#include "Services.h"
#include "TalkHistoryData.h"
#include "TalkThemes.h"

#include <QHash>
#include <QLocale>
#include <optional>
#include <vector>

namespace {
// Ids of texts for LoadString and FormatString. The arguments go in by position: the excluded line
// gets number, theme and date, the plain talk line only number and theme.
constexpr int kExcludedTalkLine = 5209;
constexpr int kNoSpeakers = 12535;
constexpr int kSpeakersHeading = 12536;
constexpr int kLastGiven = 12537;
constexpr int kTalkLine = 12538;
constexpr int kRootText = 12539;
constexpr int kUnavailableSpeaker = 12540;
constexpr int kHistoryHeading = 12541;
constexpr int kMinisterialServant = 12581;

// The filter's sort field is an index into these tables, so their order must not change. The
// spelling "Last Heared" is the column's name in the statements and has to stay.
const char* const TalkTitleSortColumns[] = {"[Talk Number]", "[Last Heared]"};
const char* const SpeakerTalkSortColumns[] = {"[Congregation Speaker Talks].congregation",
                                              "[Congregation Speaker Talks].speaker"};
const char* const SortDirectionWords[] = {"asc", "desc"};

// Hand-edited settings may hold any index; the tables have two entries.
int SortIndex(int value) {
    // Only an exact 1 picks the second entry; a 7 or a -1 falls back to the first.
    return value == 1 ? 1 : 0;
}

// Both indexes are limited before the lookup, so the result is made of table texts alone. With the
// talk columns, field 1 and order 1 give "[Last Heared] desc".
QString Order(const char* const* columns, int field, int order) {
    return QStringLiteral("%1 %2").arg(QLatin1String(columns[SortIndex(field)]),
                                       QLatin1String(SortDirectionWords[SortIndex(order)]));
}

// Talk numbers for an IN list: numbers only, so nothing else reaches the statement.
QString TalkNumberList(const QList<int>& talks) {
    // The numbers 5, 12 and 40 give "5,12,40". An empty list gives an empty text, and "IN ()" is
    // no valid condition, so callers must pass at least one talk.
    QStringList numbers;
    numbers.reserve(talks.size());
    for (const int talk : talks)
        numbers.append(QString::number(talk));
    return numbers.join(QLatin1Char(','));
}

// A yes/no text that counts as set.
bool IsSet(const QString& text) {
    // Everything but empty and "0" counts, so a database that writes yes as -1 is understood as
    // well as one that writes 1.
    return !text.isEmpty() && text != QStringLiteral("0");
}

// The maximum talk number reaches SQL as a number only.
std::optional<int> TalkLimitNumber(const QString& text) {
    // Blanks around the number are accepted, so " 194 " gives 194, while "194a", an empty text or
    // a number too large for an int gives none. Zero and negative numbers pass.
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return number;
}

// The blank at the end matters: the where clause is appended directly.
const QString kColumns = QStringLiteral(
    "select [Talk Number], Theme, [Last Heared], [Digital Media], Exclude, [Exclude From] from [Public Talk "
    "Titles] ");
// ReadSpeakers fetches these columns by position, so a change of order here needs the same change
// there. The inner join matches on congregation and speaker together, and drops a talk entry whose
// speaker is missing from the speakers table.
const QString kSpeakersSelect = QStringLiteral(
    "SELECT [Congregation Speaker Talks].congregation, [Congregation Speaker Talks].speaker, [Congregation "
    "Speaker Talks].talkno, [Congregation Speakers].notavail, [Congregation Speakers].MinisterialServant "
    "FROM "
    "[Congregation Speaker Talks] INNER JOIN [Congregation Speakers] ON ([Congregation Speaker "
    "Talks].congregation = [Congregation Speakers].Congregation) AND ([Congregation Speaker Talks].speaker = "
    "[Congregation Speakers].Speaker) ");
} // namespace

// The index of a node without a record, -1, gives null. The list keeps ownership, and the pointer
// is good only until the next Clear or Build.
const CTalkRequestRecord* CTalkRequestList::GetRecord(int index) const {
    return index >= 0 && index < GetRecordCount() ? m_records[size_t(index)].get() : nullptr;
}

// Compares the day alone, so a time of day stored with the marker date makes no difference.
QString CTalkRequestList::LastHeardText(const CTalkRequestRecord& record, const CReportDateTexts& dates) {
    // The talk titles hold 26 July 1931 for a talk never heard.
    if (record.LastHeard.isValid() && record.LastHeard.date() == CTalkHistoryData::NeverDate().date())
        return QString();
    return dates(record.LastHeard.date());
}

// Both go together, because the nodes hold indexes into the records.
void CTalkRequestList::Clear() {
    m_root = CTalkRequestNode();
    m_records.clear();
}

// A talk qualifies when it was last heard before the given date, its number is within the limit
// and it is not scheduled for today or later. A chosen congregation narrows this to talks its
// speakers have, and category or speaker narrows it further.
QString CTalkRequestList::MakeTalkQuery(const CTalkRequestFilter& filter, const QDate& today) {
    const std::optional<int> limit = TalkLimitNumber(filter.TalkLimit);
    // The empty statement tells Build to stop with just the root.
    if (!limit) return QString();
    const QString since = CLumevoApp::FormatSqlDate(filter.NotHeardSince);
    const QString number = QString::number(*limit);
    const QString now = CLumevoApp::FormatSqlDate(today);
    const QString order = Order(TalkTitleSortColumns, filter.TalkSortField, filter.TalkSortOrder);
    // A mode without a selected value sets neither flag, so the statement is built as if no such
    // filter were chosen.
    const bool category = filter.FilterMode == 1 && filter.FilterValue;
    const bool speaker = filter.FilterMode == 2 && filter.FilterValue;
    // The value stands between single quotes in the statement, so it goes through MakeSqlText
    // first. All texts are then put in by one arg call with several arguments, which does not look
    // for placeholders inside inserted text; chained calls would replace a "%2" within a name.
    const QString value = filter.FilterValue ? CLumevoApp::MakeSqlText(*filter.FilterValue) : QString();
    if (!filter.CongregationChosen) {
        // A speaker filter acts only together with a congregation.
        if (category)
            return kColumns +
                   QStringLiteral(
                       "where [Last Heared] < %1 and [Talk Number] <= %2  and [Category] = '%3' and "
                       "[Talk Number] not in (select [Talk Number] from [Home Talks] where [Last "
                       "Given] >= %4) order by %5")
                       .arg(since, number, value, now, order);
        return kColumns +
               QStringLiteral("where [Last Heared] < %1 and [Talk Number] <= %2 and [Talk Number] not "
                              "in (select [Talk Number] from [Home Talks] where [Last Given] >= %3) "
                              "order by %4")
                   .arg(since, number, now, order);
    }
    const QString congregation = CLumevoApp::MakeSqlText(filter.TalkFilter);
    if (category)
        return kColumns +
               QStringLiteral(
                   "where [Last Heared]< %1 and [Talk Number] <= %2 and [Category] = '%3' and [Talk "
                   "Number] not in (select [Talk Number] from [Home Talks] where [Last Given] >= %4) "
                   "and [Talk Number] in (select [talkno] as [Talk Number] from [Congregation Speaker "
                   "Talks] where [congregation] = '%5') order by %6")
                   .arg(since, number, value, now, congregation, order);
    if (speaker)
        return kColumns +
               QStringLiteral(
                   "where [Last Heared]< %1 and [Talk Number] <= %2 and [Talk Number] not in (select "
                   "[Talk Number] from [Home Talks] where [Last Given] >= %3) and [Talk Number] in "
                   "(select [talkno] as [Talk Number] from [Congregation Speaker Talks] where "
                   "[congregation] = '%4' and [speaker] = '%5') order by %6")
                   .arg(since, number, now, congregation, value, order);
    // Reached with a congregation but no usable category or speaker, so any speaker of that
    // congregation is enough.
    return kColumns +
           QStringLiteral(
               "where [Last Heared]< %1 and [Talk Number] <= %2 and [Talk Number] not in (select [Talk "
               "Number] from [Home Talks] where [Last Given] >= %3) and [Talk Number] in (select "
               "[talkno] as [Talk Number] from [Congregation Speaker Talks] where [congregation] = "
               "'%4') order by %5")
               .arg(since, number, now, congregation, order);
}

// Speakers of a single talk. The conditions and the order within a talk must stay the same as in
// MakeAllSpeakersQuery. A category filter has no effect here, as it chooses talks and not
// speakers.
QString CTalkRequestList::MakeSpeakersQuery(const CTalkRequestFilter& filter, int talkNumber) {
    const QString number = QString::number(talkNumber);
    const QString order = Order(SpeakerTalkSortColumns, filter.SpeakerSortField, filter.SpeakerSortOrder);
    if (!filter.CongregationChosen)
        return kSpeakersSelect +
               QStringLiteral("WHERE ((([Congregation Speaker Talks].talkno)=%1)) order by %2")
                   .arg(number, order);
    const QString congregation = CLumevoApp::MakeSqlText(filter.TalkFilter);
    if (filter.FilterMode == 2 && filter.FilterValue)
        return kSpeakersSelect +
               QStringLiteral("WHERE ((([Congregation Speaker Talks].congregation)='%1') AND (([Congregation "
                              "Speaker Talks].speaker)='%2') AND (([Congregation Speaker Talks].talkno)=%3)) "
                              "order by %4")
                   .arg(congregation, CLumevoApp::MakeSqlText(*filter.FilterValue), number, order);
    return kSpeakersSelect + QStringLiteral("WHERE ((([Congregation Speaker Talks].congregation)='%1') AND "
                                            "(([Congregation Speaker Talks].talkno)=%2)) order by %3")
                                 .arg(congregation, number, order);
}

// Descending order makes "top 10" the ten latest dates. The limit covers the whole result, which
// is why ReadHistory, with many talks in one statement, counts rows per talk instead.
QString CTalkRequestList::MakeHistoryQuery(int talkNumber) {
    return QStringLiteral("select top 10 [Talk Number], [Last Given], [Speaker], [Congregation] from [Home "
                          "Talks] where [Talk Number]=%1 order by [Last Given] desc")
        .arg(talkNumber);
}

// The talk number leads the order, so the chosen sort decides only among the speakers of one talk.
// The list of talks must not be empty.
QString CTalkRequestList::MakeAllSpeakersQuery(const CTalkRequestFilter& filter, const QList<int>& talks) {
    const QString order = QStringLiteral("[Congregation Speaker Talks].talkno, ") +
                          Order(SpeakerTalkSortColumns, filter.SpeakerSortField, filter.SpeakerSortOrder);
    const QString listed =
        QStringLiteral("([Congregation Speaker Talks].talkno IN (%1))").arg(TalkNumberList(talks));
    if (!filter.CongregationChosen)
        return kSpeakersSelect + QStringLiteral("WHERE %1 order by %2").arg(listed, order);
    const QString congregation = CLumevoApp::MakeSqlText(filter.TalkFilter);
    if (filter.FilterMode == 2 && filter.FilterValue)
        return kSpeakersSelect +
               QStringLiteral("WHERE ((([Congregation Speaker Talks].congregation)='%1') AND (([Congregation "
                              "Speaker Talks].speaker)='%2') AND %3) order by %4")
                   .arg(congregation, CLumevoApp::MakeSqlText(*filter.FilterValue), listed, order);
    return kSpeakersSelect +
           QStringLiteral("WHERE ((([Congregation Speaker Talks].congregation)='%1') AND %2) order by %3")
               .arg(congregation, listed, order);
}

// Failure and "no speakers" are kept apart: an error returns none and drops the rows read so far,
// while a query without rows returns an empty hash.
CTalkRequestList::SpeakerRows CTalkRequestList::ReadSpeakers(CDatabase* database,
                                                             const CTalkRequestFilter& filter,
                                                             const QList<int>& talks) {
    try {
        QHash<int, std::vector<SpeakerRow>> rows;
        CRecordset speakers(database);
        speakers.Open(CRecordset::snapshot, MakeAllSpeakersQuery(filter, talks), CRecordset::readOnly);
        // The statement names its columns in this order.
        const short congregationColumn = 0, speakerColumn = 1, talkColumn = 2, unavailableColumn = 3,
                    servantColumn = 4;
        QString text;
        for (; !speakers.IsEOF(); speakers.MoveNext()) {
            bool number = false;
            speakers.GetFieldValue(talkColumn, text);
            // The number is read wide and must survive the cast to int. Otherwise 4294967301 would
            // be cut to 5 and its speaker filed under talk 5.
            const qint64 talk = text.toLongLong(&number);
            if (!number || talk != qint64(int(talk))) continue;
            // The first row of a talk creates its entry, and appending keeps the order of the
            // statement.
            rows[int(talk)].push_back(
                {speakers.GetFieldValue(speakerColumn), speakers.GetFieldValue(congregationColumn),
                 speakers.GetFieldValue(unavailableColumn), speakers.GetFieldValue(servantColumn)});
        }
        return rows;
    } catch (const CDBException&) {
        return std::nullopt;
    }
}

// Groups rows as ReadSpeakers does and reports failure the same way, so a lost history does not
// take the speakers with it.
CTalkRequestList::HistoryRows CTalkRequestList::ReadHistory(CDatabase* database, const QList<int>& talks) {
    try {
        QHash<int, std::vector<HistoryRow>> rows;
        CRecordset history(database);
        // Backwards along the talk's dates, as the statement of one talk reads them.
        history.Open(CRecordset::snapshot,
                     QStringLiteral(
                         "select [Talk Number], [Last Given], [Speaker], [Congregation] from [Home "
                         "Talks] where [Talk Number] in (%1) order by [Talk Number] desc, [Last Given] desc")
                         .arg(TalkNumberList(talks)),
                     CRecordset::readOnly);
        QString text;
        for (; !history.IsEOF(); history.MoveNext()) {
            bool number = false;
            history.GetFieldValue(short(0), text);
            const qint64 talk = text.toLongLong(&number);
            if (!number || talk != qint64(int(talk))) continue;
            // Rows of a talk arrive latest first, so an eleventh row is older than those kept and
            // is passed over.
            std::vector<HistoryRow>& talkRows = rows[int(talk)];
            // The ten latest of each talk.
            if (talkRows.size() < 10)
                talkRows.push_back({history.GetFieldValue(short(1)), history.GetFieldValue(short(2)),
                                    history.GetFieldValue(short(3))});
        }
        return rows;
    } catch (const CDBException&) {
        return std::nullopt;
    }
}

// The root gets its text before anything can fail, so the tree has a heading even when no talk
// follows. The caller supplies today's date, which decides which scheduled talks are left out.
void CTalkRequestList::Build(CDatabase* database, const CTalkRequestFilter& filter, const QDate& today) {
    Clear();
    m_root.Text = m_app.LoadString(kRootText);
    m_root.Image = TalkImageBlank;
    const QString sql = MakeTalkQuery(filter, today);
    if (sql.isEmpty() || !database) return;
    try {
        CRecordset talks(database);
        talks.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
        // Each talk's speakers and history come from one statement each for all the talks.
        SpeakerRows speakers;
        HistoryRows history;
        QList<int> numbers;
        // First pass: only the numbers are needed, to ask for all speakers and history at once. It
        // skips the same placeholders as the second pass.
        for (; !talks.IsEOF(); talks.MoveNext()) {
            const int number = talks.GetFieldValue(QStringLiteral("Talk Number")).toInt();
            if (!CTalkThemes::IsPlaceholderTalk(number)) numbers.append(number);
        }
        // The first pass ends behind the last talk; without this step the second loop would add
        // nothing.
        talks.MoveFirst();
        const CReportDateTexts dates(m_app);
        const QString historyHeading = m_app.LoadString(kHistoryHeading);
        // Without this test a result of placeholders alone would send a statement with an empty IN
        // list.
        if (!numbers.isEmpty()) {
            speakers = ReadSpeakers(database, filter, numbers);
            if (filter.IncludeTalkHistory) history = ReadHistory(database, numbers);
        }
        for (; !talks.IsEOF(); talks.MoveNext()) {
            // Exclusion is tested before media, so an excluded talk with media still shows the
            // excluded picture.
            const bool excluded = IsSet(talks.GetFieldValue(QStringLiteral("Exclude")));
            int image = TalkImageExcluded;
            if (!excluded)
                image = IsSet(talks.GetFieldValue(QStringLiteral("Digital Media"))) ? TalkImageMedia
                                                                                    : TalkImageNote;
            const QString numberText = talks.GetFieldValue(QStringLiteral("Talk Number"));
            // The schedule's placeholders are in the titles table but are no talk to ask for.
            if (CTalkThemes::IsPlaceholderTalk(numberText.toInt())) continue;
            auto record = std::make_unique<CTalkRequestRecord>();
            record->TalkNumber = numberText.toInt();
            record->Theme = talks.GetFieldValue(QStringLiteral("Theme"));
            record->LastHeard = ReadReportDateText(talks.GetFieldValue(QStringLiteral("Last Heared")));
            // A missing or unreadable date becomes the current time, so each record holds a valid
            // date and its line shows the current day.
            if (!record->LastHeard.isValid()) record->LastHeard = CServices::clock().now();

            CTalkRequestNode talk;
            // The date is read only for excluded talks. An excluded talk without a readable date
            // gets the plain talk line but keeps its excluded picture.
            const QDateTime excludedFrom =
                excluded ? ReadReportDateText(talks.GetFieldValue(QStringLiteral("Exclude From")))
                         : QDateTime();
            talk.Text =
                excludedFrom.isValid()
                    ? m_app.FormatString(
                          kExcludedTalkLine,
                          QStringList{numberText, record->Theme,
                                      QLocale::system().toString(excludedFrom.date(), QLocale::ShortFormat)})
                    : m_app.FormatString(kTalkLine, QStringList{numberText, record->Theme});
            talk.Image = image;
            CTalkRequestNode lastGiven;
            lastGiven.Text = m_app.FormatString(kLastGiven, QStringList{LastHeardText(*record, dates)});
            lastGiven.Image = TalkImageDetail;
            talk.Children.push_back(std::move(lastGiven));
            // The index the record will have once it is appended below: with three records held,
            // it is 3. Nothing may be added to the list in between.
            const int recordIndex = int(m_records.size());
            AddTalkSpeakers(speakers, talk, record->TalkNumber, record.get(), recordIndex);
            if (filter.IncludeTalkHistory)
                AddTalkHistory(history, record->TalkNumber, talk, record.get(), dates, historyHeading);
            // Node and record are added together at the end, so a database error while reading a
            // talk leaves neither behind and the n-th talk node belongs to the n-th record.
            m_root.Children.push_back(std::move(talk));
            m_records.push_back(std::move(record));
        }
    } catch (const CDBException&) {
        // The list keeps what was added before the failure.
    }
}

// Adds the speakers heading with its lines, and fills the record's speaker lists alongside.
void CTalkRequestList::AddTalkSpeakers(const SpeakerRows& speakers, CTalkRequestNode& talkItem,
                                       int talkNumber, CTalkRequestRecord* record, int recordIndex) {
    // A statement that failed ends only this group.
    if (!speakers) return;
    talkItem.Children.push_back({m_app.LoadString(kSpeakersHeading), TalkImageHeading, -1, {}});
    // The reference points into the talk's child vector, so no further child may be added to the
    // talk while it is in use.
    CTalkRequestNode& heading = talkItem.Children.back();
    if (const auto rows = speakers->constFind(talkNumber); rows != speakers->cend()) {
        for (const SpeakerRow& row : *rows) {
            // The servant text wraps the name first and the line is built around the result, so a
            // speaker can be marked as servant and as unavailable at once. Only an exact "1"
            // counts for either.
            const QString name = row.ministerialServant == QStringLiteral("1")
                                     ? m_app.FormatString(kMinisterialServant, QStringList{row.speaker})
                                     : row.speaker;
            const QString line =
                row.unavailable == QStringLiteral("1")
                    ? m_app.FormatString(kUnavailableSpeaker, QStringList{name, row.congregation})
                    : QStringLiteral("%1 - %2").arg(name, row.congregation);
            heading.Children.push_back({line, TalkImageDetail, record ? recordIndex : -1, {}});
            if (!record) continue;
            // The four lists grow together, so one position means the same speaker in each and the
            // same child under the heading. The line holds the marked name, the names list the
            // plain one.
            record->SpeakerLines << line;
            record->SpeakerNames << row.speaker;
            record->SpeakerCongregations << row.congregation;
            record->SpeakerUnavailable << row.unavailable;
        }
    }
    // The filler line names no record, so it cannot be taken for a speaker.
    if (heading.Children.empty())
        heading.Children.push_back({m_app.LoadString(kNoSpeakers), TalkImageBlank, -1, {}});
}

// Adds the history heading and one line per readable date, latest first. The heading text is
// passed in, loaded once per build.
void CTalkRequestList::AddTalkHistory(const HistoryRows& history, int talkNumber, CTalkRequestNode& talkItem,
                                      CTalkRequestRecord* record, const CReportDateTexts& dates,
                                      const QString& headingText) {
    if (!history) return;
    talkItem.Children.push_back({headingText, TalkImageHeading, -1, {}});
    CTalkRequestNode& heading = talkItem.Children.back();
    const auto rows = history->constFind(talkNumber);
    // A talk never given keeps its heading without children; unlike the speakers group, it gets no
    // filler line.
    if (rows == history->cend()) return;
    for (const HistoryRow& row : *rows) {
        const QDateTime given = ReadReportDateText(row.lastGiven);
        if (!given.isValid()) continue;
        const QString line =
            QStringLiteral("%1 - %2 - %3").arg(dates(given.date()), row.speaker, row.congregation);
        // History lines carry -1, since only a speaker line leads back to a record.
        heading.Children.push_back({line, TalkImageDetail, -1, {}});
        if (record) record->HistoryLines << line;
    }
}
