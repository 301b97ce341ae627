/*
 * Checks that a script whose includes multiply is cut off at a line limit and not expanded in
 * full. The fixture creates the script folder, save() writes the included scripts into it, and the
 * test parses two lines that pull in the whole tree. It then checks the size of the result, the
 * line after the include and the warning.
 */
#include "Archive.h"
#include "ScriptCommand.h"
#include "ScriptIndex.h"
#include "ScriptLineParser.h"
#include "ScriptParser.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace {

class ScriptIncludeLimitsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        QDir().mkpath(GetScriptFolder());
    }
    static void save(const QString& name, const QString& text) {
        QFile file(GetScriptFolder() + u'/' + name + QStringLiteral(".CRS"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        CArchive archive(&file, CArchive::store);
        archive.WriteString(text);
    }
};

TEST_F(ScriptIncludeLimitsTest, WideIncludeTreeStopsAtTheLineLimitAndSaysSo) {
    // Seven scripts of seven lines, each including the next six times: 6^6 copies of the last.
    for (int i = 1; i <= 7; ++i) {
        // S1 to S6 hold one text and six includes and S7 holds seven texts, so full expansion
        // would give 46656 * 7 = 326592 lines from S7 alone.
        QStringList lines{QStringLiteral("TEXT s%1").arg(i)};
        for (int j = 0; j < 6; ++j)
            lines << (i < 7 ? QStringLiteral("INCLUDE S%1").arg(i + 1) : QStringLiteral("TEXT leaf"));
        save(QStringLiteral("S%1").arg(i), lines.join(u'\n'));
    }
    CScriptLineParser parser;
    CScriptLineParser::CommandList commands;
    QStringList lines{QStringLiteral("INCLUDE S1"), QStringLiteral("TEXT after")};
    EXPECT_EQ(parser.ParseLines(commands, lines), 1);
    // Every included line is at most one command and its wrapper loop's two.
    EXPECT_LE(qsizetype(commands.size()), 3 * CScriptLineParser::MaxIncludedLines + 10);
    EXPECT_EQ(qsizetype(commands.size()), lines.size());
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back()->m_strText, QStringLiteral("after"));

    // However many includes the limit cuts short, the user gets one message for the whole parse.
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(messages().requests()[0].stringId, CScriptParser::IncludeLimitMessage);
    EXPECT_TRUE(messages().requests()[0].text.contains(QStringLiteral("('S")));
    EXPECT_TRUE(messages().requests()[0].text.contains(QString::number(CScriptLineParser::MaxIncludedLines)));
}

} // namespace
