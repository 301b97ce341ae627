/*
 * Walks through the wizard that moves a talk to another date or swaps it with the talk already
 * there. Step 1 chooses the talk and step 2 the target date; a home talk meeting another home talk
 * then goes through step 3B, an away talk meeting away talks through step 3A, and a move to a free
 * date straight to the final page. The data is written on the way to the final page, so the tests
 * compare the tables before and after that point. A fake calendar bridge records what would be
 * sent to the online calendar.
 */
#include "DatesWizard1.h"
#include "DatesWizard2.h"
#include "DatesWizard3.h"
#include "DatesWizard4.h"
#include "DatesWizard5.h"
#include "DatesWizardSheet.h"
#include "FakeCalendarBridge.h"
#include "MyMonthCalCtrl.h"
#include "ScheduleFixture.h"
#include "Screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

namespace {
// Each date is a week after the one before, so a talk on 17 March gets 24 March as its first
// suggested target, and 31 March stays free unless a test fills it.
const QDate kWizardMarch17(2024, 3, 17);
const QDate kWizardMarch24(2024, 3, 24);
const QDate kWizardMarch31(2024, 3, 31);
} // namespace

// The wizard shown offscreen on the default database of 10 March 2024.
class DatesWizardTest : public ScheduleTest {
protected:
    void SetUp() override {
        ScheduleTest::SetUp();
        addTitle(12, QStringLiteral("Joy"));
        addTitle(45, QStringLiteral("Peace"));
        addCongregation(QStringLiteral("Home"), true);
        addCongregation(QStringLiteral("North"));
        addCongregation(QStringLiteral("South"));
        addSpeaker(QStringLiteral("North"), QStringLiteral("Sam"));
        addSpeaker(QStringLiteral("North"), QStringLiteral("Ed"));
        addSpeaker(QStringLiteral("Home"), QStringLiteral("Adam"));
        // The bridge works in the fixture's own folder, so the tests touch nothing outside it.
        m_bridge.folder = app().GetWorkingFolder();
    }
    // The sheet holds a pointer to the bridge and uses the database, so it is destroyed and its
    // pending events are run before the base class cleans up.
    void TearDown() override {
        m_sheet.reset();
        QApplication::processEvents();
        ScheduleTest::TearDown();
    }
    CDatesWizardSheet& open() {
        m_sheet = std::make_unique<CDatesWizardSheet>(QStringLiteral("Wizard"));
        // Set before the sheet is shown, so no page can run without the fake bridge.
        m_sheet->SetCalendarBridge(&m_bridge);
        m_sheet->show();
        QApplication::processEvents();
        return *m_sheet;
    }
    // The cast gives null when the id belongs to another class of page, so each accessor below
    // must pair a class with its own step.
    template <typename Page> Page& page(int id) { return *qobject_cast<Page*>(m_sheet->page(id)); }
    CDatesWizard1& step1() { return page<CDatesWizard1>(CDatesWizardSheet::Step1); }
    CDatesWizard2& step2() { return page<CDatesWizard2>(CDatesWizardSheet::Step2); }
    CDatesWizard3& step3A() { return page<CDatesWizard3>(CDatesWizardSheet::Step3A); }
    CDatesWizard4& step3B() { return page<CDatesWizard4>(CDatesWizardSheet::Step3B); }
    CDatesWizard5& finalPage() { return page<CDatesWizard5>(CDatesWizardSheet::FinalPage); }
    QAbstractButton* button(QWizard::WizardButton which) { return m_sheet->button(which); }
    // Calling the wizard directly still runs the page's validation, so a refused step shows its
    // message and leaves the current page unchanged.
    void next() {
        m_sheet->next();
        QApplication::processEvents();
    }
    void back() {
        // Goes through the button, as the user does, so it has an effect only where the wizard has
        // Back enabled.
        button(QWizard::BackButton)->click();
        QApplication::processEvents();
    }
    // 2 lists home talks, 1 away talks and 0 both.
    void setListType(int type) {
        step1().findChild<QRadioButton*>(QStringLiteral("listType%1").arg(type))->click();
    }
    // Chooses the line whose text is given on step 1.
    void choose(const QString& text) {
        QListWidget* list = step1().List();
        const auto found = list->findItems(text, Qt::MatchExactly);
        // The text has to be unique in the list. The double click below also works as a switch, so
        // choosing a line that is already chosen would give it up.
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        step1().OnDoubleClickLine(list->row(found[0]));
    }
    // Sets the date past the calendar's own mouse handling, so even a day that takes no click,
    // such as the source's own, can be tried.
    void target(const QDate& date) {
        step2().Calendar()->SetCurSel(date);
        step2().OnSelChange(date);
    }
    QString actionText() { return step2().findChild<QLabel*>(QStringLiteral("actionText"))->text(); }
    // Empties the record as it reads it, so each check sees only the messages that came after the
    // last one.
    QStringList shown() {
        const QStringList texts = MessageTexts(messages());
        messages().clear();
        return texts;
    }
    static QString key(const QDate& date) { return CRearrangeData::DateKey(date); }

