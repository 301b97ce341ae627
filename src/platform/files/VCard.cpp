/*
 * Reads vCard bytes into cards and helps to write lines of the same format. ReadVCards works in
 * passes: it checks the whole input as UTF-8, cuts it into physical lines, joins folded ones into
 * logical lines and feeds these to finishLine, which opens, fills and closes cards. Raw bytes are
 * gathered beside the parsed fields, so a card can be written back without being rebuilt. Values
 * stay escaped until ListValue splits them. For output, a value goes through EscapeVCardText first
 * and the complete line through AppendFoldedLine.
 */
#include "VCard.h"

#include <QStringDecoder>
#include <algorithm>

namespace {
constexpr int VCardFoldOctets = 75;

// Splits a value at the separators that no backslash escapes.
QStringList SplitUnescaped(const QString& value, QChar separator) {
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // The character after a backslash is taken as it is, so a\,b,c splits into "a,b" and "c".
        // A backslash at the very end has nothing to escape and is kept.
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[++i];
            if (next == QLatin1Char('n') || next == QLatin1Char('N'))
                current += QLatin1Char('\n');
            else
                current += next;
        } else if (c == separator) {
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The last part is added even when empty, so an empty value gives one empty part, not an empty
    // list.
    parts << current;
    return parts;
}

// A line's text as written: a byte order mark inside the file stays a character, so a
// card read back from its own bytes reads the same.
QString DecodeLine(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

bool IsBlank(const QByteArray& line) {
    return line.trimmed().isEmpty();
}
} // namespace

QStringList CVCard::ListValue(const QString& name) const {
    // Names are stored in upper case and compared exactly, so the caller must pass an upper-case
    // name. Later properties of the same name are not looked at.
    for (const CVCardLine& line : lines)
        if (line.name == name) return SplitUnescaped(line.value, QLatin1Char(','));
    return {};
}

std::optional<QList<CVCard>> ReadVCards(const QByteArray& bytes) {
    // Stateless: a sequence cut off at the end is an error, not text still to come.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF")) body.remove(0, 3);
    // The text itself is not used. Storing it in a QString makes the decoder run, and hasError has
    // a meaning only after that.
    const QString text = decoder.decode(body);
    if (decoder.hasError()) return std::nullopt;

    // Physical lines with their line ends, so that a card's bytes are kept.
    QList<QByteArray> physical;
    qsizetype start = 0;
    while (start < body.size()) {
        qsizetype end = body.indexOf('\n', start);
        // The last line may lack a line feed; it then runs to the end of the bytes.
        end = end < 0 ? body.size() : end + 1;
        physical << body.mid(start, end - start);
        start = end;
    }

    QList<CVCard> cards;
    std::optional<CVCard> open;
    QString logical;
    QByteArray logicalRaw;
    // Handles the logical line gathered so far; false makes the whole read fail. The buffers are
    // emptied before any parsing, so each way out leaves them ready for the next line.
    auto finishLine = [&]() -> bool {
        if (logicalRaw.isEmpty()) return true;
        const QString line = logical;
        const QByteArray raw = logicalRaw;
        logical.clear();
        logicalRaw.clear();
        if (line.trimmed().isEmpty()) {
            if (open) open->raw += raw;
            return true;
        }
        // The first colon ends the head, so semicolons in the value are not taken for parameters.
        // TEL;TYPE=home:123 gives the name TEL, the parameters TYPE=home and the value 123.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0) return false;
        QString head = line.left(colon);
        CVCardLine parsed;
        const qsizetype semicolon = head.indexOf(QLatin1Char(';'));
        parsed.name = (semicolon < 0 ? head : head.left(semicolon)).trimmed().toUpper();
        if (semicolon >= 0) parsed.params = head.mid(semicolon + 1);
        // A group prefix ("item1.TEL") does not change the property.
        const qsizetype dot = parsed.name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0) parsed.name = parsed.name.mid(dot + 1);
        if (parsed.name.isEmpty()) return false;
        parsed.value = line.mid(colon + 1);
        const QString upperValue = parsed.value.trimmed().toUpper();
        if (parsed.name == QLatin1String("BEGIN")) {
            // A second BEGIN before END would be a nested card, which is refused.
            if (open || upperValue != QLatin1String("VCARD")) return false;
            open = CVCard();
            open->raw = raw;
            return true;
        }
        if (!open) return false;
        open->raw += raw;
        if (parsed.name == QLatin1String("END")) {
            if (upperValue != QLatin1String("VCARD")) return false;
            // A card that ended the input without a line feed gets a line end, so another card can
            // follow its bytes directly.
            if (!open->raw.endsWith('\n')) open->raw += "\r\n";
            cards << *open;
            open.reset();
            return true;
        }
        open->lines << parsed;
        return true;
    };
    for (const QByteArray& line : physical) {
        // A logical line is complete only when the next physical line turns out not to continue
        // it. NOTE:ab followed by a line with a blank and cd becomes NOTE:abcd.
        const bool continuation = !logicalRaw.isEmpty() && (line.startsWith(' ') || line.startsWith('\t'));
        if (!continuation && !finishLine()) return std::nullopt;
        QByteArray content = line;
        while (content.endsWith('\n') || content.endsWith('\r'))
            content.chop(1);
        // One blank or tab belongs to the fold; further ones are part of the value.
        if (continuation) content.remove(0, 1);
        logical += DecodeLine(content);
        logicalRaw += line;
        // A blank line between cards is dropped at once. Otherwise a following line that starts
        // with a blank would be joined to it.
        if (!continuation && IsBlank(line) && !open) {
            logical.clear();
            logicalRaw.clear();
        }
    }
    // No further line follows to trigger the last finishLine, so it is called here. Empty input
    // passes and gives an empty list.
    if (!finishLine() || open) return std::nullopt;
    Q_UNUSED(text);
    return cards;
}

QString EscapeVCardText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\r')) {
            // CR LF is one line break and must give a single \n escape, so the line feed is
            // skipped.
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
            out += QStringLiteral("\\n");
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            // Other control characters have no place in a text value.
            out += QLatin1Char(' ');
        } else {
            out += c;
        }
    }
    return out;
}

// The line must come without line breaks of its own, since they would pass through unfolded. 80
// ASCII characters become 75, then CR LF, a blank and the other 5.
void AppendFoldedLine(QByteArray& out, const QString& line) {
    const QByteArray utf8 = line.toUtf8();
    int lineOctets = 0;
    qsizetype i = 0;
    while (i < utf8.size()) {
        // The length of the UTF-8 sequence starting here.
        const auto lead = static_cast<unsigned char>(utf8[i]);
        qsizetype length = 1;
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        length = std::min(length, utf8.size() - i);
        // The test comes before the append, so a character moves to the next line whole: a
        // two-byte one after 74 octets would reach 76.
        if (lineOctets + length > VCardFoldOctets) {
            out += "\r\n ";
            // The blank that marks a continuation counts towards its 75 octets.
            lineOctets = 1;
        }
        out += utf8.mid(i, length);
        lineOctets += static_cast<int>(length);
        i += length;
    }
    out += "\r\n";
}
