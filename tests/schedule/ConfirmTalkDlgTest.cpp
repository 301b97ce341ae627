/*
 * Runs the application's check for unconfirmed home exchanges with the schedule's dialog installed
 * and follows the answer into the ConfirmedExchange column. The fixture stores one home talk with
 * its speaker and congregation; the check opens the dialog, and a callback registered beforehand
 * reads its labels and answers it while the check is still waiting. Two further tests use the
 * dialog directly, once without details and once to see which links open without a question.
 */
#include "ConfirmTalkDlg.h"
#include "Hyperlink.h"
#include "ModalDialogs.h"
#include "ScheduleFixture.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>

namespace {
// Escape stands apart from No because it closes the dialog without a button, yet must leave the
// exchange unconfirmed as well.
enum class ConfirmAnswer { Yes, No, Escape };

struct ConfirmTalkCase {
    const char* name;
    ConfirmAnswer answer;
    // The expected count of confirmed rows as text, "1" or "0", since rows() is compared as
    // strings.
    const char* confirmed;
};
} // namespace

// The exchange check of the application with the schedule's dialog installed.
class ConfirmTalkDlgTest : public ScheduleTest {
protected:
    void SetUp() override {
        ScheduleTest::SetUp();
        // The application takes over the prompt and opens the dialog through it during the check.
        app().SetExchangeConfirmDialog(std::make_unique<CExchangeConfirmPrompt>());
        app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("ConfirmExchange"), 1);
        addTitle(23, QStringLiteral("Theme"));
        addCongregation(QStringLiteral("Home"), true);
        addCongregation(QStringLiteral("North"));
        exec(
            QStringLiteral("UPDATE [Congregations] SET [Coordinator]='Nick', [CoordinatorNotes]='call', "
                           "[CoordinatorMemo3]='555', [Congregation Link]='' WHERE [Congregations]='North'"));
        addSpeaker(QStringLiteral("North"), QStringLiteral("Sam"));
        exec(QStringLiteral("UPDATE [Congregation Speakers] SET [Notes]='note', [memo2]='m2', "
                            "[Speaker Link]='https://example.org/sam' WHERE [Speaker]='Sam'"));
        // The trailing blanks are deliberate: the heading must still read "Sam (North):" and the
        // speaker's notes must still be found.
        m_id = addHomeRow(QDate(2024, 3, 17), 23, QStringLiteral("Sam  "), QStringLiteral("North"));
    }
    QString labelText(QWidget& dialog, const char* name) {
        return dialog.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    QString heading(QWidget& dialog, const char* name) {
        return dialog.findChild<QGroupBox*>(QString::fromLatin1(name))->title();
    }
    // Over the text first: a link follows a click only under the mouse.
    static void clickLink(CHyperlink* link) {
        QTest::mouseMove(link, link->TextRect().center());
        QTest::mouseClick(link, Qt::LeftButton, {}, link->TextRect().center());
    }
    // The id of the home talk from SetUp(), with which the test reads back that one row.
    int m_id = 0;
};

class ConfirmTalkAnswerTest : public ConfirmTalkDlgTest,
                              public ::testing::WithParamInterface<ConfirmTalkCase> {};

