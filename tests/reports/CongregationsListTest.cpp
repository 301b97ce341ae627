/*
 * Follows the Congregations List from its setup page through the loaders to the grid. The page
 * tests click controls and then call OnKillActive, which carries the choices into the setup record
 * and the stored settings. The loader tests fill the database, call load and check rows and line
 * counts. The grid tests put a CLumevoView on the loaded document and compare its cell texts. Line
 * count and grid rows belong together: the loader works out the count, the view fills the rows,
 * and several tests hold one against the other.
 */
#include "CongregationsListFixture.h"
#include "Recordset.h"
#include "Screenshot.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeZone>

namespace {
// The section under which the page keeps its settings and default labels.
const QString CongregationsListSection = QStringLiteral("CongregationsSetup");

// Gives the texts in list order, not in the order of selecting, so tests can compare them with a
// fixed list.
QStringList CongregationsListItems(const QListWidget& list, bool selectedOnly) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        if (!selectedOnly || list.item(i)->isSelected()) texts << list.item(i)->text();
    return texts;
}
} // namespace

// --- Setup page --------------------------------------------------------------------------

TEST_F(CongregationsListTest, ANewReportStartsSimpleWhateverTheLastOneUsed) {
    // The first page is left in mode 1 with talk 15 selected, and the second must start in mode 0
    // all the same, with its list turned off. A stored SortBy of 0 reads as sorting by
    // congregation.
    addTitle(15, QStringLiteral("Fifteen"));
    app().SetNumberSetting(CongregationsListSection, QStringLiteral("SortBy"), 0);
    std::unique_ptr<CReportSetup> first;
    auto page = shownPage(first);
    // The click comes first because it fills the list with talk numbers; before it there is no
    // entry 15 to select.
    control<QRadioButton>(*page, "byTalkNumbers")->click();
    control<QListWidget>(*page, "selection")->item(0)->setSelected(true);
    ASSERT_TRUE(page->OnKillActive());
    EXPECT_EQ(setupIn(first).ReportMode, 1);
    EXPECT_EQ(setupIn(first).Selection, QStringList{QStringLiteral("15")});

    std::unique_ptr<CReportSetup> second;
    auto next = shownPage(second);
    EXPECT_EQ(setupIn(second).ReportMode, 0);
    EXPECT_TRUE(setupIn(second).SortByCongregation);
    EXPECT_TRUE(control<QRadioButton>(*next, "simpleReport")->isChecked());
    EXPECT_FALSE(control<QListWidget>(*next, "selection")->isEnabled());
}

TEST_F(CongregationsListTest, SwitchingToCongregationsListsTheirNamesWithNoneSelected) {
    // The names are added as West, East, North and expected in alphabetical order, so the list
    // cannot simply show them as they were stored.
    addTitle(15, QStringLiteral("Fifteen"));
    for (const char* name : {"West", "East", "North"})
        addCongregation(QLatin1String(name));
    std::unique_ptr<CReportSetup> record;
    auto page = shownPage(record);
    auto* list = control<QListWidget>(*page, "selection");
    control<QRadioButton>(*page, "byTalkNumbers")->click();
    EXPECT_EQ(CongregationsListItems(*list, false), QStringList{QStringLiteral("15")});
    // The first entry is selected before the switch, so a selection kept by position would show up
    // as East being selected.
    list->item(0)->setSelected(true);
    control<QRadioButton>(*page, "byCongregations")->click();
    EXPECT_EQ(CongregationsListItems(*list, false),
              (QStringList{QStringLiteral("East"), QStringLiteral("North"), QStringLiteral("West")}));
    EXPECT_TRUE(CongregationsListItems(*list, true).isEmpty());
    // Going by congregations turns the date check on for use and the choice of sorting off.
    EXPECT_TRUE(control<QCheckBox>(*page, "checkDates")->isEnabled());
    EXPECT_FALSE(control<QRadioButton>(*page, "sortCongregation")->isEnabled());
}

TEST_F(CongregationsListTest, ClearAllDeselectsASingleEntryAndLeavesAnEmptyList) {
    addCongregation(QStringLiteral("North"));
    std::unique_ptr<CReportSetup> record;
    auto page = shownPage(record);
    auto* list = control<QListWidget>(*page, "selection");
    // A list of one entry is the smallest case for both buttons: selecting all must take in that
    // entry and clearing must let it go again.
    control<QRadioButton>(*page, "byCongregations")->click();
    control<QPushButton>(*page, "selectAll")->click();
    EXPECT_EQ(CongregationsListItems(*list, true), QStringList{QStringLiteral("North")});
    control<QPushButton>(*page, "clearAll")->click();
    EXPECT_TRUE(CongregationsListItems(*list, true).isEmpty());

    // The page still shows North after the DELETE, until OnSetActive reads the names again. With
    // no entries left, both buttons have nothing to go through and the list must stay empty.
    exec(QStringLiteral("DELETE FROM Congregations"));
    page->OnSetActive();
    EXPECT_EQ(list->count(), 0);
    control<QPushButton>(*page, "clearAll")->click();
    control<QPushButton>(*page, "selectAll")->click();
    EXPECT_EQ(list->count(), 0);
}