    // Declared before the sheet so that it is destroyed after it; the sheet keeps a pointer to it.
    FakeCalendarBridge m_bridge;
    std::unique_ptr<CDatesWizardSheet> m_sheet;
};

TEST_F(DatesWizardTest, StepOneNamesWhatToChooseAndADoubleClickChoosesOrGivesUp) {
    addHomeRow(kWizardMarch17, 12, QStringLiteral("Sam"), QStringLiteral("North"));
    addAwayTalk(kWizardMarch24, QStringLiteral("South"), QStringLiteral("Adam"), 45);
    open();
    EXPECT_EQ(m_sheet->windowTitle(), QStringLiteral("Wizard"));
    EXPECT_EQ(m_sheet->currentId(), CDatesWizardSheet::Step1);
    EXPECT_EQ(step1().title(), QStringLiteral("Rearrange Assignment - Step 1 of 4"));
    EXPECT_FALSE(button(QWizard::BackButton)->isVisible());
    // Type 0 comes last on purpose: the rest of the test works on the list that the final round
    // leaves behind.
    const std::pair<int, const char*> prompts[] = {
        {2, "Please select an home talk assignment in order to proceed."},
        {1, "Please select an away talk assignment in order to proceed."},
        {0, "Please select a home or away talk assignment in order to proceed."}};
    for (const auto& [type, prompt] : prompts) {
        setListType(type);
        next();
        EXPECT_EQ(shown(), QStringList{QString::fromLatin1(prompt)});
        EXPECT_EQ(m_sheet->currentId(), CDatesWizardSheet::Step1);
    }
    QListWidget* list = step1().List();
    // The three lines belong to the home talk of 17 March. The away talk of 24 March adds none,
    // because the list of both kinds has no entry for a date without a home talk.
    ASSERT_EQ(list->count(), 3);
    step1().OnDoubleClickLine(1);
    next();
    EXPECT_EQ(shown().size(), 1) << "a detail line cannot be chosen";
    step1().OnDoubleClickLine(0);
    step1().OnDoubleClickLine(0);
    next();
    EXPECT_EQ(shown().size(), 1) << "the second double click gave the choice up";
    choose(key(kWizardMarch17));
    next();
    EXPECT_EQ(m_sheet->currentId(), CDatesWizardSheet::Step2);
}

TEST_F(DatesWizardTest, AClickOnALinesBoxChoosesOrGivesItUp) {
    addHomeRow(kWizardMarch17, 12, QStringLiteral("Sam"), QStringLiteral("North"));
    open();
    CRearrangeTalkList* list = step1().List();
    QListWidgetItem* line = list->item(0);
    const QPoint box = list->BoxRect(line).center();
    const QPoint text = list->visualItemRect(line).center();
    // Guards the test itself: if the two points fell on the same target, the difference between a
    // click on the box and one beside it would prove nothing.
    ASSERT_FALSE(list->BoxRect(line).contains(text));
    const auto image = [line] { return CDatesWizardPage::LineImage(line); };
    // Through the window, as the system delivers it: press, release, double click, release.
    const auto doubleClick = [this, list](const QPoint& point) {
        QTest::mouseDClick(m_sheet->windowHandle(), Qt::LeftButton, {},
                           list->viewport()->mapTo(m_sheet.get(), point));
    };
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, text);
    EXPECT_EQ(image(), RearrangeChoosableImage) << "a click beside the box only selects";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(image(), RearrangeChosenImage);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(image(), RearrangeChoosableImage);
    // A double click chooses once, on the box or beside it.
    doubleClick(box);
    EXPECT_EQ(image(), RearrangeChosenImage);
    doubleClick(text);
    EXPECT_EQ(image(), RearrangeChoosableImage);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->BoxRect(list->item(1)).center());
    EXPECT_EQ(CDatesWizardPage::LineImage(list->item(1)), RearrangeDetailImage);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box);
    next();
    EXPECT_EQ(shown(), QStringList());
    EXPECT_EQ(m_sheet->currentId(), CDatesWizardSheet::Step2);
}

