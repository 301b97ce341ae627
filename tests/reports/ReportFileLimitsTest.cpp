/*
 * Builds report files by hand whose stored counts or year ranges go past what the report can hold,
 * and checks that opening them is refused with a single read error. The builders write the fields
 * through ReportFileBytes and take the doubtful count as a parameter, so the same builder serves a
 * refused and an accepted file. The fixture's open() puts the bytes on disk and has a CLumevoDoc
 * read them. The order of the fields must match what the document reads, since nothing in the
 * bytes names a field.
 */
#include "ReportFileBytes.h"
#include "ReportsFixture.h"

#include "Archive.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <functional>
#include <utility>

namespace {
constexpr int LimitsReadError = 330954;

// A Talks Annual Review of the years, up to its row count.
ReportFileBytes& ReviewHead(ReportFileBytes& file, quint32 lines, quint32 yearMax, quint32 yearMin) {
    // Eleven values of four bytes, beginning with version 130 and type 8. Unlike in the list
    // builders below, no report name follows the type.
    file.dword(130).dword(8).dword(lines).dword(1).dword(0).dword(0).dword(1).dword(0);
    return file.dword(yearMax).dword(yearMin).dword(0);
}

// A review row of talk 3 over that many years, each given once.
void ReviewRow(ReportFileBytes& file, int years) {
    // The number of years is stored twice, as a plain value and as the count before the yearly
    // values. Both come from one parameter, so they agree.
    file.dword(1).dword(3).dword(quint32(years)).text(QStringLiteral("Three")).count(quint64(years));
    file.dwords(years, 1);
    QStringList names;
    for (int k = 0; k < years; ++k)
        names << QStringLiteral("N%1").arg(k);
    file.list(names).list(names);
    for (int k = 0; k < years; ++k)
        file.dword(1).date();
}

// A review of the years without rows.
QByteArray ReviewWithoutRows(quint32 yearMax, quint32 yearMin) {
    ReportFileBytes file;
    return ReviewHead(file, 0, yearMax, yearMin).dword(0).bytes();
}

// A review of 2023 and 2024 with one row of the years.
QByteArray ReviewOfOneRow(quint32 lines, int years) {
    ReportFileBytes file;
    // 2023 to 2024 spans two years, so a row of two fits and a row of three does not.
    ReviewHead(file, lines, 2024, 2023).dword(1);
    ReviewRow(file, years);
    return file.bytes();
}

// Talks List with the number column only, one row of talk 3.
QByteArray TalksList(quint32 lines) {
    ReportFileBytes file;
    file.dword(130).dword(1).text(QStringLiteral("Talks List")).dword(lines).dword(1);
    // The single 1 among the zeros turns on the number column.
    file.dwords(3, 0).dword(1).dwords(10, 0);
    file.dword(1).dword(1).dword(3);
    return file.bytes();
}

// Talks By Category of one category with one talk: three lines.
QByteArray TalksByCategory(quint32 lines) {
    ReportFileBytes file;
    file.dword(130)
        .dword(0)
        .text(QStringLiteral("Talks By Category"))
        .dword(lines)
        .dword(1)
        .dword(1)
        .dword(0);
    file.dword(1)
        .dword(1)
        .text(QStringLiteral("Family"))
        .dword(1)
        .dword(1)
        .dword(3)
        .text(QStringLiteral("Three"));
    return file.bytes();
}

QByteArray Hospitality(quint32 lines) {
    ReportFileBytes file;
    file.dword(130).dword(5).text(QStringLiteral("Hospitality List")).dword(lines).dword(1);
    // Day, month and year 1 for both ends of the period, then Display All set to 1.
    file.dwords(6, 1).dword(1);
    // The last text, the hospitality, is empty but still has to be written in a file of version
    // 130.
    file.dword(1).dword(1).date().text(QStringLiteral("Ann")).text(QStringLiteral("North")).text();
    return file.bytes();
}

QByteArray AwayTalks(quint32 lines, int memos) {
    QStringList labels;
    for (int i = 0; i < memos; ++i)
        labels << QStringLiteral("Memo %1").arg(i);
    ReportFileBytes file;
    file.dword(130).dword(2).text(QStringLiteral("Away Talks")).dword(lines).dword(1);
    // The same labels go into the setup and the row, so the limit on memo items alone decides: 13
    // open, 14 are refused.
    file.dwords(6, 0).dword(0x02FF0000).dwords(6, 1).texts(8).list(labels);
    file.dword(1).dword(1).dword(3).text(QStringLiteral("Three")).text(QStringLiteral("East"));
    file.text(QStringLiteral("Bob")).text(QStringLiteral("10 AM")).date().dword(0).list(labels);
    return file.bytes();
}

// Home Talks of one entry without away talks.
QByteArray HomeTalks(quint32 lines) {
    ReportFileBytes file;
    file.dword(130).dword(4).text(QStringLiteral("Home Talks")).dword(lines).dword(1);
    file.dwords(11, 0).dword(0).dword(0).dword(0x02FF0000).dwords(6, 1).texts(12).dword(0).dword(0);
    // Without away talks the entry fills one line, so a line count of 2 is refused.
    file.dword(1).dword(1).date().texts(9).dword(0).dword(0);
    return file.bytes();
}

// A Talks Summary of that many meeting dates and one row without talks: one line.
QByteArray TalksSummary(quint32 lines, int dates) {
    ReportFileBytes file;
    file.dword(130).dword(6).text(QStringLiteral("Talks Summary")).dword(lines).dword(1);
    file.dword(0).dword(0).dword(1).dword(2024).dword(0).dword(0x02FF0000).count(quint64(dates));
    // The dates repeat one value because their number is what counts: 366 open, as many as a leap
    // year has days, and 367 are refused.
    file.dwords(dates, 20240303).texts(8);
    file.dword(1).dword(1).date().dword(0).dword(0);
    return file.bytes();
}

// A Congregations List of the mode with one row.
QByteArray Congregations(quint32 lines, quint32 mode) {
    ReportFileBytes file;
    file.dword(130).dword(3).text(QStringLiteral("Congregations List")).dword(lines).dword(1);
    file.dword(1).dword(1).dword(0).dword(mode).dword(0).dword(12).dword(0).texts(16);
    if (mode != 0) file.list({QStringLiteral("North")});
    file.dword(1).dword(1);
    // The row's layout and the lines it fills go with the mode: 1 line in mode 0, 9 in mode 1 and
    // 14 in mode 2.
    if (mode == 1) {
        file.text(QStringLiteral("3")).text(QStringLiteral("Three")).list({}).list({});
    } else {
        file.text(QStringLiteral("North")).date().text().text(QStringLiteral("10 AM")).text();
        if (mode == 2) file.dword(0);
    }
    return file.bytes();
}

// The name ends up in the test's name, so it must be unique and made of letters and digits. The
// bytes are built inside the running test, so an expectation in a builder counts for that test.
struct ReportFileLimitsCase {
    const char* name;
    std::function<QByteArray()> bytes;
};
} // namespace