TEST_F(CongregationsListTest, LeavingWithCongregationsGivesThemInListOrderAndTheSimpleModeKeepsThem) {
    for (const char* name : {"A", "B", "C", "D"})
        addCongregation(QLatin1String(name));
    std::unique_ptr<CReportSetup> record;
    auto page = shownPage(record);
    auto* list = control<QListWidget>(*page, "selection");
    control<QRadioButton>(*page, "byCongregations")->click();
    // Rows 3, 0 and 2 are D, A and C. The record must hold A, C, D, the order of the list.
    for (int row : {3, 0, 2})
        list->item(row)->setSelected(true);
    ASSERT_TRUE(page->OnKillActive());
    const QStringList chosen{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")};
    EXPECT_EQ(setupIn(record).ReportMode, 2);
    EXPECT_EQ(setupIn(record).Selection, chosen);

    // Going back to the simple report changes the mode in the record but leaves the three names in
    // its selection, so the choice is not lost.
    control<QRadioButton>(*page, "simpleReport")->click();
    ASSERT_TRUE(page->OnKillActive());
    EXPECT_EQ(setupIn(record).ReportMode, 0);
    EXPECT_EQ(setupIn(record).Selection, chosen);
}

TEST_F(CongregationsListTest, TalkNumbersWithNothingSelectedSayItAndKeepThePage) {
    addTitle(15, QStringLiteral("Fifteen"));
    std::unique_ptr<CReportSetup> record;
    auto page = shownPage(record);
    control<QRadioButton>(*page, "byTalkNumbers")->click();
    // Leaving is refused with one error message. The record is still in mode 0 although the button
    // for talk numbers is down, so nothing is taken over before the check has passed.
    EXPECT_FALSE(page->OnKillActive());
    ASSERT_EQ(messageIds(), QStringList{QStringLiteral("12056")});
    EXPECT_EQ(messages().requests().first().icon, MsgIcon::Error);
    EXPECT_EQ(setupIn(record).ReportMode, 0);
    // The fallback of -5 comes back, which shows that no SortBy was stored: the refused page has
    // not written its settings either.
    EXPECT_EQ(app().GetNumberSetting(CongregationsListSection, QStringLiteral("SortBy"), -5), -5);
}

TEST_F(CongregationsListTest, PickingEighteenMonthsStoresTheIndexAndTheMonths) {
    std::unique_ptr<CReportSetup> record;
    auto page = shownPage(record);
    auto* months = control<QComboBox>(*page, "months");
    // The choice of months starts at 12 and is turned off in a simple report. setCurrentIndex
    // works on it all the same, as being disabled stops the user and not the program.
    ASSERT_EQ(months->count(), 15);
    EXPECT_EQ(months->currentText(), QStringLiteral("12"));
    EXPECT_FALSE(months->isEnabled());
    months->setCurrentIndex(months->findText(QStringLiteral("18")));
    ASSERT_TRUE(page->OnKillActive());
    // CheckMonths holds the index in the list and NumMonths the months themselves. The 12 here is
    // the place of the entry 18, counted from 0, and has nothing to do with the 12 months chosen
    // at the start.
    EXPECT_EQ(app().GetNumberSetting(CongregationsListSection, QStringLiteral("CheckMonths"), -5), 12);
    EXPECT_EQ(app().GetNumberSetting(CongregationsListSection, QStringLiteral("NumMonths"), -5), 18);
    EXPECT_EQ(setupIn(record).NumMonths, 18);
}

TEST_F(CongregationsListTest, AMonthsLabelKeepsItsMarkAndOtherLabelsNeedNone) {
    // Both defaults are set before the page is made, since it takes its label texts from them. The
    // list of labels shows the text for the second one as well, hence the entry "in %d months
    // Label".
    app().SetDefaultLabel(CongregationsListSection, QStringLiteral("LabelOldTalks2"),
                          QStringLiteral("in %d months"));
    app().SetDefaultLabel(CongregationsListSection, QStringLiteral("LabelOldTalks1"),
                          QStringLiteral("Not heard"));
    std::unique_ptr<CReportSetup> record;
    auto page = shownPage(record);
    auto* labels = control<QComboBox>(*page, "label");
    auto* text = control<QLineEdit>(*page, "labelText");
    ASSERT_EQ(labels->count(), 16);
    EXPECT_EQ(labels->itemText(15), QStringLiteral("Record Separator"));
    labels->setCurrentIndex(labels->findText(QStringLiteral("in %d months Label")));
    EXPECT_EQ(text->text(), QStringLiteral("in %d months"));
    // Setting the text is enough to start the check. The new text has lost its %d, so one message
    // appears and the field goes back to the text with the mark.
    text->setText(QStringLiteral("in months"));
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("12209")});
    EXPECT_EQ(text->text(), QStringLiteral("in %d months"));

    labels->setCurrentIndex(labels->findText(QStringLiteral("Talks not heard Label")));
    // The same words are accepted for a label that needs no number: the count of messages stays at
    // 1 from before.
    text->setText(QStringLiteral("in months"));
    EXPECT_EQ(messageIds().size(), 1);
    ASSERT_TRUE(page->OnKillActive());
    EXPECT_EQ(setupIn(record).LabelOldTalks1, QStringLiteral("in months"));
    EXPECT_EQ(setupIn(record).LabelOldTalks2, QStringLiteral("in %d months"));
    // Leaving the page also makes the new text the stored default, so the next report starts with
    // it.
    EXPECT_EQ(app().GetDefaultLabel(CongregationsListSection, QStringLiteral("LabelOldTalks1")),
              QStringLiteral("in months"));
}

TEST_F(CongregationsListTest, AStoredSortOfNeitherKindSetsNeitherFlag) {
    // 5 stands for neither way of sorting. Both flags stay off when the setup is made and again
    // when the page is left, so leaving does not quietly choose one of them.
    app().SetNumberSetting(CongregationsListSection, QStringLiteral("SortBy"), 5);
    std::unique_ptr<CReportSetup> record;
    auto page = shownPage(record);
    EXPECT_FALSE(setupIn(record).SortByCongregation);
    EXPECT_FALSE(setupIn(record).SortByLastInvited);
    ASSERT_TRUE(page->OnKillActive());
    EXPECT_FALSE(setupIn(record).SortByCongregation);
    EXPECT_FALSE(setupIn(record).SortByLastInvited);
}

// --- Loaders -----------------------------------------------------------------------------

TEST_F(CongregationsListTest, ASimpleReportOfThreeCongregationsTakesThreeLines) {
    // A simple report takes one line for each congregation, three here. They come by name, East,
    // North, West, though West was added first.
    for (const char* name : {"West", "East", "North"})
        addCongregation(QLatin1String(name));
    auto document = load(setupOf(0));
    EXPECT_EQ(document->GetLineCount(), 3);
    ASSERT_EQ(document->GetRowCount(), 3);
    EXPECT_EQ(congregation(*document, 0).Congregation, QStringLiteral("East"));
    EXPECT_EQ(congregation(*document, 2).Time, QStringLiteral("10 AM"));
}

TEST_F(CongregationsListTest, ASimpleReportSortedByNeitherGoesByName) {
    for (const char* name : {"West", "East"})
        addCongregation(QLatin1String(name));
    auto setup = setupOf(0);
    // setupOf turns SortByCongregation on, so it is turned off here and no way of sorting is left.
    // The loader then falls back on the name and gives no message.
    setup->SortByCongregation = false;
    auto document = load(std::move(setup));
    EXPECT_TRUE(messageIds().isEmpty());
    ASSERT_EQ(document->GetRowCount(), 2);
    EXPECT_EQ(congregation(*document, 0).Congregation, QStringLiteral("East"));
}

