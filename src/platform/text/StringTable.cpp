/*
 * Holds the program's texts by number and fills values into them. The constructor loads the
 * built-in texts, and a later LoadTsv or LoadTsvFile writes over the ids it brings, so a text the
 * module lacks keeps its earlier wording. Format walks a pattern once: parsePlaceholder reads what
 * follows a percent sign, and formatInsert turns the next value into text by the value's own kind.
 * Widths, precisions and the file size are bounded, and a placeholder that cannot be filled is
 * copied out instead of failing.
 */
#include "StringTable.h"

#include <QFile>

namespace {
// Larger files are not language modules; refuse them rather than fill memory.
constexpr qint64 kMaxModuleSize = 16 * 1024 * 1024;
// Widths and precisions beyond these come only from damaged texts.
constexpr int kMaxWidth = 1000;
constexpr int kMaxPrecision = 100;

// An unknown escape such as \q keeps its backslash, and so does a backslash at the very end. For a
// doubled backslash c already holds the right character, so only the index moves.
QString unescape(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            switch (text[i + 1].unicode()) {
            case u'n':
                c = QLatin1Char('\n');
                ++i;
                break;
            case u't':
                c = QLatin1Char('\t');
                ++i;
                break;
            case u'r':
                c = QLatin1Char('\r');
                ++i;
                break;
            case u'\\':
                ++i;
                break;
            default:
                break;
            }
        }
        out += c;
    }
    return out;
}

struct Placeholder {
    bool left = false, zero = false, plus = false, space = false;
    int width = 0;
    // -1 means that no precision was written; "%.f" sets 0 instead, which shows no decimals where
    // the default shows six.
    int precision = -1;
    char16_t conversion = 0;
};

// Reads a printf-style placeholder after its '%' from position i; on success i
// ends on the conversion character.
bool parsePlaceholder(const QString& pattern, qsizetype& i, Placeholder& spec) {
    const qsizetype n = pattern.size();
    for (; i < n; ++i) {
        const char16_t c = pattern[i].unicode();
        if (c == u'-')
            spec.left = true;
        else if (c == u'0')
            spec.zero = true;
        else if (c == u'+')
            spec.plus = true;
        else if (c == u' ')
            spec.space = true;
        else if (c != u'#')
            break;
    }
    for (; i < n && pattern[i].isDigit(); ++i) {
        spec.width = spec.width * 10 + pattern[i].digitValue();
        // Checked at each digit, so a long run of digits is refused before the int can overflow.
        if (spec.width > kMaxWidth) return false;
    }
    if (i < n && pattern[i] == QLatin1Char('.')) {
        spec.precision = 0;
        for (++i; i < n && pattern[i].isDigit(); ++i) {
            spec.precision = spec.precision * 10 + pattern[i].digitValue();
            if (spec.precision > kMaxPrecision) return false;
        }
    }
    // Length modifiers say nothing here: the value knows its own type.
    while (i < n && QStringView(u"hlLqjztwI").contains(pattern[i])) {
        if (pattern[i] == QLatin1Char('I'))
            while (i + 1 < n && pattern[i + 1].isDigit())
                ++i;
        ++i;
    }
    if (i >= n) return false;
    spec.conversion = pattern[i].unicode();
    return QStringView(u"diuoxXeEfFgGsScC").contains(pattern[i]);
}

