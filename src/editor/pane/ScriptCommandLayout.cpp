#include "ScriptCommandLayout.h"

#include "ScriptParser.h"
#include "ScriptTextMeasure.h"

#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <vector>

namespace {
const QChar kLayoutMark(0x00BB);
const QString kEllipsis = QStringLiteral(" \u2026");
const QString kEscapedBreak = QStringLiteral("\\r\\n");

enum class Kind { Other, Loop, If, LookupField, Paragraph, Comment, Text, VariableField };

bool isLayoutBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

Kind kindOf(const QString& trimmed) {
    if (trimmed.startsWith(QLatin1String("LOOP"))) return Kind::Loop;
    if (trimmed.startsWith(QLatin1String("IF"))) return Kind::If;
    if (trimmed.startsWith(QLatin1String("LOOKUP_FIELD"))) return Kind::LookupField;
    if (trimmed.startsWith(QLatin1String("PARAGRAPH"))) return Kind::Paragraph;
    if (trimmed.startsWith(QLatin1String("//"))) return Kind::Comment;
    if (trimmed.startsWith(QLatin1String("TEXT"))) return Kind::Text;
    if (trimmed.startsWith(QLatin1String("VARIABLE_FIELD"))) return Kind::VariableField;
    return Kind::Other;
}

// Every display line is at least one row high: enough rows mean the height cap drops the rest.
int rowHeight(const IScriptTextMeasure& measure, int width) {
    return std::max(1, measure.BlockSize(QStringLiteral("X"), width).height());
}

// Makes the blanks behind the keyword's first occurrence one space (also none when
// always); true when there were blanks.
bool spaceKeyword(QString& text, const QString& keyword, bool always) {
    const qsizetype at = text.indexOf(keyword);
    if (at < 0) return false;
    const qsizetype from = at + keyword.size();
    qsizetype end = from;
    while (end < text.size() && isLayoutBlank(text[end]))
        ++end;
    if (end == from && !always) return false;
    text.replace(from, end - from, QStringLiteral(" "));
    return end > from;
}

// Turns the stored line breaks into display lines that start with lineStart; in a
// PARAGRAPH those inside braces stay as written.
QString expandEscapedBreaks(const QString& text, const QString& lineStart, bool skipBraces) {
    QString out;
    qsizetype pos = 0;
    qsizetype brace = -2;
    for (;;) {
        const qsizetype at = text.indexOf(kEscapedBreak, pos);
        if (at < 0) break;
        if (skipBraces) {
            if (brace != -1 && brace < pos) brace = text.indexOf(u'{', pos);
            if (brace >= 0 && brace < at) {
                const qsizetype close = text.indexOf(u'}', brace + 1);
                if (close < 0 || close == text.size() - 1) break;
                out += QStringView(text).mid(pos, close + 1 - pos);
                pos = close + 1;
                continue;
            }
        }
        out += QStringView(text).mid(pos, at - pos);
        out += u'\n';
        out += lineStart;
        pos = at + kEscapedBreak.size();
    }
    out += QStringView(text).mid(pos);
    return out;
}

// Wraps one line of lineStart and words: the line keeps as many words as fit (at
// least one behind the leading blanks) and gives the rest, joined by single spaces,
// to a new line behind it. False when the line stays as it was. Words are found and
// measured from the start only as far as needed, so a long line costs little more
// than the part that is shown.
bool wrapLine(const QString& line, const QString& lineStart, bool comment, const QString& measurePrefix,
              const IScriptTextMeasure& measure, int width, QString& kept, QString& next) {
    qsizetype length = line.size();
    while (length > 0 && line[length - 1].isSpace())
        --length;
    std::vector<qsizetype> wordStarts, wordEnds;
    qsizetype scanned = 0;
    // Finds words up to the count asked for; false when the line has fewer.
    auto haveWords = [&](qsizetype count) {
        while (qsizetype(wordEnds.size()) < count) {
            while (scanned < length && isLayoutBlank(line[scanned]))
                ++scanned;
            if (scanned >= length) return false;
            wordStarts.push_back(scanned);
            while (scanned < length && !isLayoutBlank(line[scanned]))
                ++scanned;
            wordEnds.push_back(scanned);
        }
        return true;
    };
    // A line of one word is never broken.
    if (!haveWords(2)) return false;
    auto fits = [&](qsizetype count) {
        return measure.LineWidth(measurePrefix + line.left(wordEnds[size_t(count - 1)])) <= width;
    };
    auto allWords = [&](qsizetype count) { return !haveWords(count + 1); };
    // The most words that fit, found by doubling and then halving.
    qsizetype keep = 1;
    if (fits(1)) {
        qsizetype low = 1, high = 2;
        while (fits(high)) {
            if (allWords(high)) return false; // the whole line fits
            low = high;
            high = haveWords(high * 2) ? high * 2 : qsizetype(wordEnds.size());
        }
        while (high - low > 1) {
            const qsizetype middle = low + (high - low) / 2;
            if (fits(middle))
                low = middle;
            else
                high = middle;
        }
        keep = low;
    }
    // Whether the words moved on are all that followed the line's start.
    auto movesAll = [&](qsizetype from) {
        const qsizetype start = std::min(line.size(), lineStart.size());
        if (start > wordStarts[size_t(from)]) return false;
        for (qsizetype k = start; k < wordStarts[size_t(from)]; ++k)
            if (!isLayoutBlank(line[k])) return false;
        return true;
    };
    haveWords(keep + 2);
    // A comment line keeps at least one word behind "// ".
    if (comment && qsizetype(wordEnds.size()) - keep > 1 && movesAll(keep)) ++keep;
    if (movesAll(keep)) return false;
    kept = line.left(wordEnds[size_t(keep - 1)]);
    next = lineStart;
    next.reserve(lineStart.size() + length - wordStarts[size_t(keep)]);
    // The rest of the words, each blank run made one space.
    qsizetype i = wordStarts[size_t(keep)];
    while (i < length) {
        qsizetype end = i;
        while (end < length && !isLayoutBlank(line[end]))
            ++end;
        next += QStringView(line).mid(i, end - i);
        while (end < length && isLayoutBlank(line[end]))
            ++end;
        if (end < length) next += u' ';
        i = end;
    }
    return true;
}

QString wrapText(const QString& text, Kind kind, const QString& lineStart, const IScriptTextMeasure& measure,
                 int width) {
    QStringList lines = text.split(u'\n');
    const QString measurePrefix = kind == Kind::Paragraph ? QString(kLayoutMark) : QString();
    const int row = rowHeight(measure, width);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Lines past the height cap are dropped anyway.
        if (i * row > MaxScriptItemHeight) break;
        QString kept, next;
        if (wrapLine(lines.at(i), lineStart, kind == Kind::Comment, measurePrefix, measure, width, kept,
                     next)) {
            lines[i] = kept;
            lines.insert(i + 1, next);
        }
    }
    const QString joint = kind == Kind::Text || kind == Kind::Paragraph ? QStringLiteral("\n") + kLayoutMark
                                                                        : QStringLiteral("\n");
    return lines.join(joint);
}

