/*
 * Runs nested counted loops with the executed-command cap lowered to 1000 and checks that the list
 * stops at exactly that size. One warning must come out, naming the script line and the limit. The
 * same core then runs a short script, which must leave the message list empty.
 */
#include "Archive.h"
#include "ScriptCommand.h"
#include "ScriptIndex.h"
#include "ScriptRenderCore.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace {

struct CutCase {
    const char* name;
    const char* script;
    // Counted from 1 in the outer script: the first END_LOOP is the fifth line in both cases. Were
    // the header's two lines counted in place of INCLUDE, the second case would give 6.
    int line; // where the run stops
};

// The END of the inner loop's 333rd pass is the first command that finds the list full.
const CutCase kCutCases[] = {
    {"CountedLoops",
     "TEXT before\nLOOP AS $a FROM 1 TO 1000\nLOOP AS $b FROM 1 TO 1000\nTEXT {$a}.{$b}\n"
     "END_LOOP\nEND_LOOP\nTEXT end",
     5},
    // An included script's commands stand on the one INCLUDE line.
    {"AfterAnInclude",
     "INCLUDE Header\nLOOP AS $a FROM 1 TO 1000\nLOOP AS $b FROM 1 TO 1000\nTEXT {$b}\n"
     "END_LOOP\nEND_LOOP",
     5},
};

class ScriptRunLimitsTest : public AppTest, public ::testing::WithParamInterface<CutCase> {
protected:
    void SetUp() override {
        AppTest::SetUp();
        QDir().mkpath(GetScriptFolder());
        QFile file(GetScriptFolder() + QStringLiteral("/Header.CRS"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Declared after the file, so it is destroyed first, while the file is still open.
        CArchive archive(&file, CArchive::store);
        archive.WriteString(QStringLiteral("TEXT head\nEOL"));
    }
};

TEST_P(ScriptRunLimitsTest, ReportCutAtTheCapSaysWhere) {
    CScriptRenderCore core;
    core.MaxExecutedCommands = 1000;
    core.SetScriptText(QString::fromUtf8(GetParam().script));
    core.ParseScript();
    EXPECT_EQ(core.ExecutedList().size(), 1000);
    ASSERT_EQ(messages().requests().size(), 1);
    const MessageRequest& told = messages().requests()[0];
    EXPECT_EQ(told.stringId, CScriptRenderCore::ReportCutMessage);
    EXPECT_EQ(told.icon, MsgIcon::Warning);
    EXPECT_TRUE(told.text.contains(QStringLiteral("line %1 ").arg(GetParam().line)))
        << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(QStringLiteral("1000"))) << told.text.toStdString();

    // A run that fits says nothing.
    messages().clear();
    // The cap is still 1000 here, and ten passes stay far below it.
    core.SetScriptText(QStringLiteral("LOOP AS $a FROM 1 TO 10\nTEXT {$a}\nEND_LOOP"));
    core.ParseScript();
    EXPECT_TRUE(messages().requests().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptRunLimitsTest, ::testing::ValuesIn(kCutCases),
                         [](const auto& each) { return std::string(each.param.name); });

} // namespace
