#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>
#include <QString>
#include <QStringView>

// Conversions between text and the bytes of a Windows code page (1250-1258, 65001
// for UTF-8, and the others the system's converters know). Code page 0 is "the
// system's ANSI code page": the one Windows gives the user's locale.
class CCodePage {
public:
    static constexpr unsigned Utf8 = 65001;

    // The code page actually used: 0 gives the system's, and code pages without a
    // converter give 1252.
    static unsigned Resolve(unsigned codePage);
    static bool IsAvailable(unsigned codePage);
    // The ANSI code page of the system's locale.
    static unsigned SystemAnsiCodePage();
    // The ANSI code page Windows gives a locale; 1252 for the languages it has none for.
    static unsigned AnsiCodePageFor(const QLocale& locale);

    // A character the code page lacks becomes "?", as the Windows converter
    // does; Qt's own converter would write 0x1A.
    static QByteArray Encode(QStringView text, unsigned codePage);
    static QString Decode(QByteArrayView bytes, unsigned codePage);
    // Whether every character of the text survives the trip through the code
    // page (no "?" and no look-alike put in its place).
    static bool CanEncode(QStringView text, unsigned codePage);
};
