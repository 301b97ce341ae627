#include "CodePage.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {
QByteArray converterName(unsigned codePage) {
    return QByteArrayLiteral("windows-") + QByteArray::number(codePage);
}
} // namespace

bool CCodePage::IsAvailable(unsigned codePage) {
    if (codePage == 0) return false;
    // Opening a converter only to ask is costly, and every line of an import asks.
    thread_local QHash<unsigned, bool> known;
    const auto found = known.constFind(codePage);
    if (found != known.constEnd()) return *found;
    const bool available = QStringEncoder(converterName(codePage).constData()).isValid();
    known.insert(codePage, available);
    return available;
}

unsigned CCodePage::Resolve(unsigned codePage) {
    return IsAvailable(codePage) ? codePage : 1252u;
}

QByteArray CCodePage::Encode(QStringView text, unsigned codePage) {
    const QByteArray name = converterName(Resolve(codePage));
    QStringEncoder encoder(name.constData(), QStringConverter::Flag::Stateless);
    if (!encoder.isValid()) return text.toLatin1();
    QByteArray whole = encoder.encode(text);
    if (!encoder.hasError()) return whole;

    // Some character has no byte form: convert one character at a time so that
    // exactly the missing ones become "?".
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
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

bool CCodePage::CanEncode(QStringView text, unsigned codePage) {
    return Decode(Encode(text, codePage), codePage) == text;
}
