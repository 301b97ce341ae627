/*
 * Checks the parsers that fill a command from the arguments of one keyword, called directly and
 * without the line parser in front of them. A table row gives a keyword, its arguments and the
 * expected command; LineParsersParse picks the parser, and LineParsersDescribe turns the fields
 * used by the command's type into one string to compare. Separate tests cover null commands,
 * colour names, assignments and tab markers, which one function builds and another reads back. The
 * expected strings contain packed flags and defaults, so changing one of those can affect many
 * rows.
 */
#include "ScriptParser.h"
#include "TestEnvironment.h"

namespace {

// The members a command's type uses, as one line of text.
QString LineParsersDescribe(const CScriptCommand& c) {
    const auto point = [](const QPoint& p) { return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y()); };
    // A chain of arg() calls fills the lowest marker left, even inside text put in by an earlier
    // call. A value holding a percent sign and a digit would therefore be altered, while date
    // formats such as %d or %Y pass through.
    switch (c.m_nType) {
    case SCRIPT_FONT:
        // The order is name, size, style bits, alignment, mask of the attributes that were set,
        // and parameter. The mask is what separates "switched off" from "not mentioned": NOBOLD
        // gives style 0 but mask 4.
        return QStringLiteral("FONT %1|%2|%3|%4|%5|%6")
            .arg(c.m_strName)
            .arg(c.m_nSize)
            .arg(c.m_nStyle)
            .arg(c.m_nAlign)
            .arg(c.m_wAttributeMask)
            .arg(c.m_strParameter);
    case SCRIPT_COMMENT:
        return QStringLiteral("COMMENT ") + c.m_strText;
    case SCRIPT_TEXT:
        return QStringLiteral("TEXT %1|%2|%3|%4")
            .arg(c.m_strText, c.m_strParameter)
            .arg(c.m_nKind)
            .arg(c.m_bHasExpressions);
    case SCRIPT_COLOUR:
        // toUpper() also changes the prefix, hence 0X in the expected rows. The lowest byte is
        // red, the next green, the third blue.
        return QStringLiteral("COLOUR %1|0x%2")
            .arg(c.m_nKind)
            .arg(c.m_crColour, 8, 16, QChar(u'0'))
            .toUpper();
    case SCRIPT_TAB:
        // Bit 0 of the flags marks an absolute tab, and the top three bits hold the alignment: 1
        // left, 2 centre, 4 right. After them come the expression, whether a SET measured the
        // tabs, the value and its units.
        return QStringLiteral("TAB %1|%2|%3|%4|%5|%6|%7")
            .arg(c.m_dwTabFlags & 1 ? "abs" : "rel")
            .arg(c.m_nCount)
            .arg(c.m_dwTabFlags >> 29)
            .arg(c.m_strValueExpression)
            .arg(c.m_bTabMeasured)
            .arg(c.m_dTabValue)
            .arg(c.Extra().m_strTabUnits);
    case SCRIPT_SEPARATOR:
        return QStringLiteral("SEPARATOR %1|%2").arg(c.m_nSize).arg(c.m_nStyle);
    case SCRIPT_BLANK:
        return QStringLiteral("BLANK %1|%2").arg(c.m_nCount).arg(c.m_strValueExpression);
    case SCRIPT_LINESPACING:
        return QStringLiteral("LINESPACING %1|%2").arg(c.m_nSize).arg(c.m_strValueExpression);
    case SCRIPT_LINE:
        // Each end of the line is a cell plus an offset from it, so four points are printed: from
        // cell, from offset, to cell, to offset.
        return QStringLiteral("LINE %1|%2|%3|%4|%5")
            .arg(c.m_nKind)
            .arg(point(c.Extra().m_ptFromCell), point(c.Extra().m_ptFromOffset), point(c.Extra().m_ptToCell),
                 point(c.Extra().m_ptToOffset));
    case SCRIPT_FIELD:
        // The parameter repeats the field name, and the text holds the custom date format or the
        // target variable.
        return QStringLiteral("FIELD %1|%2|%3|%4|%5")
            .arg(c.m_strName)
            .arg(c.m_nKind)
            .arg(c.m_strParameter, c.m_strText)
            .arg(c.m_bHasExpressions);
    case SCRIPT_DATE:
        return QStringLiteral("DATE %1|%2").arg(c.m_nKind).arg(c.m_strText);
    case SCRIPT_TALK_THEME:
        return QStringLiteral("TALK_THEME %1|%2|%3|%4")
            .arg(c.m_strName)
            .arg(c.m_nKind)
            .arg(c.m_nTalkNumber)
            .arg(c.m_strParameter);
    case SCRIPT_CONG_MEET_TIME:
        return QStringLiteral("CONG_MEET_TIME %1|%2").arg(c.m_strName, c.m_strText);
    default:
        return QStringLiteral("type %1").arg(c.m_nType);
    }
}

