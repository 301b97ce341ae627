#include "TestEnvironment.h"

#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <future>

namespace {
const QString kSocketTestName = QStringLiteral("Tessary_20991641_5769_11d6_8911_00010315B5C4");

// The test's own temporary folder stands in for the system's while it runs.
class TemporaryFolderOverride {
public:
    explicit TemporaryFolderOverride(const QString& folder) : m_saved(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", folder.toUtf8());
    }
    ~TemporaryFolderOverride() {
        if (m_saved.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_saved);
    }
    TemporaryFolderOverride(const TemporaryFolderOverride&) = delete;
    TemporaryFolderOverride& operator=(const TemporaryFolderOverride&) = delete;

private:
    const QByteArray m_saved;
};
} // namespace

class SingleInstanceSocketTest : public TessaryTest {
protected:
    void TearDown() override {
        qunsetenv("TESSARY_INSTANCE_DIR");
        TessaryTest::TearDown();
    }
};

// A socket's address holds 107 bytes of its path; a runtime folder of any depth still lets
// a later start reach the running copy.
TEST_F(SingleInstanceSocketTest, ADeepRuntimeFolderStillReachesTheRunningCopy) {
    const TemporaryFolderOverride temporary(tempDir());
    for (const int depth : {10, 60, 90, 200}) {
        SCOPED_TRACE(depth);
        const QString folder = QDir(tempDir()).filePath(QStringLiteral("run-") + QString(depth, u'd'));
        qputenv("TESSARY_INSTANCE_DIR", folder.toUtf8());
        CSingleInstance first(kSocketTestName);
        ASSERT_EQ(first.ClaimInstance(), CSingleInstance::Claim::First);
        EXPECT_LE(QFile::encodeName(first.ServerPath()).size(), 107);
        // The lock stays in the runtime folder whatever its depth.
        EXPECT_EQ(QFileInfo(first.LockPath()).absolutePath(), QFileInfo(folder).absoluteFilePath());
        int asked = 0;
        first.SetRaiseHandler([&asked] { return ++asked > 0; });

        CSingleInstance second(kSocketTestName);
        ASSERT_EQ(second.ClaimInstance(), CSingleInstance::Claim::Other);
        EXPECT_EQ(second.ServerPath(), first.ServerPath());
        auto answer = std::async(std::launch::async, [&second] { return second.AskRunningInstance(2000); });
        ASSERT_TRUE(WaitFor(
            [&answer] { return answer.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; },
            3000));
        EXPECT_EQ(answer.get(), CSingleInstance::Answer::Raised);
        EXPECT_EQ(asked, 1);
    }
}
