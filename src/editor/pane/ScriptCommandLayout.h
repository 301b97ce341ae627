#pragma once
#include <QString>

class IScriptTextMeasure;

// The tallest a script list item may be, in pixels.
inline constexpr int MaxScriptItemHeight = 255;

// The display text of a script line in the script list: clauses and conditions
// of LOOP, IF and LOOKUP_FIELD on display lines of their own, TEXT, PARAGRAPH,
// comments and VARIABLE_FIELD wrapped between words to the available width,
// continuation lines marked with "»", and the whole cut to the item height cap
// (ending in " …" then). Display lines are separated by line feeds.
QString FormatCommandText(const QString& itemText, const IScriptTextMeasure& measure, int availableWidth);