TEST_F(CongregationsListTest, TalkNumbersWithTwoSpeakersAndNoneTakeThirteenLines) {
    // Talk 15 takes its heading, a blank line and two speakers, 4 lines; talk 27 its heading, a
    // blank line and the line for no speakers, 3. Three separating lines follow each of them, so 4
    // + 3 + 3 + 3 = 13.
    addTitle(15, QStringLiteral("Fifteen"));
    addTitle(27, QStringLiteral("Twenty-seven"));
    addSpeakerTalk(QStringLiteral("West"), QStringLiteral("Ann"), 15);
    addSpeakerTalk(QStringLiteral("East"), QStringLiteral("Bob"), 15);
    auto document = load(setupOf(1, {QStringLiteral("15"), QStringLiteral("27")}));
    EXPECT_EQ(document->GetLineCount(), 13);
    ASSERT_EQ(document->GetRowCount(), 2);
    EXPECT_EQ(talk(*document, 0).Theme, QStringLiteral("Fifteen"));
    // Congregations and Speakers go together by index: Bob belongs to East and Ann to West. The
    // pairs are ordered by congregation, so a change to the order of one list has to be made to
    // the other.
    EXPECT_EQ(talk(*document, 0).Congregations,
              (QStringList{QStringLiteral("East"), QStringLiteral("West")}));
    EXPECT_EQ(talk(*document, 0).Speakers, (QStringList{QStringLiteral("Bob"), QStringLiteral("Ann")}));
    EXPECT_TRUE(talk(*document, 1).Speakers.isEmpty());
}

TEST_F(CongregationsListTest, ASpeakerOfSixteenTalksTwoOfThemFavouritesTakesThirteenLines) {
    addCongregation(QStringLiteral("North"));
    addSpeaker(QStringLiteral("North"), QStringLiteral("Ann"));
    // 7 lines for the congregation, 2 for name and notes, 1 for the two favourites, 2 for sixteen
    // talks at fifteen to a line, and 1 to close: 13. Sixteen is the first number that needs the
    // second line.
    for (int number = 1; number <= 16; ++number)
        addSpeakerTalk(QStringLiteral("North"), QStringLiteral("Ann"), number, number <= 2 ? 1 : 0);
    auto document = load(setupOf(2, {QStringLiteral("North")}));
    EXPECT_EQ(document->GetLineCount(), 13);
    ASSERT_EQ(document->GetRowCount(), 1);
    const CCongregationListRow& row = congregation(*document, 0);
    ASSERT_EQ(row.Speakers.size(), 1u);
    // Favourites are listed a second time and not taken out of Talks, so Talks still has sixteen.
    // Without the date check no talk goes to OldTalks.
    EXPECT_EQ(row.Speakers[0]->Talks.size(), 16);
    EXPECT_EQ(row.Speakers[0]->Favourites, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_TRUE(row.Speakers[0]->OldTalks.isEmpty());
}

TEST_F(CongregationsListTest, AGoneCongregationGetsNoRowAndAGoneTalkAnEmptyTheme) {
    addCongregation(QStringLiteral("North"));
    // Gone is asked for first, so the loader has to report it and still go on to North.
    auto document = load(setupOf(2, {QStringLiteral("Gone"), QStringLiteral("North")}));
    EXPECT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().value(0).icon, MsgIcon::Error);
    ASSERT_EQ(document->GetRowCount(), 1);
    EXPECT_EQ(congregation(*document, 0).Congregation, QStringLiteral("North"));

    // Cleared so that the next count of 1 belongs to the second load alone.
    messages().clear();
    // Talk 99 has a speaker but no title. Unlike a missing congregation it keeps its row, with an
    // empty theme and its speaker, and one message is given.
    addSpeakerTalk(QStringLiteral("North"), QStringLiteral("Ann"), 99);
    auto talks = load(setupOf(1, {QStringLiteral("99")}));
    EXPECT_EQ(messages().requests().size(), 1);
    ASSERT_EQ(talks->GetRowCount(), 1);
    EXPECT_EQ(talk(*talks, 0).Theme, QString());
    EXPECT_EQ(talk(*talks, 0).Speakers, QStringList{QStringLiteral("Ann")});
}

TEST_F(CongregationsListTest, NamesReachTheStatementsAsValues) {
    // Set into the text of a statement, the quotes in this name would end the literal early and
    // break the statement or change its condition. The second congregation is there to show up as
    // an extra row if the condition matched too much.
    const QString name = QStringLiteral("O'Brien' OR '1'='1");
    addCongregation(name);
    addCongregation(QStringLiteral("Other"));
    addSpeaker(name, QStringLiteral("D'Arcy"));
    addSpeakerTalk(name, QStringLiteral("D'Arcy"), 5);
    auto setup = setupOf(2, {name});
    // The date check brings in further statements that use the names, so these are tried with the
    // quotes as well.
    setup->CheckDates = true;
    auto document = load(std::move(setup));
    EXPECT_EQ(MessageTexts(messages()), QStringList());
    ASSERT_EQ(document->GetRowCount(), 1);
    EXPECT_EQ(congregation(*document, 0).Congregation, name);
    ASSERT_EQ(congregation(*document, 0).Speakers.size(), 1u);
    EXPECT_EQ(congregation(*document, 0).Speakers[0]->Talks, QStringList{QStringLiteral("5")});
}

// A day to set the clock to, a number of months and the day that many months earlier.
struct CongregationsListMonthsCase {
    const char* name;
    QDate today;
    int months;
    QDate cutOff;
};

class CongregationsListMonthsTest : public CongregationsListTest,
                                    public ::testing::WithParamInterface<CongregationsListMonthsCase> {};

TEST_P(CongregationsListMonthsTest, CutOffIsThatManyMonthsBackAtMidnight) {
    // Noon in UTC is the same calendar day in time zones less than twelve hours away, so the local
    // date the result is built on stays the one of the case.
    clock().set(QDateTime(GetParam().today, QTime(12, 0), QTimeZone::utc()));
    EXPECT_EQ(CLumevoDoc::GetDateMonthsBack(GetParam().months), QDateTime(GetParam().cutOff, QTime(0, 0)));
}