// What a newly made command shows: the parser left it untouched.
const char* const kLineParsersUntouched = "FONT |0|0|0|0|";

// Calls the keyword's parser the way the dispatcher will.
void LineParsersParse(CScriptCommand& command, const QString& keyword, const QString& arguments) {
    const ScriptValueMap variables{{"Speaker", "Smith"}};
    // These conditions are not chained with else, so a new keyword must meet just one of them, or
    // a second parser would run on the same command. A keyword that meets none leaves the command
    // as made, which describes itself as kLineParsersUntouched.
    if (keyword == "FONT") CScriptParser::ParseFont(&command, arguments);
    if (keyword == "IMAGE") CScriptParser::ParseImage(&command, arguments);
    if (keyword == "ALIGN") CScriptParser::ParseAlign(&command, arguments);
    // The congregation name, the two dates and the variables are fixed for all rows, so $Speaker
    // in a text argument becomes Smith.
    if (keyword == "TEXT" || keyword == "PARAGRAPH")
        CScriptParser::ParseText(&command, keyword, arguments, "Northside", "#2024 01 01#", "#2024 12 31#",
                                 &variables);
    if (keyword == "COLOUR") CScriptParser::ParseColour(&command, arguments);
    if (keyword == "HIGHLIGHT" || keyword == "NOHIGHLIGHT")
        CScriptParser::ParseHighlight(&command, keyword, arguments);
    if (keyword == "BANNER" || keyword == "NOBANNER")
        CScriptParser::ParseBanner(&command, keyword, arguments);
    if (keyword == "TAB") CScriptParser::ParseTab(&command, arguments);
    if (keyword == "SEPARATOR") CScriptParser::ParseSeparator(&command, arguments);
    if (keyword == "BLANK") CScriptParser::ParseBlank(&command, arguments);
    if (keyword == "LINESPACING") CScriptParser::ParseLineSpacing(&command, arguments);
    if (keyword == "LINE") CScriptParser::ParseLine(&command, arguments);
    // Takes FIELD itself and longer forms such as LONGDATE_FIELD. The date condition that follows
    // has to exclude them, because LONGDATE_FIELD contains DATE too.
    if (keyword.endsWith("FIELD"))
        CScriptParser::ParseField(&command, keyword, arguments, "Northside", &variables);
    if (keyword.contains("DATE") && !keyword.endsWith("FIELD"))
        CScriptParser::ParseDate(&command, keyword, arguments);
    if (keyword == "TALK_THEME") CScriptParser::ParseTalkTheme(&command, arguments, "Northside", &variables);
    if (keyword == "CONG_MEET_TIME") CScriptParser::ParseCongMeetTime(&command, arguments);
}

struct LineParsersCase {
    const char* name;
    const char* keyword;
    const char* arguments;
    const char* expected;
};

void PrintTo(const LineParsersCase& c, std::ostream* os) {
    *os << c.keyword << ' ' << c.arguments;
}

// Uses WithParamInterface and not TestWithParam, since the fixture base already brings
// GoogleTest's Test class and a second copy of it would be ambiguous.
class ScriptLineParsersTable : public TessaryTest, public ::testing::WithParamInterface<LineParsersCase> {};

