/*
 * Works the away-talks setup page as a user would and checks its controls, the setup record and
 * the stored settings. SetUp makes the page and lets CreateSetup fill the record; OnSetActive then
 * gets the controls ready, and OnKillActive takes the changes into the record and the settings
 * unless the page refuses to be left. Tests of stored values put them in place first and then load
 * a separate CAwayTalksSettings. Questions and modal dialogs need their answers arranged before
 * the call that opens them.
 */
#include "AwayTalksFixture.h"

#include "AwayTalksSettings.h"
#include "AwayTalksSetupPage.h"
#include "GridCtrl.h"
#include "MemoOrderDlg.h"
#include "ModalDialogs.h"
#include "MyMFCColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The section in which the tests plant and look up the page's settings and labels; it must be the
// one the page uses.
const QString AwaySetupSection = QStringLiteral("AwayTalksSetup");
}

class AwayTalksSetupTest : public AwayTalksTest {
protected:
    void SetUp() override {
        AwayTalksTest::SetUp();
        m_page = std::make_unique<CAwayTalksSetupPage>(app());
        m_page->CreateSetup(m_record);
    }
    // Only usable once CreateSetup has put a CAwayTalksSetup into m_record, which SetUp does
    // before each test.
    CAwayTalksSetup& record() { return *dynamic_cast<CAwayTalksSetup*>(m_record.get()); }
    // Finds a control by its Qt object name and type. A name or type that doesn't match gives a
    // null pointer, so renaming a control in the page means changing it here too.
    template <typename Widget> Widget* control(const char* name) {
        return m_page->findChild<Widget*>(QString::fromLatin1(name));
    }
    QCheckBox* box(const char* name) { return control<QCheckBox>(name); }

    std::unique_ptr<CReportSetup> m_record;
    // Declared after the record, so the page is destroyed first and the record outlives it.
    std::unique_ptr<CAwayTalksSetupPage> m_page;
};

TEST_F(AwayTalksSetupTest, FirstUseGivesTodayToTomorrowClearBoxesAndBlue) {
    EXPECT_EQ(QDate(record().FromYear, record().FromMonth, record().FromDay), QDate(2024, 3, 10));
    EXPECT_EQ(QDate(record().ToYear, record().ToMonth, record().ToDay), QDate(2024, 3, 11));
    for (const bool flag : {record().ShowHorzGrid, record().ShowVertGrid, record().DisplayAll,
                            record().CreateAwaySlips, record().HighlightTentative, record().TalkParenthesis})
        EXPECT_FALSE(flag);
    // Blue is the third byte from the right, so FF there matches the QColor(0, 0, 255) of the
    // colour button below.
    EXPECT_EQ(record().TentativeTextColourCR, 0x02FF0000u);
    EXPECT_TRUE(record().MemoOrder.isEmpty());
    EXPECT_TRUE(record().MemoTexts.isEmpty());

    ASSERT_TRUE(m_page->OnSetActive());
    for (const char* name : {"displayAll", "showHorzGrid", "showVertGrid", "talkParenthesis",
                             "createAwaySlips", "highlightTentative"})
        EXPECT_FALSE(box(name)->isChecked()) << name;
    EXPECT_EQ(control<CMyMFCColorButton>("colour")->GetColor(), QColor(0, 0, 255));
    EXPECT_EQ(control<QDateEdit>("startDate")->displayFormat(), QStringLiteral("MMMM dd yyyy"));
}

TEST_F(AwayTalksSetupTest, TheMasterLabelsFileGivesTheEnglishLabels) {
    installMasterLabels();
    // A new page is needed, because the one from SetUp made its record before the labels file was
    // installed.
    CAwayTalksSetupPage page(app());
    std::unique_ptr<CReportSetup> made;
    page.CreateSetup(made);
    const auto& setup = *dynamic_cast<CAwayTalksSetup*>(made.get());
    EXPECT_EQ(setup.ReportTitle, QStringLiteral("Away Talks"));
    EXPECT_EQ(setup.LabelTalkNo, QStringLiteral("Talk No:"));
    for (const QString* label : {&setup.LabelTitle, &setup.LabelBrother, &setup.LabelTheme, &setup.LabelCong,
                                 &setup.LabelTime, &setup.LabelDate})
        EXPECT_FALSE(label->isEmpty());
}