// EndOfMay and LeapDay have no such day in the earlier month and take its last one: 31 May gives
// 30 April, and 29 February 2024 gives 28 February 2023. IntoLastYear goes back over New Year, and
// ThreeYears takes several years at once.
INSTANTIATE_TEST_SUITE_P(
    Months, CongregationsListMonthsTest,
    ::testing::Values(CongregationsListMonthsCase{"EndOfMay", QDate(2024, 5, 31), 1, QDate(2024, 4, 30)},
                      CongregationsListMonthsCase{"LeapDay", QDate(2024, 2, 29), 12, QDate(2023, 2, 28)},
                      CongregationsListMonthsCase{"IntoLastYear", QDate(2024, 1, 15), 2, QDate(2023, 11, 15)},
                      CongregationsListMonthsCase{"ThreeYears", QDate(2024, 3, 10), 36, QDate(2021, 3, 10)}),
    [](const auto& each) { return std::string(each.param.name); });

TEST_F(CongregationsListTest, DateChecksSortTheTalksByTheLocalHistory) {
    addCongregation(QStringLiteral("North"));
    addSpeaker(QStringLiteral("North"), QStringLiteral("Ann"));
    addSpeaker(QStringLiteral("North"), QStringLiteral("Bob"));
    // One month back from 10 March 2024: 10 February, midnight.
    addTitle(1, QStringLiteral("Given on the cut-off"));
    addTitle(2, QStringLiteral("Booked"));
    // There is no title for talk 3. It stays among Ann's talks, while talk 4, which has a title
    // but was never heard, counts as old.
    addTitle(4, QStringLiteral("Never heard"));
    // Cy of South gave this talk, not Ann, yet it decides where talk 1 goes in her list: the talks
    // are sorted by when they were heard here, whoever gave them.
    addHomeTalk(QDate(2024, 2, 10), QStringLiteral("South"), QStringLiteral("Cy"), 1);
    addHomeTalk(QDate(2024, 4, 7), QStringLiteral("North"), QStringLiteral("Ann"), 2);
    for (int number : {1, 2, 3, 4})
        addSpeakerTalk(QStringLiteral("North"), QStringLiteral("Ann"), number);
    auto setup = setupOf(2, {QStringLiteral("North")});
    setup->CheckDates = true;
    setup->NumMonths = 1;
    auto document = load(std::move(setup));
    EXPECT_EQ(MessageTexts(messages()), QStringList());
    const CCongregationListRow& row = congregation(*document, 0);
    ASSERT_EQ(row.Speakers.size(), 2u);
    const CCongregationSpeakerRecord& ann = *row.Speakers[0];
    // Talk 2 is booked for 7 April and so is not old. Talk 1 was given on 10 February, the cut-off
    // itself, and a date equal to the cut-off is already old.
    EXPECT_EQ(ann.Talks, (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(ann.OldTalks, (QStringList{QStringLiteral("1"), QStringLiteral("4")}));
    // The booking in April also counts as Ann's last talk, so she is not marked as not heard. Bob
    // has no home talk at all: he is marked, and his last date is the zero date of a record.
    EXPECT_EQ(ann.NotHeard, 0);
    EXPECT_EQ(ann.LastTalkNumber, QStringLiteral("2"));
    EXPECT_EQ(ann.LastGiven.date(), QDate(2024, 4, 7));
    const CCongregationSpeakerRecord& bob = *row.Speakers[1];
    EXPECT_EQ(bob.Speaker, QStringLiteral("Bob"));
    EXPECT_EQ(bob.NotHeard, 1);
    EXPECT_TRUE(bob.LastTalkNumber.isEmpty());
    EXPECT_EQ(bob.LastGiven, ZeroRecordDate());
    // 7, Ann 2 + 1 + 1 + 2 + 1, Bob 2 + 1 + 1.
    EXPECT_EQ(document->GetLineCount(), 7 + 7 + 4);
}

TEST_F(CongregationsListTest, BookedDatesTakeTheirPlaceInTheSortByLastInvited) {
    // By the stored dates Booked, 1 June 2023, is earlier than Invited, 7 January 2024. The home
    // talk of 14 April 2024 replaces the first date and turns the two round.
    addCongregation(QStringLiteral("Booked"), false, QDate(2023, 6, 1));
    addCongregation(QStringLiteral("Invited"), false, QDate(2024, 1, 7));
    addCongregation(QStringLiteral("Never"));
    exec(QStringLiteral("UPDATE Congregations SET [Time]='' WHERE Congregations='Never'"));
    addHomeTalk(QDate(2024, 4, 14), QStringLiteral("Booked"), QStringLiteral("Ann"));
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("CustomTimeFormat"), 1);
    auto setup = setupOf(0);
    setup->SortByCongregation = false;
    setup->SortByLastInvited = true;
    setup->SortAscending = false;
    setup->ShowBooked = true;
    auto document = load(std::move(setup));
    ASSERT_EQ(document->GetRowCount(), 3);
    // A congregation without a date sorts as if it were later than the dated ones, so it comes
    // first in descending order and last in the ascending report below.
    EXPECT_EQ(congregation(*document, 0).Congregation, QStringLiteral("Never"));
    EXPECT_EQ(congregation(*document, 1).Congregation, QStringLiteral("Booked"));
    EXPECT_EQ(congregation(*document, 1).Booked, 1);
    EXPECT_EQ(congregation(*document, 1).LastInvited.date(), QDate(2024, 4, 14));
    EXPECT_EQ(congregation(*document, 2).Congregation, QStringLiteral("Invited"));
    EXPECT_EQ(congregation(*document, 2).Booked, 0);

    CLumevoView view(*document);
    view.OnInitialUpdate();
    const CGridCtrl& grid = *view.Grid();
    EXPECT_EQ(grid.GetColumnCount(), 4);
    EXPECT_EQ(grid.GetItemText(0, 1), QString());
    EXPECT_EQ(grid.GetItemText(0, 3), QStringLiteral("???"));
    EXPECT_EQ(grid.GetItemText(1, 1), QStringLiteral("[X] ") + app().FormatReportDate(QDate(2024, 4, 14)));
    EXPECT_EQ(grid.GetItemText(2, 1), QStringLiteral("[ ] ") + app().FormatReportDate(QDate(2024, 1, 7)));

    // setupOf already sorts upwards, so just the kind of sorting is changed. The report must now
    // begin with Invited and end with Never.
    auto ascending = setupOf(0);
    ascending->SortByCongregation = false;
    ascending->SortByLastInvited = true;
    ascending->ShowBooked = true;
    auto up = load(std::move(ascending));
    ASSERT_EQ(up->GetRowCount(), 3);
    EXPECT_EQ(congregation(*up, 0).Congregation, QStringLiteral("Invited"));
    EXPECT_EQ(congregation(*up, 2).Congregation, QStringLiteral("Never"));
}

TEST_F(CongregationsListTest, RefreshingClearsTheRowsByTheirModeAndLoadsAnew) {
    addTitle(15, QStringLiteral("Fifteen"));
    // Talk 15 has no speakers at the first load. One row with Ann after the refresh shows both
    // halves: old rows left in place would make two, and rows not read again would have no
    // speaker.
    auto document = load(setupOf(1, {QStringLiteral("15")}));
    ASSERT_EQ(document->GetRowCount(), 1);
    addSpeakerTalk(QStringLiteral("North"), QStringLiteral("Ann"), 15);
    document->RefreshReport(false);
    ASSERT_EQ(document->GetRowCount(), 1);
    EXPECT_EQ(talk(*document, 0).Speakers, QStringList{QStringLiteral("Ann")});
}

// --- Grid --------------------------------------------------------------------------------

struct CongregationsListJoinCase {
    const char* name;
    int items;
    // The number of items expected on each line, in order.
    QList<int> lineSizes;
};

// JoinInLines is static and needs no document, so this test does without the database fixture.
class CongregationsListJoinTest : public ::testing::TestWithParam<CongregationsListJoinCase> {};

TEST_P(CongregationsListJoinTest, JoinsFifteenToALine) {
    QStringList items;
    for (int i = 1; i <= GetParam().items; ++i)
        items << QString::number(i);
    // The old line must be gone afterwards: the function replaces the contents of lines and does
    // not add to them. With no items the list ends up empty, without a blank line.
    QStringList lines{QStringLiteral("old")};
    CLumevoView::JoinInLines(items, lines, 15);
    QList<int> sizes;
    for (const QString& line : lines)
        sizes << int(line.split(QStringLiteral(", ")).size());
    EXPECT_EQ(sizes, GetParam().lineSizes);
    // Joining the lines again must give the whole list back. This shows that nothing is lost or
    // moved and that no line ends with a separator of its own.
    EXPECT_EQ(lines.join(QStringLiteral(", ")), items.join(QStringLiteral(", ")));
}

// Thirty items must fill two lines and not start an empty third; the thirty-first opens it.
INSTANTIATE_TEST_SUITE_P(Talks, CongregationsListJoinTest,
                         ::testing::Values(CongregationsListJoinCase{"None", 0, {}},
                                           CongregationsListJoinCase{"One", 1, {1}},
                                           CongregationsListJoinCase{"Thirty", 30, {15, 15}},
                                           CongregationsListJoinCase{"ThirtyOne", 31, {15, 15, 1}}),
                         [](const auto& each) { return std::string(each.param.name); });

TEST_F(CongregationsListTest, TalkNumbersShowTheirSpeakersAndNoneWithSeparatorsBetweenAndAfter) {
    addTitle(15, QStringLiteral("Fifteen"));
    addTitle(27, QStringLiteral("Twenty-seven"));
    addSpeakerTalk(QStringLiteral("West"), QStringLiteral("Ann"), 15);
    addSpeakerTalk(QStringLiteral("East"), QStringLiteral("Bob"), 15);
    auto document = load(setupOf(1, {QStringLiteral("15"), QStringLiteral("27")}));
    CLumevoView view(*document);
    view.OnInitialUpdate();
    EXPECT_EQ(gridLines(*view.Grid()),
              (QStringList{"LabelTalkNo|15|Fifteen", "||", "LabelSpeakers|Bob|East", "|Ann|West", "||",
                           "|LabelRecSep|", "||", "LabelTalkNo|27|Twenty-seven", "||",
                           "LabelSpeakers|LabelNone|", "||", "|LabelRecSep|", "||"}));

    // A single talk has nothing to be separated from, so its three lines stand without a separator
    // at the end.
    auto single = load(setupOf(1, {QStringLiteral("27")}));
    CLumevoView singleView(*single);
    singleView.OnInitialUpdate();
    EXPECT_EQ(gridLines(*singleView.Grid()),
              (QStringList{"LabelTalkNo|27|Twenty-seven", "||", "LabelSpeakers|LabelNone|"}));
}

TEST_F(CongregationsListTest, CongregationsShowTheirSpeakersAndTalksAndMarkThoseNotHeard) {
    addCongregation(QStringLiteral("North"), false, QDate(2023, 5, 7));
    exec(QStringLiteral("UPDATE Congregations SET Coordinator='Cy', Notes='Call first'"));
    addSpeaker(QStringLiteral("North"), QStringLiteral("Ann"));
    addSpeaker(QStringLiteral("North"), QStringLiteral("Bob"));
    // Thirty-one favourites fill two lines of fifteen and leave one over, in the favourites and
    // again in the available talks.
    for (int number = 1; number <= 31; ++number)
        addSpeakerTalk(QStringLiteral("North"), QStringLiteral("Ann"), number, 1);
    addSpeakerTalk(QStringLiteral("North"), QStringLiteral("Bob"), 40);
    addTitle(40, QStringLiteral("Forty"), QDate(2020, 1, 5));
    addHomeTalk(QDate(2024, 2, 4), QStringLiteral("North"), QStringLiteral("Ann"), 7);
    // Twelve months before 10 March 2024 is 10 March 2023. Ann's talk of February 2024 lies after
    // it and Bob's of January 2023 before it, so the date check should mark Bob alone.
    addHomeTalk(QDate(2023, 1, 8), QStringLiteral("North"), QStringLiteral("Bob"), 40);

    auto plain = load(setupOf(2, {QStringLiteral("North")}));
    CLumevoView plainView(*plain);
    plainView.OnInitialUpdate();
    const QStringList plainLines = gridLines(*plainView.Grid());
    EXPECT_EQ(plainLines.mid(0, 9),
              (QStringList{"LabelCong|North", "LabelCoord|Cy",
                           "LabelInvited|" + app().FormatReportDate(QDate(2023, 5, 7)), "LabelTime|10 AM",
                           "LabelNotes|Call first", "|", "LabelSpeakers|", "Ann|", "LabelNotes|"}));
    // Fourteen separators make fifteen talks. The favourites take rows 9 to 11, with the label in
    // the first of them and 31 alone in the last, so the available talks begin in row 12.
    EXPECT_EQ(plainLines.value(9).count(QStringLiteral(", ")), 14);
    EXPECT_TRUE(plainLines.value(9).startsWith(QStringLiteral("LabelFavTalks|1, 2,")));
    EXPECT_EQ(plainLines.value(11), QStringLiteral("|31"));
    EXPECT_TRUE(plainLines.value(12).startsWith(QStringLiteral("LabelAvailTalks|1, 2,")));
    // Without the date check nobody is marked as not heard and no last talk is shown, although the
    // home talks are in the database. The speaker's name then has the same weight as the other
    // rows.
    EXPECT_FALSE(plainLines.join(QLatin1Char('\n')).contains(QStringLiteral("LabelNotHeard")));
    EXPECT_FALSE(plainLines.join(QLatin1Char('\n')).contains(QStringLiteral("LabelLastTalkNo")));
    EXPECT_EQ(plainView.Grid()->GetItemFont(7, 0).weight(), plainView.Grid()->GetItemFont(0, 0).weight());
    EXPECT_EQ(plain->GetLineCount(), plainView.Grid()->GetRowCount());

    auto setup = setupOf(2, {QStringLiteral("North")});
    setup->CheckDates = true;
    setup->LabelNotHeard = QStringLiteral("Not heard in %d months");
    // The label has marks that printf would act on. Only %d may be replaced, here by 12, and %s
    // and %n must come out as they were typed.
    setup->LabelOldTalks2 = QStringLiteral("%s%n %d");
    auto checked = load(std::move(setup));
    CLumevoView view(*checked);
    view.OnInitialUpdate();
    const QStringList lines = gridLines(*view.Grid());
    const qsizetype bob = lines.indexOf(QStringLiteral("Bob|Not heard in 12 months"));
    // The rows after this one are found by counting from Bob's, so the test stops here if he is
    // not found.
    ASSERT_GE(bob, 0) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(view.Grid()->GetItemFont(int(bob), 0).weight(), QFont::Bold);
    // The last talk shows the date and, in brackets, the number of the talk. Talk 40 then stands
    // under the two labels for old talks, since both its title's date and Bob's home talk lie
    // before the cut-off.
    EXPECT_EQ(lines.value(bob + 2), "LabelLastTalkNo|" + app().FormatReportDate(QDate(2023, 1, 8)) + " (40)");
    EXPECT_EQ(lines.value(bob + 3), QStringLiteral("LabelOldTalks1|"));
    EXPECT_EQ(lines.value(bob + 4), QStringLiteral("%s%n 12|40"));
    EXPECT_EQ(lines.value(7), QStringLiteral("Ann|"));
    EXPECT_NE(view.Grid()->GetItemFont(7, 0).weight(), QFont::Bold);
    // The last talk takes row 9, where the favourites began in the report without the date check.
    EXPECT_EQ(lines.value(9), "LabelLastTalkNo|" + app().FormatReportDate(QDate(2024, 2, 4)) + " (7)");
}

TEST_F(CongregationsListTest, FiveCongregationsWithoutSpeakersKeepTheirLastRows) {
    const QStringList names = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                               QStringLiteral("D"), QStringLiteral("E")};
    for (const QString& name : names)
        addCongregation(name);
    auto document = load(setupOf(2, names));
    // Eight lines for the first, three separating lines and eight for each other, two closing.
    EXPECT_EQ(document->GetLineCount(), 8 + 4 * 11 + 2);
    CLumevoView view(*document);
    view.OnInitialUpdate();
    const QStringList lines = gridLines(*view.Grid());
    // A congregation without speakers takes 8 lines and its separator 3, so the fifth begins in
    // row 4 * 11 = 44. Its heading for speakers is six rows further down, at 50, followed by the
    // line for none.
    EXPECT_EQ(lines.value(44), QStringLiteral("LabelCong|E"));
    EXPECT_EQ(lines.value(50), QStringLiteral("LabelSpeakers|"));
    EXPECT_EQ(lines.value(51), QStringLiteral("|LabelNone"));
    // The separator after the last congregation has a blank line before it and none after it, rows
    // 52 and 53. A count one too small would cut off this row.
    EXPECT_EQ(lines.last(), QStringLiteral("|LabelRecSep"));
    EXPECT_EQ(lines.size(), 54);
}

