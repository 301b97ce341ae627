/*
 * Pins how named criteria values such as NextWeek, RangeStart or LocalCong turn into text for a
 * script, with and without the leading $. The lookups take the local value, the period and an
 * optional variable map as arguments, or find them in the current script run through the context
 * functions. Relative dates are counted from the test clock, which keeps the expected literals
 * fixed. The last tests cover date text read in a given locale and the filling of combo lists.
 */
#include "CriteriaValues.h"
#include "ScriptRunContext.h"
#include "TestEnvironment.h"

namespace {

class CriteriaValuesTest : public TessaryTest {
protected:
    void SetUp() override {
        TessaryTest::SetUp();
        // With today fixed at 15 January 2024, one week on is 22 January, one quarter on is 15
        // April and one year back is 15 January 2023.
        clock().set(QDateTime(QDate(2024, 1, 15), QTime(9, 30)));
    }
};

TEST_F(CriteriaValuesTest, DatesAreCountedFromToday) {
    const QString none;
    EXPECT_EQ(GetCriteriaValue(QStringLiteral("nextweek"), none, none, none, nullptr),
              QStringLiteral("#2024 01 22#"));
    EXPECT_EQ(GetCriteriaValue(QStringLiteral("NEXTWEEK"), none, none, none, nullptr),
              QStringLiteral("#2024 01 22#"));
    EXPECT_EQ(GetCriteriaValue(QStringLiteral("LastYear"), none, none, none, nullptr),
              QStringLiteral("#2023 01 15#"));
    EXPECT_EQ(GetCriteriaValue(QStringLiteral("NextQuarter"), none, none, none, nullptr),
              QStringLiteral("#2024 04 15#"));
    CArchiveDate date;
    // Index 2 moves one month ahead. The literal holds only the day, while the date output keeps
    // the clock's 09:30.
    EXPECT_EQ(GetCriteriaDateLiteral(2, &date, none, none), QStringLiteral("#2024 02 15#"));
    EXPECT_EQ(date, CArchiveDate::FromDateTime(QDateTime(QDate(2024, 2, 15), QTime(9, 30))));
    // Indexes 12 and -1 both give the error literal, and the second call shows that the date
    // pointer may be null on that path.
    EXPECT_EQ(GetCriteriaDateLiteral(12, &date, none, none), QStringLiteral("<ERROR>"));
    EXPECT_EQ(GetCriteriaDateLiteral(-1, nullptr, none, none), QStringLiteral("<ERROR>"));
    // The index lookup ignores case but needs the $, so the bare name gives -1.
    EXPECT_EQ(GetCriteriaVariableIndex(QStringLiteral("$nextWEEK")), 1);
    EXPECT_EQ(GetCriteriaVariableIndex(QStringLiteral("NextWeek")), -1);
}

TEST_F(CriteriaValuesTest, ThePeriodAndItsDefaults) {
    const QString none;
    // With no period given, the range runs from the start of 1900 to the end of 9999.
    EXPECT_EQ(GetCriteriaValue(QStringLiteral("RangeStart"), none, none, none, nullptr),
              QStringLiteral("#1900 01 01#"));
    EXPECT_EQ(GetCriteriaValue(QStringLiteral("RangeEnd"), none, none, none, nullptr),
              QStringLiteral("#9999 12 31#"));
    // A given start comes back as it stands, so the caller passes it in literal form already.
    EXPECT_EQ(
        GetCriteriaValue(QStringLiteral("rangestart"), none, QStringLiteral("#2024 03 01#"), none, nullptr),
        QStringLiteral("#2024 03 01#"));
    CArchiveDate untouched;
    // The mark 7 shows whether the call wrote to the date; for index 9 it must not.
    untouched.value = 7;
    GetCriteriaDateLiteral(9, &untouched, none, none);
    EXPECT_EQ(untouched.value, 7);
}

TEST_F(CriteriaValuesTest, EmptyStringAndVariables) {
    const QString none;
    const ScriptValueMap variables{{QStringLiteral("Speaker"), QStringLiteral("Smith")}};
    // The value is a single blank, not a string of length zero.
    EXPECT_EQ(GetCriteriaValue(QStringLiteral("EmptyString"), none, none, none, nullptr),
              QStringLiteral(" "));
    // GetCriteriaValue knows this name only without the $, and hands back text it does not know
    // unchanged.
    EXPECT_EQ(GetCriteriaValue(QStringLiteral("$EmptyString"), none, none, none, nullptr),
              QStringLiteral("$EmptyString"));
    EXPECT_EQ(GetCriteriaValue(QStringLiteral("Speaker"), none, none, none, &variables),
              QStringLiteral("Smith"));
    // Names from the map are matched by exact case, unlike the built-in ones, so speaker is not
    // found and comes back as itself.
    EXPECT_EQ(GetCriteriaValue(QStringLiteral("speaker"), none, none, none, &variables),
              QStringLiteral("speaker"));
    EXPECT_EQ(GetCriteriaValue(QStringLiteral("LocalCong"), QStringLiteral("North"), none, none, nullptr),
              QStringLiteral("North"));

    QString value;
    // This name counts as known, yet its value is the text as passed in, lower case included, and
    // not the blank that the bare name gives.
    EXPECT_TRUE(GetCriteriaVariableValue(QStringLiteral("$emptystring"), none, none, none, nullptr, value));
    EXPECT_EQ(value, QStringLiteral("$emptystring"));
    EXPECT_TRUE(GetCriteriaVariableValue(QStringLiteral("$NextWeek"), none, none, none, nullptr, value));
    EXPECT_EQ(value, QStringLiteral("#2024 01 22#"));
    EXPECT_TRUE(GetCriteriaVariableValue(QStringLiteral("$Speaker"), none, none, none, &variables, value));
    EXPECT_EQ(value, QStringLiteral("Smith"));
    // value still holds Smith from the call before, so the failed lookup has to clear it.
    EXPECT_FALSE(GetCriteriaVariableValue(QStringLiteral("$Other"), none, none, none, &variables, value));
    EXPECT_TRUE(value.isEmpty());
    // A null map means no variables, so the name found above is now unknown.
    EXPECT_FALSE(GetCriteriaVariableValue(QStringLiteral("$Speaker"), none, none, none, nullptr, value));

    EXPECT_TRUE(IsKnownVariable(QStringLiteral("$today"), none, none, none, nullptr));
    EXPECT_TRUE(IsKnownVariable(QStringLiteral("$Speaker"), none, none, none, &variables));
    EXPECT_FALSE(IsKnownVariable(QStringLiteral("$Other"), none, none, none, &variables));
    // Both name checks ignore case but differ on the prefix: the first refuses the $, the second
    // requires it.
    EXPECT_TRUE(IsCriteriaValueName(QStringLiteral("localcong")));
    EXPECT_FALSE(IsCriteriaValueName(QStringLiteral("$LocalCong")));
    EXPECT_TRUE(IsCriteriaVariableName(QStringLiteral("$LASTMONTH")));
    EXPECT_FALSE(IsCriteriaVariableName(QStringLiteral("LastMonth")));
}

TEST_F(CriteriaValuesTest, TheRunSuppliesTheContext) {
    QString value;
    // Outside a run there is no map, and the period falls back to its defaults.
    EXPECT_EQ(GetCriteriaContextMap(), nullptr);
    EXPECT_TRUE(GetContextCriteriaValue(QStringLiteral("RangeStart"), value));
    EXPECT_EQ(value, QStringLiteral("#1900 01 01#"));
    CScriptRunContext run;
    // The scope is opened before SetCriteriaContext and lives to the end of the test, so the
    // lookups below see North and the 2024 period.
    CScriptRunScope scope(run);
    SetCriteriaContext(QStringLiteral("North"), QStringLiteral("#2024 01 01#"),
                       QStringLiteral("#2024 12 31#"));
    EXPECT_TRUE(GetContextCriteriaValue(QStringLiteral("LocalCong"), value));
    EXPECT_EQ(value, QStringLiteral("North"));
    EXPECT_TRUE(GetContextCriteriaValue(QStringLiteral("RangeEnd"), value));
    EXPECT_EQ(value, QStringLiteral("#2024 12 31#"));
    // An unknown name returns false but leaves its own text in value, where
    // GetCriteriaVariableValue leaves it empty.
    EXPECT_FALSE(GetContextCriteriaValue(QStringLiteral("Speaker"), value));
    EXPECT_EQ(value, QStringLiteral("Speaker"));
}

TEST_F(CriteriaValuesTest, DateTextsBecomeLiterals) {
    CArchiveDate date;
    // British dates put the day first, so 05/03 is 5 March and not 3 May.
    const QLocale british(QStringLiteral("en_GB"));
    EXPECT_EQ(FormatDateTextAsLiteral(QStringLiteral("05/03/2024"), &date, british),
              QStringLiteral("#2024 03 05#"));
    EXPECT_EQ(date.value, CArchiveDate::ToOleDate(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(FormatDateTextAsLiteral(QStringLiteral("soon"), &date, british), QStringLiteral("<ERROR>"));
    // A bare number is not taken as a date, and the date pointer may be null here too.
    EXPECT_EQ(FormatDateTextAsLiteral(QStringLiteral("45322"), nullptr, british), QStringLiteral("<ERROR>"));
}

TEST_F(CriteriaValuesTest, ValueLists) {
    ScriptComboEntries combo;
    // The old entry shows that a fill replaces the list: it is not among the 14 names counted
    // below.
    combo.items << QStringLiteral("old");
    FillCriteriaValueCombo(combo, true, true);
    ASSERT_EQ(combo.items.size(), 14);
    EXPECT_EQ(combo.items.first(), QStringLiteral("LocalCong"));
    EXPECT_EQ(combo.items[4], QStringLiteral("NextWeek"));
    EXPECT_EQ(combo.items.last(), QStringLiteral("EmptyString"));
    // This fill also starts afresh, since adding to the 14 entries would give more than 27 only by
    // keeping them.
    FillCriteriaValueCombo(combo, false, false);
    EXPECT_EQ(combo.items.size(), 27);

    // The true flag drops the dynamic name localspeaker. One entry is left and becomes the
    // selection.
    FillComboFromArray(combo, {QStringLiteral("localspeaker"), QStringLiteral("Smith")}, true);
    EXPECT_EQ(combo.items, QStringList{QStringLiteral("Smith")});
    EXPECT_EQ(combo.selection, 0);
    // With nothing to select, the selection must go to -1 and not stay at the earlier 0.
    FillComboFromArray(combo, {}, false);
    EXPECT_TRUE(combo.items.isEmpty());
    EXPECT_EQ(combo.selection, -1);

    EXPECT_TRUE(IsDynamicListName(QStringLiteral("localspeaker")));
    EXPECT_TRUE(IsDynamicListName(QStringLiteral("Congregation")));
    EXPECT_FALSE(IsDynamicListName(QStringLiteral("$LocalSpeaker")));
}

} // namespace
