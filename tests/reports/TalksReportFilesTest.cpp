/*
 * Checks how the talks summary, type 6, and the talks review, type 8, are stored and reopened.
 * Some tests put talks in the database, let OnNewDocument build the report and compare its stored
 * bytes with a layout written by hand; others start from such bytes and open them as a file. Files
 * at the current version can be compared again after storing, but an older one is saved in the
 * current layout and no longer matches. Damaged files must give no document and one read error.
 */
#include "ReportFileBytes.h"
#include "ReportsFixture.h"

#include "Archive.h"
#include "LumevoApp.h"
#include "TalkSummarySetup.h"
#include "TalksReviewSetup.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

namespace {
// Summary and review files give the same error number when they can't be read.
constexpr int SummaryFileReadError = 330954;

// A Talks Summary of 2023 with its labels, up to the row count.
void TalksFileSummaryStart(ReportFileBytes& bytes, quint32 version, quint32 lines,
                           bool tentativeFields = true) {
    // The last 1 says that a setup follows; a file without one has 0 there.
    bytes.dword(version).dword(6).text(QStringLiteral("Talks Summary")).dword(lines).dword(1);
    bytes.dword(1).dword(0).dword(1).dword(2023);
    // Files before version 106 lack these two, the highlight flag and the text colour. The colour
    // differs from the 0x02FF0000 that a setup gets when the file has none, so a lost colour would
    // show.
    if (tentativeFields) bytes.dword(1).dword(0x020000FF);
    // Meeting dates are plain numbers made of year, month and day, so 5 March 2023 is 20230305.
    // The dates in the rows are written by date() instead.
    bytes.countedDwords({20230305, 20230312});
    // The title and the date heading come first, then three headings for home talks and three for
    // away talks. The caller goes on with the row count.
    for (const char* label : {"Title", "Date", "HS", "HN", "HC", "AS", "AN", "AC"})
        bytes.text(QLatin1String(label));
}
} // namespace

class TalksReportFilesTest : public ReportsTest {
protected:
    static QByteArray store(CLumevoDoc& document) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        CArchive ar(&buffer, CArchive::store);
        document.Serialize(ar);
        return bytes;
    }
    // The document read from the bytes, or null with the read error shown.
    std::unique_ptr<CLumevoDoc> open(const QByteArray& bytes) {
        const QString path = QDir(tempDir()).filePath(QStringLiteral("talks.zvd"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        // Closing writes out what is still buffered, so OnOpenDocument finds all the bytes when it
        // opens the path itself.
        file.close();
        auto document = std::make_unique<CLumevoDoc>(app(), m_types);
        if (!document->OnOpenDocument(path)) return nullptr;
        return document;
    }
    // Row must be the row type of the document's report; for another type the cast gives null and
    // there is nothing to refer to.
    template <typename Row> static const Row& row(const CLumevoDoc& document, int i) {
        return *dynamic_cast<const Row*>(document.GetRow(i));
    }
    // The theme is made from the number, so the review of talk 1 has to show "Theme 1".
    void addTitle(int talk) {
        exec(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (?, ?)"),
             {talk, QStringLiteral("Theme %1").arg(talk)});
    }
};

TEST_F(TalksReportFilesTest, ASummaryIsWrittenFieldByField) {
    // The database holds -1 for a tentative talk, while the stored file must hold 1.
    exec(QStringLiteral("INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Congregation], "
                        "[Tentative]) VALUES (?, 12, 'Home', 'HC', -1)"),
         {QDate(2023, 3, 5)});
    // On the same date as the home talk, so both must end up in one row.
    exec(QStringLiteral("INSERT INTO [Away Talks] ([Talk Date], [Talk Number], [Brother], [Congregation], "
                        "[Tentative]) VALUES (?, 45, 'Away', 'AC', 0)"),
         {QDate(2023, 3, 5)});
    auto setup = std::make_unique<CTalkSummarySetup>();
    setup->ShowHorzGrid = true;
    setup->TalkMeetingDay = 1;
    setup->TalkYear = 2023;
    setup->HighlightTentative = true;
    setup->TentativeTextColourCR = 0x020000FF;
    // No talk exists for the second date, yet it must still give a row.
    setup->MeetingDates = {20230305, 20230312};
    setup->ReportTitle = QStringLiteral("Title");
    setup->HeadingDate = QStringLiteral("Date");
    setup->HeadingHomeSpeaker = QStringLiteral("HS");
    setup->HeadingHomeTalkNo = QStringLiteral("HN");
    setup->HeadingHomeCong = QStringLiteral("HC");
    setup->HeadingAwaySpeaker = QStringLiteral("AS");
    setup->HeadingAwayTalkNo = QStringLiteral("AN");
    setup->HeadingAwayCong = QStringLiteral("AC");
    auto document = typedDocument(6, std::move(setup));
    ASSERT_TRUE(document->OnNewDocument());

    ReportFileBytes expected;
    TalksFileSummaryStart(expected, 130, 2);
    expected.dword(2);
    // The row's leading 1, the date and a 1 for a home talk being present, then its speaker and
    // its number, which is stored as text.
    expected.dword(1)
        .date(QDate(2023, 3, 5))
        .dword(1)
        .text(QStringLiteral("Home"))
        .text(QStringLiteral("12"));
    // After the congregation, the first 1 marks the home talk as tentative and the second says
    // that away talks follow.
    expected.text(QStringLiteral("HC")).dword(1).dword(1);
    // Away talks are stored column by column: speakers, numbers, congregations, tentative marks.
    // The same position in each list belongs to the same talk.
    expected.list({QStringLiteral("Away")})
        .list({QStringLiteral("45")})
        .list({QStringLiteral("AC")})
        .countedDwords({0});
    // On 12 March there are no talks: one 0 for home and one for away, with none of their fields
    // behind them.
    expected.dword(1).date(QDate(2023, 3, 12)).dword(0).dword(0);
    const QByteArray bytes = store(*document);
    EXPECT_EQ(bytes.toHex(' '), expected.bytes().toHex(' '));
    // 20230305 is 0x0134B0A1, which gives A1B03401 with the lowest byte first. This checks the
    // meeting date without relying on ReportFileBytes.
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("A1B03401")));
}