struct Break {
    qsizetype at;
    bool deeper;
};

// Inserts a continuation line before each position.
QString insertBreaks(const QString& text, std::vector<Break> breaks, const QString& indentation) {
    std::sort(breaks.begin(), breaks.end(), [](const Break& a, const Break& b) { return a.at < b.at; });
    QString out;
    qsizetype copied = 0;
    for (const Break& b : breaks) {
        out += QStringView(text).mid(copied, b.at - copied);
        out += u'\n';
        out += kLayoutMark;
        out += indentation;
        if (b.deeper) out += QLatin1String("    ");
        copied = b.at;
    }
    out += QStringView(text).mid(copied);
    return out;
}

void breakBefore(QString& text, const QString& word, const QString& indentation) {
    const qsizetype at = text.indexOf(word);
    if (at >= 0) text = insertBreaks(text, {{at, false}}, indentation);
}

void breakSqlClauses(QString& text, const QString& indentation) {
    std::vector<Break> breaks;
    for (const char* word : {"FROM ", "INTO ", "UNION ", "VALUES ", "ORDER "}) {
        const qsizetype at = text.indexOf(QLatin1String(word));
        if (at >= 0) breaks.push_back({at, false});
    }
    for (const char* word : {"INNER ", "OUTER "})
        for (qsizetype at = text.indexOf(QLatin1String(word)); at >= 0;
             at = text.indexOf(QLatin1String(word), at + 1))
            breaks.push_back({at, true});
    text = insertBreaks(text, std::move(breaks), indentation);
}