TEST_F(CongregationsListTest, ACongregationNeverInvitedShowsNoDate) {
    // 30 December 1899 is day zero of the OLE date type and stands for no date. The row must show
    // neither that day nor the [ ] of a date not booked, even with ShowBooked on.
    addCongregation(QStringLiteral("Never"), false, QDate(1899, 12, 30));
    auto simple = setupOf(0);
    simple->ShowBooked = true;
    auto document = load(std::move(simple));
    CLumevoView view(*document);
    view.OnInitialUpdate();
    EXPECT_EQ(gridLines(*view.Grid()), QStringList{QStringLiteral("Never|||10 AM")});
    auto byCongregation = load(setupOf(2, {QStringLiteral("Never")}));
    CLumevoView details(*byCongregation);
    details.OnInitialUpdate();
    // Row 2 is the one for the last invitation; its label stays and the value is empty.
    EXPECT_EQ(gridLines(*details.Grid()).value(2), QStringLiteral("LabelInvited|"));
}

TEST_F(CongregationsListTest, TwoCongregationsAreSeparatedAndClosedAndOneWithoutSpeakersSaysNone) {
    addCongregation(QStringLiteral("East"));
    addCongregation(QStringLiteral("West"));
    addSpeaker(QStringLiteral("West"), QStringLiteral("Ann"));
    auto document = load(setupOf(2, {QStringLiteral("East"), QStringLiteral("West")}));
    CLumevoView view(*document);
    view.OnInitialUpdate();
    const QStringList lines = gridLines(*view.Grid());
    // East has no speakers and takes rows 0 to 7. Rows 8 to 10 are a blank line, the separator and
    // another blank line, and West begins in row 11.
    EXPECT_EQ(lines.value(6), QStringLiteral("LabelSpeakers|"));
    EXPECT_EQ(lines.value(7), QStringLiteral("|LabelNone"));
    EXPECT_EQ(lines.value(9), QStringLiteral("|LabelRecSep"));
    EXPECT_EQ(lines.value(11), QStringLiteral("LabelCong|West"));
    // The row of "no speaker" takes the spare row of the end.
    EXPECT_EQ(lines.size(), document->GetLineCount());
    EXPECT_EQ(lines.last(), QStringLiteral("|LabelRecSep"));
}

