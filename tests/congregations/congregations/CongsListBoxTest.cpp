/*
 * Checks the list box's two orders, by name and by last invited date, and that a new sort mode
 * takes effect at Resort(). The fixture owns the records and the list holds plain pointers to
 * them, so names() also verifies that text and record stay paired after sorting.
 */
#include "CongsListBox.h"
#include "CongregationRecord.h"
#include "TestEnvironment.h"

namespace {

class CongsListBoxTest : public TessaryTest {
protected:
    CCongregationRecord* add(const char* name, const QDate& invited) {
        auto record = std::make_unique<CCongregationRecord>();
        record->Congregation = QString::fromLatin1(name);
        record->LastInvited = QDateTime(invited, QTime(0, 0));
        m_records.push_back(std::move(record));
        m_list.AddCongregation(m_records.back().get());
        return m_records.back().get();
    }
    QStringList names() const {
        QStringList texts;
        for (int i = 0; i < m_list.count(); ++i) {
            texts << m_list.item(i)->text();
            EXPECT_EQ(m_list.GetRecord(i)->Congregation, texts.last());
        }
        return texts;
    }
    // Declared before m_list so that it is destroyed after it; the list must not outlive the
    // records it points to.
    std::vector<std::unique_ptr<CCongregationRecord>> m_records;
    CCongsListBox m_list;
};

TEST_F(CongsListBoxTest, EqualDatesGoByNameOrdinallyWhileTheNameOrderIgnoresCase) {
    add("alpha", QDate(2024, 1, 1));
    add("Zeta", QDate(2024, 1, 1));
    add("Early", QDate(2023, 1, 1));
    EXPECT_EQ(names(), (QStringList{"alpha", "Early", "Zeta"}));
    m_list.SetSortMode(1);
    m_list.Resort();
    // Early has the oldest date. The other two share theirs, so the character codes decide: 'Z' is
    // 90 and 'a' is 97.
    EXPECT_EQ(names(), (QStringList{"Early", "Zeta", "alpha"}));
    m_list.SetSortMode(0);
    m_list.Resort();
    EXPECT_EQ(names(), (QStringList{"alpha", "Early", "Zeta"}));
}

TEST_F(CongsListBoxTest, NeverInvitedComesFirstByDate) {
    add("Alpha", QDate(2020, 5, 1));
    add("Never", QDate(1899, 12, 30));
    m_list.SetSortMode(1);
    m_list.Resort();
    EXPECT_EQ(names().first(), QStringLiteral("Never"));
}

TEST_F(CongsListBoxTest, ResortKeepsTheSelection) {
    add("Alpha", QDate(2024, 1, 1));
    add("Beta", QDate(2020, 1, 1));
    m_list.SetCurSel(0);
    m_list.SetSortMode(1);
    // By date Beta (2020) comes before Alpha (2024), so the selected Alpha moves from row 0 to row
    // 1, and Resort() returns that new row.
    EXPECT_EQ(m_list.Resort(), 1);
    EXPECT_EQ(m_list.GetCurSel(), 1);
    EXPECT_EQ(m_list.item(1)->text(), QStringLiteral("Alpha"));
}

TEST_F(CongsListBoxTest, ResortWithoutSelectionOrItemsAnswersMinusOne) {
    EXPECT_EQ(m_list.Resort(), -1);
    add("Alpha", QDate(2024, 1, 1));
    add("Beta", QDate(2020, 1, 1));
    m_list.SetSortMode(1);
    EXPECT_EQ(m_list.Resort(), -1);
    EXPECT_EQ(m_list.GetCurSel(), -1);
}

TEST_F(CongsListBoxTest, SwitchingTheModeAloneMovesNothing) {
    add("Alpha", QDate(2024, 1, 1));
    add("Beta", QDate(2020, 1, 1));
    m_list.SetSortMode(1);
    EXPECT_EQ(m_list.GetSortMode(), 1);
    EXPECT_EQ(names(), (QStringList{"Alpha", "Beta"}));
}

TEST_F(CongsListBoxTest, ComparisonIsDateThenOrdinalName) {
    CCongregationRecord a, b;
    a.Congregation = QStringLiteral("a");
    b.Congregation = QStringLiteral("B");
    // The comparison takes pointers to record pointers, in the manner of a qsort callback.
    const CCongregationRecord* pa = &a;
    const CCongregationRecord* pb = &b;
    // Both dates are still unset and equal, so the names decide: 'a' (97) follows 'B' (66).
    EXPECT_GT(CompareCongregationsByLastInvited(&pa, &pb), 0);
    a.LastInvited = QDateTime(QDate(2000, 1, 1), QTime(9, 0));
    b.LastInvited = QDateTime(QDate(2000, 1, 1), QTime(10, 0));
    EXPECT_LT(CompareCongregationsByLastInvited(&pa, &pb), 0);
    // A null date sorts before a real one, so a now comes after b.
    b.LastInvited = QDateTime();
    EXPECT_GT(CompareCongregationsByLastInvited(&pa, &pb), 0);
    EXPECT_EQ(CompareCongregationsByLastInvited(&pa, &pa), 0);
}

} // namespace
