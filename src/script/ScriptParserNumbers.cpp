/*
 * Reads numbers out of script text and writes them back. StringToDouble takes the longest number
 * at the start of a text and reports how far it got; IsNumeric builds on that count, while
 * IsNumberArgument and IsInteger walk the digits themselves and accept no fraction or exponent.
 * FormatNumber goes the other way, to at most four decimals.
 */
#include "ScriptParser.h"

#include "TextNumbers.h"

#include <QLocale>

namespace {
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

qsizetype skipDigits(const QString& text, qsizetype i) {
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return i;
}
} // namespace

double CScriptParser::StringToDouble(const QString& text, int* count) {
    if (count) *count = 0;
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    const qsizetype integerStart = i;
    i = skipDigits(text, i);
    qsizetype digits = i - integerStart;
    if (i < text.size() && text[i] == u'.') {
        const qsizetype fractionStart = ++i;
        i = skipDigits(text, i);
        digits += i - fractionStart;
    }
    // At least one digit on either side of the point is needed, so "." and "-" stop here with the
    // count still 0.
    if (digits == 0) return 0.0;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) ++j;
        const qsizetype exponentEnd = skipDigits(text, j);
        if (exponentEnd > j) i = exponentEnd; // "1e" reads as 1
    }
    QString number = text.mid(start, i - start);
    if (number.startsWith(u'+')) number.remove(0, 1);
    // Overflow gives an infinity, as the C library's reader does.
    const double value = QLocale::c().toDouble(number);
    // Counts from the start of the text, skipped blanks included; IsNumeric compares it with the
    // full size, so " 12" is numeric and "12 " is not.
    if (count) *count = int(i);
    return value;
}

bool CScriptParser::IsNumeric(const QString& text) {
    if (text.isEmpty()) return false;
    int count = 0;
    StringToDouble(text, &count);
    return count == text.size();
}

bool CScriptParser::IsNumberArgument(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    const qsizetype digitsStart = i;
    i = skipDigits(text, i);
    return i > digitsStart && i == text.size();
}

bool CScriptParser::IsInteger(const QString& text, bool allowMinus) {
    if (text.isEmpty()) return false;
    const qsizetype from = allowMinus && text.startsWith(u'-') ? 1 : 0;
    return skipDigits(text, from) == text.size();
}

double CScriptParser::ToNumber(const QString& text) {
    return StringToDouble(text);
}

int CScriptParser::ToInt(const QString& text) {
    return WideAtoi(text);
}

QString CScriptParser::FormatNumber(double value) {
    // Always ".": a number the script writes must read back as a number.
    QString text = QString::asprintf("%.4f", value);
    // Stops at the point, so zeros of the whole part survive: 100 gives "100.0000", then "100.",
    // then "100".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.') || text.endsWith(u',')) text.chop(1);
    return text;
}