TEST_P(ScriptLineParsersTable, FillsTheCommand) {
    const LineParsersCase& c = GetParam();
    // Made anew for each row, so that untouched fields show their defaults and nothing is left
    // over from another case.
    CScriptCommand command;
    LineParsersParse(command, QString::fromUtf8(c.keyword), QString::fromUtf8(c.arguments));
    EXPECT_EQ(LineParsersDescribe(command), QString::fromUtf8(c.expected));
}

// Names have to be unique within one table only, because the instantiation prefix separates the
// tables: both Font and Line have a row called Nothing.
std::string LineParsersCaseName(const ::testing::TestParamInfo<LineParsersCase>& info) {
    return info.param.name;
}

// Style and mask share the bits 1 italic, 2 underline and 4 bold; the mask adds 16 for alignment,
// 32 for size and 64 for name. "Arial, 12, BOLD" thus gives 64 + 32 + 4 = 100. The size keeps 8
// bits, so 300 becomes 300 - 256 = 44. A number counts as a size only when written plainly; 010
// and 10.5 are taken as names. The 32-character name is stored, but its mask bit stays clear.
const LineParsersCase kLineParsersFontCases[] = {
    {"NameSizeAndBold", "FONT", "Arial, 12, BOLD", "FONT Arial|12|4|0|100|"},
    {"NameSizeAndStyleBetweenBlanks", "FONT", "Arial 10 bold", "FONT Arial|10|4|0|100|"},
    {"NameWithBlanksThenSize", "FONT", "Times New Roman 12, italic", "FONT Times New Roman|12|1|0|97|"},
    {"NameEndingInANumber", "FONT", "Wingdings 2 12", "FONT Wingdings 2|12|0|0|96|"},
    {"BoldSwitchedOff", "FONT", "NOBOLD", "FONT |0|0|0|4|"},
    {"BlankBeforeComma", "FONT", "Arial ,12", "FONT Arial|12|0|0|96|"},
    {"DecimalIsAName", "FONT", "10.5", "FONT 10.5|0|0|0|64|"},
    {"LeadingZeroIsAName", "FONT", "010", "FONT 010|0|0|0|64|"},
    {"LaterItemsWin", "FONT", "italic, uline, noitalic", "FONT |0|2|0|3|"},
    {"SizeKeptIn8Bits", "FONT", "300", "FONT |44|0|0|32|"},
    {"LongNameStoredNotApplied", "FONT", "abcdefghijklmnopqrstuvwxyzabcdef",
     "FONT abcdefghijklmnopqrstuvwxyzabcdef|0|0|0|0|"},
    {"Nothing", "FONT", "", "FONT |0|0|0|0|"},
    {"AlignCenter", "ALIGN", "center", "FONT |0|0|2|16|"},
    {"AlignCentre", "ALIGN", "CENTRE", "FONT |0|0|2|16|"},
    {"AlignRightFirstWordOnly", "ALIGN", "right please", "FONT |0|0|4|16|"},
    {"AlignMiddleIsLeft", "ALIGN", "MIDDLE", "FONT |0|0|1|16|"},
    {"AlignNothingIsLeft", "ALIGN", "", "FONT |0|0|1|16|"},
};
INSTANTIATE_TEST_SUITE_P(Font, ScriptLineParsersTable, ::testing::ValuesIn(kLineParsersFontCases),
                         LineParsersCaseName);