// Has no parameter, so the plain test of the accepted files can use it as it is, while the class
// below adds the cases.
class ReportFileWithinLimitsTest : public ReportsTest {
protected:
    std::unique_ptr<CLumevoDoc> open(const QByteArray& bytes) {
        const QString path = QDir(tempDir()).filePath(QStringLiteral("limits.zvd"));
        QFile file(path);
        // EXPECT and not ASSERT, because ASSERT returns without a value. Truncating matters as the
        // path is reused: a longer earlier file would leave its tail behind.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        // Closing writes out what QFile still buffers, before the document opens the same path.
        file.close();
        auto document = std::make_unique<CLumevoDoc>(app(), m_types);
        if (!document->OnOpenDocument(path)) return nullptr;
        return document;
    }
};

class ReportFileLimitsTest : public ReportFileWithinLimitsTest,
                             public ::testing::WithParamInterface<ReportFileLimitsCase> {};

// Every count and range of a report file stays within what the report can show; beyond
// it the file is refused with the read error before any grid is made of it.
TEST_P(ReportFileLimitsTest, BeyondWhatTheReportHoldsGivesTheReadError) {
    // The list of messages is compared whole, so a second message fails the test as well.
    EXPECT_EQ(open(GetParam().bytes()), nullptr);
    EXPECT_EQ(messageIds(), QStringList{QString::number(LimitsReadError)});
}

