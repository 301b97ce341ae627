/*
 * Checks how CShellFileOperation copies, moves and deletes files in a test's temporary folder, and
 * how the progress callbacks compute percentages and word their texts. An operation is filled
 * first with source and destination files, then given its operation and flags through
 * SetOperation, and run last by Execute, which reports through optional out parameters. Title and
 * progress function are set before Execute, as it calls the function while it copies. Results are
 * judged by the files left on disk as well as by the return value.
 */
#include "ShellFileOperation.h"
#include "ProgressCallbacks.h"
#include "TestEnvironment.h"

#include <QDir>

namespace {

class ShellFileOperationTest : public TessaryTest {
protected:
    // Turns a bare name such as "a" into a path in the temporary folder, so that no test touches
    // the current folder.
    QString path(const QString& name) const { return QDir(tempDir()).filePath(name); }
};

TEST_F(ShellFileOperationTest, RefusedOperationsDoNotStart) {
    struct Case {
        const char* name;
        unsigned operation;
        QStringList sources;
        QStringList destinations;
        bool configure;
    };
    // Each row breaks one condition: a copy with nowhere to go, counts that do not match (2
    // sources against 3 destinations), no source, an operation number outside the known ones, or
    // SetOperation never called.
    const Case cases[] = {
        {"copy without destination", CShellFileOperation::Copy, {"a"}, {}, true},
        {"two sources, three destinations", CShellFileOperation::Copy, {"a", "b"}, {"x", "y", "z"}, true},
        {"no source", CShellFileOperation::Move, {}, {"x"}, true},
        {"unknown operation", 7, {"a"}, {"x"}, true},
        {"not configured", CShellFileOperation::Copy, {"a"}, {"x"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CShellFileOperation op;
        for (const QString& s : c.sources)
            op.AddSourceFile(path(s));
        for (const QString& d : c.destinations)
            op.AddDestinationFile(path(d));
        if (c.configure) op.SetOperation(c.operation, nullptr, CShellFileOperation::NoConfirmation);
        // Starts at -1 so that the 0 expected below proves that Execute wrote the value even
        // though it refused.
        int started = -1;
        EXPECT_FALSE(op.Execute(&started));
        EXPECT_EQ(started, 0);
    }
}

TEST_F(ShellFileOperationTest, CopyReplacesAndReportsProgress) {
    writeAll(path("a"), QByteArray(200000, 'a'));
    writeAll(path("x"), "old");
    CShellFileOperation op;
    op.AddSourceFile(path("a"));
    op.AddDestinationFile(path("x"));
    op.SetOperation(CShellFileOperation::Copy, nullptr, 0x110);
    op.SetProgressTitle(QStringLiteral("Copying"));
    QList<int> seen;
    // Returning true lets the copy go on. The values are collected here and compared after
    // Execute, when the last one is known.
    op.SetProgressFunction([&](const QString& title, int percent) {
        EXPECT_EQ(title, QStringLiteral("Copying"));
        seen << percent;
        return true;
    });
    int started = 0, result = -1;
    EXPECT_TRUE(op.Execute(&started, &result));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readAll(path("x")), QByteArray(200000, 'a'));
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 100);
    // Sorted allows repeats, so 0, 50, 50, 100 passes while a step back such as 50, 40 fails.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(ShellFileOperationTest, CancelledCopyLeavesTheOldFile) {
    writeAll(path("a"), QByteArray(300000, 'a'));
    writeAll(path("x"), "old");
    CShellFileOperation op;
    op.AddSourceFile(path("a"));
    op.AddDestinationFile(path("x"));
    op.SetOperation(CShellFileOperation::Copy, nullptr, 0x110);
    // The first report of 10 or more returns false, which cancels the copy part way.
    op.SetProgressFunction([](const QString&, int percent) { return percent < 10; });
    bool aborted = false;
    EXPECT_FALSE(op.Execute(nullptr, nullptr, &aborted));
    EXPECT_TRUE(aborted);
    EXPECT_EQ(readAll(path("x")), "old");
    // Hidden files are listed too, so a partly written temporary copy left beside "x" would show
    // up as a third name.
    EXPECT_EQ(QDir(tempDir()).entryList(QDir::Files | QDir::Hidden), QStringList({"a", "x"}));
}

TEST_F(ShellFileOperationTest, TwoSourcesTwoDestinationsAddTheFlag) {
    writeAll(path("a"), "A");
    writeAll(path("b"), "B");
    CShellFileOperation op;
    op.AddSourceFile(path("a"));
    op.AddSourceFile(path("b"));
    op.AddDestinationFile(path("c"));
    op.AddDestinationFile(path("d"));
    op.SetOperation(CShellFileOperation::Move, nullptr, 0x110);
    EXPECT_TRUE(op.Execute());
    // Read after Execute, because the flag is expected to follow from two destinations paired with
    // two sources: a goes to c and b to d.
    EXPECT_TRUE(op.GetFlags() & CShellFileOperation::MultiDestFiles);
    EXPECT_EQ(readAll(path("c")), "A");
    EXPECT_EQ(readAll(path("d")), "B");
    EXPECT_FALSE(QFileInfo::exists(path("a")));
}

TEST_F(ShellFileOperationTest, DeleteNeedsNoDestinationAndAsksBeforeReplacing) {
    writeAll(path("a"), "A");
    CShellFileOperation del;
    del.AddSourceFile(path("a"));
    del.SetOperation(CShellFileOperation::Delete, nullptr, CShellFileOperation::NoConfirmation);
    EXPECT_TRUE(del.Execute());
    EXPECT_FALSE(QFileInfo::exists(path("a")));

    // The delete above removed "a", so the second half writes it again.
    writeAll(path("a"), "A");
    writeAll(path("x"), "old");
    CShellFileOperation copy;
    copy.AddSourceFile(path("a"));
    copy.AddDestinationFile(path("x"));
    copy.SetOperation(CShellFileOperation::Copy, nullptr, 0);
    // Queued before Execute, which asks its question while it runs; the flags of 0 leave
    // confirmation on, and No makes Execute return false.
    messages().pushAnswer(IDNO);
    EXPECT_FALSE(copy.Execute());
    EXPECT_EQ(readAll(path("x")), "old");
}

TEST_F(ShellFileOperationTest, ProgressTexts) {
    CLumevoApp app;
    // A total of 0 must give 0 and not divide by zero.
    EXPECT_EQ(CMyActionCallback::Percent(0, 0), 0);
    EXPECT_EQ(CMyActionCallback::Percent(25, 100), 25);
    // 50 GB is 53687091200 bytes, more than 32 bits hold, so a percentage worked out in 32 bits
    // would go wrong. The next check goes further: a third of the largest 64-bit value times 100
    // no longer fits in 64 bits, yet 33 is expected.
    const quint64 big = 50ull * 1024 * 1024 * 1024;
    EXPECT_EQ(CMyActionCallback::Percent(big / 2, big), 50);
    EXPECT_EQ(CMyActionCallback::Percent(std::numeric_limits<quint64>::max() / 3,
                                         std::numeric_limits<quint64>::max()),
              33);
    EXPECT_EQ(CMyFtpTransferZipProgress(nullptr, QStringLiteral("f.ZIP"), true).Text(40),
              QStringLiteral("Downloading f.ZIP from the FTP server (40% complete)"));
    EXPECT_EQ(CMyFtpTransferZipProgress(nullptr, QStringLiteral("f.ZIP"), false).Text(40),
              QStringLiteral("Uploading f.ZIP to the FTP server (40% complete)"));
}

} // namespace