// The suggested target is the source date plus seven days: 17 March gives 24 March, where Ed's
// talk turns the action into a swap. The day of the talk itself is turned down twice, by the
// calendar for a click and by Next when the date is set from code.
TEST_F(DatesWizardTest, StepTwoOffersAWeekLaterAndRefusesTheTalksOwnDay) {
    addHomeRow(kWizardMarch17, 12, QStringLiteral("Sam"), QStringLiteral("North"));
    addHomeRow(kWizardMarch24, 45, QStringLiteral("Ed"), QStringLiteral("North"));
    open();
    choose(key(kWizardMarch17));
    next();
    CMyMonthCalCtrl* calendar = step2().Calendar();
    EXPECT_EQ(calendar->GetCurSel(), kWizardMarch24);
    EXPECT_EQ(m_sheet->GetTargetDate(), kWizardMarch24);
    EXPECT_EQ(actionText(), QStringLiteral("Swap home talk assignment from %1 with %2.")
                                .arg(key(kWizardMarch17), key(kWizardMarch24)));
    EXPECT_EQ(step2().findChild<QLineEdit*>(QStringLiteral("targetText"))->text(),
              QStringLiteral("45 - Ed (North)"));

    // The source's own day does not take a click.
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->DayRect(kWizardMarch17).center());
    EXPECT_EQ(calendar->GetCurSel(), kWizardMarch24);
    target(kWizardMarch17);
    EXPECT_EQ(actionText(), QStringLiteral("No action will be performed."));
    next();
    EXPECT_EQ(shown(), QStringList{"The target date must not be the same as the source talk date."});
    EXPECT_EQ(m_sheet->currentId(), CDatesWizardSheet::Step2);
    EXPECT_EQ(rows("SELECT [Last Given] FROM [Home Talks] ORDER BY id"),
              (QStringList{"2024-03-17 00:00:00", "2024-03-24 00:00:00"}));

    // A free date moves the talk on Next.
    QCheckBox* targetTentative = step2().findChild<QCheckBox*>(QStringLiteral("targetTentative"));
    EXPECT_FALSE(targetTentative->isChecked()) << "the talk of 24 March is not tentative";
    target(kWizardMarch31);
    EXPECT_FALSE(step2().findChild<QLineEdit*>(QStringLiteral("targetText"))->text().size());
    EXPECT_TRUE(targetTentative->isChecked()) << "a free date's box is ticked";
    next();
    EXPECT_EQ(m_sheet->currentId(), CDatesWizardSheet::FinalPage);
    // Sorted by id, so the first entry is Sam's row: a move to a free date changes the date in the
    // same row and leaves the other talk alone.
    EXPECT_EQ(rows("SELECT [Last Given] FROM [Home Talks] ORDER BY id"),
              (QStringList{"2024-03-31 00:00:00", "2024-03-24 00:00:00"}));
    EXPECT_TRUE(m_sheet->IsDataChanged());
    EXPECT_TRUE(m_bridge.runs.isEmpty()) << "synchronisation is off";
    // The change is already written by now, so the final page offers neither Cancel nor Back.
    EXPECT_FALSE(button(QWizard::CancelButton)->isVisible());
    EXPECT_FALSE(button(QWizard::BackButton)->isVisible());
}