// An image is stored as a font command named $IMAGE, with the scale in percent as its size; mask
// 96 is 64 + 32, name and size. A scale without a percent sign is a factor, so 1.5 gives 150, and
// the result is held between 10 and 250, with 100 when none is given. The scale must come before
// the quoted name, or the line becomes a comment. The prefix CURRENT is put in upper case, while
// the field name after it is kept.
const LineParsersCase kLineParsersImageCases[] = {
    {"PercentScale", "IMAGE", "50% \"logo.png\"", "FONT $IMAGE|50|0|0|96|logo.png"},
    {"FactorScale", "IMAGE", "1.5 \"logo.png\"", "FONT $IMAGE|150|0|0|96|logo.png"},
    {"ScaleRaisedTo10", "IMAGE", "5% \"a.png\"", "FONT $IMAGE|10|0|0|96|a.png"},
    {"ScaleCutTo250", "IMAGE", "300% \"a.png\"", "FONT $IMAGE|250|0|0|96|a.png"},
    {"HugeFactorCutTo250", "IMAGE", "1e300 \"a.png\"", "FONT $IMAGE|250|0|0|96|a.png"},
    {"CurrentField", "IMAGE", "\"curRENT.Photo\"", "FONT $IMAGE|100|0|0|96|CURRENT.Photo"},
    {"InnerQuotesDropped", "IMAGE", "\"my \"best\" logo\"", "FONT $IMAGE|100|0|0|96|my best logo"},
    {"ScaleAfterNameIsNoImage", "IMAGE", "\"logo.png\" 50%", "COMMENT IMAGE "},
    {"NoReference", "IMAGE", "50%", "COMMENT IMAGE "},
    {"TooShort", "IMAGE", "ab", "COMMENT IMAGE ab"},
};
INSTANTIATE_TEST_SUITE_P(Image, ScriptLineParsersTable, ::testing::ValuesIn(kLineParsersImageCases),
                         LineParsersCaseName);

// First comes the text with variables filled in, then the text as written. The next digit is 0 for
// TEXT and 1 for PARAGRAPH, and the last is 1 in the row where a variable was replaced.
// $EmptyString is left in place and not flagged.
const LineParsersCase kLineParsersTextCases[] = {
    {"VariableSubstituted", "TEXT", "\"Hello $Speaker\"", "TEXT Hello Smith|Hello $Speaker|0|1"},
    {"PlainParagraph", "PARAGRAPH", "plain", "TEXT plain|plain|1|0"},
    {"EmptyStringKeptForTheRun", "TEXT", "\"$EmptyString\"", "TEXT $EmptyString|$EmptyString|0|0"},
};
INSTANTIATE_TEST_SUITE_P(Text, ScriptLineParsersTable, ::testing::ValuesIn(kLineParsersTextCases),
                         LineParsersCaseName);

// The first number tells what is coloured: 1 text, 2 highlight, 4 banner. Percentages and
// hexadecimal values carry 02 in the top byte, named colours 00. For 100%, 50%, 0% the bytes are
// FF, 80 and 00 with red lowest, giving 0x020080FF; 110% is cut to FF. Input that cannot be read
// becomes black for COLOUR and white for HIGHLIGHT, both with 00 on top.
const LineParsersCase kLineParsersColourCases[] = {
    {"KeywordWithHyphen", "COLOUR", "light-red", "COLOUR 1|0X000000FF"},
    {"Percentages", "COLOUR", "100%, 50%, 0%", "COLOUR 1|0X020080FF"},
    {"Hexadecimal", "COLOUR", "#FF8000", "COLOUR 1|0X020080FF"},
    {"LowerCaseHexadecimal", "COLOUR", "#ff8000 and more", "COLOUR 1|0X020080FF"},
    {"PercentOver100", "COLOUR", "110%,0,0", "COLOUR 1|0X020000FF"},
    {"UnknownIsBlack", "COLOUR", "PINK", "COLOUR 1|0X00000000"},
    {"TwoPercentagesIsBlack", "COLOUR", "100%,50%", "COLOUR 1|0X00000000"},
    {"FourPartsIsBlack", "COLOUR", "1,2,3,4", "COLOUR 1|0X00000000"},
    {"LeadingZeroIsBlack", "COLOUR", "010%,0,0", "COLOUR 1|0X00000000"},
    {"ShortHexIsBlack", "COLOUR", "#FF80", "COLOUR 1|0X00000000"},
    {"BadHexIsBlack", "COLOUR", "#0G0000", "COLOUR 1|0X00000000"},
    {"NothingIsBlack", "COLOUR", "", "COLOUR 1|0X00000000"},
    {"HighlightUnknownIsWhite", "HIGHLIGHT", "PINK", "COLOUR 2|0X00FFFFFF"},
    {"HighlightYellow", "HIGHLIGHT", "yellow", "COLOUR 2|0X0000FFFF"},
    {"NoHighlightIsWhite", "NOHIGHLIGHT", "DARK_RED", "COLOUR 2|0X00FFFFFF"},
    {"BannerDarkBlue", "BANNER", "dark-blue", "COLOUR 4|0X00800000"},
    {"NoBannerIsWhite", "NOBANNER", "", "COLOUR 4|0X00FFFFFF"},
};
INSTANTIATE_TEST_SUITE_P(Colour, ScriptLineParsersTable, ::testing::ValuesIn(kLineParsersColourCases),
                         LineParsersCaseName);