TEST_F(AwayTalksSetupTest, EqualDatesAskAndNoKeepsThePageUnsaved) {
    ASSERT_TRUE(m_page->OnSetActive());
    // The start is 10 March by default, so this makes both dates equal, which the page asks about
    // before it lets itself be left.
    control<QDateEdit>("endDate")->setDate(QDate(2024, 3, 10));
    messages().pushAnswer(IDNO);
    EXPECT_FALSE(m_page->OnKillActive());
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("103")});
    // The -1 is the fallback for a missing key: after No, nothing has been stored, and the record
    // still has the default end day, 11.
    EXPECT_EQ(app().GetNumberSetting(AwaySetupSection, QStringLiteral("ToDay"), -1), -1);
    EXPECT_EQ(record().ToDay, 11);

    messages().pushAnswer(IDYES);
    EXPECT_TRUE(m_page->OnKillActive());
    EXPECT_EQ(record().ToDay, 10);
    EXPECT_EQ(app().GetNumberSetting(AwaySetupSection, QStringLiteral("ToDay"), -1), 10);
}

TEST_F(AwayTalksSetupTest, DisplayAllAsksNothingAndDisablesTheDates) {
    m_page->OnSetActive();
    // The same equal dates that raise a question in a period report; with display all ticked they
    // no longer matter.
    control<QDateEdit>("endDate")->setDate(QDate(2024, 3, 10));
    box("displayAll")->click();
    EXPECT_FALSE(control<QDateEdit>("startDate")->isEnabled());
    EXPECT_FALSE(control<QDateEdit>("endDate")->isEnabled());
    EXPECT_TRUE(m_page->OnKillActive());
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_TRUE(record().DisplayAll);
}

// The start may not pass the end. Moving the start to 20 March, beyond the end on the 11th, pulls
// the end to the 20th; moving the end back to the 5th then pulls the start to the 5th.
TEST_F(AwayTalksSetupTest, PickersDragEachOtherAlong) {
    m_page->OnSetActive();
    control<QDateEdit>("startDate")->setDate(QDate(2024, 3, 20));
    EXPECT_EQ(control<QDateEdit>("endDate")->date(), QDate(2024, 3, 20));
    control<QDateEdit>("endDate")->setDate(QDate(2024, 3, 5));
    EXPECT_EQ(control<QDateEdit>("startDate")->date(), QDate(2024, 3, 5));
}

TEST_F(AwayTalksSetupTest, SlipsDisableTheGridOptionsAndEnableMemo) {
    m_page->OnSetActive();
    const auto gridOptionsEnabled = [this] {
        QList<bool> enabled;
        for (const char* name : {"showHorzGrid", "showVertGrid", "highlightTentative", "talkParenthesis"})
            enabled << box(name)->isEnabled();
        return enabled;
    };
    EXPECT_EQ(gridOptionsEnabled(), QList<bool>(4, true));
    EXPECT_FALSE(control<QPushButton>("memo")->isEnabled());
    EXPECT_FALSE(control<CMyMFCColorButton>("colour")->isEnabled());

    box("highlightTentative")->click();
    EXPECT_TRUE(control<CMyMFCColorButton>("colour")->isEnabled());
    EXPECT_TRUE(control<QLabel>("colourText")->isEnabled());

    // The colour controls need highlighting ticked and slips off. The highlight box stays ticked
    // here, yet the colour goes grey with the other grid options, while the memo button becomes
    // usable.
    box("createAwaySlips")->click();
    EXPECT_EQ(gridOptionsEnabled(), QList<bool>(4, false));
    EXPECT_FALSE(control<CMyMFCColorButton>("colour")->isEnabled());
    EXPECT_FALSE(control<QLabel>("colourText")->isEnabled());
    EXPECT_TRUE(control<QPushButton>("memo")->isEnabled());
}

