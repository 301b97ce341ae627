/*
 * Picks a Windows code page and converts text to and from its bytes with Qt's converters. Encode
 * and Decode both pass the number through Resolve, which settles 0 and unavailable pages, and then
 * open the converter that converterName names. CanEncode runs the two one after the other and
 * compares.
 */
#include "CodePage.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {
// 1251 gives "windows-1251"; UTF-8 is the one page whose name does not follow from its number.
QByteArray converterName(unsigned codePage) {
    if (codePage == CCodePage::Utf8) return QByteArrayLiteral("UTF-8");
    return QByteArrayLiteral("windows-") + QByteArray::number(codePage);
}
} // namespace

unsigned CCodePage::AnsiCodePageFor(const QLocale& locale) {
    switch (locale.language()) {
    case QLocale::Albanian:
    case QLocale::Croatian:
    case QLocale::Czech:
    case QLocale::Hungarian:
    case QLocale::Polish:
    case QLocale::Romanian:
    case QLocale::Slovak:
    case QLocale::Slovenian:
    case QLocale::Bosnian:
        // Matters for languages written in two scripts: Bosnian gives 1251 in Cyrillic and 1250
        // otherwise.
        return locale.script() == QLocale::CyrillicScript ? 1251 : 1250;
    case QLocale::Serbian:
        // The default is the reverse of Bosnian's: without an explicit Latin script Serbian gives
        // 1251.
        return locale.script() == QLocale::LatinScript ? 1250 : 1251;
    case QLocale::Belarusian:
    case QLocale::Bulgarian:
    case QLocale::Kazakh:
    case QLocale::Kyrgyz:
    case QLocale::Macedonian:
    case QLocale::Mongolian:
    case QLocale::Russian:
    case QLocale::Tajik:
    case QLocale::Tatar:
    case QLocale::Ukrainian:
        return 1251;
    case QLocale::Greek:
        return 1253;
    case QLocale::Turkish:
        return 1254;
    case QLocale::Azerbaijani:
    case QLocale::Uzbek:
        return locale.script() == QLocale::CyrillicScript ? 1251 : 1254;
    case QLocale::Hebrew:
        return 1255;
    case QLocale::Arabic:
    case QLocale::Persian:
    case QLocale::Urdu:
        return 1256;
    case QLocale::Estonian:
    case QLocale::Latvian:
    case QLocale::Lithuanian:
        return 1257;
    case QLocale::Vietnamese:
        return 1258;
    case QLocale::Thai:
        return 874;
    case QLocale::Japanese:
        return 932;
    case QLocale::Korean:
        return 949;
    case QLocale::Chinese:
        return locale.script() == QLocale::TraditionalHanScript ? 950 : 936;
    default:
        return 1252;
    }
}

unsigned CCodePage::SystemAnsiCodePage() {
#ifdef Q_OS_WIN
    return GetACP();
#else
    return AnsiCodePageFor(QLocale::system());
#endif
}

bool CCodePage::IsAvailable(unsigned codePage) {
    // 0 stands for the system's page and has no converter of its own; Resolve replaces it before
    // asking.
    if (codePage == 0) return false;
    // Opening a converter only to ask is costly, and every line of an import asks.
    thread_local QHash<unsigned, bool> known;
    // Both answers are kept for the life of the thread. One table per thread needs no lock.
    const auto found = known.constFind(codePage);
    if (found != known.constEnd()) return *found;
    const bool available = QStringEncoder(converterName(codePage).constData()).isValid();
    known.insert(codePage, available);
    return available;
}

unsigned CCodePage::Resolve(unsigned codePage) {
    if (codePage == 0) codePage = SystemAnsiCodePage();
    // 1252 is returned without being tested, which is why Encode and Decode still check their
    // converter and fall back to Latin-1.
    return IsAvailable(codePage) ? codePage : 1252u;
}

QByteArray CCodePage::Encode(QStringView text, unsigned codePage) {
    const QByteArray name = converterName(Resolve(codePage));
    QStringEncoder encoder(name.constData(), QStringConverter::Flag::Stateless);
    if (!encoder.isValid()) return text.toLatin1();
    // The whole text is tried in one go first; the slow loop below runs only when something in it
    // could not be converted.
    QByteArray whole = encoder.encode(text);
    if (!encoder.hasError()) return whole;

    // Some character has no byte form: convert one character at a time so that
    // exactly the missing ones become "?".
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is converted as one character, so a missing one gives a single "?" and
        // not two.
        qsizetype n = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) n = 2;
        // A fresh converter each time: resetState() keeps the error mark of ICU converters.
        QStringEncoder single(name.constData(), QStringConverter::Flag::Stateless);
        const QByteArray piece = single.encode(text.mid(i, n));
        if (single.hasError() || piece.isEmpty())
            out.append('?');
        else
            out.append(piece);
        i += n;
    }
    return out;
}

QString CCodePage::Decode(QByteArrayView bytes, unsigned codePage) {
    QStringDecoder decoder(converterName(Resolve(codePage)).constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid()) return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

// A "Ж" encoded in 1252 comes back as "?" and differs from the original, while a real "?" comes
// back equal.
bool CCodePage::CanEncode(QStringView text, unsigned codePage) {
    return Decode(Encode(text, codePage), codePage) == text;
}