// Not compared with anything: a picture of a report by congregations, for people to look at.
TEST_F(CongregationsListTest, ScreenshotOfAReportByCongregations) {
    addCongregation(QStringLiteral("North"), false, QDate(2023, 5, 7));
    addCongregation(QStringLiteral("South"));
    // There is no WHERE, so this has to come after both congregations are added to reach them
    // both.
    exec(QStringLiteral("UPDATE Congregations SET Coordinator='Cy Grey', Notes='Call after 6 PM'"));
    addSpeaker(QStringLiteral("North"), QStringLiteral("Ann Brown"));
    addSpeaker(QStringLiteral("North"), QStringLiteral("Bob White"));
    // Eighteen talks need a second line in the picture, and 7 and 14 are the favourites.
    for (int number = 1; number <= 18; ++number)
        addSpeakerTalk(QStringLiteral("North"), QStringLiteral("Ann Brown"), number, number % 7 == 0 ? 1 : 0);
    addSpeakerTalk(QStringLiteral("North"), QStringLiteral("Bob White"), 40);
    addTitle(40, QStringLiteral("Forty"), QDate(2020, 1, 5));
    addHomeTalk(QDate(2024, 2, 4), QStringLiteral("North"), QStringLiteral("Ann Brown"), 7);
    auto setup = setupOf(2, {QStringLiteral("North"), QStringLiteral("South")});
    setup->CheckDates = true;
    setup->ShowBooked = true;
    // Readable texts in place of the key names of setupOf. The order is that of Labels(i), and
    // there must be LabelCount of them, as the loop below takes one for each index.
    const QStringList labels{"Congregation:",
                             "Last Invited:",
                             "Coordinator:",
                             "Meeting Time:",
                             "Speakers:",
                             "Talk No.:",
                             "None",
                             "------------",
                             "Notes:",
                             "Last Talk Given:",
                             "Available Talks:",
                             "Favourite Talks:",
                             "Talks not heard",
                             "in %d months:",
                             "Not Available",
                             "Not heard in %d months"};
    for (int i = 0; i < CCongregationsSetup::LabelCount; ++i)
        *setup->Labels(i) = labels[i];
    auto document = load(std::move(setup));
    CLumevoView view(*document);
    view.resize(720, 640);
    view.OnInitialUpdate();
    view.show();
    // Lets the view be laid out and painted before the picture is taken.
    QApplication::processEvents();
    SaveScreenshot(view, QStringLiteral("congregations-list.png"));

    std::unique_ptr<CReportSetup> record;
    auto page = shownPage(record);
    control<QRadioButton>(*page, "byCongregations")->click();
    page->resize(640, 420);
    SaveScreenshot(*page, QStringLiteral("congregations-setup.png"));
    // The one check of this test: loading and showing must not have raised a message.
    EXPECT_EQ(MessageTexts(messages()), QStringList());
}

