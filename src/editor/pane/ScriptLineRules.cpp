/*
 * Works on script lines as plain strings and on the parsed commands that belong to them, keeping
 * no state between calls. The text functions take a list of lines and return a new one or a count,
 * with SplitLines and JoinLines converting to and from a single text. The block functions walk a
 * parallel list of commands instead, where a null entry stands for a line without a command and is
 * not counted as a block.
 */
#include "ScriptLineRules.h"

#include "ScriptCommand.h"
#include "ScriptLines.h"

#include <algorithm>

namespace ScriptLineRules {

namespace {
bool isBlank(QChar c) {
    return c.isSpace();
}

int leadingBlanks(const QString& line) {
    int count = 0;
    while (count < line.size() && isBlank(line.at(count)))
        ++count;
    return count;
}

QString trimmedEnd(const QString& line) {
    qsizetype end = line.size();
    while (end > 0 && isBlank(line.at(end - 1)))
        --end;
    return line.left(end);
}

// Lines that came from an include are left out, so a block opened there doesn't upset the balance
// of the lines around it.
bool isBlockCommand(const CScriptCommand* command) {
    return command && command->GetType() == SCRIPT_LOOP && !command->IsFromInclude();
}
} // namespace

QStringList SplitLines(QString text, bool trimEnd) {
    QStringList lines;
    // ExtractFirstLine gets both strings to change; the loop ends once it has emptied text, so it
    // must shorten text on each pass.
    while (!text.isEmpty()) {
        QString line;
        ExtractFirstLine(line, text);
        lines.append(trimEnd ? trimmedEnd(line) : line);
    }
    return lines;
}

QString JoinLines(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

int GetCommonIndent(const QString& text) {
    if (text.isEmpty()) return -1;
    // -1 means no line has been measured yet. An empty line measures 0 and so pulls the common
    // indent down to 0.
    int common = -1;
    for (const QString& line : SplitLines(text, false)) {
        const int indent = leadingBlanks(line);
        common = common < 0 ? indent : std::min(common, indent);
    }
    return std::max(common, 0);
}

QStringList CommentLines(const QStringList& lines) {
    // With one common tab, a line indented by two tabs becomes tab, "// ", tab, text: the deeper
    // indent survives behind the marker.
    const int common = std::max(0, GetCommonIndent(JoinLines(lines)));
    QStringList result;
    for (QString line : lines) {
        line.insert(std::min<qsizetype>(common, line.size()), QStringLiteral("// "));
        result.append(line);
    }
    return result;
}

QStringList UncommentLines(const QStringList& lines) {
    QStringList result;
    for (const QString& line : lines) {
        const int indent = leadingBlanks(line);
        if (line.mid(indent, 2) != QLatin1String("//")) {
            result.append(line);
            continue;
        }
        int rest = indent + 2;
        // One space goes with the marker, matching what CommentLines inserts; further spaces
        // belong to the text and stay.
        if (rest < line.size() && line.at(rest) == u' ') ++rest;
        result.append(line.left(indent) + line.mid(rest));
    }
    return result;
}

QStringList ReformatLines(const QStringList& lines) {
    QStringList result;
    QString indent;
    for (const QString& line : lines) {
        const QString text = line.mid(leadingBlanks(line));
        if (text.isEmpty()) {
            result.append(line);
            continue;
        }
        qsizetype wordEnd = 0;
        while (wordEnd < text.size() && text.at(wordEnd) != u' ' && text.at(wordEnd) != u'\t')
            ++wordEnd;
        // Upper case and underscores let "end-loop" match END_LOOP in the comparisons below.
        const QString word = text.left(wordEnd).toUpper().replace(u'-', u'_');
        if (word == QLatin1String("LOOP") || word == QLatin1String("IF")) {
            result.append(indent + text);
            indent += u'\t';
        } else if (word == QLatin1String("END_LOOP") || word == QLatin1String("END_IF")) {
            // The level is dropped before the END line is written, so it lines up with its opener;
            // a surplus END stays at the margin.
            if (!indent.isEmpty()) indent.chop(1);
            result.append(indent + text);
        } else {
            result.append(indent + text);
        }
    }
    return result;
}

QString PlainQuotes(QString text) {
    text.replace(QChar(0x201C), u'"');
    text.replace(QChar(0x201D), u'"');
    return text;
}

int SurplusTrailingBlanks(const QStringList& lines) {
    int count = int(lines.size());
    int dropped = 0;
    // Looks at the last three lines at a time: five trailing blanks drop three, leaving two.
    while (count >= 3 && lines.at(count - 1).trimmed().isEmpty() && lines.at(count - 2).trimmed().isEmpty() &&
           lines.at(count - 3).trimmed().isEmpty()) {
        --count;
        ++dropped;
    }
    return dropped;
}

QString IndentAbove(const QStringList& lines, int caret) {
    // At caret 0 there is no line above to copy from, and a caret past the end gives no indent
    // either.
    if (caret <= 0 || caret > lines.size()) return {};
    int line = caret - 1;
    while (line > 0 && lines.at(line).trimmed().isEmpty())
        --line;
    const QString& text = lines.at(line);
    QString indent;
    for (const QChar c : text) {
        if (c != u'\t') break;
        indent += c;
    }
    if (text.contains(QLatin1String("LOOP ")) || text.contains(QLatin1String("IF "))) indent += u'\t';
    return indent;
}

int CountBlockBalance(const QList<const CScriptCommand*>& commands, bool* hasBlock) {
    if (hasBlock) *hasBlock = false;
    int balance = 0;
    bool fell = false;
    for (const CScriptCommand* command : commands) {
        if (!isBlockCommand(command)) continue;
        if (hasBlock) *hasBlock = true;
        balance += command->IsBlockEnd() ? -1 : 1;
        // Remembered separately because a later opener can hide it: END then LOOP sums to 0 but
        // still returns -1.
        if (balance < 0) fell = true;
    }
    return fell ? -1 : balance;
}

int BlockEnd(const QList<const CScriptCommand*>& commands) {
    // The first command is taken as the opener without being looked at, hence depth 1 and a start
    // at index 1. LOOP, LOOP, END, END returns 3.
    int depth = 1;
    int last = 0;
    for (int i = 1; i < commands.size() && depth > 0; ++i) {
        const CScriptCommand* command = commands.at(i);
        if (command && command->GetType() == SCRIPT_LOOP) {
            if (command->IsBlockEnd())
                --depth;
            else if (!command->IsFromInclude())
                ++depth;
        }
        last = i;
    }
    return last;
}

QStringList ErrorMenuTexts(const QStringList& errors, const QString& prefix, const QString& moreFormat) {
    QStringList items;
    for (int i = 0; i < errors.size() && items.size() < 3; ++i) {
        // The summary replaces the third entry when at least two errors are left: three errors are
        // all listed, four give two entries and a count of 2.
        if (items.size() == 2 && errors.size() - i >= 2) {
            QString more = moreFormat;
            more.replace(QLatin1String("%i"), QString::number(errors.size() - 2));
            items.append(more);
            break;
        }
        items.append(prefix + u' ' + errors.at(i));
    }
    return items;
}

} // namespace ScriptLineRules
