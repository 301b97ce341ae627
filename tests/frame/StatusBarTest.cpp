/*
 * Checks what reaches the message pane and the progress bar of the main frame's status bar. Calls
 * come in two ways, through the application object and through the frame's own handlers, and the
 * tests read the result back from child widgets found by object name. In both ways a string id of
 * -1 leaves the text as it was and changes just the progress.
 */
#include "FrameFixture.h"

#include "FrameStatusBar.h"

#include <QLabel>
#include <QProgressBar>

namespace {
struct ProgressCase {
    const char* name;
    int stringId;
    int percent;
    QString text;
    int value;
    bool textVisible;
};
} // namespace

class FrameStatusBarTest : public FrameTest, public ::testing::WithParamInterface<ProgressCase> {
protected:
    // The frame is made after the base set-up, and the helpers below dereference widgets that
    // exist only once it is there.
    void SetUp() override {
        FrameTest::SetUp();
        makeFrame();
    }
    QString paneText() { return frame().findChild<QLabel*>(QStringLiteral("statusMessage"))->text(); }
    QProgressBar* progress() { return frame().findChild<QProgressBar*>(QStringLiteral("statusProgress")); }
};

TEST_P(FrameStatusBarTest, SetProgress) {
    const ProgressCase& expected = GetParam();
    // The starting state differs from what the resetting cases expect: for them 12 must fall to 0
    // and the visible percentage must vanish.
    frame().SetStatusBarText(QStringLiteral("Before"));
    progress()->setTextVisible(true);
    progress()->setValue(12);
    app().SetProgress(expected.stringId, expected.percent);
    EXPECT_EQ(paneText(), expected.text);
    EXPECT_EQ(progress()->value(), expected.value);
    EXPECT_EQ(progress()->maximum(), 100);
    EXPECT_EQ(progress()->isTextVisible(), expected.textVisible);
}

// 12281 is "Version: %s": one insert.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameStatusBarTest,
    ::testing::Values(
        ProgressCase{"ReadyShowsReadyAndEmptiesTheBar", 57345, 40, QStringLiteral("Ready"), 0, false},
        ProgressCase{"MinusOneEnds", 12281, -1, QStringLiteral("Version: 0"), 0, false},
        ProgressCase{"Percentage", 12281, 40, QStringLiteral("Version: 40"), 40, true},
        ProgressCase{"NoTextChangesOnlyTheProgress", -1, 55, QStringLiteral("Before"), 55, true}),
    [](const ::testing::TestParamInfo<ProgressCase>& param) { return std::string(param.param.name); });

// The steps share one frame, so a check for unchanged text relies on the call before it. Being a
// TEST_F, this has no parameter, and GetParam must not be called here.
TEST_F(FrameStatusBarTest, MessagesOfOtherWindows) {
    frame().OnSetStatusMessage(12281, 30);
    EXPECT_EQ(paneText(), QStringLiteral("Version: 30"));
    EXPECT_EQ(progress()->value(), 30);
    frame().OnSetStatusMessage(-1, 70); // the percentage only
    EXPECT_EQ(paneText(), QStringLiteral("Version: 30"));
    EXPECT_EQ(progress()->value(), 70);
    frame().OnSetStatusText(QStringLiteral("Uploading"), 10);
    EXPECT_EQ(paneText(), QStringLiteral("Uploading"));
    EXPECT_EQ(progress()->value(), 10);
    frame().OnCalendarProgress(20);
    EXPECT_EQ(paneText(),
              QStringLiteral("Adding home / away talks to your Google calendar (from today onwards)."));
    EXPECT_EQ(progress()->value(), 20);
    app().SetStatusBarMessage(12281, -1);
    EXPECT_EQ(paneText(), QStringLiteral("Version: %s")); // unformatted
    // Unlike ending the progress with -1, this reset leaves the percentage visible at 0.
    app().ResetProgress(true);
    EXPECT_EQ(progress()->value(), 0);
    EXPECT_TRUE(progress()->isTextVisible());
}

TEST_F(FrameStatusBarTest, FivePanesWithIndicatorsOnlyWhereTheSystemTellsThem) {
    for (const char* name : {"statusMessage", "statusCap", "statusNum", "statusScrl"})
        EXPECT_NE(frame().findChild<QLabel*>(QLatin1String(name)), nullptr) << name;
#ifndef Q_OS_WIN
    // Qt cannot read the lock keys here: the indicators stay empty.
    for (const char* name : {"statusCap", "statusNum", "statusScrl"})
        EXPECT_TRUE(frame().findChild<QLabel*>(QLatin1String(name))->text().isEmpty()) << name;
#endif
}

TEST_F(FrameStatusBarTest, TheFrameGoneTheCallsGoNowhere) {
    m_frame.reset();
    EXPECT_EQ(app().GetMainWindowHost(), nullptr);
    // No check follows: the test passes when both calls return with no frame to write to.
    app().SetProgress(12281, 10);
    app().SetStatusBarText(QStringLiteral("x"));
}