// An equals sign or a bare number makes the tab absolute, an asterisk makes it relative. For
// absolute tabs, signs on both sides mean centre, only the front one right, only the back one
// left; relative tabs stay left. SET rows limit the value by its units: a count is at least 2,
// millimetres at most 200, and percent runs from 0.1 to 50. Units that are not known are read as a
// count, so "7 inches" becomes 7 COUNT.
const LineParsersCase kLineParsersTabCases[] = {
    {"Alone", "TAB", "", "TAB rel|1|1||0|1|COUNT"},
    {"AbsoluteCentre", "TAB", "<=5>", "TAB abs|1|2|5|0|1|COUNT"},
    {"AbsoluteRight", "TAB", "<=5", "TAB abs|1|4|5|0|1|COUNT"},
    {"AbsoluteLeft", "TAB", "=5>", "TAB abs|1|1|5|0|1|COUNT"},
    {"PlainNumber", "TAB", "5", "TAB abs|1|1|5|0|1|COUNT"},
    {"RelativeAlwaysLeft", "TAB", "<*3>", "TAB rel|1|1|3|0|1|COUNT"},
    {"Expression", "TAB", "=$col + 1", "TAB abs|1|1|$col + 1|0|1|COUNT"},
    {"SetMillimetres", "TAB", "SET 12 mm", "TAB rel|1|1||1|12|MILLIMETRES"},
    {"SetMillimetresLimited", "TAB", "SET 250 mm", "TAB rel|1|1||1|200|MILLIMETRES"},
    {"SetCountRaised", "TAB", "set 1", "TAB rel|1|1||1|2|COUNT"},
    {"SetPercentLimited", "TAB", "SET 60 %", "TAB rel|1|1||1|50|PERCENT"},
    {"SetPercentRaised", "TAB", "SET 0.05 pcent", "TAB rel|1|1||1|0.1|PERCENT"},
    {"SetDefault", "TAB", "SET default", "TAB rel|1|1||1|0|DEFAULT"},
    {"SetUnknownUnitsCount", "TAB", "SET 7 inches", "TAB rel|1|1||1|7|COUNT"},
    {"SetNothing", "TAB", "SET", "TAB rel|1|1||1|2|COUNT"},
};
INSTANTIATE_TEST_SUITE_P(Tab, ScriptLineParsersTable, ::testing::ValuesIn(kLineParsersTabCases),
                         LineParsersCaseName);

// A separator has a width and a style value that combines the style words; with no words these are
// 100 and 17, and a later word replaces an earlier one of its sort. The width keeps 8 bits, so 300
// becomes 44. BLANK leaves the count at 1 and puts the amount in the expression, without the
// asterisk. Line spacing is held in tenths: 1.5 gives 15. Text that is no number in range, such as
// 3 or $gap, is kept as an expression beside the default 10.
const LineParsersCase kLineParsersSpacingCases[] = {
    {"SeparatorItems", "SEPARATOR", "50%, THICK, DASH", "SEPARATOR 50|68"},
    {"SeparatorAlone", "SEPARATOR", "", "SEPARATOR 100|17"},
    {"SeparatorLastOfEachWins", "SEPARATOR", "dot, double, medium, wide, 30", "SEPARATOR 30|130"},
    {"SeparatorWidthIn8Bits", "SEPARATOR", "300", "SEPARATOR 44|17"},
    {"BlankCount", "BLANK", "*3", "BLANK 1|3"},
    {"BlankExpression", "BLANK", "$n", "BLANK 1|$n"},
    {"BlankAlone", "BLANK", "", "BLANK 1|"},
    {"SpacingNumber", "LINESPACING", "1.5", "LINESPACING 15|"},
    {"SpacingOutOfRange", "LINESPACING", "3", "LINESPACING 10|3"},
    {"SpacingDouble", "LINESPACING", "double", "LINESPACING 20|"},
    {"SpacingVariable", "LINESPACING", "$gap", "LINESPACING 10|$gap"},
    {"SpacingTwo", "LINESPACING", "2", "LINESPACING 20|"},
};
INSTANTIATE_TEST_SUITE_P(Spacing, ScriptLineParsersTable, ::testing::ValuesIn(kLineParsersSpacingCases),
                         LineParsersCaseName);