// Apart from the two billion years, each case goes one beyond a value that OpenAtTheirLimits
// opens, such as 4 lines against 3 or the year 99 against 100.
INSTANTIATE_TEST_SUITE_P(
    Files, ReportFileLimitsTest,
    ::testing::Values(
        ReportFileLimitsCase{"ReviewOfTwoBillionYearsIn48Bytes",
                             [] {
                                 // Twelve values of four bytes. A tiny file can claim a huge
                                 // range, so the refusal has to come from the numbers and not from
                                 // the file's length.
                                 const QByteArray bytes = ReviewWithoutRows(2000000000, 0);
                                 EXPECT_EQ(bytes.size(), 48);
                                 return bytes;
                             }},
        ReportFileLimitsCase{"ReviewOfAYearBeforeAnyDate", [] { return ReviewWithoutRows(2024, 99); }},
        ReportFileLimitsCase{"ReviewOfAYearAfterAnyDate", [] { return ReviewWithoutRows(10000, 2024); }},
        ReportFileLimitsCase{"ReviewRowOfMoreYearsThanItsSetup", [] { return ReviewOfOneRow(1, 3); }},
        ReportFileLimitsCase{"ReviewOfMoreLinesThanRows", [] { return ReviewOfOneRow(2, 2); }},
        ReportFileLimitsCase{"TalksListOfMoreLinesThanRows", [] { return TalksList(2); }},
        ReportFileLimitsCase{"TalksByCategoryOfMoreLinesThanItsRowsFill", [] { return TalksByCategory(4); }},
        ReportFileLimitsCase{"HospitalityOfMoreLinesThanRows", [] { return Hospitality(2); }},
        ReportFileLimitsCase{"AwayTalksOfMoreLinesThanRows", [] { return AwayTalks(2, 0); }},
        ReportFileLimitsCase{"AwayTalksOfMoreMemoItemsThanThereAre", [] { return AwayTalks(1, 14); }},
        ReportFileLimitsCase{"HomeTalksOfMoreLinesThanItsRowsFill", [] { return HomeTalks(2); }},
        ReportFileLimitsCase{"SummaryOfMoreLinesThanItsRowsFill", [] { return TalksSummary(2, 1); }},
        ReportFileLimitsCase{"SummaryOfMoreDatesThanAYearHas", [] { return TalksSummary(1, 367); }},
        ReportFileLimitsCase{"SimpleCongregationsOfMoreLinesThanRows", [] { return Congregations(2, 0); }},
        ReportFileLimitsCase{"CongregationsByTalkOfMoreLinesThanItsRowsFill",
                             [] { return Congregations(10, 1); }},
        ReportFileLimitsCase{"CongregationsByCongregationOfMoreLinesThanItsRowsFill",
                             [] { return Congregations(15, 2); }}),
    [](const ::testing::TestParamInfo<ReportFileLimitsCase>& each) { return std::string(each.param.name); });

// The same files within their limits open, so each case above fails by its count alone.
TEST_F(ReportFileWithinLimitsTest, OpenAtTheirLimits) {
    const std::pair<const char*, QByteArray> files[] = {
        {"Review", ReviewOfOneRow(1, 2)},
        {"ReviewOfEveryYearOfDates", ReviewWithoutRows(9999, 100)},
        {"TalksList", TalksList(1)},
        {"TalksByCategory", TalksByCategory(3)},
        {"Hospitality", Hospitality(1)},
        {"AwayTalks", AwayTalks(1, 13)},
        {"HomeTalks", HomeTalks(1)},
        {"Summary", TalksSummary(1, 366)},
        {"SimpleCongregations", Congregations(1, 0)},
        {"CongregationsByTalk", Congregations(9, 1)},
        {"CongregationsByCongregation", Congregations(14, 2)}};
    for (const auto& [name, bytes] : files)
        EXPECT_NE(open(bytes), nullptr) << name;
    EXPECT_TRUE(messageIds().isEmpty());
}