// Breaks before each AND and OR, indenting by the parentheses left open.
QString breakConditions(const QString& text, const QString& indentation, QString extra, int row) {
    static const QString andWord = QStringLiteral(" AND "), orWord = QStringLiteral(" OR ");
    QString out;
    int opens = 0, closes = 0;
    auto feed = [&](QStringView piece) {
        for (const QChar c : piece) {
            if (c == kLayoutMark)
                opens = closes = 0;
            else if (c == u'(')
                ++opens;
            else if (c == u')')
                ++closes;
        }
        out += piece;
    };
    qsizetype nextAnd = -2, nextOr = -2, from = 0, copied = 0;
    qsizetype lines = text.count(u'\n') + 1;
    for (;;) {
        // Once the finished display lines pass the height cap, the rest is dropped anyway.
        if ((lines - 1) * row > MaxScriptItemHeight) break;
        if (nextAnd != -1 && nextAnd < from) nextAnd = text.indexOf(andWord, from);
        if (nextOr != -1 && nextOr < from) nextOr = text.indexOf(orWord, from);
        qsizetype found = nextAnd;
        if (found < 0 || (nextOr >= 0 && nextOr < found)) found = nextOr;
        if (found < 0) break;
        const qsizetype at = found + 1;
        feed(QStringView(text).mid(copied, at - copied));
        copied = at;
        const int depth = opens - closes;
        if (depth > 0) extra += QString(4 * depth, u' ');
        for (int k = 0; k < -depth && extra.size() > 3; ++k)
            extra.chop(4);
        feed(QStringLiteral("\n") + kLayoutMark + indentation + extra);
        ++lines;
        from = at + 1;
    }
    feed(QStringView(text).mid(copied));
    return out;
}

QString layoutBlock(QString text, Kind kind, QString indentation, const IScriptTextMeasure& measure,
                    int width) {
    text.replace(QLatin1String(")AND"), QLatin1String(") AND"));
    text.replace(QLatin1String("AND("), QLatin1String("AND ("));
    text.replace(QLatin1String(")OR"), QLatin1String(") OR"));
    text.replace(QLatin1String("OR("), QLatin1String("OR ("));
    QString extra;
    bool sql = false;
    if (kind == Kind::If) {
        if (spaceKeyword(text, QStringLiteral("IF"), false)) extra = QStringLiteral("   ");
        const qsizetype notAt = text.indexOf(QLatin1String("NOT"), extra.size());
        if (notAt >= 0) {
            const qsizetype from = notAt + 3;
            qsizetype end = from;
            while (end < text.size() && isLayoutBlank(text[end]))
                ++end;
            if (end > from) {
                text.replace(from, end - from, QStringLiteral(" "));
                extra += QLatin1String("    ");
            }
        }
    } else {
        if (kind == Kind::LookupField) {
            spaceKeyword(text, QStringLiteral("LOOKUP_FIELD"), true);
            indentation = indentation.isEmpty() ? QString(12, u' ') : indentation + QString(13, u' ');
            breakBefore(text,
                        text.contains(QLatin1String("SQL")) ? QStringLiteral("SQL") : QStringLiteral("FROM"),
                        indentation);
        } else {
            spaceKeyword(text, QStringLiteral("LOOP"), true);
            indentation = indentation.isEmpty() ? QString(4, u' ') : indentation + QString(5, u' ');
        }
        for (const char* word : {"REVERSE", "SORTBY", "ROW_COUNT"}) {
            if (text.contains(QLatin1String(word))) {
                breakBefore(text, QString::fromLatin1(word), indentation);
                break;
            }
        }
        breakBefore(text, QStringLiteral("WHERE"), indentation);
        if (spaceKeyword(text, QStringLiteral("WHERE"), false)) extra = QString(6, u' ');
        if (kind == Kind::Loop) {
            QString words = text.trimmed();
            sql = CScriptParser::TakeFirstWord(words) == QLatin1String("LOOP") &&
                  CScriptParser::TakeFirstWord(words) == QLatin1String("SQL");
        } else {
            sql = text.contains(QLatin1String("SQL"));
        }
        if (sql) breakSqlClauses(text, indentation);
    }
    // Only closes a literal left open: the text comes back otherwise as it was.
    const QChar quote = sql ? u'\'' : u'"';
    PlaceholderTable literals;
    CScriptParser::ProtectStringLiterals(text, literals, quote, quote);
    CScriptParser::RestoreStringLiterals(text, literals);
    return breakConditions(text, indentation, extra, rowHeight(measure, width));
}

