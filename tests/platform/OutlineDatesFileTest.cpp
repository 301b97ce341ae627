/*
 * Checks how dates of numbered talks are taken from INI text: ScanDate turns one value into a
 * date, and ReadSection collects the valid Talk entries of one section. The INI data is built from
 * bytes in memory, so no file on disk is needed.
 */
#include "OutlineDatesFile.h"

#include <gtest/gtest.h>

TEST(OutlineDatesFileTest, ScanDateReadsYearMonthDay) {
    // An invalid QDate stands for a value that is refused.
    const struct {
        const char* value;
        QDate date;
    } cases[] = {
        {"2001-1-31", QDate(2001, 1, 31)},
        {"2014-09-01", QDate(2014, 9, 1)},
        {" 1995-3-1", QDate(1995, 3, 1)},
        {"1995-3-1xyz", QDate(1995, 3, 1)},
        {"1995- 3- 1", QDate(1995, 3, 1)}, // each number may start with blanks
        {"2010-12-01 extra", QDate(2010, 12, 1)},
        {"00002010-1-15", QDate()}, // cut to "00002010-1-" before the scan
        {"1995-02-30", QDate()},
        {"1995/3/1", QDate()},
        {"1995 -3-1", QDate()}, // the hyphen must follow the number
        {"1995-3", QDate()},
        {"", QDate()},
        {"abc", QDate()},
        {"99-1-1", QDate()},
        {"99999999999-1-1", QDate()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(COutlineDatesFile::ScanDate(QString::fromLatin1(c.value)), c.date) << c.value;
}

TEST(OutlineDatesFileTest, ReadSectionSkipsWhatIsNoDate) {
    // NumberTalks=4 sets the range, so Talk5 is left out although its date is good. Talk2 is
    // missing and Talk3 is no date; both are skipped without ending the list.
    const CIniFile file = CIniFile::FromBytes(
        "[OutlineDates-ENG]\r\nNumberTalks=4\r\nTalk1=2001-1-31\r\nTalk3=garbage\r\nTalk4=\"2010-12-1\"\r\n"
        "Talk5=2020-1-1\r\n[outlinedates-deu]\r\nNumberTalks=1\r\nTalk1=1999-9-9\r\n");
    const QList<COutlineDateEntry> expected = {{1, QDate(2001, 1, 31)}, {4, QDate(2010, 12, 1)}};
    EXPECT_EQ(COutlineDatesFile::ReadSection(file, QStringLiteral("OutlineDates-ENG")), expected);
    EXPECT_EQ(COutlineDatesFile::ReadSection(file, QStringLiteral("OutlineDates-DEU")),
              QList<COutlineDateEntry>({{1, QDate(1999, 9, 9)}}));
    EXPECT_TRUE(COutlineDatesFile::ReadSection(file, QStringLiteral("OutlineDates-ITA")).isEmpty());
}

TEST(OutlineDatesFileTest, CountStopsAtTheLastTalkNumber) {
    // Even the largest 32-bit count reads no further than Talk9999, so a wild number in the file
    // cannot make the loop run on.
    const CIniFile file =
        CIniFile::FromBytes("[S]\r\nNumberTalks=2147483647\r\nTalk9999=2001-1-1\r\nTalk10000=2002-2-2\r\n");
    EXPECT_EQ(COutlineDatesFile::ReadSection(file, QStringLiteral("S")),
              QList<COutlineDateEntry>({{9999, QDate(2001, 1, 1)}}));
    // A negative count gives an empty list, although Talk1 is there.
    EXPECT_TRUE(COutlineDatesFile::ReadSection(
                    CIniFile::FromBytes("[S]\r\nNumberTalks=-3\r\nTalk1=2001-1-1\r\n"), QStringLiteral("S"))
                    .isEmpty());
}