// Reaching step 3B only plans the swap. A swap of home talks exchanges the speakers between the
// two rows, so an unchanged speaker order by id proves that nothing was written.
TEST_F(DatesWizardTest, CancelBeforeTheFinalPageLeavesTheDataUnchanged) {
    addHomeRow(kWizardMarch17, 12, QStringLiteral("Sam"), QStringLiteral("North"));
    addHomeRow(kWizardMarch24, 45, QStringLiteral("Ed"), QStringLiteral("North"));
    open();
    choose(key(kWizardMarch17));
    next();
    next();
    ASSERT_EQ(m_sheet->currentId(), CDatesWizardSheet::Step3B);
    EXPECT_EQ(step3B().title(), QStringLiteral("Rearrange Assignment - Step 3 of 4"));
    back();
    EXPECT_EQ(m_sheet->currentId(), CDatesWizardSheet::Step2);
    back();
    EXPECT_EQ(m_sheet->currentId(), CDatesWizardSheet::Step1);
    m_sheet->reject();
    EXPECT_FALSE(m_sheet->IsDataChanged());
    EXPECT_EQ(rows("SELECT [Speaker] FROM [Home Talks] ORDER BY id"), (QStringList{"Sam", "Ed"}));
}

TEST_F(DatesWizardTest, AFailingSwapShowsItsErrorAndKeepsThePage) {
    const int first = addHomeRow(kWizardMarch17, 12, QStringLiteral("Sam"), QStringLiteral("North"));
    addHomeRow(kWizardMarch24, 45, QStringLiteral("Ed"), QStringLiteral("North"));
    // Only the first row refuses its update. A swap that was done by half would leave Ed or Sam in
    // both rows, so the later check also covers the second row.
    rawSql(QStringLiteral("CREATE TRIGGER RefuseSwap BEFORE UPDATE ON [Home Talks] WHEN OLD.id = %1 "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")
               .arg(first)
               .toUtf8()
               .constData());
    // Synchronisation is on, so an empty list of bridge runs comes from the failed write and not
    // from the setting.
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("GoogleCalendarSync"), 1);
    open();
    choose(key(kWizardMarch17));
    next();
    next();
    ASSERT_EQ(m_sheet->currentId(), CDatesWizardSheet::Step3B);
    next();
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_TRUE(messages().requests()[0].text.contains(QStringLiteral("refused")));
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
    EXPECT_EQ(m_sheet->currentId(), CDatesWizardSheet::Step3B);
    EXPECT_EQ(rows("SELECT [Speaker] FROM [Home Talks] ORDER BY id"), (QStringList{"Sam", "Ed"}));
    EXPECT_TRUE(m_bridge.runs.isEmpty()) << "nothing was written, so nothing is sent";
    EXPECT_FALSE(m_sheet->IsDataChanged());
}

TEST_F(DatesWizardTest, AnAwayTalkOntoAwayTalksMovesBesideThemOrSwapsWithThePartner) {
    addAwayTalk(kWizardMarch17, QStringLiteral("South"), QStringLiteral("Adam"), 45);
    addAwayTalk(kWizardMarch24, QStringLiteral("North"), QStringLiteral("Adam"), 12);
    // A stored -1 counts as tentative and must show up in the partner's line on step 3A.
    exec(QStringLiteral("UPDATE [Away Talks] SET [Tentative]=-1 WHERE [Talk Date]=?"), {kWizardMarch24});
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("GoogleCalendarSync"), 1);
    open();
    setListType(1);
    QListWidget* list = step1().List();
    ASSERT_EQ(list->count(), 8);
    step1().OnDoubleClickLine(1);
    next();
    // The action stays open on step 2, because a date with away talks allows both a move beside
    // them and a swap. Choosing a partner on step 3A settles it as a swap.
    EXPECT_EQ(actionText(), QStringLiteral("Move or swap away talk assignment from %1 to %2.")
                                .arg(key(kWizardMarch17), key(kWizardMarch24)));
    EXPECT_FALSE(step2().findChild<QLineEdit*>(QStringLiteral("targetText"))->isVisible());
    next();
    ASSERT_EQ(m_sheet->currentId(), CDatesWizardSheet::Step3A);
    QListWidget* partners = step3A().List();
    ASSERT_EQ(partners->count(), 4);
    EXPECT_EQ(partners->item(1)->text(), QStringLiteral("     Away Talk 1 (Tentative)"));
    step3A().OnDoubleClickLine(1);
    EXPECT_EQ(step3A().GetAction(), RearrangeSwapAway);
    EXPECT_EQ(step3A().findChild<QLabel*>(QStringLiteral("actionText"))->text(),
              QStringLiteral("Swap away talk assignment from %1 with %2.")
                  .arg(key(kWizardMarch17), key(kWizardMarch24)));
    next();
    EXPECT_EQ(m_sheet->currentId(), CDatesWizardSheet::FinalPage);
    // A swap of away talks exchanges the dates and keeps each row's congregation: South goes from
    // 17 to 24 March and North the other way.
    EXPECT_EQ(rows("SELECT [Talk Date], [Congregation] FROM [Away Talks] ORDER BY id"),
              (QStringList{"2024-03-24 00:00:00|South", "2024-03-17 00:00:00|North"}));
    QStringList verbs;
    for (const auto& run : m_bridge.runs)
        verbs << run.verb;
    // Both talks changed their date, so each is deleted from the calendar and added again, one
    // talk after the other.
    EXPECT_EQ(verbs, (QStringList{"deleteawaytalk", "addtocalendar", "deleteawaytalk", "addtocalendar"}));
}

