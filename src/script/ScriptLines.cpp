/*
 * Cuts texts into lines and joins table labels; calling ExtractFirstLine until the text is empty
 * walks through it line by line.
 */
#include "ScriptLines.h"

QString ExtractFirstLine(QString& line, QString& text) {
    // From "a\nb\r\nc" the first call takes "a\nb" and the second "c".
    qsizetype breakAt = text.indexOf(QStringLiteral("\r\n"));
    qsizetype breakLength = 2;
    if (breakAt < 0) {
        breakLength = 1;
        breakAt = text.indexOf(u'\n');
        if (breakAt < 0) breakAt = text.indexOf(u'\r');
    }
    if (breakAt < 0) {
        line = text;
        text.clear();
    } else {
        line = text.left(breakAt);
        text.remove(0, breakAt + breakLength);
    }
    return line;
}

QString JoinTableNames(const std::vector<ScriptTableRef>& tables) {
    QString joined;
    for (const ScriptTableRef& ref : tables) {
        if (!joined.isEmpty()) joined += u',';
        joined += ref.label;
    }
    return joined;
}