TEST_F(AwayTalksSetupTest, ChosenLabelsAreEditedAndStoredWhenThePageIsLeft) {
    // Labels are stored before OnSetActive, so that the page shows them when it opens.
    app().SetDefaultLabel(AwaySetupSection, QStringLiteral("LabelTitle"), QStringLiteral("Talk Slip"));
    app().SetDefaultLabel(AwaySetupSection, QStringLiteral("LabelCong"), QStringLiteral("Congregation:"));
    m_page->OnSetActive();
    auto* choice = control<QComboBox>("label");
    auto* text = control<QLineEdit>("labelText");
    ASSERT_EQ(choice->count(), 8);
    EXPECT_EQ(choice->itemText(0), QStringLiteral("Report Slip Title"));
    EXPECT_EQ(choice->itemText(7), QStringLiteral("Report Title Heading"));
    EXPECT_EQ(text->text(), QStringLiteral("Talk Slip"));

    // Entry 4 edits LabelCong, entry 7 ReportTitle and entry 0 LabelTitle. The one text field
    // serves all entries, so a change of entry must keep the typed text; coming back to entry 4
    // shows that it does.
    choice->setCurrentIndex(4);
    EXPECT_EQ(text->text(), QStringLiteral("Congregation:"));
    text->selectAll();
    // Replaces the selected text, as typing over it would.
    text->insert(QStringLiteral("Visiting:"));
    choice->setCurrentIndex(7);
    text->setText(QString());
    text->insert(QStringLiteral("Our Speakers Away"));
    choice->setCurrentIndex(4);
    EXPECT_EQ(text->text(), QStringLiteral("Visiting:"));

    ASSERT_TRUE(m_page->OnKillActive());
    EXPECT_EQ(record().LabelCong, QStringLiteral("Visiting:"));
    EXPECT_EQ(record().ReportTitle, QStringLiteral("Our Speakers Away"));
    EXPECT_EQ(record().LabelTitle, QStringLiteral("Talk Slip"));
    EXPECT_EQ(app().GetDefaultLabel(AwaySetupSection, QStringLiteral("LabelCong")),
              QStringLiteral("Visiting:"));
    EXPECT_EQ(app().GetDefaultLabel(AwaySetupSection, QStringLiteral("ReportTitle")),
              QStringLiteral("Our Speakers Away"));
}

TEST_F(AwayTalksSetupTest, MemoItemsTickedThroughTheDialogGiveOrderAndLabels) {
    app().SetDefaultLabel(QStringLiteral("CongMem"), QStringLiteral("Memo3"), QStringLiteral("Gate code"));
    app().SetDefaultLabel(QStringLiteral("CoordMem"), QStringLiteral("Memo2"), QStringLiteral("Mobile"));
    app().SetDefaultLabel(QStringLiteral("CoordMem"), QStringLiteral("Notes"),
                          QStringLiteral("Coordinator notes"));
    m_page->OnSetActive();
    box("createAwaySlips")->click();
    bool shown = false;
    // Set up before the click, because the modal dialog keeps the click from returning until it is
    // closed. The flag shows that the dialog really opened.
    whenShown<CMemoOrderDlg>([&](CMemoOrderDlg& dialog) {
        shown = true;
        CGridCtrl* grid = dialog.Grid();
        int rowOfNine = 0;
        for (int row = 1; row <= 13; ++row) {
            // The item number is kept as the cell's data, so a row is known by its item and not by
            // its place. Row 0 holds the headings.
            const qint64 item = grid->GetItemData(row, 0);
            if (item == 2 || item == 7 || item == 9) grid->SetItemImage(row, 1, CMemoOrderDlg::Ticked);
            if (item == 9) rowOfNine = row;
        }
        grid->SetSelectedRange(rowOfNine, 0, rowOfNine, 1);
        // In the default order item 9 stands in row 10, so nine single steps bring it to row 1.
        for (int step = 1; step < rowOfNine; ++step)
            dialog.MoveSelection(-1);
        dialog.accept();
    });
    control<QPushButton>("memo")->click();
    EXPECT_TRUE(shown);
    ASSERT_TRUE(m_page->OnKillActive());
    // Only ticked items are taken, in the dialog's order: 9 was moved to the top, and 2 still
    // stands before 7. The labels follow the same order.
    EXPECT_EQ(record().MemoOrder, QList<uint>({9, 2, 7}));
    EXPECT_EQ(record().MemoTexts, QStringList({"Mobile", "Gate code", "Coordinator notes"}));
    EXPECT_EQ(app().GetStringSetting(AwaySetupSection, QStringLiteral("MemoOrder"), QString()),
              QStringLiteral("9 5 6 0 1 2 3 4 7 8 10 11 12"));
    // The flags go by item number, not by place in the order: the ones are at 2, 7 and 9, counted
    // from 0. The item order is stored separately, with unticked items included.
    EXPECT_EQ(app().GetStringSetting(AwaySetupSection, QStringLiteral("MemoVisible"), QString()),
              QStringLiteral("0 0 1 0 0 0 0 1 0 1 0 0 0"));
}