TEST_F(DatesWizardTest, RearrangingAnotherReloadsKeepsTheListTypeAndTheTicks) {
    addHomeRow(kWizardMarch17, 12, QStringLiteral("Sam"), QStringLiteral("North"));
    addHomeRow(kWizardMarch24, 45, QStringLiteral("Ed"), QStringLiteral("North"));
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("GoogleCalendarSync"), 1);
    open();
    setListType(2);
    choose(key(kWizardMarch17));
    next();
    target(kWizardMarch31);
    next();
    ASSERT_EQ(m_sheet->currentId(), CDatesWizardSheet::FinalPage);
    ASSERT_GE(m_bridge.runs.size(), 2);
    EXPECT_EQ(m_bridge.runs[0].verb, QStringLiteral("deletehometalk"));
    EXPECT_EQ(m_bridge.runs[1].verb, QStringLiteral("addtocalendar"));

    // The tick brings Back into view on the final page, and from there it leads to step 1 with a
    // fresh list, not to the page before.
    finalPage().AnotherBox()->click();
    EXPECT_TRUE(button(QWizard::BackButton)->isVisible());
    back();
    EXPECT_EQ(m_sheet->currentId(), CDatesWizardSheet::Step1);
    EXPECT_TRUE(button(QWizard::CancelButton)->isVisible());
    EXPECT_TRUE(step1().findChild<QRadioButton*>(QStringLiteral("listType2"))->isChecked());
    EXPECT_EQ(m_sheet->GetSelectedRecord(), nullptr);
    // Reloaded: the moved talk stands on its new date.
    EXPECT_EQ(step1().List()->item(0)->text(), key(kWizardMarch24));
    EXPECT_EQ(step1().List()->item(3)->text(), key(kWizardMarch31));
    // Nothing is selected after the reload, so Next is refused. The wording for home talks shows
    // that list type 2 is still in force.
    next();
    EXPECT_EQ(shown(), QStringList{"Please select an home talk assignment in order to proceed."});

    choose(key(kWizardMarch24));
    next();
    target(kWizardMarch31);
    next();
    ASSERT_EQ(m_sheet->currentId(), CDatesWizardSheet::Step3B);
    // Ticked, then left by going back two pages and forward again, to show that step 3B keeps its
    // ticks while the source and target stay the same.
    step3B().DutyBox(RearrangeChairman)->setChecked(true);
    back();
    back();
    // Back keeps the choice and the target.
    next();
    EXPECT_EQ(step2().Calendar()->GetCurSel(), kWizardMarch31);
    next();
    EXPECT_TRUE(step3B().DutyBox(RearrangeChairman)->isChecked());
    next();
    ASSERT_EQ(m_sheet->currentId(), CDatesWizardSheet::FinalPage);
    EXPECT_TRUE(finalPage().AnotherBox()->isChecked());
    // Sam's row was moved to 31 March earlier, and the swap then exchanges the speakers while the
    // dates stay with their rows. Hence the first row now reads Ed on the 31st and the second Sam
    // on the 24th.
    EXPECT_EQ(rows("SELECT [Speaker], [Last Given] FROM [Home Talks] ORDER BY id"),
              (QStringList{"Ed|2024-03-31 00:00:00", "Sam|2024-03-24 00:00:00"}));

    // The box for another assignment is still ticked, so finishing asks first. No keeps the wizard
    // open, Yes closes it, and the changes already made count either way.
    messages().pushAnswer(IDNO);
    m_sheet->accept();
    EXPECT_EQ(shown(),
              QStringList{"It appears you want to rearrange another assignment. Are you sure you want "
                          "to terminate the wizard?"});
    EXPECT_TRUE(m_sheet->isVisible());
    messages().pushAnswer(IDYES);
    m_sheet->accept();
    EXPECT_FALSE(m_sheet->isVisible());
    EXPECT_TRUE(m_sheet->IsDataChanged());
}

