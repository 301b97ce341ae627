/*
 * Rewrites SELECT text by position, without parsing it. Removing WHERE clauses works from the
 * inside out: closed parenthesised groups are rewritten by recursion, then the text is split at
 * UNION ALL and both sides are rewritten, and what remains loses the stretch from WHERE to the
 * next clause. Capitalising keywords is a separate single pass over words and the separators
 * between them.
 */
#include "SqlRewrite.h"

#include <array>

namespace {
// The opening parenthesis itself is not counted, so a closing one met at depth 0 is its partner:
// in "(a(b)c)" from 0 the answer is 6. An unclosed group gives -1.
qsizetype matchingParenthesis(const QString& text, qsizetype open) {
    int depth = 0;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('('))
            ++depth;
        else if (text[i] == QLatin1Char(')')) {
            if (depth == 0) return i;
            --depth;
        }
    }
    return -1;
}

bool isSeparator(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n');
}
} // namespace

QString RemoveWhereClauses(const QString& statement) {
    QString text = statement.trimmed();

    // Sub-queries first. The scan goes on after a rewritten group: its inner
    // groups are done, and visiting them again at every level takes time
    // exponential in the depth.
    qsizetype from = 0;
    for (qsizetype p = text.indexOf(QLatin1Char('(')); p >= 0; p = text.indexOf(QLatin1Char('('), from)) {
        const qsizetype close = matchingParenthesis(text, p);
        from = p + 1;
        // An unclosed group stays as it is, but from is already past its parenthesis, so groups
        // inside it are still visited.
        if (close < 0) continue;
        const QString inner = RemoveWhereClauses(text.mid(p + 1, close - p - 1));
        text.replace(p + 1, close - p - 1, inner);
        from = p + 1 + inner.size() + 1;
    }

    // Searched in place: an upper-cased copy may differ in length ("ß" gives "SS").
    QString search = text;
    // One character for one, so positions found here hold in text as well.
    search.replace(QLatin1Char('\t'), QLatin1Char(' '));
    const auto find = [&search](const char* word) {
        return search.indexOf(QLatin1String(word), 0, Qt::CaseInsensitive);
    };

    const qsizetype unionAt = find(" UNION ");
    const qsizetype allAt = find(" ALL ");
    // The right part starts at the word UNION without the blank before it, so the recursive call
    // cannot find the same UNION again.
    if (unionAt >= 0 && allAt > unionAt)
        return RemoveWhereClauses(text.left(unionAt)) + QLatin1Char(' ') +
               RemoveWhereClauses(text.mid(unionAt + 1));

    const qsizetype where = find(" WHERE ");
    if (where < 0) return text;
    // "SELECT a FROM t WHERE x = 1 ORDER BY a" is cut from 15 to the blank before ORDER, giving
    // "SELECT a FROM t ORDER BY a".
    qsizetype end = text.size();
    for (const char* ender : {" GROUP BY ", " HAVING ", " ORDER BY "}) {
        const qsizetype at = find(ender);
        if (at > where && at < end) end = at;
    }
    return (text.left(where) + text.mid(end)).trimmed();
}

QString UppercaseSqlKeywords(const QString& sql) {
    static const std::array<QLatin1String, 21> keywords = {
        QLatin1String("SELECT"), QLatin1String("FROM"),   QLatin1String("DELETE"),   QLatin1String("INSERT"),
        QLatin1String("INTO"),   QLatin1String("UPDATE"), QLatin1String("WHERE"),    QLatin1String("LIKE"),
        QLatin1String("AND"),    QLatin1String("OR"),     QLatin1String("NOT"),      QLatin1String("ORDER"),
        QLatin1String("BY"),     QLatin1String("TOP"),    QLatin1String("DISTINCT"), QLatin1String("INNER"),
        QLatin1String("OUTER"),  QLatin1String("LEFT"),   QLatin1String("RIGHT"),    QLatin1String("JOIN"),
        QLatin1String("ON")};
    QString result;
    result.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const qsizetype wordStart = i;
        while (i < sql.size() && !isSeparator(sql[i]))
            ++i;
        // A word must match whole: "(select" keeps its case, as the parenthesis belongs to the
        // word.
        const QStringView word = QStringView(sql).mid(wordStart, i - wordStart);
        bool keyword = false;
        for (const auto& k : keywords)
            if (word.compare(k, Qt::CaseInsensitive) == 0) keyword = true;
        result += keyword ? word.toString().toUpper() : word.toString();
        const qsizetype sepStart = i;
        while (i < sql.size() && isSeparator(sql[i]))
            ++i;
        result += QStringView(sql).mid(sepStart, i - sepStart);
    }
    return result;
}