// Home talks of one speaker on the same day show the talk the date order puts first,
// whatever order they were written in and however the names are spelled.
TEST_F(CongregationsListTest, ASpeakersLastTalkOfEqualDatesIsTheOneTheDateOrderPutsFirst) {
    addCongregation(QStringLiteral("North"));
    for (const char* speaker : {"Ann", "Bob"})
        addSpeaker(QStringLiteral("North"), QLatin1String(speaker));
    // Ann has three talks on 4 June 2023, numbers 5, 9 and 3, one of them with her name and
    // congregation in other letter case. Bob has two on 8 January 2023, numbers 6 and 2. The older
    // talks of both must not be chosen.
    addHomeTalk(QDate(2023, 6, 4), QStringLiteral("North"), QStringLiteral("Ann"), 5);
    addHomeTalk(QDate(2022, 6, 4), QStringLiteral("North"), QStringLiteral("Ann"), 8);
    addHomeTalk(QDate(2023, 6, 4), QStringLiteral("NORTH"), QStringLiteral("ann"), 9);
    addHomeTalk(QDate(2023, 6, 4), QStringLiteral("North"), QStringLiteral("Ann"), 3);
    addHomeTalk(QDate(2021, 6, 4), QStringLiteral("North"), QStringLiteral("Ann"), 4);
    addHomeTalk(QDate(2023, 1, 8), QStringLiteral("North"), QStringLiteral("Bob"), 6);
    addHomeTalk(QDate(2023, 1, 8), QStringLiteral("North"), QStringLiteral("Bob"), 2);
    addHomeTalk(QDate(2020, 1, 8), QStringLiteral("North"), QStringLiteral("Bob"), 7);
    // Talks 4 and 7 lose their dates, one for each speaker, so that rows without a date take part
    // in the choice as well.
    exec(QStringLiteral("UPDATE [Home Talks] SET [Last Given] = NULL WHERE [Talk Number] IN (4, 7)"));
    // Asks the database which row comes first. The statement orders by date alone, so among equal
    // dates the answer is the database's own, and a number written into the test would fix
    // something the statement does not promise. The speaker is set into the text, which is enough
    // for the plain names used here.
    const auto firstOf = [this](const QString& speaker) {
        CRecordset latest(app().GetDatabase());
        latest.Open(
            CRecordset::snapshot,
            QStringLiteral("SELECT [Talk Number] FROM [Home Talks] WHERE [Congregation] = 'North' AND "
                           "[Speaker] = '%1' ORDER BY [Last Given] DESC")
                .arg(speaker),
            CRecordset::readOnly);
        return latest.GetFieldValue(short(0));
    };
    auto setup = setupOf(2, {QStringLiteral("North")});
    setup->CheckDates = true;
    auto document = load(std::move(setup));
    CLumevoView view(*document);
    view.OnInitialUpdate();
    const QStringList lines = gridLines(*view.Grid());
    // The two speakers have different last dates, so the line of one cannot be taken for the line
    // of the other.
    EXPECT_TRUE(lines.contains("LabelLastTalkNo|" + app().FormatReportDate(QDate(2023, 6, 4)) + " (" +
                               firstOf(QStringLiteral("Ann")) + ")"))
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.contains("LabelLastTalkNo|" + app().FormatReportDate(QDate(2023, 1, 8)) + " (" +
                               firstOf(QStringLiteral("Bob")) + ")"))
        << lines.join(QLatin1Char('\n')).toStdString();
}