TEST_P(ConfirmTalkAnswerTest, OnlyYesMarksTheExchangeAsConfirmed) {
    // Guards the expectations inside the callback: if no dialog came up they would not run, and
    // the No and Escape cases would still find their count of 0.
    bool acted = false;
    whenShown<CConfirmTalkDlg>([&](CConfirmTalkDlg& dialog) {
        acted = true;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tessary"));
        EXPECT_EQ(labelText(dialog, "prompt"),
                  QStringLiteral("Have you confirmed the next home exchange for %1?")
                      .arg(QLocale::system().toString(QDate(2024, 3, 17), QLocale::ShortFormat)));
        EXPECT_EQ(labelText(dialog, "talk"), QStringLiteral("(23) Theme"));
        EXPECT_EQ(heading(dialog, "speakerHeading"), QStringLiteral("Sam (North):"));
        EXPECT_EQ(heading(dialog, "coordinatorHeading"), QStringLiteral("Nick (Coordinator):"));
        // Five lines, each ended by \r\n: the note, an empty one, m2 and two more empty ones. A
        // memo without text thus keeps its place.
        EXPECT_EQ(labelText(dialog, "speakerNotes"), QStringLiteral("note\r\n\r\nm2\r\n\r\n\r\n"));
        EXPECT_EQ(labelText(dialog, "coordinatorNotes"), QStringLiteral("call\r\n\r\n\r\n555\r\n\r\n"));
        EXPECT_FALSE(dialog.findChild<QLabel*>(QStringLiteral("questionIcon"))->pixmap().isNull());
        EXPECT_EQ(dialog.SpeakerLink()->text(), QStringLiteral("Speaker Link"));
        EXPECT_EQ(dialog.SpeakerLink()->ToolTipText(), QStringLiteral("https://example.org/sam"));
        switch (GetParam().answer) {
        case ConfirmAnswer::Yes:
            dialog.findChild<QPushButton*>(QStringLiteral("yesButton"))->click();
            break;
        case ConfirmAnswer::No:
            dialog.findChild<QPushButton*>(QStringLiteral("noButton"))->click();
            break;
        case ConfirmAnswer::Escape:
            // The key goes to the dialog itself, not to one of its buttons.
            QTest::keyClick(&dialog, Qt::Key_Escape);
            break;
        }
    });
    app().CheckExchangeConfirmations(false);
    EXPECT_TRUE(acted);
    // A confirmed exchange is stored as -1, so comparing with 1 would find nothing.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM [Home Talks] WHERE [ConfirmedExchange]=-1 AND id=%1")
                       .arg(m_id)),
              QStringList{QString::fromLatin1(GetParam().confirmed)});
    EXPECT_TRUE(messages().requests().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Answers, ConfirmTalkAnswerTest,
                         ::testing::Values(ConfirmTalkCase{"Yes", ConfirmAnswer::Yes, "1"},
                                           ConfirmTalkCase{"No", ConfirmAnswer::No, "0"},
                                           ConfirmTalkCase{"Escape", ConfirmAnswer::Escape, "0"}),
                         [](const auto& each) { return std::string(each.param.name); });

TEST_F(ConfirmTalkDlgTest, WithoutDetailsTheDialogEndsAtOnceWithCancel) {
    CConfirmTalkDlg dialog;
    // DoModal() returns by itself here; no callback is registered that could answer the dialog.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ConfirmTalkDlgTest, ALinkFromTheDatabaseOpensAtOnceOnlyForAWebAddress) {
    // Declared before the dialog, which gets its address, and therefore destroyed after it.
    CConfirmTalkDetails details;
    details.m_strSpeakerLink = QStringLiteral("https://example.org/sam");
    details.m_strCongregationLink = QStringLiteral("file:///etc/passwd");
    CConfirmTalkDlg dialog;
    dialog.SetTalkDetails(&details);
    dialog.show();
    // Lets the pending show and layout events run before clickLink() asks for the position of the
    // text.
    QApplication::processEvents();
    clickLink(dialog.SpeakerLink());
    ASSERT_EQ(launcher().launches().size(), 1);
    EXPECT_EQ(launcher().launches()[0].target, QStringLiteral("https://example.org/sam"));
    EXPECT_TRUE(messages().requests().isEmpty());
    // The question comes up inside the click, so its answer has to be queued first.
    messages().pushAnswer(IDNO);
    clickLink(dialog.CongregationLink());
    EXPECT_EQ(messages().requests().size(), 1) << "asked first";
    // Still the launch of the web address; the file link added none.
    EXPECT_EQ(launcher().launches().size(), 1) << "and refused";
    dialog.reject();
}