TEST_F(TalksReportFilesTest, ASummaryAtTheCurrentVersionReadsAndWritesBackByteForByte) {
    ReportFileBytes bytes;
    // The line count 3 is stored apart from the row count 2, and must come back as the file has
    // it.
    TalksFileSummaryStart(bytes, 130, 3);
    bytes.dword(2);
    // An empty talk number is not the same as no home talk: the flag before the speaker is still
    // 1, and the empty text must survive the round trip.
    bytes.dword(1).date(QDate(2023, 3, 5)).dword(1).text(QStringLiteral("Home")).text(QString());
    bytes.text(QStringLiteral("HC")).dword(1).dword(1);
    bytes.list({QStringLiteral("A1"), QStringLiteral("A2")})
        .list({QStringLiteral("45"), QStringLiteral("9999")});
    bytes.list({QStringLiteral("C1"), QStringLiteral("C2")}).countedDwords({1, 0});
    bytes.dword(1).date(QDate(2023, 3, 12)).dword(0).dword(0);
    auto document = open(bytes.bytes());
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(document->IsLive());
    EXPECT_EQ(document->GetReportName(), QStringLiteral("Talks Summary"));
    EXPECT_EQ(document->GetLineCount(), 3);
    ASSERT_EQ(document->GetRowCount(), 2);
    const auto& first = row<CTalkSummaryRecord>(*document, 0);
    EXPECT_TRUE(first.HomeTentative);
    EXPECT_EQ(first.AwayTentative, (QList<quint32>{1, 0}));
    const auto* setup = dynamic_cast<const CTalkSummarySetup*>(document->GetReportSetup());
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->MeetingDates, (QList<quint32>{20230305, 20230312}));
    EXPECT_FALSE(setup->AllDatesSelected);
    EXPECT_EQ(store(*document).toHex(' '), bytes.bytes().toHex(' '));
}

TEST_F(TalksReportFilesTest, ASummaryBeforeVersion106HasNoTentativeFields) {
    ReportFileBytes bytes;
    TalksFileSummaryStart(bytes, 105, 2, false);
    bytes.dword(1);
    bytes.dword(1).date(QDate(2023, 3, 5)).dword(1).text(QStringLiteral("Home")).text(QStringLiteral("12"));
    // This 1 is the flag for away talks. From version 106 on the home talk's tentative mark stands
    // before it, so a reader using the newer layout would take it for that mark and read the rest
    // out of step.
    bytes.text(QStringLiteral("HC")).dword(1);
    bytes.list({QStringLiteral("A1"), QStringLiteral("A2")})
        .list({QStringLiteral("45"), QStringLiteral("46")});
    bytes.list({QStringLiteral("C1"), QStringLiteral("C2")});
    auto document = open(bytes.bytes());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetVersion(), 105);
    const auto* setup = dynamic_cast<const CTalkSummarySetup*>(document->GetReportSetup());
    EXPECT_FALSE(setup->HighlightTentative);
    // With no colour in the file, the setup must come back with this value.
    EXPECT_EQ(setup->TentativeTextColourCR, 0x02FF0000u);
    EXPECT_EQ(setup->TalkYear, 2023);
    EXPECT_EQ(setup->HeadingAwayCong, QStringLiteral("AC"));
    const auto& first = row<CTalkSummaryRecord>(*document, 0);
    EXPECT_FALSE(first.HomeTentative);
    EXPECT_EQ(first.HomeCongregation, QStringLiteral("HC"));
    // The file has no marks, but the list is still filled with one 0 for each of the two away
    // talks, so it stays as long as the other away lists.
    EXPECT_EQ(first.AwayTentative, (QList<quint32>{0, 0}));
}