// After the style come x and y of the start, then x and y of the end. In the first row 1+5 is cell
// 1, offset 5, and 3-4 is cell 3, offset -4, while the minus in -2 belongs to the cell. The cells
// are therefore (1,-2) and (3,0), the offsets (5,0) and (-4,10). Two signs in a row read as plus.
// An unknown style or a missing coordinate leaves the command untouched, so no half-read line is
// stored.
const LineParsersCase kLineParsersLineCases[] = {
    {"Dotted", "LINE", "DOTTED, 1+5, -2, 3-4, 0+10", "LINE 1|(1,-2)|(5,0)|(3,0)|(-4,10)"},
    {"NoStyleIsSolid", "LINE", ", 1, 1, 2, 2", "LINE 0|(1,1)|(0,0)|(2,2)|(0,0)"},
    {"OnlyOneMinusIsNegative", "LINE", "dashed, 1++5, 0, 1--5, 1", "LINE 2|(1,0)|(5,0)|(1,1)|(5,0)"},
    {"UnknownStyle", "LINE", "WAVY, 1, 2, 3, 4", kLineParsersUntouched},
    {"MissingEnd", "LINE", "SOLID, 1, 2, 3", kLineParsersUntouched},
    {"EndWithoutLine", "LINE", "SOLID, 1, 2, 3, -", kLineParsersUntouched},
    {"Nothing", "LINE", "", kLineParsersUntouched},
};
INSTANTIATE_TEST_SUITE_P(Line, ScriptLineParsersTable, ::testing::ValuesIn(kLineParsersLineCases),
                         LineParsersCaseName);

