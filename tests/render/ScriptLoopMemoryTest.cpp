// Loops over results far larger than memory, run in a child process whose address space is
// capped a little above what it already uses.
#include "LoopQueryFixture.h"

#include <QFile>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

#ifdef __has_feature
#define LOOP_MEMORY_HAS_FEATURE(x) __has_feature(x)
#else
#define LOOP_MEMORY_HAS_FEATURE(x) 0
#endif
#if defined(__SANITIZE_ADDRESS__) || LOOP_MEMORY_HAS_FEATURE(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

namespace {

// Every pair of 3,000 rows: nine million rows, over a gigabyte when kept.
const char* const kCrossJoin = "LOOP SQL \"SELECT a.id AS A, b.Label AS L FROM [Numbers] a, [Numbers] b\"\n"
                               "FIELD L\nEND_LOOP\nTEXT after";
constexpr qint64 kHeadroom = qint64(192) << 20;

class ScriptLoopMemoryTest : public LoopQueryFixture {
protected:
    void SetUp() override {
        LoopQueryFixture::SetUp();
        db().ExecuteSQL(QStringLiteral("CREATE TABLE [Numbers] ([id] Autoincrement, [Label] VARCHAR(60))"));
        db().BeginTrans();
        for (int i = 0; i < 3000; ++i)
            db().ExecuteSQL(QStringLiteral("INSERT INTO [Numbers] ([Label]) VALUES (?)"),
                            {QStringLiteral("Label number %1 with some more words to it").arg(i)});
        db().CommitTrans();
        core.SetScriptText(QString::fromUtf8(kCrossJoin));
    }

    // Runs the script with the address space capped (not under the sanitizer, which reserves
    // address space of its own); exits 0 when check holds.
    template <typename Check> [[noreturn]] void RunCapped(Check check) {
        if (kAddressSanitizer) {
            core.ParseScript();
            std::_Exit(check() ? 0 : 1);
        }
        QFile statm(QStringLiteral("/proc/self/statm"));
        const qint64 pages =
            statm.open(QIODevice::ReadOnly) ? statm.readAll().split(' ').value(0).toLongLong() : 0;
        const rlimit limit{rlim_t(pages * sysconf(_SC_PAGESIZE) + kHeadroom),
                           rlim_t(pages * sysconf(_SC_PAGESIZE) + kHeadroom)};
        if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(2);
        core.ParseScript();
        std::_Exit(check() ? 0 : 1);
    }
};

TEST_F(ScriptLoopMemoryTest, HugeLoopReachesTheCommandCap) {
    core.MaxExecutedCommands = 30000;
    EXPECT_EXIT(RunCapped([this] {
                    std::fprintf(stderr, "%d executed, %d messages\n", int(core.ExecutedList().size()),
                                 int(messages().requests().size()));
                    return core.ExecutedList().size() == 30000 && messages().requests().size() == 1 &&
                           MessageCount(CScriptRenderCore::ReportCutMessage) == 1;
                }),
                ::testing::ExitedWithCode(0), "");
}

TEST_F(ScriptLoopMemoryTest, RunOutOfMemoryStopsWithAMessage) {
    // The sanitizer's allocator ends the process on a failed allocation instead of throwing:
    // there the run's allocations fail where a capped memory would make them fail.
    if (kAddressSanitizer) core.FailAllocationsAfter = 200000;
    // The cap lies far beyond what the memory holds; the line is where the loop was then.
    EXPECT_EXIT(RunCapped([this] {
                    for (const MessageRequest& told : messages().requests())
                        std::fprintf(stderr, "%d: %s\n", told.stringId, qPrintable(told.text));
                    return core.ExecutedList().isEmpty() && messages().requests().size() == 1 &&
                           MessageCount(CScriptRenderCore::OutOfMemoryMessage) == 1 &&
                           messages().requests()[0].text.contains(
                               QRegularExpression(QStringLiteral("line [123] ")));
                }),
                ::testing::ExitedWithCode(0), "");
}

} // namespace
