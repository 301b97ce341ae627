/*
 * Checks how the word at a position is cut out of a text, given the separators. The table test
 * compares the word and its bounds, and a separate test looks at the flag for quoted text.
 */
#include "TextTokens.h"

#include <gtest/gtest.h>

namespace {

struct TokenCase {
    const char* name;
    const char* text;
    // Counted from 0, and may equal the length of the text: 7 in "abc def" still finds "def".
    int position;
    const char* separators;
    const char* word;
    int start;
    // One past the last character, so end minus start is the length of the word.
    int end;
};

class TextTokensTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TextTokensTest, FindsTheWordAtThePosition) {
    const TokenCase& c = GetParam();
    // Neither a real bound nor the -1 for a position outside the text, so an output that was not
    // written is noticed.
    int start = -7;
    int end = -7;
    const QString word = CTextTokens::GetTokenAtPosition(QString::fromUtf8(c.text), c.position,
                                                         QString::fromUtf8(c.separators), &start, &end);
    EXPECT_EQ(word, QString::fromUtf8(c.word));
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
}

// In "1, *12" position 5 is the final 2; going back to the star gives start 4 and end 6. At
// position 3 no word touches the star, so start and end are both 3.
INSTANTIATE_TEST_SUITE_P(Words, TextTokensTest,
                         ::testing::Values(TokenCase{"CustomDateFormatIsOneWord", "CUSTOMDATE[%d %B] x", 15,
                                                     " ", "CUSTOMDATE[%d %B]", 0, 17},
                                           TokenCase{"CustomDateInAnyLetterCase", "x customdate[%d, %B] y", 4,
                                                     " ,", "customdate[%d, %B]", 2, 20},
                                           TokenCase{"UnclosedFormatRunsToTheEnd", "CUSTOMDATE[%d %B", 2, " ",
                                                     "CUSTOMDATE[%d %B", 0, 16},
                                           TokenCase{"OnTheBlankAfterAWord", "abc def", 3, " ", "abc", 0, 3},
                                           TokenCase{"AtTheTextsLength", "abc def", 7, " ", "def", 4, 7},
                                           TokenCase{"PastTheEnd", "abc", 4, " ", "", -1, -1},
                                           TokenCase{"BeforeTheStart", "abc", -1, " ", "", -1, -1},
                                           TokenCase{"TalkNumberAfterAStar", "1, *12", 5, " *,", "12", 4, 6},
                                           TokenCase{"BetweenTwoSeparators", "1, *12", 3, " *,", "", 3, 3}),
                         [](const ::testing::TestParamInfo<TokenCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(TextTokensQuotes, TellsWhetherThePositionIsInsideAQuotedText) {
    const QString line = QStringLiteral("TEXT \"a b\" c");
    // Neither 0 nor 1, so the first call must write the flag.
    quint8 inQuotes = 9;
    int start = 0;
    int end = 0;
    CTextTokens::GetTokenAtPosition(line, 8, QStringLiteral(" "), &start, &end, &inQuotes);
    EXPECT_EQ(inQuotes, 1);
    // The flag still holds 1 from the call before and has to be reset.
    CTextTokens::GetTokenAtPosition(line, 11, QStringLiteral(" "), &start, &end, &inQuotes);
    EXPECT_EQ(inQuotes, 0);
}

} // namespace