// Field kinds are single bits: 1 plain, 4 long date, 8 custom date, 16 time, 32 variable. Date
// commands use 2 short, 4 long and 8 custom, then add 32 for the start or 64 for the end date, so
// LONGDATE_ENDDATE gives 4 + 64 = 68. Three question marks replace a format, target or date that
// is absent or empty. A theme written as a plain number has kind 1; 057 has kind 2 because of its
// leading zero, though its number is still 57.
const LineParsersCase kLineParsersDataCases[] = {
    {"QuotedField", "FIELD", "\"Name\" anything", "FIELD Name|1|Name||0"},
    {"UnquotedFieldIsTheRest", "FIELD", "Talk Title", "FIELD Talk Title|1|Talk Title||0"},
    {"OpenQuote", "FIELD", "\"Open", "FIELD Open|1|Open||0"},
    {"NoField", "FIELD", "", "FIELD |1|||0"},
    {"LongDateIgnoresTheRest", "LONGDATE_FIELD", "\"Given\" \"%Y\"", "FIELD Given|4|Given||0"},
    {"TimeField", "TIME_FIELD", "\"Time\"", "FIELD Time|16|Time||0"},
    {"CustomDateFormat", "CUSTOMDATE_FIELD", "\"Given\" \"%d %B\"", "FIELD Given|8|Given|%d %B|0"},
    {"CustomDateWithoutFormat", "CUSTOMDATE_FIELD", "\"Given\"", "FIELD Given|8|Given|???|0"},
    {"VariableTarget", "VARIABLE_FIELD", "\"Speaker\" \" $Speaker#LONGDATE \"",
     "FIELD Speaker|32|Speaker|$Speaker#LONGDATE|0"},
    {"VariableWithoutTarget", "VARIABLE_FIELD", "\"Speaker\"", "FIELD Speaker|32|Speaker|???|0"},
    {"ShortStart", "SHORTDATE_STARTDATE", "ignored", "DATE 34|"},
    {"LongEnd", "LONGDATE_ENDDATE", "", "DATE 68|"},
    {"ShortToday", "SHORTDATE", "", "DATE 2|"},
    {"CustomToday", "CUSTOMDATE_TODAY", "\"%Y\"", "DATE 8|%Y"},
    {"CustomQuotedFormat", "CUSTOMDATE", "\"%d %B\" rest", "DATE 8|%d %B"},
    {"CustomUnquotedFormat", "CUSTOMDATE", "%d %B", "DATE 8|%d %B"},
    {"CustomWithoutFormat", "CUSTOMDATE", "", "DATE 8|???"},
    {"CustomEndEmptyQuotes", "CUSTOMDATE_ENDDATE", "\"\"", "DATE 72|???"},
    {"ThemeNumber", "TALK_THEME", "57", "TALK_THEME 57|1|57|"},
    {"ThemeVariable", "TALK_THEME", "$n", "TALK_THEME $n|2|0|"},
    {"ThemeLeadingZero", "TALK_THEME", "057", "TALK_THEME 057|2|57|"},
    {"ThemeField", "TALK_THEME", "\"Talk No\"", "TALK_THEME Talk No|2|0|Talk No"},
    {"MeetTimeQuoted", "CONG_MEET_TIME", "\"North Hill\" \"#2024 03 01#\"",
     "CONG_MEET_TIME North Hill|#2024 03 01#"},
    {"MeetTimeUnquoted", "CONG_MEET_TIME", "  North 01/03/2024", "CONG_MEET_TIME North|01/03/2024"},
    {"MeetTimeOneWord", "CONG_MEET_TIME", "North", "CONG_MEET_TIME ???|???"},
    {"MeetTimeEmptyDate", "CONG_MEET_TIME", "\"A\" \"\"", "CONG_MEET_TIME A|???"},
};
INSTANTIATE_TEST_SUITE_P(Data, ScriptLineParsersTable, ::testing::ValuesIn(kLineParsersDataCases),
                         LineParsersCaseName);

TEST(ScriptLineParsersTest, ANullCommandIsLeftAlone) {
    CScriptParser::ParseFont(nullptr, "Arial");
    CScriptParser::ParseImage(nullptr, "50% \"a\"");
    CScriptParser::ParseTab(nullptr, "SET 1");
    CScriptParser::ParseLine(nullptr, "SOLID, 1, 1, 2, 2");
    CScriptParser::ParseField(nullptr, "FIELD", "Name");
    CScriptParser::ParseCongMeetTime(nullptr, "A B");
    // Getting here is the whole check: a parser that wrote through the null pointer would be
    // expected to end the test program first.
    SUCCEED();
}

TEST(ScriptLineParsersTest, ColourNames) {
    EXPECT_EQ(CScriptParser::GetColourName(0x00C0FF), QStringLiteral("ORANGE"));
    // The same orange with 02 in the top byte has no name, because the lookup compares the whole
    // value. Colours given in percent or hexadecimal therefore do not turn into names.
    EXPECT_EQ(CScriptParser::GetColourName(0x0200C0FF), QString());
    EXPECT_EQ(CScriptParser::GetColourName(0x000000), QStringLiteral("BLACK"));
    // This runs from name to colour only, so two names for one colour would not break it.
    for (const ScriptColourName& entry : ScriptColourNames) {
        QString word = QString::fromLatin1(entry.name);
        EXPECT_EQ(CScriptParser::ParseColourValue(word), entry.colour) << entry.name;
    }
    EXPECT_EQ(CScriptParser::PercentToColour(100, 50, 0), 0x020080FFu);
    QString pink = QStringLiteral("PINK");
    // The value parser reports an unknown word as InvalidColour. The fallback to black or white
    // seen in the COLOUR and HIGHLIGHT rows is not visible at this level.
    EXPECT_EQ(CScriptParser::ParseColourValue(pink), CScriptParser::InvalidColour);
}