// With noSetup the file ends after its header and the two lists aren't used. Otherwise they are
// the last two columns of a row with two away talks, and one of them has the wrong length.
struct TalksFileDamageCase {
    const char* name;
    bool noSetup;
    QList<quint32> tentative;
    QStringList congregations;
};

class TalksSummaryDamageTest : public TalksReportFilesTest,
                               public ::testing::WithParamInterface<TalksFileDamageCase> {};

TEST_P(TalksSummaryDamageTest, GivesTheReadError) {
    ReportFileBytes bytes;
    if (GetParam().noSetup) {
        bytes.dword(130).dword(6).text(QStringLiteral("Talks Summary")).dword(1).dword(0).dword(0);
    } else {
        TalksFileSummaryStart(bytes, 130, 2);
        // One row with no home talk, so the away lists come right after the two flags.
        bytes.dword(1).dword(1).date(QDate(2023, 3, 5)).dword(0).dword(1);
        bytes.list({QStringLiteral("A1"), QStringLiteral("A2")})
            .list({QStringLiteral("45"), QStringLiteral("46")});
        bytes.list(GetParam().congregations).countedDwords(GetParam().tentative);
    }
    EXPECT_EQ(open(bytes.bytes()), nullptr);
    EXPECT_EQ(messageIds(), QStringList{QString::number(SummaryFileReadError)});
}

// Speakers and numbers have two entries each. One congregation is too few and three tentative
// marks are too many, so a short and a long column are both covered.
INSTANTIATE_TEST_SUITE_P(
    Files, TalksSummaryDamageTest,
    ::testing::Values(TalksFileDamageCase{"NoSetup", true, {}, {}},
                      TalksFileDamageCase{"ShortCongregations", false, {0, 0}, {QStringLiteral("C1")}},
                      TalksFileDamageCase{
                          "LongTentative", false, {0, 0, 1}, {QStringLiteral("C1"), QStringLiteral("C2")}}),
    [](const auto& each) { return std::string(each.param.name); });

TEST_F(TalksReportFilesTest, AReviewHasNoNameAndItsLastYearFirst) {
    addTitle(1);
    exec(QStringLiteral("INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Congregation]) "
                        "VALUES (?, 1, ?, ?)"),
         {QDate(2023, 2, 5), QStringLiteral("Early"), QStringLiteral("North")});
    // Both talks fall in 2023, so that year counts 2, but its speaker, congregation and date come
    // from the later talk, on 10 September and not 5 February.
    exec(QStringLiteral("INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Congregation]) "
                        "VALUES (?, 1, ?, ?)"),
         {QDate(2023, 9, 10), QStringLiteral("Late"), QStringLiteral("South")});
    auto setup = std::make_unique<CTalksReviewSetup>();
    setup->IncludeCount = true;
    setup->IncludeMargin = true;
    setup->TalkLimit = 1;
    setup->YearMin = 2022;
    setup->YearMax = 2023;
    setup->DateSetting = 2;
    auto document = typedDocument(8, std::move(setup));
    ASSERT_TRUE(document->OnNewDocument());
    const QByteArray bytes = store(*document);
    // The third number is already the line count; a summary has its report name in that place.
    EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("82000000"
                                                     "08000000"
                                                     "01000000")));
    ReportFileBytes expected;
    // The setup holds the later year first, 2023 and then 2022, while the lists in the rows begin
    // with the earlier year.
    expected.dword(130).dword(8).dword(1).dword(1).dword(1).dword(0).dword(1).dword(1).dword(2023).dword(
        2022);
    // DateSetting, the row count and the row's leading 1, then talk 1 given 2 times. The counts
    // {0, 2} say none in 2022 and two in 2023.
    expected.dword(2)
        .dword(1)
        .dword(1)
        .dword(1)
        .dword(2)
        .text(QStringLiteral("Theme 1"))
        .countedDwords({0, 2});
    // A year without a talk still has an empty text here, which keeps the positions in step with
    // the years.
    expected.list({QString(), QStringLiteral("Late")}).list({QString(), QStringLiteral("South")});
    // Two years but one date: nothing is stored for 2022, so reading must put this date at index 1
    // and leave ZeroDate() at index 0.
    expected.dword(1).date(QDate(2023, 9, 10));
    EXPECT_EQ(bytes.toHex(' '), expected.bytes().toHex(' '));

    auto reopened = open(bytes);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetReportName(), QString());
    const auto* read = dynamic_cast<const CTalksReviewSetup*>(reopened->GetReportSetup());
    EXPECT_EQ(read->YearMin, 2022);
    EXPECT_EQ(read->YearMax, 2023);
    const auto& first = row<CTalksReviewRow>(*reopened, 0);
    EXPECT_EQ(first.LastGiven[1].date(), QDate(2023, 9, 10));
    EXPECT_EQ(first.LastGiven[0], CTalksReviewRow::ZeroDate());
    EXPECT_EQ(store(*reopened).toHex(' '), bytes.toHex(' '));
}

