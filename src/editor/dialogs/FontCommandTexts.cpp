/*
 * Compares the font dialog's choices with the attributes in force and writes font, colour and
 * alignment lines. An unchanged attribute yields only its keyword without a line break, while a
 * real change ends in CR LF, which lets a caller tell the two apart.
 */
#include "FontCommandTexts.h"

#include "ScriptParser.h"

namespace FontCommandTexts {

int AlignmentFlag(int alignment) {
    // Any choice other than 1 or 2 counts as left.
    return alignment == 1 ? 2 : alignment == 2 ? 4 : 1;
}

int AlignmentFromFlag(int flag) {
    return flag == 1 ? 0 : flag == 2 ? 1 : flag == 4 ? 2 : -1;
}

QString FontCommand(const FontChoice& choice, const QString& customLabel, const CLogFont& current,
                    int currentSize) {
    QString parts;
    // The face is written only if it differs and the list shows a real name, not an empty text or
    // the custom label.
    if (current.lfFaceName != choice.font.lfFaceName && !choice.fontText.isEmpty() &&
        choice.fontText != customLabel)
        parts += choice.fontText + QStringLiteral(", ");
    if (choice.sizeText != customLabel && currentSize != choice.size)
        parts += QString::number(choice.size) + QStringLiteral(", ");
    // Bold means a weight of exactly 700, so a change from 700 to 600 writes NOBOLD.
    const bool bold = choice.font.lfWeight == 700;
    if (bold && current.lfWeight != 700) parts += QStringLiteral("BOLD, ");
    if (!bold && current.lfWeight == 700) parts += QStringLiteral("NOBOLD, ");
    if (choice.font.lfItalic && !current.lfItalic) parts += QStringLiteral("ITALIC, ");
    if (!choice.font.lfItalic && current.lfItalic) parts += QStringLiteral("NOITALIC, ");
    if (choice.font.lfUnderline && !current.lfUnderline) parts += QStringLiteral("ULINE, ");
    if (!choice.font.lfUnderline && current.lfUnderline) parts += QStringLiteral("NOULINE, ");
    if (parts.isEmpty()) return QStringLiteral("FONT ");
    // Every part ends in a comma and a space; the last pair is removed, giving for example "FONT
    // Arial, 14, BOLD".
    parts.chop(2);
    return QStringLiteral("FONT ") + parts + QStringLiteral("\r\n");
}

QString ColourCommand(const QString& keyword, quint32 colour, quint32 current) {
    // The full values are compared, so colours that differ only in the top byte still produce a
    // line.
    if (colour == current) return keyword;
    // The keywords name the colour itself; the palette flag does not change it.
    const QString name = CScriptParser::GetColourName(colour & 0x00FFFFFF);
    return keyword + (name.isEmpty() ? FormatColourPercentages(colour) : name) + QStringLiteral("\r\n");
}

QString AlignCommand(int alignment, int currentFlags) {
    if (AlignmentFlag(alignment) == currentFlags) return QStringLiteral("ALIGN ");
    static const char* const names[] = {"LEFT", "CENTRE", "RIGHT"};
    const int index = alignment == 1 || alignment == 2 ? alignment : 0;
    return QStringLiteral("ALIGN ") + QString::fromLatin1(names[index]) + QStringLiteral("\r\n");
}

QString FormatColourPercentages(quint32 colour) {
    // Integer division truncates: 128 gives 12800 / 255 = 50, and only 255 reaches 100. Red is
    // taken from the lowest byte.
    const auto percent = [](quint32 component) { return int(component * 100 / 255); };
    return QStringLiteral("%1%, %2%, %3%")
        .arg(percent(colour & 0xFF))
        .arg(percent((colour >> 8) & 0xFF))
        .arg(percent((colour >> 16) & 0xFF));
}

} // namespace FontCommandTexts