TEST_F(DatesWizardTest, HelpAndF1ShowThePagesTopic) {
    addHomeRow(kWizardMarch17, 12, QStringLiteral("Sam"), QStringLiteral("North"));
    open();
    // The topic follows the current page: the button is used on step 1 and F1 on step 2. The key
    // goes to the calendar, so it must work while a child of the page has the focus.
    button(QWizard::HelpButton)->click();
    choose(key(kWizardMarch17));
    next();
    QTest::keyClick(step2().Calendar(), Qt::Key_F1);
    ASSERT_EQ(launcher().launches().size(), 2);
    EXPECT_TRUE(launcher().launches()[0].target.endsWith(QStringLiteral("zvq-rearrange-dates.html#PAGE1")));
    EXPECT_TRUE(launcher().launches()[1].target.endsWith(QStringLiteral("zvq-rearrange-dates.html#PAGE2")));
}

TEST_F(DatesWizardTest, ALoadingErrorIsShownAndTheHomeTalksStayListed) {
    addHomeRow(kWizardMarch17, 12, QStringLiteral("Sam"), QStringLiteral("North"));
    // The table is dropped before the wizard is opened, so its loading fails halfway. One error is
    // shown, and the three lines of the home talk are still there.
    rawSql("DROP TABLE [Away Talks]");
    open();
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
    EXPECT_EQ(step1().List()->count(), 3);
}

// Not compared with anything: the wizard's pages for people to look at.
TEST_F(DatesWizardTest, ThePagesAsTheUserSeesThem) {
    addHomeRow(kWizardMarch17, 12, QStringLiteral("Sam Brown"), QStringLiteral("North"));
    addHomeRow(kWizardMarch24, 45, QStringLiteral("Ed Grey"), QStringLiteral("North"));
    // This away talk shares its date with a home talk and so appears in the list. The one on 31
    // March has no home talk beside it and is listed only as a partner on step 3A, which keeps the
    // text chosen further down unique.
    addAwayTalk(kWizardMarch17, QStringLiteral("South"), QStringLiteral("Adam Smith"), 45);
    addAwayTalk(kWizardMarch31, QStringLiteral("North"), QStringLiteral("Carl Jones"), 12);
    open();
    auto shoot = [&](const char* name) { SaveScreenshot(*m_sheet, QString::fromLatin1(name)); };
    choose(key(kWizardMarch17));
    shoot("dates-wizard-1.png");
    next();
    shoot("dates-wizard-2.png");
    next();
    shoot("dates-wizard-3b.png");
    // Back to step 1 to take the other branch: the away talk replaces the home talk as the choice,
    // and with an away talk on the target date the wizard goes through step 3A.
    back();
    back();
    choose(QStringLiteral("     Away Talk 1"));
    next();
    target(kWizardMarch31);
    next();
    // A partner is chosen before the picture is taken, so the page shows its action, and Next can
    // then carry out the swap and reach the final page.
    step3A().OnDoubleClickLine(1);
    shoot("dates-wizard-3a.png");
    next();
    shoot("dates-wizard-4.png");
}
