/*
 * Turns percent sequences outside a list of known codes into literal text by doubling their
 * percent sign. The two public filters differ only in their code lists, built once each; both run
 * the same left-to-right scan.
 */
#include "FormatUtility.h"

#include <QStringList>

namespace {
QString filterFormat(const QString& format, const QStringList& plainCodes, const QStringList& hashCodes) {
    QString text = format;
    const QChar percent = QLatin1Char('%');
    qsizetype pos = text.indexOf(percent);
    while (pos >= 0 && pos < text.size()) {
        if (pos == text.size() - 1) {
            // "50%" becomes "50%%".
            text.append(percent); // a lone percent sign at the end
            break;
        }
        qsizetype next;
        if (text[pos + 1] != QLatin1Char('#')) {
            // An unknown "%q" becomes "%%q"; two on is then the "q", so the inserted sign is not
            // examined again.
            if (!plainCodes.contains(text.mid(pos, 2))) text.insert(pos + 1, percent);
            next = pos + 2;
        } else {
            if (pos + 2 == text.size())
                text.insert(pos, percent); // the text ends in "%#": make it "%%#"
            else if (!hashCodes.contains(text.mid(pos, 3)))
                text.insert(pos + 1, percent);
            // Three on, so that a percent sign right after a "#" code is examined too.
            next = pos + 3;
        }
        if (next >= text.size()) break;
        pos = text.indexOf(percent, next);
    }
    return text;
}

// Letters "cd" with prefix "%#" give "%#c" and "%#d". The "%" that ends both plain lists makes
// "%%" a known code, so a pair already doubled stays as it is and filtering twice changes nothing
// more.
QStringList codes(const char* letters, const char* prefix) {
    QStringList list;
    for (const char* c = letters; *c; ++c)
        list.push_back(QLatin1String(prefix) + QLatin1Char(*c));
    return list;
}
} // namespace

QString CFormatUtility::ValidateDateFormat(const QString& format) {
    static const QStringList plain = codes("aAbBcdHIjmMpSUwWxXyYzZ%", "%");
    static const QStringList hash = codes("cdHIjmMSUwWxyY", "%#");
    return filterFormat(format, plain, hash);
}

QString CFormatUtility::ValidateTimeFormat(const QString& format) {
    static const QStringList plain = codes("HIMpX%", "%");
    static const QStringList hash = codes("HIM", "%#");
    return filterFormat(format, plain, hash);
}
