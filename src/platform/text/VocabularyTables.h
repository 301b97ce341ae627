#pragma once
#include <QLatin1String>
#include <array>

// Constant tables shared by the script parser, the renderer, the condition
// dialogs and the report fonts. Compile-time constants, so they are ready
// before any code runs and need no initialisation order.

// The comparison operators of script conditions, parallel by operator number.
inline constexpr std::array<QLatin1String, 10> ConditionOperatorSymbols{
    QLatin1String("=="), QLatin1String("!="), QLatin1String("<<"), QLatin1String("<="), QLatin1String(">>"),
    QLatin1String(">="), QLatin1String("=*"), QLatin1String("##"), QLatin1String("#="), QLatin1String("=#"),
};

// The word forms keep a blank on each side, so " IS " is not found inside " ISNOT ".
inline constexpr std::array<QLatin1String, 10> ConditionOperatorWords{
    QLatin1String(" IS "),           QLatin1String(" ISNOT "),
    QLatin1String(" ISLESS "),       QLatin1String(" ISLESSOREQUAL "),
    QLatin1String(" ISMORE "),       QLatin1String(" ISMOREOREQUAL "),
    QLatin1String(" ISMULTIPLEOF "), QLatin1String(" CONTAINS "),
    QLatin1String(" STARTSWITH "),   QLatin1String(" ENDSWITH "),
};

// Value names of the two report fonts in the section "ReportFonts", indexed by
// font kind: 0 the general report font, 1 the font of the talk slips.
struct ReportFontSettingNameTable {
    std::array<QLatin1String, 2> colour;
    std::array<QLatin1String, 2> height;
    std::array<QLatin1String, 2> faceName;
    std::array<QLatin1String, 2> pitchAndFamily;
};

inline constexpr ReportFontSettingNameTable ReportFontSettingNames{
    {QLatin1String("GeneralFontColour"), QLatin1String("SlipsFontColour")},
    {QLatin1String("GeneralFontHeight"), QLatin1String("SlipsFontHeight")},
    {QLatin1String("GeneralFontName"), QLatin1String("SlipsFontName")},
    {QLatin1String("GeneralFontPandF"), QLatin1String("SlipsFontPandF")},
};