struct LineParsersTabMarkerCase {
    const char* name;
    const char* relative;
    const char* alignment;
    const char* open;
    const char* close;
    const char* readBack; // what TAB makes of the markers around 5
};

void PrintTo(const LineParsersTabMarkerCase& c, std::ostream* os) {
    *os << c.relative << ' ' << c.alignment;
}

class ScriptTabMarkerTable : public ::testing::TestWithParam<LineParsersTabMarkerCase> {};

TEST_P(ScriptTabMarkerTable, GivesMarkersThatTabReadsBack) {
    const LineParsersTabMarkerCase& c = GetParam();
    QString open, close;
    CScriptParser::ParseTabAlignment(c.relative, c.alignment, open, close);
    EXPECT_EQ(open, QString::fromLatin1(c.open));
    EXPECT_EQ(close, QString::fromLatin1(c.close));
    CScriptCommand command;
    // Putting the markers around 5 and parsing the result checks writer and reader against each
    // other. ABS with CENTRE gives "<=" and ">", so ParseTab gets "<=5>" and reports alignment 2.
    CScriptParser::ParseTab(&command, open + u'5' + close);
    EXPECT_EQ(LineParsersDescribe(command), QString::fromLatin1(c.readBack));
}

// The words are compared exactly: lower-case rel and left give the same markers as two empty
// strings. FL gives the markers of LEFT.
const LineParsersTabMarkerCase kLineParsersTabMarkerCases[] = {
    {"AbsoluteLeft", "ABS", "LEFT", "<=", "", "TAB abs|1|4|5|0|1|COUNT"},
    {"AbsoluteRight", "ABS", "RIGHT", "=", ">", "TAB abs|1|1|5|0|1|COUNT"},
    {"NoAlignment", "", "", "=", ">", "TAB abs|1|1|5|0|1|COUNT"},
    {"AbsoluteCentre", "ABS", "CENTRE", "<=", ">", "TAB abs|1|2|5|0|1|COUNT"},
    {"FlowLeft", "ABS", "FL", "<=", "", "TAB abs|1|4|5|0|1|COUNT"},
    // A relative marker reads back as an absolute tab, as stored scripts print.
    {"RelativeReadsBackAbsolute", "REL", "", "", ">", "TAB abs|1|1|5|0|1|COUNT"},
    {"CaseMatters", "rel", "left", "=", ">", "TAB abs|1|1|5|0|1|COUNT"},
};
INSTANTIATE_TEST_SUITE_P(Markers, ScriptTabMarkerTable, ::testing::ValuesIn(kLineParsersTabMarkerCases),
                         [](const ::testing::TestParamInfo<LineParsersTabMarkerCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

TEST(ScriptLineParsersTest, AssignmentsAndComments) {
    // A variable name needs one dollar and at least one character after it, and may hold blanks
    // and underscores. A hyphen, a second dollar or a missing name turns the line into a comment.
    const struct {
        const char* line;
        int type;
    } cases[] = {{"$total = $total + 1", SCRIPT_ASSIGNMENT},
                 {"  $a b_c = 1", SCRIPT_ASSIGNMENT},
                 {"total = 1", SCRIPT_COMMENT},
                 {"$to-tal = 1", SCRIPT_COMMENT},
                 {"$ = 1", SCRIPT_COMMENT},
                 {"$$x = 1", SCRIPT_COMMENT}};
    for (const auto& c : cases) {
        CScriptCommand command;
        CScriptParser::ParseAssignment(&command, QString::fromUtf8(c.line));
        // The cases share one test, so the line is added to the message to show which of them
        // failed.
        EXPECT_EQ(command.m_nType, c.type) << c.line;
        // Both outcomes keep the line exactly as given, leading blanks included.
        EXPECT_EQ(command.m_strText, QString::fromUtf8(c.line));
    }
}

} // namespace