TEST_F(TalksReportFilesTest, AReviewWithAHomeTalkOnTheZeroDateReopens) {
    // 30 December 1899 is day zero of the stored dates, so this talk's date equals the value used
    // for a year without one. Only the count shows that a talk took place.
    addTitle(1);
    exec(QStringLiteral("INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Congregation]) "
                        "VALUES (?, 1, 'A', 'North')"),
         {QDate(1899, 12, 30)});
    auto setup = std::make_unique<CTalksReviewSetup>();
    setup->TalkLimit = 1;
    setup->YearMin = 1899;
    setup->YearMax = 1899;
    auto document = typedDocument(8, std::move(setup));
    ASSERT_TRUE(document->OnNewDocument());
    ASSERT_EQ(row<CTalksReviewRow>(*document, 0).Counts, QList<quint32>{1});
    const QByteArray bytes = store(*document);
    EXPECT_TRUE(bytes.endsWith(QByteArray::fromHex("00000000")));
    auto reopened = open(bytes);
    ASSERT_NE(reopened, nullptr);
    const auto& first = row<CTalksReviewRow>(*reopened, 0);
    // A count of 1 beside a zero date looks contradictory, but the reader has to accept it and not
    // take it for damage.
    EXPECT_EQ(first.Counts, QList<quint32>{1});
    EXPECT_EQ(first.LastGiven[0], CTalksReviewRow::ZeroDate());
}

TEST_F(TalksReportFilesTest, AReviewRowWithFewerCountsThanYearsGivesTheReadError) {
    ReportFileBytes bytes;
    bytes.dword(130).dword(8).dword(1).dword(1).dword(0).dword(0).dword(1).dword(1).dword(2023).dword(2022);
    // The years 2022 to 2023 call for two counts and the row has one. The speakers and
    // congregations below do have two entries, so the counts alone are at odds.
    bytes.dword(0).dword(1).dword(1).dword(2).text(QStringLiteral("Theme 1")).countedDwords({0});
    bytes.list({QString(), QString()}).list({QString(), QString()});
    EXPECT_EQ(open(bytes.bytes()), nullptr);
    EXPECT_EQ(messageIds(), QStringList{QString::number(SummaryFileReadError)});
}

// The name is also the file's name in the seed folder. writtenBackAsRead is for files that must
// keep their bytes when stored again.
struct TalksFileSeedCase {
    const char* name;
    int type;
    int rows;
    bool writtenBackAsRead;
};

class TalksFileSeedTest : public TalksReportFilesTest,
                          public ::testing::WithParamInterface<TalksFileSeedCase> {};

// The fuzz target starts from these files, so each must be a report file.
TEST_P(TalksFileSeedTest, Opens) {
    // The path is joined at compile time, so TESSARY_SOURCE_DIR must be a string literal.
    QFile seed(QStringLiteral(TESSARY_SOURCE_DIR "/fuzz/corpus/reportfile/") +
               QLatin1String(GetParam().name));
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    const QByteArray bytes = seed.readAll();
    // Opens a copy in the temporary folder, so the seed itself is not touched.
    auto document = open(bytes);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetReportType(), GetParam().type);
    EXPECT_EQ(document->GetRowCount(), GetParam().rows);
    if (GetParam().writtenBackAsRead) {
        EXPECT_EQ(store(*document).toHex(' '), bytes.toHex(' '));
    }
}

// The version 105 summary isn't compared after storing, because the current layout adds the
// tentative fields it lacks.
INSTANTIATE_TEST_SUITE_P(Seeds, TalksFileSeedTest,
                         ::testing::Values(TalksFileSeedCase{"talks_summary", 6, 2, true},
                                           TalksFileSeedCase{"talks_summary_version105", 6, 2, false},
                                           TalksFileSeedCase{"talks_annual_review", 8, 2, true}),
                         [](const auto& each) { return std::string(each.param.name); });
