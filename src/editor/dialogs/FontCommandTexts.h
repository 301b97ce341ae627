#pragma once
#include "LogFont.h"

#include <QString>

// The lines the font dialog writes: each holds only what differs from the attributes in
// force before it, or is its bare keyword ("FONT ", "COLOUR ", ...) when nothing does.
namespace FontCommandTexts {

// What the font dialog's controls hold.
struct FontChoice {
    CLogFont font;     // the face, weight, italic and underline chosen
    QString fontText;  // the font list's text, empty without a selection
    QString sizeText;  // the size list's text
    int size = 12;     // the size list's number
    int alignment = 0; // 0 left, 1 centre, 2 right
    quint32 textColour = 0x02000000;
    quint32 bannerColour = 0x02FFFFFF;
    quint32 highlightColour = 0x02FFFFFF;
};

// The script's alignment flag of an alignment choice: 1 left, 2 centre, 4 right.
int AlignmentFlag(int alignment);
// The alignment choice of a flag; -1 for none.
int AlignmentFromFlag(int flag);

QString FontCommand(const FontChoice& choice, const QString& customLabel, const CLogFont& current,
                    int currentSize);
// "COLOUR ", "BANNER " or "HIGHLIGHT " and the colour's keyword or percentages.
QString ColourCommand(const QString& keyword, quint32 colour, quint32 current);
QString AlignCommand(int alignment, int currentFlags);
// Red, green and blue as "r%, g%, b%", each times 100 divided by 255, truncated.
QString FormatColourPercentages(quint32 colour);

} // namespace FontCommandTexts
