#pragma once
#include <QString>

// Words of a line of text as the report script language cuts them. The script
// parser offers these under its own name; the speaker entry dialog uses them to
// find the talk number at the caret.
class CTextTokens {
public:
    // The word of the text that contains or touches the position, words being
    // separated by any character of separators; start and end (exclusive) give
    // its place. A "CUSTOMDATE[...]" format belongs to its keyword whatever it
    // holds. Outside 0 to the text's length: an empty word, start and end -1.
    // inQuotes, when given, tells whether an odd number of double quotes stands
    // before the position.
    static QString GetTokenAtPosition(const QString& text, int position, const QString& separators,
                                      int* start, int* end, quint8* inQuotes = nullptr);
};
