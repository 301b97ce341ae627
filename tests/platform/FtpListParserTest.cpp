/*
 * Checks CFtpListParser on fixed text, with no server involved. One table feeds single lines to
 * ParseMlsdLine() or ParseListLine() and compares each field of the resulting FtpDirEntry, and a
 * second test passes a whole listing to Parse(). A fixed current time is handed in wherever LIST
 * dates are read, so the results do not change with the day of the run.
 */
#include "FtpListParser.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {
// The milliseconds are there for MLSD times with a fraction: "20231231235959.5" is 500 ms past the
// second.
QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}
// LIST dates without a year are resolved against this instant. "Dec 16 21:23" becomes 2023, but
// "Mar 10 09:00", only 23 hours ahead, stays in 2024.
const QDateTime kNow = utc(2024, 3, 9, 10, 0);
} // namespace

// An unusable detail need not cost the entry: an MLSD size too large for qint64 becomes -1, and
// "Dec 40 2020" gives an invalid time. A line without a usable name, type or clock time is
// rejected. Two-digit DOS years cover both centuries: 71 is 1971 and 24 is 2024.
TEST(FtpListParser, ReadsListingLines) {
    struct Case {
        bool mlsd;
        const char* line;
        // When false, the fields after it are left out of the table and not compared.
        bool ok;
        QString name;
        bool directory;
        QDateTime modified;
        // -1 stands for no known size. Directories have it too, even where the line shows a number
        // such as 4096.
        qint64 size;
    } const cases[] = {
        // MLSD
        {true, "modify=20240309100000;perm=r;size=6;type=file; a b.mdb", true, "a b.mdb", false,
         utc(2024, 3, 9, 10, 0), 6},
        {true, "Type=DIR;Modify=20231231235959.5; Backups", true, "Backups", true,
         utc(2023, 12, 31, 23, 59, 59, 500), -1},
        {true, "type=file;modify=2024; odd time", true, "odd time", false, QDateTime(), -1},
        {true, "type=file;size=99999999999999999999; huge", true, "huge", false, QDateTime(), -1},
        {true, "type=OS.unix=slink:/x;modify=20240101000000; link", true, "link", false, utc(2024, 1, 1), -1},
        {true, "type=cdir;modify=20240309100000; /pub", false},
        {true, "type=pdir; ..", false},
        {true, "modify=20240309100000; untyped", false},
        {true, "type=file;nospace", false},
        {true, "type=file; ../escape", false},
        {true, "type=file; .", false},
        {true, "type=file; ", false},
        // Unix LIST
        {false, "-rw-r--r--   1 root     root         1234 Mar 05 09:07 backup 1.accdb", true,
         "backup 1.accdb", false, utc(2024, 3, 5, 9, 7), 1234},
        {false, "drwxr-xr-x   2 owner    group        4096 Dec 16  2023 Old", true, "Old", true,
         utc(2023, 12, 16), -1},
        // A date ahead of now without a year is last year's.
        {false, "-rw-r--r--   1 u g 5 Dec 16 21:23 late.mdb", true, "late.mdb", false,
         utc(2023, 12, 16, 21, 23), 5},
        {false, "-rw-r--r--   1 u g 5 Mar 10 09:00 tomorrow.mdb", true, "tomorrow.mdb", false,
         utc(2024, 3, 10, 9, 0), 5},
        {false, "-rw-r--r--   1 u g 5 Feb 29 09:00 leap.mdb", true, "leap.mdb", false, utc(2024, 2, 29, 9, 0),
         5},
        {false, "-rw-r--r-- 1 group 77 jan 2 2020 no owner", true, "no owner", false, utc(2020, 1, 2), 77},
        {false, "lrwxrwxrwx   1 u g 7 Jan 02  2020 current -> 2020.mdb", true, "current", false,
         utc(2020, 1, 2), 7},
        {false, "-rw-r--r--   1 u g 5 Foo 16 21:23 nomonth", false},
        {false, "-rw-r--r--   1 u g 5 Dec 16 25:99 badtime", false},
        {false, "-rw-r--r--   1 u g 5 Dec 40 2020 badday", true, "badday", false, QDateTime(), 5},
        {false, "drwxr-xr-x   2 u g 4096 Dec 16 21:23 ..", false},
        {false, "drwxr-xr-x   2 u g 4096 Dec 16 21:23 a/b", false},
        {false, "total 12", false},
        {false, "", false},
        // DOS / IIS LIST
        {false, "03-09-24  10:00AM       <DIR>          Backups", true, "Backups", true,
         utc(2024, 3, 9, 10, 0), -1},
        {false, "12-31-1999  11:59PM             1024 y2k.mdb", true, "y2k.mdb", false,
         utc(1999, 12, 31, 23, 59), 1024},
        {false, "01-02-71  12:05AM  9 seventy one.mdb", true, "seventy one.mdb", false, utc(1971, 1, 2, 0, 5),
         9},
        {false, "01-02-24  13:05  9 plain.mdb", true, "plain.mdb", false, utc(2024, 1, 2, 13, 5), 9},
        {false, "01-02-24  13:05PM  9 bad.mdb", false},
        {false, "01-02-24  10:00AM  big bad.mdb", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        FtpDirEntry entry;
        const QString line = QString::fromUtf8(c.line);
        // Only the LIST parser needs the current time, because an MLSD time carries its year.
        const bool ok = c.mlsd ? CFtpListParser::ParseMlsdLine(line, entry)
                               : CFtpListParser::ParseListLine(line, kNow, entry);
        // Ends the whole test at the first line judged wrongly; the trace above names that line.
        ASSERT_EQ(ok, c.ok);
        if (!ok) continue;
        EXPECT_EQ(entry.name, c.name);
        EXPECT_EQ(entry.isDirectory, c.directory);
        EXPECT_EQ(entry.modified, c.modified);
        EXPECT_EQ(entry.modified.isValid(), c.modified.isValid());
        EXPECT_EQ(entry.size, c.size);
    }
}

TEST(FtpListParser, SplitsAListingIntoEntries) {
    // Mixes CRLF with a bare LF and holds a UTF-8 name. Of its five lines the total, the garbage
    // and the name with a control character are dropped, without losing the valid lines around
    // them.
    const QByteArray listing = "total 3\r\n"
                               "-rw-r--r--   1 u g 5 Mar 05 09:07 B\xc3\xbcro.mdb\r\n"
                               "garbage\r\n"
                               "drwxr-xr-x   2 u g 4096 Mar 05 09:07 sub\n"
                               "-rw-r--r--   1 u g 5 Mar 05 09:07 bad\x01name\r\n";
    const QList<FtpDirEntry> entries = CFtpListParser::Parse(listing, false, kNow);
    ASSERT_EQ(entries.size(), 2);
    // The entries keep the order of the listing.
    EXPECT_EQ(entries[0].name, QStringLiteral("Büro.mdb"));
    EXPECT_EQ(entries[1].name, QStringLiteral("sub"));
    EXPECT_TRUE(entries[1].isDirectory);
    // An empty listing is a valid result with no entries.
    EXPECT_TRUE(CFtpListParser::Parse(QByteArray(), true, kNow).isEmpty());
}
