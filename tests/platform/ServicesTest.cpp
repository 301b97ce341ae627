/*
 * Checks that the message box, clock and launcher behind CServices are the fixture's replacements,
 * which answer as scripted and record what they were asked.
 */
#include "TestEnvironment.h"

using ServicesTest = TessaryTest;

TEST_F(ServicesTest, ScriptedMessageBoxRecordsAndAnswers) {
    // The answer is queued before the call and used up by it, so the second message finds none.
    messages().pushAnswer(IDNO);
    EXPECT_EQ(CServices::message(QStringLiteral("Delete?"), MsgIcon::Question, MsgButtons::YesNo, 42), IDNO);
    // With no scripted answer the first button is taken.
    EXPECT_EQ(CServices::message(QStringLiteral("Again?"), MsgIcon::Question, MsgButtons::YesNoCancel),
              IDYES);
    ASSERT_EQ(messages().requests().size(), 2);
    EXPECT_EQ(messages().requests()[0].stringId, 42);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Question);
}

TEST_F(ServicesTest, ClockAndLauncherAreReplaceable) {
    // The fixture's fixed date, whatever the real day is.
    EXPECT_EQ(CServices::clock().today(), QDate(2024, 3, 9));
    EXPECT_TRUE(CServices::launcher().startDetached(QStringLiteral("/bin/true"), {QStringLiteral("x")}));
    ASSERT_EQ(launcher().launches().size(), 1);
    EXPECT_EQ(launcher().launches()[0].target, QStringLiteral("/bin/true"));
}