QString formatInsert(const CTextInsert& value, const Placeholder& spec) {
    QString body;
    bool numeric = false;
    const char16_t conv = spec.conversion;
    const bool wantsInteger = QStringView(u"diuoxXcC").contains(QChar(conv));
    const bool wantsReal = QStringView(u"eEfFgG").contains(QChar(conv));
    if (wantsInteger && value.kind() == CTextInsert::Kind::Integer) {
        const qint64 v = value.integer();
        if (conv == u'c' || conv == u'C') {
            // Codes from 1 to 0xD7FF, below the surrogates, become a character; another number,
            // such as 0, is shown in digits.
            body = v > 0 && v < 0xD800 ? QString(QChar(static_cast<char16_t>(v))) : value.text();
        } else {
            numeric = true;
            const int base = conv == u'o' ? 8 : (conv == u'x' || conv == u'X') ? 16 : 10;
            body = QString::number(v, base);
            if (conv == u'X') body = body.toUpper();
        }
    } else if (wantsReal && value.kind() != CTextInsert::Kind::Text) {
        numeric = true;
        const char format = conv == u'F' ? 'f' : static_cast<char>(conv);
        // An integer is accepted here too: 3 with %.2f gives 3.00.
        body = QString::number(value.real(), format, spec.precision < 0 ? 6 : spec.precision);
    } else {
        // A value that does not fit the conversion comes out as plain text: "abc" given to %d is
        // shown whole, and the width still applies.
        body = value.text();
        if ((conv == u's' || conv == u'S') && spec.precision >= 0) body.truncate(spec.precision);
    }

    if (numeric && !body.startsWith(QLatin1Char('-'))) {
        if (spec.plus)
            body.prepend(QLatin1Char('+'));
        else if (spec.space)
            body.prepend(QLatin1Char(' '));
    }
    const qsizetype pad = spec.width - body.size();
    if (pad > 0) {
        if (spec.left)
            body.append(QString(pad, QLatin1Char(' ')));
        else if (spec.zero && numeric) {
            // Zeros belong between the sign and the digits: 42 with %+05d is "+42" at this point,
            // two short of the width, and becomes "+0042".
            const qsizetype signLength = body.startsWith(QLatin1Char('-')) ||
                                                 body.startsWith(QLatin1Char('+')) ||
                                                 body.startsWith(QLatin1Char(' '))
                                             ? 1
                                             : 0;
            body.insert(signLength, QString(pad, QLatin1Char('0')));
        } else
            body.prepend(QString(pad, QLatin1Char(' ')));
    }
    return body;
}
} // namespace

QString CTextInsert::text() const {
    switch (m_kind) {
    case Kind::Integer:
        return QString::number(m_integer);
    case Kind::Real:
        return QString::number(m_real);
    case Kind::Text:
        break;
    }
    return m_text;
}

CStringTable::CStringTable() {
    QFile builtIn(QStringLiteral(":/strings/strings-en.tsv"));
    if (builtIn.open(QIODevice::ReadOnly)) LoadTsv(builtIn.readAll());
}

QString CStringTable::Load(int id) const {
    return m_texts.value(id);
}

bool CStringTable::LoadTsv(const QByteArray& data) {
    QString text = QString::fromUtf8(data);
    // Editors often save a byte-order mark; it would hide the first id.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    bool any = false;
    // The lines are views into text, which must not change while the loop runs.
    const auto lines = QStringView(text).split(QLatin1Char('\n'));
    for (QStringView line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab <= 0) continue;
        bool ok = false;
        const int id = line.left(tab).toInt(&ok);
        if (!ok) continue; // the header line
        // Only the first tab divides the line; later ones stay in the text. An id that occurs
        // again replaces the earlier text.
        m_texts.insert(id, unescape(line.mid(tab + 1)));
        any = true;
    }
    return any;
}

bool CStringTable::LoadTsvFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxModuleSize) return false;
    // One byte more than the limit is asked for, so a file that turns out longer than its reported
    // size is still refused.
    const QByteArray data = file.read(kMaxModuleSize + 1);
    if (data.size() > kMaxModuleSize) return false;
    return LoadTsv(data);
}

QString CStringTable::Format(const QString& pattern, const QList<CTextInsert>& inserts) {
    QString out;
    out.reserve(pattern.size());
    qsizetype nextInsert = 0;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        if (c != QLatin1Char('%') || i + 1 >= n) {
            out += c;
            continue;
        }
        const QChar next = pattern[i + 1];
        if (next == QLatin1Char('%')) {
            out += next;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        Placeholder spec;
        // "%1" before a blank fails here after its 1 was read as a width, and the positional
        // branch below takes it. With a d right behind it, "%1d" is understood as a width of 1 and
        // uses the next value in turn.
        const bool understood = parsePlaceholder(pattern, end, spec);
        // "%1" to "%9" name an insert by position, unless they begin a width such as "%5d".
        if (!understood && next >= QLatin1Char('1') && next <= QLatin1Char('9')) {
            const qsizetype index = next.unicode() - u'1';
            if (index < inserts.size())
                out += inserts[index].text();
            else
                out += QStringView(pattern).mid(i, 2);
            ++i;
            continue;
        }
        if (understood && nextInsert < inserts.size()) {
            // Only this branch advances nextInsert; positional inserts leave the count where it
            // is.
            out += formatInsert(inserts[nextInsert++], spec);
            i = end;
            continue;
        }
        // Not understood, or no value for it: show it as written.
        const qsizetype stop = qMin(end, n - 1);
        // When the pattern ran out inside the placeholder, end equals its length, hence the limit
        // to the last character.
        out += QStringView(pattern).mid(i, stop - i + 1);
        i = stop;
    }
    return out;
}
