/*
 * Checks how a script line is cut into syntax tokens and how single words are found and
 * classified. Table cases run through GetSyntaxTokens and are compared as pairs of flag and text,
 * while the plain tests join the tokens back into the line, nest braces very deeply and call the
 * word helpers directly. All calls go to static methods, so the tests share no parser object and
 * can run in any order.
 */
#include "ScriptParser.h"

#include <gtest/gtest.h>

namespace {

using SyntaxTokensList = std::vector<std::pair<int, const char*>>;

struct SyntaxTokensCase {
    const char* name;
    const char* line;
    // Nonzero when the line begins inside a string that is already open: `still open" AND x` then
    // gives its first token the in-string flag, up to and including the closing quote.
    quint8 startInString;
    // Nonzero makes square brackets the string marks: `[My Table]` comes back as one in-string
    // token written with double quotes, while the real double quotes around the statement come
    // back as `¬` tokens outside a string.
    quint8 bracketsAsQuotes;
    SyntaxTokensList tokens;
};

// GoogleTest finds this by argument-dependent lookup and prints the script line when a case fails,
// instead of the raw bytes of the struct.
void PrintTo(const SyntaxTokensCase& c, std::ostream* os) {
    *os << c.line;
}

class ScriptSyntaxTokensTable : public ::testing::TestWithParam<SyntaxTokensCase> {};

TEST_P(ScriptSyntaxTokensTable, CutsTheLine) {
    const SyntaxTokensCase& c = GetParam();
    const std::vector<ScriptSyntaxToken> tokens =
        CScriptParser::GetSyntaxTokens(QString::fromUtf8(c.line), c.startInString, c.bracketsAsQuotes);
    // Both sides become pairs of int and QString, so the comparison goes by the decoded text and
    // not by the address of a `const char*`.
    std::vector<std::pair<int, QString>> got, expected;
    for (const ScriptSyntaxToken& token : tokens)
        got.emplace_back(token.bInString, token.strText);
    for (const auto& [inString, text] : c.tokens)
        expected.emplace_back(inString, QString::fromUtf8(text));
    EXPECT_EQ(got, expected);
}

// The int of each pair is the in-string flag. An embedded part leaves the string for its own
// length: in EmbeddedParts the flag falls to 0 from `{` to `}` and is 1 again for `!"`. In
// DoubleDollar the first dollar stays in the text and the second starts the token `$5`.
const SyntaxTokensCase kSyntaxTokensCases[] = {
    {"EmbeddedParts",
     "TEXT \"Hello $Name, {$a + 1}!\"",
     0,
     0,
     {{0, "TEXT"},
      {0, " "},
      {1, "\"Hello "},
      {0, "$Name"},
      {1, ", "},
      {0, "{"},
      {0, "$a"},
      {0, " "},
      {0, "+"},
      {0, " "},
      {0, "1"},
      {0, "}"},
      {1, "!\""}}},
    {"Comment", "// LOOP FROM \"x\"", 0, 0, {{0, "// LOOP FROM \"x\""}}},
    {"StartsInString",
     "still open\" AND x",
     1,
     0,
     {{1, "still open\""}, {0, " "}, {0, "AND"}, {0, " "}, {0, "x"}}},
    {"QuoteAloneClosesTheString", "\" AND", 1, 0, {{1, "\""}, {0, " "}, {0, "AND"}}},
    {"DecimalNumber", "12.50+x", 0, 0, {{0, "12.50"}, {0, "+"}, {0, "x"}}},
    {"NamesDoNotTakeAPoint", "a.b", 0, 0, {{0, "a"}, {0, "."}, {0, "b"}}},
    {"BlanksAreOneToken", "a  \tb", 0, 0, {{0, "a"}, {0, "  \t"}, {0, "b"}}},
    {"BackslashPairs", "a\\nb", 0, 0, {{0, "a"}, {0, "\\n"}, {0, "b"}}},
    {"EscapedQuoteStaysInTheText", "\"a \\\" b\" c", 0, 0, {{1, "\"a \\\" b\""}, {0, " "}, {0, "c"}}},
    {"QuoteInsideBracesStaysInTheText",
     "\"{\"x\"}\"",
     0,
     0,
     {{1, "\""}, {0, "{"}, {1, "\"x\""}, {0, "}"}, {1, "\""}}},
    {"DoubleDollar",
     "\"cost $$5 and $x\"",
     0,
     0,
     {{1, "\"cost $"}, {0, "$5"}, {1, " and "}, {0, "$x"}, {1, "\""}}},
    {"Speech", "\"say &speech hi\"", 0, 0, {{1, "\"say "}, {0, "&speech"}, {1, " hi\""}}},
    {"BracketsAsQuotes",
     "LOOP SQL \"SELECT * FROM [My Table]\"",
     0,
     1,
     {{0, "LOOP"},
      {0, " "},
      {0, "SQL"},
      {0, " "},
      {0, "¬"},
      {0, "SELECT"},
      {0, " "},
      {0, "*"},
      {0, " "},
      {0, "FROM"},
      {0, " "},
      {1, "\"My Table\""},
      {0, "¬"}}},
    {"Empty", "", 0, 0, {}},
};
// The case names become part of the test names, so they must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Lines, ScriptSyntaxTokensTable, ::testing::ValuesIn(kSyntaxTokensCases),
                         [](const ::testing::TestParamInfo<SyntaxTokensCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

// With brackets not taken as quotes, the cutter may neither drop nor rewrite a character, even for
// unclosed strings and braces, a lone dollar or a trailing backslash.
TEST(ScriptSyntaxTokensTest, TokensGiveTheLineBack) {
    const char* const lines[] = {"\"open {x", "\"{a}{b}\"",      "TEXT \"$$\"",
                                 "\"$\"",     "x \"{\"{\"{\" y", "¬ é \\"};
    for (const char* line : lines) {
        QString joined;
        for (const ScriptSyntaxToken& token : CScriptParser::GetSyntaxTokens(QString::fromUtf8(line), 0, 0))
            joined += token.strText;
        EXPECT_EQ(joined, QString::fromUtf8(line));
    }
}

TEST(ScriptSyntaxTokensTest, DeepBracesDoNotExhaustTheStack) {
    // Each of the 20000 pairs opens a string and then a brace inside it, so the 40000 characters
    // nest without ever closing. A cutter that recursed once per level would run out of stack
    // here.
    const QString line = QStringLiteral("\"{").repeated(20000);
    QString joined;
    for (const ScriptSyntaxToken& token : CScriptParser::GetSyntaxTokens(line, 0, 0))
        joined += token.strText;
    EXPECT_EQ(joined, line);
}

TEST(ScriptSyntaxTokensTest, WordsAndKeywords) {
    EXPECT_EQ(CScriptParser::TakeSyntaxWord("abc def", 0), QStringLiteral("abc"));
    // Starting inside a string, the word runs through the closing quote and keeps it.
    EXPECT_EQ(CScriptParser::TakeSyntaxWord("abc\" def", 1), QStringLiteral("abc\""));
    EXPECT_EQ(CScriptParser::TakeSyntaxWord("", 0), QString());
    EXPECT_EQ(CScriptParser::TakeSyntaxWord("\"unclosed", 0), QStringLiteral("\"unclosed"));
    // Runs of blanks, backslash pairs and the start of a comment hold together as one token, but
    // two plus signs stay two tokens.
    EXPECT_EQ(CScriptParser::JoinsSyntaxWord(" \t"), 1);
    EXPECT_EQ(CScriptParser::JoinsSyntaxWord("\\x"), 1);
    EXPECT_EQ(CScriptParser::JoinsSyntaxWord("//"), 1);
    EXPECT_EQ(CScriptParser::JoinsSyntaxWord("++"), 0);
    EXPECT_EQ(CScriptParser::IsAllDigits("0123"), 1);
    // An empty text passes because it holds no character that is not a digit; a caller that needs
    // a number must check for empty itself.
    EXPECT_EQ(CScriptParser::IsAllDigits(""), 1);
    EXPECT_EQ(CScriptParser::IsAllDigits("12a"), 0);

    // Surrounding blanks and letter case do not matter for a keyword.
    EXPECT_EQ(CScriptParser::IsKeyword(" where "), 1);
    EXPECT_EQ(CScriptParser::IsKeyword("in"), 1);
    EXPECT_EQ(CScriptParser::IsKeyword("Reverse_SortBy"), 1);
    EXPECT_EQ(CScriptParser::IsKeyword("ELSE"), 0);
    EXPECT_EQ(CScriptParser::IsKeyword("DOUBLE"), 0);
    EXPECT_EQ(CScriptParser::IsKeyword("SINGLE"), 0);
    EXPECT_EQ(CScriptParser::IsKeyword("ORANGE"), 0);
    EXPECT_EQ(CScriptParser::IsKeyword(""), 0);
}

TEST(ScriptSyntaxTokensTest, WordAtAPosition) {
    int start = 0, end = 0;
    // Neither 0 nor 1, so the check below proves that the call wrote the flag.
    quint8 inQuotes = 9;
    const QString text = QStringLiteral("CUSTOMDATE[%d %B] x");
    // Position 15 is the `B`. The blank at 13 is a separator, but inside the brackets it does not
    // cut, so the word runs from 0 to 17, with the end one past its last character.
    EXPECT_EQ(CScriptParser::GetTokenAtPosition(text, 15, " ", &start, &end, &inQuotes),
              QStringLiteral("CUSTOMDATE[%d %B]"));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 17);
    EXPECT_EQ(inQuotes, 0);
    // The text is 19 characters long. Position 19, just behind the last one, still finds the `x`,
    // while 20 gives an empty word and -1 for both ends.
    EXPECT_EQ(CScriptParser::GetTokenAtPosition(text, 19, " ", &start, &end), QStringLiteral("x"));
    EXPECT_EQ(CScriptParser::GetTokenAtPosition(text, 20, " ", &start, &end), QString());
    EXPECT_EQ(start, -1);
    EXPECT_EQ(end, -1);
    // Inside quotes the separator does cut, so position 7 gives `b"` without the `a`, and the flag
    // reports the open quote.
    EXPECT_EQ(CScriptParser::GetTokenAtPosition("say \"a b\"", 7, " ", &start, &end, &inQuotes),
              QStringLiteral("b\""));
    EXPECT_EQ(inQuotes, 1);
}

} // namespace
