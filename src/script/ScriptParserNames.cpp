/*
 * Decides which texts may name a variable and splits a command line into words, treating space,
 * tab, CR and LF as breaks.
 */
#include "ScriptParser.h"

namespace {
bool isWordBreak(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}
} // namespace

const QString& CScriptParser::GetNameCharacters() {
    static const QString characters =
        QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_$");
    return characters;
}

bool CScriptParser::IsValidVariableName(const QString& name) {
    if (name.isEmpty()) return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.isLetterOrNumber() || c == u' ' || c == u'_') continue;
        // Refused only at the front, where a reference has its own sign: "a$b" is a valid name,
        // "$a" is not.
        if (c == u'$' && i > 0) continue;
        return false;
    }
    return true;
}

// A leading blank gives an empty word: " a b" returns "" and leaves "a b".
QString CScriptParser::TakeFirstWord(QString& line) {
    qsizetype end = 0;
    while (end < line.size() && !isWordBreak(line[end]))
        ++end;
    const QString word = line.left(end);
    qsizetype from = end, to = line.size();
    while (from < to && isWordBreak(line[from]))
        ++from;
    while (to > from && isWordBreak(line[to - 1]))
        --to;
    line = line.mid(from, to - from);
    return word;
}
