#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Conversions between text and the bytes of a Windows code page (1250-1258 and
// the others the system's converters know). Code page 0, "the system's ANSI code
// page", is 1252 here.
class CCodePage {
public:
    // The code page actually used: 0 and code pages without a converter give 1252.
    static unsigned Resolve(unsigned codePage);
    static bool IsAvailable(unsigned codePage);

    // A character the code page lacks becomes "?", as the Windows converter
    // does; Qt's own converter would write 0x1A.
    static QByteArray Encode(QStringView text, unsigned codePage);
    static QString Decode(QByteArrayView bytes, unsigned codePage);
    // Whether every character of the text survives the trip through the code
    // page (no "?" and no look-alike put in its place).
    static bool CanEncode(QStringView text, unsigned codePage);
};
