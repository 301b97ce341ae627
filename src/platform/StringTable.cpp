/*
 * Fills a table of texts by number from tab-separated lines, first from the built-in resource in
 * the constructor and then from whatever LoadTsv is given. A later line with the same id replaces
 * the earlier text, so loading a language on top changes only the ids it brings.
 */
#include "StringTable.h"

#include <QFile>

namespace {
QString unescape(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash that ends the text has no character after it and is kept.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == QLatin1Char('n')) {
                out += QLatin1Char('\n');
                ++i;
                continue;
            }
            if (next == QLatin1Char('t')) {
                out += QLatin1Char('\t');
                ++i;
                continue;
            }
            if (next == QLatin1Char('r')) {
                out += QLatin1Char('\r');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
} // namespace

CStringTable::CStringTable() {
    QFile builtIn(QStringLiteral(":/strings/strings-en.tsv"));
    // If the resource cannot be opened the table stays empty, and Load returns empty texts.
    if (builtIn.open(QIODevice::ReadOnly)) LoadTsv(builtIn.readAll());
}

QString CStringTable::Load(int id) const {
    return m_texts.value(id);
}

bool CStringTable::LoadTsv(const QByteArray& data) {
    const QString text = QString::fromUtf8(data);
    bool any = false;
    const auto lines = QStringView(text).split(QLatin1Char('\n'));
    for (QStringView line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // Skips lines without a tab or with nothing before it, blank lines among them.
        if (tab <= 0) continue;
        bool ok = false;
        const int id = line.left(tab).toInt(&ok);
        if (!ok) continue; // the header line
        // Only the first tab separates; later ones belong to the text. An empty text is stored
        // too.
        m_texts.insert(id, unescape(line.mid(tab + 1)));
        any = true;
    }
    return any;
}
