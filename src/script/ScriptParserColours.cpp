/*
 * Reads the colour argument of a script command and stores the colour on the command. The argument
 * is cut to one normalised word, which is then tried as a percentage triple, as # with six
 * hexadecimal digits or as a name from the table. What cannot be read becomes black in ParseColour
 * and white for highlight and banner, so a bad colour is replaced without a message.
 */
#include "ScriptParser.h"
#include "TextNumbers.h"

#include <algorithm>

// Red is in the lowest byte and blue in the highest, so YELLOW, red plus green, is 0x00FFFF. The
// values differ from one another, which lets GetColourName turn one back into its name.
const ScriptColourName ScriptColourNames[17] = {
    {"BLACK", 0x000000},       {"YELLOW", 0x00FFFF},      {"WHITE", 0xFFFFFF},
    {"DARK_RED", 0x000080},    {"DARK_GREEN", 0x008000},  {"BROWN", 0x008080},
    {"DARK_BLUE", 0x800000},   {"DARK_PURPLE", 0x800080}, {"DARK_CYAN", 0x808000},
    {"DARK_GREY", 0x808080},   {"LIGHT_GREY", 0xC0C0C0},  {"LIGHT_RED", 0x0000FF},
    {"LIGHT_GREEN", 0x00FF00}, {"LIGHT_BLUE", 0xFF0000},  {"LIGHT_PURPLE", 0xFF00FF},
    {"LIGHT_CYAN", 0xFFFF00},  {"ORANGE", 0x00C0FF},
};

namespace {
constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kBlack = 0x000000;

// One percentage of "r,g,b": an optional "%", then a whole number written canonically.
bool readColourPercent(QString part, quint8& percent) {
    if (part.endsWith(u'%')) part.chop(1);
    const int value = WideAtoi(part);
    // Writing the number back refuses "", "050" and "5x", whatever WideAtoi makes of them. A
    // larger number such as 150 is read and then held at 100.
    if (QString::number(value) != part) return false;
    percent = quint8(std::clamp(value, 0, 100));
    return true;
}

// Two hexadecimal digits exactly as "%02X" writes them, as a percentage.
bool readColourHexPair(const QString& pair, quint8& percent) {
    bool ok = false;
    const int value = pair.toInt(&ok, 16);
    if (!ok || value < 0 || value > 255 || QString::asprintf("%02X", value) != pair) return false;
    // Rounds down: 0x80 is 128 and gives 50, and 0x81 gives 50 too, so nearby hexadecimal colours
    // can end up as one.
    percent = quint8(value * 100 / 255);
    return true;
}

// The colour word of the arguments: its first word, upper-cased, "-" read as "_".
QString colourWord(const QString& arguments) {
    QString text = arguments;
    // Joins "10, 20, 30" to "10,20,30" first; the cut at the first space would otherwise leave
    // "10,".
    text.replace(QStringLiteral(" ,"), QStringLiteral(","));
    text.replace(QStringLiteral(", "), QStringLiteral(","));
    qsizetype end = 0;
    while (end < text.size() && text[end] != u' ' && text[end] != u'\t')
        ++end;
    return text.left(end).toUpper().replace(u'-', u'_');
}

quint32 colourOrDefault(const QString& arguments, quint32 fallback) {
    QString word = colourWord(arguments);
    const quint32 colour = CScriptParser::ParseColourValue(word);
    return colour == CScriptParser::InvalidColour ? fallback : colour;
}
} // namespace

quint32 CScriptParser::PercentToColour(quint8 red, quint8 green, quint8 blue) {
    // 256 and not 255 makes 50 percent come out as 0x80; 100 percent would give 256 and is held at
    // 255.
    const auto channel = [](quint8 percent) { return quint32(std::min(percent * 256 / 100, 255)); };
    return PaletteFlag | (channel(blue) << 16) | (channel(green) << 8) | channel(red);
}

// Names and hexadecimal digits are matched in upper case only, so the word must be normalised as
// colourWord does.
quint32 CScriptParser::ParseColourValue(QString& word) {
    const qsizetype commas = word.count(u',');
    if (commas == 2) {
        const QStringList parts = word.split(u',');
        quint8 red = 0, green = 0, blue = 0;
        if (!readColourPercent(parts[0], red) || !readColourPercent(parts[1], green) ||
            !readColourPercent(parts[2], blue))
            return InvalidColour;
        return PercentToColour(red, green, blue);
    }
    if (commas > 0) return InvalidColour;
    if (word.startsWith(u'#')) {
        quint8 red = 0, green = 0, blue = 0;
        if (word.size() != 7 || !readColourHexPair(word.mid(1, 2), red) ||
            !readColourHexPair(word.mid(3, 2), green) || !readColourHexPair(word.mid(5, 2), blue))
            return InvalidColour;
        return PercentToColour(red, green, blue);
    }
    for (const ScriptColourName& entry : ScriptColourNames)
        if (word == QLatin1String(entry.name)) return entry.colour;
    return InvalidColour;
}

QString CScriptParser::GetColourName(quint32 colour) {
    for (const ScriptColourName& entry : ScriptColourNames)
        if (entry.colour == colour) return QString::fromLatin1(entry.name);
    return QString();
}

void CScriptParser::ParseColour(CScriptCommand* command, const QString& arguments) {
    if (!command) return;
    command->SetColour(1, colourOrDefault(arguments, kBlack));
}

void CScriptParser::ParseHighlight(CScriptCommand* command, const QString& keyword,
                                   const QString& arguments) {
    if (!command) return;
    // NOHIGHLIGHT stores white without looking at the arguments.
    command->SetColour(2,
                       keyword == QLatin1String("NOHIGHLIGHT") ? kWhite : colourOrDefault(arguments, kWhite));
}

void CScriptParser::ParseBanner(CScriptCommand* command, const QString& keyword, const QString& arguments) {
    if (!command) return;
    command->SetColour(4, keyword == QLatin1String("NOBANNER") ? kWhite : colourOrDefault(arguments, kWhite));
}
