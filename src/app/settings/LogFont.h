#pragma once
#include <QColor>
#include <QFont>
#include <QString>

class QPaintDevice;

// A report font as the program keeps it: the fields of a Windows logical font
// that reports use. The height is minus the size in points until a device turns
// it into pixels (CalcFontHeight); a QFont is made only where text is drawn.
struct CLogFont {
    static constexpr quint8 DefaultPitchAndFamily = 0x22; // swiss family, variable pitch
    static constexpr int MaxFaceNameLength = 31;

    int lfHeight = 10;
    int lfWeight = 400;
    bool lfItalic = false;
    bool lfUnderline = false;
    quint8 lfPitchAndFamily = DefaultPitchAndFamily;
    QString lfFaceName = QStringLiteral("Arial");

    bool operator==(const CLogFont&) const = default;

    // The font with a height in device pixels (negative: the character height).
    QFont ToQFont(int deviceHeight) const;
};

// The device height of a size in points; 10 without a device.
int CalcFontHeight(int size, const QPaintDevice* device, double scale);

// Colours are stored as 32-bit values, red in the low byte, with the palette
// flag 0x02 in the top byte; the flag means nothing on screen.
QColor ColorFromStored(quint32 value);
quint32 StoredFromColor(const QColor& colour);
