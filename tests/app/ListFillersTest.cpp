/*
 * Runs the fillers for combo boxes and string lists against a small test database that is set up
 * for each test. They fetch speakers by kind, brothers by duty column, the speakers of one
 * congregation and the talk categories. Two parameterised suites compare both targets of a filler
 * in one go. The recorded message requests tell a plain empty result, which stays silent, from a
 * refused column or a database error, which shows an error message.
 */
#include "ListFillers.h"
#include "ScheduleFixture.h"

#include <QComboBox>

namespace {
// Texts in row order, so that comparing them checks the sorting as well.
QStringList Items(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

class ListFillersTest : public ScheduleDbTest {
protected:
    // The tables must exist before the rows go in. The three brothers cover reader only, chairman
    // only and both, with -1 for a set flag. They are inserted against the alphabet, so the sorted
    // names expected later cannot come from the order of insertion.
    void SetUp() override {
        ScheduleDbTest::SetUp();
        createSchema();
        fillBaseRows();
        execAll({
            QStringLiteral("INSERT INTO [Brothers] ([BrotherName], [BrotherChairman], [BrotherReader]) "
                           "VALUES ('Ray O''Reader', 0, -1)"),
            QStringLiteral("INSERT INTO [Brothers] ([BrotherName], [BrotherChairman], [BrotherReader]) "
                           "VALUES ('Carl Chair', -1, 0)"),
            QStringLiteral("INSERT INTO [Brothers] ([BrotherName], [BrotherChairman], [BrotherReader]) "
                           "VALUES ('Abe Both', -1, -1)"),
        });
    }
};

// Without withList the filler gets a null list, and the two list fields stay empty. The result is
// the return value of the filler.
struct KindCase {
    const char* kind;
    bool withList;
    QStringList presetList;
    QStringList expectedList;
    QStringList expectedCombo;
    const char* result;
};
// GoogleTest finds this overload by the type of the argument and prints the kind instead of the
// raw bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.kind;
}

class SpeakerKindTest : public ListFillersTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(SpeakerKindTest, FillsByKind) {
    const KindCase& c = GetParam();
    QComboBox combo;
    combo.addItem(QStringLiteral("stale"));
    QStringList list = c.presetList;
    // The return value is the first entry of the combo: "Len Local" after a fill, but still
    // "stale" for the unknown kind, which leaves the combo as it was.
    const QString first =
        app().FillListForSpeakerKind(c.withList ? &list : nullptr, &combo, QString::fromLatin1(c.kind));
    EXPECT_EQ(first, QString::fromUtf8(c.result));
    EXPECT_EQ(list, c.expectedList);
    EXPECT_EQ(Items(combo), c.expectedCombo);
    EXPECT_TRUE(messages().requests().isEmpty());
}

// Names are expected in alphabetical order. In the combined list Otto Outgoing therefore stands
// between the two local speakers, not after them.
const QStringList kLocalSpeakers{"Len Local", "Zed Local"};
const QStringList kAllSpeakers{"Len Local", "Otto Outgoing", "Zed Local"};
const QStringList kCongregations{"O'Brien Hill", "Saint Mary's"};

INSTANTIATE_TEST_SUITE_P(
    Fillers, SpeakerKindTest,
    ::testing::Values(
        KindCase{"LocalSpeaker", false, {}, {}, kLocalSpeakers, "Len Local"},
        KindCase{"AwaySpeaker", true, {"old"}, {"Otto Outgoing"}, {"Otto Outgoing"}, "Otto Outgoing"},
        KindCase{"LocalAndAwaySpeaker", true, {}, kAllSpeakers, kAllSpeakers, "Len Local"},
        KindCase{"Congregation", true, {}, kCongregations, kCongregations, "O'Brien Hill"},
        // Kinds compare without letter case; others leave the targets alone.
        KindCase{"localspeaker", true, {"keep"}, kLocalSpeakers, kLocalSpeakers, "Len Local"},
        KindCase{"Elders", false, {}, {}, {"stale"}, "stale"}),
    [](const ::testing::TestParamInfo<KindCase>& p) {
        // GoogleTest needs names that are unique within the suite and free of special characters.
        // The kind with its target gives, for example, LocalSpeakerCombo and localspeakerList.
        return std::string(p.param.kind) + (p.param.withList ? "List" : "Combo");
    });

TEST_F(ListFillersTest, LocalSpeakerKindWithoutLocalSpeakersGivesABlank) {
    exec(QStringLiteral("DELETE FROM [Congregation Speakers] WHERE [AwaySpeaker] = 0"));
    QComboBox combo;
    // The result is a single space rather than an empty string, although the combo itself gets no
    // entry.
    EXPECT_EQ(app().FillListForSpeakerKind(nullptr, &combo, QStringLiteral("LocalSpeaker")),
              QStringLiteral(" "));
    EXPECT_EQ(combo.count(), 0);
}

// The two flags are independent, so one call can put "(None)" into one target and leave it out of
// the other.
struct BrotherCase {
    const char* column;
    bool noneInCombo;
    bool noneInList;
    QStringList combo;
    QStringList list;
};
void PrintTo(const BrotherCase& c, std::ostream* os) {
    *os << c.column;
}

class BrothersByFlagTest : public ListFillersTest, public ::testing::WithParamInterface<BrotherCase> {};

TEST_P(BrothersByFlagTest, NoneGoesFirstWhereAsked) {
    const BrotherCase& c = GetParam();
    QComboBox combo;
    QStringList list{QStringLiteral("stale")};
    FillBrothersByFlag(&db(), QString::fromLatin1(c.column), &combo, &list, c.noneInCombo, c.noneInList);
    EXPECT_EQ(Items(combo), c.combo);
    EXPECT_EQ(list, c.list);
    EXPECT_TRUE(messages().requests().isEmpty());
}

// No brother has the host flag set, so that case shows "(None)" standing alone in both targets.
INSTANTIATE_TEST_SUITE_P(
    Fillers, BrothersByFlagTest,
    ::testing::Values(
        BrotherCase{"BrotherReader",
                    true,
                    false,
                    {"(None)", "Abe Both", "Ray O'Reader"},
                    {"Abe Both", "Ray O'Reader"}},
        BrotherCase{
            "BrotherChairman", false, true, {"Abe Both", "Carl Chair"}, {"(None)", "Abe Both", "Carl Chair"}},
        BrotherCase{"BrotherHost", true, true, {"(None)"}, {"(None)"}},
        BrotherCase{
            "BrotherReader", false, false, {"Abe Both", "Ray O'Reader"}, {"Abe Both", "Ray O'Reader"}}),
    [](const ::testing::TestParamInfo<BrotherCase>& p) {
        // The suffixes keep the two reader cases apart: BrotherReaderC and BrotherReader.
        return std::string(p.param.column) + (p.param.noneInCombo ? "C" : "") +
               (p.param.noneInList ? "L" : "");
    });

TEST_F(ListFillersTest, UnknownDutyColumnIsRefusedWithoutNone) {
    // The second name contains a closing bracket and would not stay one identifier between square
    // brackets. It has to be refused just like a column that does not exist.
    for (const QString& column :
         {QStringLiteral("BrotherJanitor"), QStringLiteral("BrotherReader]=0 OR [BrotherID")}) {
        // Forgets the message of the previous column, so that exactly one is expected in each
        // round.
        messages().clear();
        QComboBox combo;
        QStringList list;
        FillBrothersByFlag(&db(), column, &combo, &list, true, true);
        EXPECT_EQ(combo.count(), 0) << column.toStdString();
        EXPECT_TRUE(list.isEmpty());
        ASSERT_EQ(messages().requests().size(), 1);
        EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
    }
}

TEST_F(ListFillersTest, CongregationSpeakersWithAnApostrophe) {
    QComboBox combo;
    combo.addItem(QStringLiteral("stale"));
    EXPECT_TRUE(FillCongregationSpeakerList(&db(), QString::fromUtf8(kVisiting), &combo));
    EXPECT_EQ(Items(combo), (QStringList{"Adam Away", "Pat O'Neil"}));

    // An empty name, a null database and an unknown congregation each return false without a
    // message. The first two calls start from a filled combo and so also show that it is cleared.
    EXPECT_FALSE(FillCongregationSpeakerList(&db(), QString(), &combo));
    EXPECT_EQ(combo.count(), 0);
    combo.addItem(QStringLiteral("stale"));
    EXPECT_FALSE(FillCongregationSpeakerList(nullptr, QString::fromUtf8(kVisiting), &combo));
    EXPECT_EQ(combo.count(), 0);
    EXPECT_FALSE(FillCongregationSpeakerList(&db(), QStringLiteral("Nowhere"), &combo));
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(ListFillersTest, TalkCategories) {
    QComboBox combo;
    // Maps the category name to its code. The old entry must not outlive the fill.
    QMap<QString, QString> map{{QStringLiteral("stale"), QStringLiteral("XX")}};
    EXPECT_TRUE(FillTalkCategoryList(&db(), &combo, &map));
    EXPECT_EQ(Items(combo), (QStringList{"Faith", "Not Specified"}));
    EXPECT_EQ(map, (QMap<QString, QString>{{"Faith", "FA"}, {"Not Specified", "NS"}}));

    EXPECT_FALSE(FillTalkCategoryList(nullptr, &combo, &map));
    EXPECT_EQ(combo.count(), 0);
    EXPECT_TRUE(map.isEmpty());
}

TEST_F(ListFillersTest, DatabaseErrorIsShownAndReportedAsEmpty) {
    exec(QStringLiteral("DROP TABLE [Public Talk Categories]"));
    QComboBox combo;
    // The map is optional, and null leaves it out. The return value is the same as for an empty
    // table, so only the message tells a caller's user that the query failed.
    EXPECT_FALSE(FillTalkCategoryList(&db(), &combo, nullptr));
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
}
} // namespace
