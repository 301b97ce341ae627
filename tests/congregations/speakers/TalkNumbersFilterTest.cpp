/*
 * Checks which key presses are let into a field that holds a list of talk numbers. A table gives
 * the text, the caret, the key and the expected answer, and one test body passes each row to
 * CTalkNumbersFilter::Accepts. No widget is needed, since the decision depends only on the
 * arguments.
 */
#include "TalkNumbersFilter.h"

#include <gtest/gtest.h>

namespace {

// The field before the key press, the key itself and the expected answer. The caret counts
// characters, so 3 in "1, " is the end of the text.
struct KeyCase {
    const char* name;
    const char* text;
    int caret;
    int key;
    Qt::KeyboardModifiers modifiers;
    // The text the key event carries, which may be a control character such as "\x01" for Ctrl+A,
    // or empty for an arrow key.
    const char* typed;
    bool accepted;
};

class TalkNumbersFilterTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TalkNumbersFilterTest, AcceptsOnlyWhatATalkListMayHold) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(CTalkNumbersFilter::Accepts(QString::fromUtf8(c.text), c.caret, c.key, c.modifiers,
                                          QString::fromUtf8(c.typed)),
              c.accepted);
}

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;

// What stands before the caret decides on separators. A comma needs a number before it, so it
// passes after "1" but not after "1," or "1, ". A star or blank is refused after a digit, even
// inside a number: with "12" and caret 1, the character before is 1. Modifiers matter too: minus
// passes only with Shift, Backspace only without it, and Ctrl lets A, C, V and X through but
// neither Z nor a digit.
INSTANTIATE_TEST_SUITE_P(
    Keys, TalkNumbersFilterTest,
    ::testing::Values(KeyCase{"CommaAtTheStart", "", 0, Qt::Key_Comma, None, ",", false},
                      KeyCase{"CommaAfterCommaAndBlank", "1, ", 3, Qt::Key_Comma, None, ",", false},
                      KeyCase{"CommaAfterAComma", "1,", 2, Qt::Key_Comma, None, ",", false},
                      KeyCase{"CommaAfterANumber", "1", 1, Qt::Key_Comma, None, ",", true},
                      KeyCase{"StarAtTheStart", "", 0, Qt::Key_Asterisk, Shift, "*", true},
                      KeyCase{"StarAfterABlank", "1, ", 3, Qt::Key_Asterisk, Shift, "*", true},
                      KeyCase{"StarAfterAComma", "1,", 2, Qt::Key_Asterisk, None, "*", true},
                      KeyCase{"StarAfterADigit", "1", 1, Qt::Key_Asterisk, None, "*", false},
                      KeyCase{"BlankAtTheStart", "", 0, Qt::Key_Space, None, " ", true},
                      KeyCase{"BlankAfterAComma", "1,", 2, Qt::Key_Space, None, " ", true},
                      KeyCase{"BlankAfterADigit", "12", 2, Qt::Key_Space, None, " ", false},
                      KeyCase{"BlankInsideANumber", "12", 1, Qt::Key_Space, None, " ", false},
                      KeyCase{"ShiftMinus", "1", 1, Qt::Key_Minus, Shift, "-", true},
                      KeyCase{"ShiftFullStop", "1", 1, Qt::Key_Period, Shift, ".", true},
                      KeyCase{"ShiftLetter", "1", 1, Qt::Key_A, Shift, "A", false},
                      KeyCase{"ShiftUnderscore", "1", 1, Qt::Key_Underscore, Shift, "_", false},
                      KeyCase{"ShiftBackspace", "1", 1, Qt::Key_Backspace, Shift, "\b", false},
                      KeyCase{"CtrlA", "1", 1, Qt::Key_A, Ctrl, "\x01", true},
                      KeyCase{"CtrlC", "1", 1, Qt::Key_C, Ctrl, "\x03", true},
                      KeyCase{"CtrlV", "1", 1, Qt::Key_V, Ctrl, "\x16", true},
                      KeyCase{"CtrlX", "1", 1, Qt::Key_X, Ctrl, "\x18", true},
                      KeyCase{"CtrlZ", "1", 1, Qt::Key_Z, Ctrl, "\x1a", false},
                      KeyCase{"CtrlDigit", "1", 1, Qt::Key_5, Ctrl, "5", false},
                      KeyCase{"Digit", "1, ", 3, Qt::Key_7, None, "7", true},
                      KeyCase{"FullStop", "1", 1, Qt::Key_Period, None, ".", true},
                      KeyCase{"Backspace", "1", 1, Qt::Key_Backspace, None, "\b", true},
                      KeyCase{"Letter", "1", 1, Qt::Key_A, None, "a", false},
                      KeyCase{"MinusWithoutShift", "1", 1, Qt::Key_Minus, None, "-", false},
                      KeyCase{"ArrowTypesNothing", "1", 1, Qt::Key_Left, None, "", true},
                      KeyCase{"DeleteIsNoCharacter", "1", 0, Qt::Key_Delete, None, "\x7f", true}),
    [](const ::testing::TestParamInfo<KeyCase>& p) { return std::string(p.param.name); });

} // namespace