TEST_F(AwayTalksSetupTest, ACancelledMemoDialogChangesNothing) {
    m_page->OnSetActive();
    box("createAwaySlips")->click();
    whenShown<CMemoOrderDlg>([](CMemoOrderDlg& dialog) {
        dialog.Grid()->SetItemImage(1, 1, CMemoOrderDlg::Ticked);
        dialog.reject();
    });
    control<QPushButton>("memo")->click();
    // The tick existed only in the dialog's grid; rejecting the dialog leaves all thirteen flags
    // at zero.
    EXPECT_EQ(m_page->Settings().MemoVisible, QList<uint>(13, 0));
    ASSERT_TRUE(m_page->OnKillActive());
    EXPECT_TRUE(record().MemoOrder.isEmpty());
}

// A stored memo order and the order the settings must have after loading it.
struct AwayMemoOrderCase {
    const char* name;
    const char* stored;
    const char* read;
};

class AwayTalksMemoOrderTest : public AwayTalksTest,
                               public ::testing::WithParamInterface<AwayMemoOrderCase> {};

// An order that is too short or holds a number outside 0 to 12 is dropped as a whole, not
// repaired, and the default that begins with 5 6 takes its place. The reversed list holds each
// item once and is kept as it is.
TEST_P(AwayTalksMemoOrderTest, AStoredOrderIsUsedOnlyWhenItNamesThirteenItems) {
    app().SetStringSetting(AwaySetupSection, QStringLiteral("MemoOrder"),
                           QString::fromLatin1(GetParam().stored));
    CAwayTalksSettings settings(app());
    settings.LoadSettings();
    QStringList read;
    for (const uint item : settings.MemoOrder)
        read << QString::number(item);
    EXPECT_EQ(read.join(QLatin1Char(' ')), QString::fromLatin1(GetParam().read));
}

INSTANTIATE_TEST_SUITE_P(
    Stored, AwayTalksMemoOrderTest,
    ::testing::Values(
        AwayMemoOrderCase{"Twelve", "0 1 2 3 4 5 6 7 8 9 10 11", "5 6 0 1 2 3 4 7 8 9 10 11 12"},
        AwayMemoOrderCase{"Holding25", "5 6 0 1 2 3 4 7 8 9 10 11 25", "5 6 0 1 2 3 4 7 8 9 10 11 12"},
        AwayMemoOrderCase{"Negative", "5 6 0 1 2 3 4 7 8 9 10 11 -1", "5 6 0 1 2 3 4 7 8 9 10 11 12"},
        AwayMemoOrderCase{"Reversed", "12 11 10 9 8 7 6 5 4 3 2 1 0", "12 11 10 9 8 7 6 5 4 3 2 1 0"}),
    [](const ::testing::TestParamInfo<AwayMemoOrderCase>& each) { return std::string(each.param.name); });

TEST_F(AwayTalksSetupTest, AStoredEndBeforeTheStartBecomesTheDayAfter) {
    for (const auto& [name, value] :
         {std::pair{"FromDay", 20}, std::pair{"FromMonth", 3}, std::pair{"FromYear", 2024},
          std::pair{"ToDay", 2}, std::pair{"ToMonth", 3}, std::pair{"ToYear", 2024}})
        app().SetNumberSetting(AwaySetupSection, QLatin1String(name), value);
    // A separate settings object, because the page was made in SetUp, before these values were
    // stored.
    CAwayTalksSettings settings(app());
    settings.LoadSettings();
    EXPECT_EQ(settings.StartDate, QDate(2024, 3, 20));
    // The stored end, 2 March, lies before the start on the 20th, so it is replaced by the day
    // after the start. The start itself is kept.
    EXPECT_EQ(settings.EndDate, QDate(2024, 3, 21));
}

TEST_F(AwayTalksSetupTest, HelpOpensThePagesTopic) {
    m_page->OnHelp();
    ASSERT_FALSE(launcher().launches().isEmpty());
    // Only the end of the target is compared, so the test doesn't depend on where the help files
    // are kept.
    EXPECT_TRUE(launcher().launches().last().target.endsWith(QStringLiteral("zvq-away-talk-setup.html")));
}