TEST_F(CongregationsListTest, OfferedTalksGoWithTheNamesTheDatabaseTakesAsEqual) {
    const QString north = QStringLiteral("North");
    addCongregation(north);
    // The escapes are the Kelvin sign, which looks like a K, a capital E with acute, and the
    // German sharp s. Simple comparisons in code and in a database may well differ on these.
    const QStringList speakers = {QStringLiteral("Ann"), QStringLiteral("\u212Aay"),
                                  QStringLiteral("\u00C9lan"), QStringLiteral("Stra\u00DFe")};
    for (const QString& speaker : speakers)
        addSpeaker(north, speaker);
    // Spellings that differ in case alone, by accents, by decomposition or not at all.
    const std::vector<std::pair<QString, QString>> offered = {
        {north, QStringLiteral("Ann")},         {QStringLiteral("NORTH"), QStringLiteral("aNN")},
        {north, QStringLiteral("Kay")},         {QStringLiteral("north"), QStringLiteral("KAY")},
        {north, QStringLiteral("\u00E9lan")},   {north, QStringLiteral("\u00C9LAN")},
        {north, QStringLiteral("Elan")},        {north, QStringLiteral("E\u0301lan")},
        {north, QStringLiteral("STRASSE")},     {north, QStringLiteral("STRA\u1E9EE")},
        {north, QStringLiteral("stra\u00DFe")}, {QStringLiteral("N\u00F6rth"), QStringLiteral("Ann")},
    };
    // The talk number is the place in the list above, from 1 to 12, so a number in a failure
    // message leads back to the spelling.
    int number = 1;
    for (const auto& [congregation, speaker] : offered)
        addSpeakerTalk(congregation, speaker, number++);
    // The expected talks come from the database, with the names bound as values and compared by
    // its own rules. The test therefore does not say which spellings are equal, just that the
    // loader must agree with the database.
    const auto databaseTalks = [this, &north](const QString& speaker) {
        CRecordset recordset(app().GetDatabase());
        recordset.Open(
            CRecordset::snapshot,
            QStringLiteral("SELECT [talkno] FROM [Congregation Speaker Talks] WHERE [congregation]=? "
                           "AND [speaker]=? ORDER BY [talkno]"),
            CRecordset::readOnly, {north, speaker});
        QStringList talks;
        for (; !recordset.IsEOF(); recordset.MoveNext())
            talks << recordset.GetFieldValue(short(0));
        return talks;
    };
    auto document = load(setupOf(2, {north}));
    ASSERT_EQ(document->GetRowCount(), 1);
    const CCongregationListRow& row = congregation(*document, 0);
    ASSERT_EQ(row.Speakers.size(), size_t(speakers.size()));
    for (const auto& speaker : row.Speakers)
        EXPECT_EQ(speaker->Talks, databaseTalks(speaker->Speaker)) << speaker->Speaker.toStdString();
    // Guards against a test that passes because both sides are empty. The name with the Kelvin
    // sign must find talks 3 and 4, which were stored under Kay and KAY with an ordinary K.
    EXPECT_EQ(databaseTalks(QStringLiteral("\u212Aay")), (QStringList{"3", "4"}));
}

TEST_F(CongregationsListTest, OfferedTalksComeInTheDatabasesNumberOrder) {
    const QString north = QStringLiteral("North");
    addCongregation(north);
    addSpeaker(north, QStringLiteral("Ann"));
    addSpeaker(north, QStringLiteral("Bob"));
    // Numbers stored out of order, twice over, none, and numbers that are no whole number.
    const std::vector<std::vector<QVariant>> cases = {
        {30, 4, 17, 4, 112, 1},
        {QVariant(), 9, QVariant(), 2, 9},
        {12, QStringLiteral("7b"), 3, 2.5, QStringLiteral("10"), QVariant()},
    };
    // Favourites are stored below as -1 and other talks as 0. Comparing with 0 leaves the
    // favourites; comparing with 2, which neither value equals, lets through every row, so one
    // statement serves both lists.
    const auto databaseTalks = [this, &north](const QString& speaker, bool favourites) {
        CRecordset recordset(app().GetDatabase());
        recordset.Open(
            CRecordset::snapshot,
            QStringLiteral("SELECT [talkno] FROM [Congregation Speaker Talks] WHERE [congregation]=? "
                           "AND [speaker]=? AND [Favourite]<>? ORDER BY [talkno]"),
            CRecordset::readOnly, {north, speaker, favourites ? 0 : 2});
        QStringList talks;
        for (; !recordset.IsEOF(); recordset.MoveNext())
            talks << recordset.GetFieldValue(short(0));
        return talks;
    };
    for (const std::vector<QVariant>& numbers : cases) {
        // Each case starts with no talks; those of the case before would otherwise mix with its
        // own.
        exec(QStringLiteral("DELETE FROM [Congregation Speaker Talks]"));
        for (size_t i = 0; i < numbers.size(); ++i) {
            // The third and sixth numbers go to Bob and the others to Ann, while the second,
            // fourth and sixth are favourites. In the first case Ann gets 30, 4, 4 and 112 with
            // both fours as favourites, and Bob gets 17 and 1 with 1 as favourite.
            const QString speaker = i % 3 == 2 ? QStringLiteral("Bob") : QStringLiteral("Ann");
            exec(QStringLiteral(
                     "INSERT INTO [Congregation Speaker Talks] ([congregation], [speaker], [talkno], "
                     "[Favourite]) VALUES (?, ?, ?, ?)"),
                 {north, speaker, numbers[i], i % 2 ? -1 : 0});
        }
        auto document = load(setupOf(2, {north}));
        ASSERT_EQ(document->GetRowCount(), 1);
        const CCongregationListRow& row = congregation(*document, 0);
        ASSERT_EQ(row.Speakers.size(), 2u);
        for (const auto& speaker : row.Speakers) {
            // The lists must match in order and in number of entries, so a talk stored twice stays
            // in twice, and a row without a number is treated as the database query gives it.
            EXPECT_EQ(speaker->Talks, databaseTalks(speaker->Speaker, false))
                << speaker->Speaker.toStdString();
            EXPECT_EQ(speaker->Favourites, databaseTalks(speaker->Speaker, true))
                << speaker->Speaker.toStdString();
        }
    }
}
