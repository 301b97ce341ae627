/*
 * Checks the page's search over three fixed talks, mostly by calling StartFind and OnFindNext
 * directly and once through the find dialog. StartFind already selects the first hit, and each
 * OnFindNext moves to the next until a message says there are no more. The page remembers its
 * position between searches, so the order of calls within a test matters.
 */
#include "DBFindDlg.h"
#include "TalksPageFixture.h"

#include <QRadioButton>

namespace {
const QString kNoMore = QStringLiteral("No more records can be found matching search criteria.");
const QString kNoneFound = QStringLiteral("No entries found matching search criteria.");
// kText and kDate go to StartFind as its first argument, the three match kinds below as its
// second.
constexpr int kText = 0;
constexpr int kDate = 2;
constexpr int kWhole = 0;
constexpr int kAnyPart = 1;
constexpr int kStart = 2;

class TalksFindTest : public TalksPageTest {
protected:
    // The date 1 March 2024 is the outline date of talk 1 and the last heard date of talk 12,
    // which the date search relies on. The rows must exist before open().
    void SetUp() override {
        TalksPageTest::SetUp();
        addTalk(1, QStringLiteral("Theme one"), QDate(2020, 1, 1), QDate(2024, 3, 1));
        addTalk(2, QStringLiteral("Theme two"), {}, {}, QStringLiteral("BI"), QStringLiteral("Watch this"));
        addTalk(12, QStringLiteral("Theme twelve"), QDate(2024, 3, 1), {});
        open();
    }
    // Gives -1 when no talk is selected, which no expected number equals.
    int selected() { return selectedRecord() ? selectedRecord()->TalkNumber : -1; }
};
} // namespace

TEST_F(TalksFindTest, AnEmptyTextVisitsEveryTalkOnceFromTheSearchPosition) {
    page().StartFind(kText, kAnyPart, QString(), {});
    QList<int> visited{selected()};
    for (int step = 0; step < 2; ++step) {
        page().OnFindNext();
        visited << selected();
    }
    EXPECT_EQ(visited, (QList<int>{1, 2, 12}));
    EXPECT_TRUE(button("findNextButton")->isEnabled());
    EXPECT_TRUE(messages().requests().isEmpty());
    page().OnFindNext();
    EXPECT_EQ(shownTexts(), QStringList{kNoMore});
    EXPECT_EQ(messages().requests().front().icon, MsgIcon::Information);
    EXPECT_FALSE(button("findNextButton")->isEnabled());

    // A new search goes on after the talk the last one stopped at.
    messages().clear();
    // The order 2, 12, 1 shows the search wrapping round from the last talk to the first.
    page().StartFind(kText, kAnyPart, QString(), {});
    visited = {selected()};
    for (int step = 0; step < 2; ++step) {
        page().OnFindNext();
        visited << selected();
    }
    EXPECT_EQ(visited, (QList<int>{2, 12, 1}));
    page().OnFindNext();
    EXPECT_EQ(shownTexts(), QStringList{kNoMore});
}

TEST_F(TalksFindTest, ASingleMatchIsSelectedAndTheNextStepFindsNoMore) {
    const struct {
        const char* name;
        int match;
        const char* text;
        int talk;
    } cases[] = {
        {"whole theme in other case", kWhole, "THEME TWO", 2},
        {"start of the theme", kStart, "theme two", 2},
        {"part of the notes", kAnyPart, "atch", 2},
        {"part of a theme", kAnyPart, "elve", 12},
    };
    // The cases share one page, so a later one starts wherever the search before it ended and must
    // still find its only match.
    for (const auto& c : cases) {
        messages().clear();
        page().StartFind(kText, c.match, QString::fromLatin1(c.text), {});
        EXPECT_EQ(selected(), c.talk) << c.name;
        EXPECT_TRUE(messages().requests().isEmpty()) << c.name;
        page().OnFindNext();
        EXPECT_EQ(shownTexts(), QStringList{kNoMore}) << c.name;
        EXPECT_EQ(selected(), c.talk) << c.name;
    }
}

TEST_F(TalksFindTest, ADateSearchHitsTheLastHeardOrTheOutlineDate) {
    // The stored dates have no time of day, so 15:30 must not keep them from matching.
    page().StartFind(kDate, kWhole, QString(), QDateTime(QDate(2024, 3, 1), QTime(15, 30)));
    EXPECT_EQ(selected(), 1) << "by its outline date";
    page().OnFindNext();
    EXPECT_EQ(selected(), 12) << "by its last heard date";
    page().OnFindNext();
    EXPECT_EQ(shownTexts(), QStringList{kNoMore});
}

TEST_F(TalksFindTest, NoHitSaysSoAndDisablesFindNext) {
    page().StartFind(kText, kAnyPart, QStringLiteral("absent"), {});
    EXPECT_EQ(shownTexts(), QStringList{kNoneFound});
    EXPECT_FALSE(button("findNextButton")->isEnabled());
}

TEST_F(TalksFindTest, FindAsksForTextOrDateOnly) {
    bool numberOffered = true;
    // The flag starts as true, so the test also fails if the dialog never appears and the handler
    // doesn't run.
    whenShown<CDBFindDlg>([&numberOffered](CDBFindDlg& dialog) {
        numberOffered = dialog.findChild<QRadioButton*>(QStringLiteral("findNumberChoice"))->isEnabled();
        dialog.findChild<QLineEdit*>(QStringLiteral("findText"))->setText(QStringLiteral("twelve"));
        dialog.accept();
    });
    button("findButton")->click();
    EXPECT_FALSE(numberOffered);
    EXPECT_EQ(selected(), 12);
    EXPECT_TRUE(button("findNextButton")->isEnabled());
}

TEST_F(TalksFindTest, ARebuiltTreeStartsTheSearchAtTheFirstTalk) {
    page().StartFind(kText, kAnyPart, QString(), {});
    page().OnFindNext();
    ASSERT_EQ(selected(), 2);
    // Without the fill the second search would go on behind talk 2; the new tree sets the position
    // back to the start.
    page().FillTalkTree();
    page().StartFind(kText, kAnyPart, QString(), {});
    EXPECT_EQ(selected(), 1);
}
