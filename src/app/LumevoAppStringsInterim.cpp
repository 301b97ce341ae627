// Stand-in for the string lookup until the language module code lands; drop this
// file when LoadString and FormatString are defined with the languages.
#include "LumevoApp.h"

QString CLumevoApp::LoadString(int id) const {
    return m_strings->Load(id);
}

QString CLumevoApp::FormatString(int id, const QStringList& inserts) const {
    const QString text = LoadString(id);
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('%') || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const QChar k = text[i + 1];
        if (k >= QLatin1Char('1') && k <= QLatin1Char('3')) {
            out += inserts.value(k.unicode() - '1');
        } else if (k == QLatin1Char('s') || k == QLatin1Char('d')) {
            out += inserts.value(next++);
        } else if (k == QLatin1Char('%')) {
            out += QLatin1Char('%');
        } else {
            out += c;
            continue;
        }
        ++i;
    }
    return out;
}