// Drops the display lines past the height cap, ending the last kept one in " …".
QString capHeight(const QString& text, const IScriptTextMeasure& measure, int width) {
    if (!text.contains(u'\n') || measure.BlockSize(text, width).height() <= MaxScriptItemHeight) return text;
    // The most leading display lines that fit, the first at least: estimated from the
    // lines' own heights, then settled by measuring.
    std::vector<qsizetype> ends;
    int height = 0;
    for (qsizetype start = 0; start <= text.size() && height <= MaxScriptItemHeight;) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0) end = text.size();
        height += measure.BlockSize(text.mid(start, end - start), width).height();
        ends.push_back(end);
        start = end + 1;
    }
    auto prefixFits = [&](size_t count) {
        return measure.BlockSize(text.left(ends[count - 1]), width).height() <= MaxScriptItemHeight;
    };
    size_t count = std::max<size_t>(1, ends.size() - 1);
    while (count > 1 && !prefixFits(count))
        --count;
    const size_t limit =
        ends.back() == text.size() ? ends.size() - 1 : ends.size(); // the whole text does not fit
    while (count < limit && prefixFits(count + 1))
        ++count;
    const qsizetype keep = ends[count - 1];
    const QString kept = text.left(keep);
    auto fits = [&](const QString& candidate) {
        return measure.BlockSize(candidate + kEllipsis, width).width() <= width;
    };
    if (fits(kept)) return kept + kEllipsis;
    std::vector<qsizetype> cuts; // blanks from the last to the first
    for (qsizetype i = kept.size() - 1; i >= 0; --i)
        if (isLayoutBlank(kept[i])) cuts.push_back(i);
    if (cuts.empty()) return kept;
    if (!fits(kept.left(cuts.back()))) return kept.left(cuts.back());
    qsizetype low = -1,
              high = qsizetype(cuts.size()) - 1; // kept.left(cuts[high]) fits, the one at low does not
    while (high - low > 1) {
        const qsizetype middle = low + (high - low) / 2;
        if (fits(kept.left(cuts[size_t(middle)])))
            high = middle;
        else
            low = middle;
    }
    return kept.left(cuts[size_t(high)]) + kEllipsis;
}
} // namespace

QString FormatCommandText(const QString& itemText, const IScriptTextMeasure& measure, int availableWidth) {
    const QString trimmed = itemText.trimmed();
    const Kind kind = kindOf(trimmed);
    const QString indentation(itemText.size() - trimmed.size(), u'\t');
    QString display;
    switch (kind) {
    case Kind::Other:
        display = itemText;
        break;
    case Kind::Loop:
    case Kind::If:
    case Kind::LookupField:
        display = layoutBlock(itemText, kind, indentation, measure, availableWidth);
        break;
    case Kind::Paragraph:
    case Kind::Comment:
    case Kind::Text:
    case Kind::VariableField: {
        static const struct {
            Kind kind;
            const char* keyword;
            const char* indent;
        } kinds[] = {{Kind::Paragraph, "PARAGRAPH", "          "},
                     {Kind::Comment, "//", "// "},
                     {Kind::Text, "TEXT", "     "},
                     {Kind::VariableField, "VARIABLE_FIELD", "               "}};
        const auto* entry = std::find_if(std::begin(kinds), std::end(kinds),
                                         [kind](const auto& candidate) { return candidate.kind == kind; });
        QString text = itemText;
        const QString continuation = spaceKeyword(text, QString::fromLatin1(entry->keyword), false)
                                         ? QString::fromLatin1(entry->indent)
                                         : QString();
        if (kind == Kind::Comment || kind == Kind::Paragraph)
            text = expandEscapedBreaks(text, indentation + continuation, kind == Kind::Paragraph);
        display = wrapText(text, kind, indentation + continuation, measure, availableWidth);
        break;
    }
    }
    return capHeight(display, measure, availableWidth);
}
