/*
 * Rewrites one SQL statement from the Access dialect into what SQLite accepts. The text is first
 * cut into tokens, blanks included, and run() picks a path by the opening words. Queries are
 * analysed without changing the tokens: the passes only mark tokens to drop and record texts to
 * insert by token index, and emit() then writes the result in one go. CREATE TABLE, ALTER TABLE
 * ADD and DROP TABLE are parsed into names and column definitions instead. The first error is
 * remembered and replaces the whole result at the end.
 */
#include "AccessSqlTranslator.h"

#include <QDate>
#include <vector>

namespace {

enum class Tok : quint8 { Space, Word, Number, String, DqString, Bracket, Date, Punct, Semicolon };

// pos and len point into the source text and take in the quotes, brackets or # marks around a
// value.
struct Token {
    Tok kind;
    int depth; // parenthesis level; "(" and ")" carry the outer level
    qsizetype pos;
    qsizetype len;
};

// An index equal to the end of the emitted range is allowed and puts the text behind the last
// token.
struct Insertion {
    qsizetype before; // token index
    QString text;
    // Order among insertions before the same token: an expression's closing
    // bracket comes before a clause's text, its opening after.
    int rank = 1;
};

const QString kDataTypeMismatch = QStringLiteral("Data type mismatch in criteria expression.");

bool isWordStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}
// Accepts ASCII digits only: readNumber subtracts '0' from the character, which would go wrong for
// the digits of other scripts.
bool isDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Made for one statement and run once, as the marks and the error are not reset. It keeps a
// reference to the SQL text, which must outlive it.
class Translator {
public:
    explicit Translator(const QString& sql) : m_sql(sql) {}

    CAccessSqlStatement run();

private:
    // Does not check the index, unlike isWord and isPunct below. Those take any result of next()
    // or prev(), also the -1 and the token count that mean "none".
    QStringView text(qsizetype i) const { return QStringView(m_sql).mid(m_tok[i].pos, m_tok[i].len); }
    bool isWord(qsizetype i, const char* word) const {
        return i >= 0 && i < qsizetype(m_tok.size()) && m_tok[i].kind == Tok::Word &&
               text(i).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    // The length test keeps '<' from matching the start of "<=" or "<>".
    bool isPunct(qsizetype i, char c) const {
        return i >= 0 && i < qsizetype(m_tok.size()) && m_tok[i].kind == Tok::Punct && m_tok[i].len == 1 &&
               m_sql[m_tok[i].pos] == QLatin1Char(c);
    }
    qsizetype next(qsizetype i) const { // next significant token after i
        for (++i; i < qsizetype(m_tok.size()); ++i)
            if (m_tok[i].kind != Tok::Space) return i;
        return qsizetype(m_tok.size());
    }
    qsizetype prev(qsizetype i) const {
        for (--i; i >= 0; --i)
            if (m_tok[i].kind != Tok::Space) return i;
        return -1;
    }
    // Keeps the first error, as later ones are often only its consequence. It returns false so
    // that a parser can leave with "return fail(...)".
    bool fail(const QString& message, const char* state = "42000") {
        if (m_error.isEmpty()) {
            m_error = message;
            m_state = QLatin1String(state);
        }
        return false;
    }

    bool tokenize();
    void analyseSelects();
    void analyseRegion(qsizetype start);
    void analyseConcatenation();
    bool isKeyword(qsizetype i) const;
    bool isOperandToken(qsizetype i) const;
    bool isArithmetic(qsizetype i) const;
    bool isAmpersand(qsizetype i) const { return isPunct(i, '&'); }
    qsizetype groupClose(qsizetype open) const;
    qsizetype groupOpen(qsizetype close) const;
    qsizetype operandBefore(qsizetype op) const;
    qsizetype operandAfter(qsizetype op) const;
    void emit(qsizetype from, qsizetype to, QString& out);
    void emitToken(qsizetype i, QString& out);
    QString nameAt(qsizetype i) const;
    bool createTable(CAccessSqlStatement& st, qsizetype nameTok);
    bool alterAdd(CAccessSqlStatement& st, qsizetype nameTok, qsizetype firstDef, qsizetype end);
    bool dropTables(CAccessSqlStatement& st, qsizetype first, qsizetype end);
    bool columnDef(const QString& table, qsizetype from, qsizetype to, CAccessSqlColumn& column,
                   bool& isConstraint);

    const QString& m_sql;
    std::vector<Token> m_tok;
    std::vector<Insertion> m_insertions; // sorted by index before emitting
    // Tokens left out of the output. isOperandToken reads it too, so a dropped token no longer
    // counts as a value.
    std::vector<bool> m_drop;
    std::vector<bool> m_concatJoin; // '&' written as an argument separator
    bool m_bareFunctions = false;   // NOW, DATE and TIME without brackets are calls
    qsizetype m_end = 0;            // tokens after this (a final ";") are not part of the statement
    QString m_error;
    QString m_state;
};

// Every character lands in some token, so tokens that no pass touches come out with their original
// spacing. Fails only on a quote, a [name] or a # date that is not closed, or on text after the
// final semicolon.
bool Translator::tokenize() {
    const QChar* s = m_sql.constData();
    const qsizetype n = m_sql.size();
    m_tok.reserve(size_t(n / 3 + 4));
    int depth = 0;
    qsizetype i = 0;
    while (i < n) {
        const qsizetype start = i;
        const QChar c = s[i];
        Tok kind;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace())
                ++i;
            kind = Tok::Space;
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(s[i]))
                ++i;
            kind = Tok::Word;
        } else if (isDigit(c) || (c == QLatin1Char('.') && i + 1 < n && isDigit(s[i + 1]))) {
            while (i < n && (isDigit(s[i]) || s[i] == QLatin1Char('.')))
                ++i;
            if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
                // An exponent counts only with a digit in it. "1E+5" is one number, while "3e+"
                // gives the number 3, the word e and a plus.
                qsizetype j = i + 1;
                if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) ++j;
                if (j < n && isDigit(s[j])) {
                    i = j;
                    while (i < n && isDigit(s[i]))
                        ++i;
                }
            }
            kind = Tok::Number;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            ++i;
            for (;;) {
                if (i >= n) return fail(QStringLiteral("Syntax error: a quoted text is not closed."));
                if (s[i] == c) {
                    // A doubled quote stands for one quote inside the text, so 'it''s' stays a
                    // single token.
                    if (i + 1 < n && s[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            kind = c == QLatin1Char('\'') ? Tok::String : Tok::DqString;
        } else if (c == QLatin1Char('[')) {
            while (i < n && s[i] != QLatin1Char(']'))
                ++i;
            if (i >= n) return fail(QStringLiteral("Syntax error: a [name] is not closed."));
            ++i;
            kind = Tok::Bracket;
        } else if (c == QLatin1Char('#')) {
            ++i;
            while (i < n && s[i] != QLatin1Char('#'))
                ++i;
            if (i >= n) return fail(QStringLiteral("Syntax error in date in query expression."), "22007");
            ++i;
            kind = Tok::Date;
        } else if (c == QLatin1Char(';')) {
            ++i;
            kind = Tok::Semicolon;
        } else {
            ++i;
            // Two-character operators stay one token.
            if (i < n) {
                const QChar d = s[i];
                if ((c == QLatin1Char('<') && (d == QLatin1Char('>') || d == QLatin1Char('='))) ||
                    (c == QLatin1Char('>') && d == QLatin1Char('=')) ||
                    (c == QLatin1Char('!') && d == QLatin1Char('=')) ||
                    (c == QLatin1Char('|') && d == QLatin1Char('|')) ||
                    (c == QLatin1Char('=') && d == QLatin1Char('=')))
                    ++i;
            }
            kind = Tok::Punct;
        }
        // Both brackets get the level outside them: in "(a)" the brackets have depth 0 and a has
        // depth 1. A pair is thus found by equal depth, and a list inside it by depth + 1. A stray
        // ")" leaves the level at 0.
        int tokenDepth = depth;
        if (kind == Tok::Punct && i - start == 1) {
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')') && depth > 0)
                tokenDepth = --depth;
        }
        m_tok.push_back(Token{kind, tokenDepth, start, i - start});
    }

    // One statement per call: only blanks may follow a semicolon.
    m_end = qsizetype(m_tok.size());
    for (qsizetype t = 0; t < qsizetype(m_tok.size()); ++t) {
        if (m_tok[t].kind != Tok::Semicolon) continue;
        // Blanks after the semicolon are skipped by next(), so "SELECT 1; " passes and "SELECT 1;
        // SELECT 2" does not.
        if (next(t) < qsizetype(m_tok.size()))
            return fail(QStringLiteral("Characters found after end of SQL statement."));
        m_end = t;
        break;
    }
    m_drop.assign(m_tok.size(), false);
    m_concatJoin.assign(m_tok.size(), false);
    return true;
}

// TOP n becomes LIMIT n at the end of its own SELECT; members of a compound
// SELECT that carry TOP or ORDER BY become sub-queries, as SQLite allows
// LIMIT and ORDER BY only once, after the last member.
void Translator::analyseSelects() {
    for (qsizetype i = 0; i < m_end; ++i) {
        if (!isWord(i, "SELECT")) continue;
        const qsizetype p = prev(i);
        // This SELECT is a later member of a compound that analyseRegion has already covered from
        // its first SELECT.
        if (isWord(p, "UNION") || isWord(p, "ALL") || isWord(p, "INTERSECT") || isWord(p, "EXCEPT")) continue;
        analyseRegion(i);
        if (!m_error.isEmpty()) return;
    }
}

// Handles one SELECT with everything joined to it by UNION, INTERSECT or EXCEPT at the same
// bracket level. It first finds the members and their limits, then takes out the TOP clauses, and
// last records the insertions. Sub-queries lie deeper and are regions of their own.
void Translator::analyseRegion(qsizetype start) {
    struct Member {
        qsizetype select; // the SELECT, or the "(" of a member in brackets
        qsizetype end = -1;
        qsizetype orderBy = -1;
        QString top;
        bool bracketed = false;
    };
    const int depth = m_tok[start].depth;
    std::vector<Member> members;
    members.push_back(Member{start});
    qsizetype j = start + 1;
    for (; j < m_end; ++j) {
        const Token& t = m_tok[j];
        // The ")" that closes a sub-query carries the outer level, so it ends the region and any
        // LIMIT goes in before it.
        if (t.depth < depth) break;
        if (t.depth > depth || t.kind != Tok::Word) continue;
        if (isWord(j, "UNION") || isWord(j, "INTERSECT") || isWord(j, "EXCEPT")) {
            // A member ends at the operator, so what is inserted at its end comes directly before
            // the word UNION.
            members.back().end = j;
            qsizetype k = next(j);
            if (isWord(k, "ALL")) k = next(k);
            if (isPunct(k, '(') && isWord(next(k), "SELECT")) {
                // Its TOP and ORDER BY are its own; the SELECT inside is a region of its own.
                members.push_back(Member{k});
                members.back().bracketed = true;
                j = k;
                continue;
            }
            if (!isWord(k, "SELECT")) break; // let the engine report it
            members.push_back(Member{k});
            j = k;
        } else if (isWord(j, "ORDER") && isWord(next(j), "BY")) {
            members.back().orderBy = j;
        }
    }
    // Here j is the end of the statement, the closing bracket of the sub-query or an operator with
    // no SELECT behind it.
    members.back().end = j;

    for (Member& m : members) {
        if (m.bracketed) continue;
        qsizetype k = next(m.select);
        if (isWord(k, "DISTINCT") || isWord(k, "DISTINCTROW") || isWord(k, "ALL")) k = next(k);
        if (!isWord(k, "TOP")) continue;
        const qsizetype number = next(k);
        if (number >= m_end || m_tok[number].kind != Tok::Number) continue; // a column named Top
        if (isWord(next(number), "PERCENT")) {
            fail(QStringLiteral("TOP ... PERCENT is not supported."));
            return;
        }
        m.top = text(number).toString();
        bool ok = false;
        // The number token may also be 2.5 or 1E3, which do not parse as a whole number and are
        // refused here.
        m.top.toLongLong(&ok);
        if (!ok) {
            fail(QStringLiteral("The TOP value must be a whole number."));
            return;
        }
        // Drops TOP, the number and the blanks between them; the next line takes the blank after
        // it. "SELECT TOP 5 a FROM t" then comes out as "SELECT a FROM t LIMIT 5".
        for (qsizetype d = k; d <= number; ++d)
            m_drop[d] = true;
        if (number + 1 < m_end && m_tok[number + 1].kind == Tok::Space) m_drop[number + 1] = true;
    }

    const bool compound = members.size() > 1;
    bool firstWrapped = false;
    for (size_t i = 0; i < members.size(); ++i) {
        const Member& m = members[i];
        const bool last = i + 1 == members.size();
        if (!compound) {
            if (!m.top.isEmpty()) m_insertions.push_back(Insertion{m.end, QStringLiteral(" LIMIT ") + m.top});
            continue;
        }
        if (m.bracketed) {
            // SQLite takes no bare brackets as a member of a compound, so "(SELECT ...)" is made
            // the source of a SELECT of its own.
            m_insertions.push_back(Insertion{m.select, QStringLiteral("SELECT * FROM ")});
            continue;
        }
        // The ORDER BY of the last member orders the whole compound.
        const qsizetype end = last ? (m.orderBy >= 0 ? m.orderBy : m.end) : m.end;
        // A member needs wrapping for its own TOP, or for an ORDER BY that is not in last place.
        // "SELECT TOP 2 a FROM t UNION SELECT b FROM u" becomes "SELECT * FROM (SELECT a FROM t
        // LIMIT 2) UNION SELECT b FROM u", apart from blanks.
        const bool wrap = !m.top.isEmpty() || (!last && m.orderBy >= 0);
        if (!wrap) continue;
        if (i == 0) firstWrapped = true;
        m_insertions.push_back(Insertion{m.select, QStringLiteral("SELECT * FROM (")});
        QString close =
            m.top.isEmpty() ? QStringLiteral(") ") : QStringLiteral(" LIMIT ") + m.top + QStringLiteral(") ");
        m_insertions.push_back(Insertion{end, close});
    }

    // The engine orders a compound by the first member's result columns; once
    // that member is a sub-select its table names are gone, so [T].[c] in the
    // final ORDER BY becomes the result's column [c].
    const Member& last = members.back();
    if (!firstWrapped || last.orderBy < 0) return;
    // Looks for dots at the level of the ORDER BY itself and drops each one with the name before
    // it. Dots inside a function call lie deeper and are left alone.
    for (qsizetype q = last.orderBy; q < last.end; ++q) {
        if (m_tok[q].depth != depth || !isPunct(q, '.')) continue;
        const qsizetype name = prev(q);
        if (name < last.orderBy || (m_tok[name].kind != Tok::Bracket && m_tok[name].kind != Tok::Word))
            continue;
        for (qsizetype d = name; d <= q; ++d)
            m_drop[size_t(d)] = true;
        if (q + 1 < m_end && m_tok[q + 1].kind == Tok::Space) m_drop[size_t(q + 1)] = true;
    }
}

bool Translator::isKeyword(qsizetype i) const {
    static const char* const keywords[] = {
        "SELECT", "DISTINCT", "DISTINCTROW", "TOP",  "FROM", "WHERE", "GROUP",   "ORDER", "BY",    "HAVING",
        "UNION",  "ALL",      "AS",          "ON",   "JOIN", "INNER", "OUTER",   "AND",   "OR",    "NOT",
        "XOR",    "EQV",      "IMP",         "IS",   "LIKE", "IN",    "BETWEEN", "MOD",   "ASC",   "DESC",
        "SET",    "VALUES",   "INTO",        "CASE", "WHEN", "THEN",  "ELSE",    "END",   "EXISTS"};
    // Only plain words are compared: a column written as [Order] is a Bracket token and stays a
    // name.
    for (const char* k : keywords)
        if (isWord(i, k)) return true;
    // LEFT and RIGHT are keywords unless they call the function.
    return (isWord(i, "LEFT") || isWord(i, "RIGHT")) && !isPunct(next(i), '(');
}

// A token that is, or ends, an operand: a value, a name or a closing bracket.
bool Translator::isOperandToken(qsizetype i) const {
    // Dropped tokens must not count: in "SELECT TOP 5 -a & b" the minus would otherwise look like
    // 5 minus a and not like a sign.
    if (i < 0 || i >= m_end || m_drop[size_t(i)]) return false;
    switch (m_tok[i].kind) {
    case Tok::Number:
    case Tok::String:
    case Tok::DqString:
    case Tok::Bracket:
    case Tok::Date:
        return true;
    case Tok::Word:
        return !isKeyword(i);
    default:
        return isPunct(i, ')');
    }
}

// Operators that bind tighter than '&', and the dot of a qualified name.
bool Translator::isArithmetic(qsizetype i) const {
    // The dot is counted here so that the operand walks pass over T.c as one operand, in the same
    // way as over a + b.
    if (isWord(i, "MOD")) return true;
    for (char c : {'+', '-', '*', '/', '\\', '^', '.'})
        if (isPunct(i, c)) return true;
    return false;
}

qsizetype Translator::groupClose(qsizetype open) const {
    // Works because "(" and its ")" have the same depth, with deeper tokens between them. Gives -1
    // when the bracket is not closed before the end.
    const int depth = m_tok[open].depth;
    for (qsizetype j = open + 1; j < m_end; ++j)
        if (m_tok[j].depth == depth && isPunct(j, ')')) return j;
    return -1;
}

qsizetype Translator::groupOpen(qsizetype close) const {
    const int depth = m_tok[close].depth;
    for (qsizetype j = close - 1; j >= 0; --j)
        if (m_tok[j].depth == depth && isPunct(j, '(')) return j;
    return -1;
}

// The first token of the operand that ends before the operator at op; -1 when
// there is none to be sure of.
qsizetype Translator::operandBefore(qsizetype op) const {
    // Walks left over tighter operators until something else stands before the operand. For "x = a
    // + b * c & d" it goes from c to b to a, stops at "=" and returns a.
    qsizetype j = prev(op); // the last token of an operand
    for (;;) {
        if (!isOperandToken(j)) return -1;
        qsizetype start = j;
        if (isPunct(j, ')')) {
            start = groupOpen(j);
            if (start < 0) return -1;
            // A name directly before the bracket makes it a call, so the operand begins at the
            // name. A keyword such as IN does not belong to the operand.
            const qsizetype function = prev(start);
            if (function >= 0 && m_tok[function].kind == Tok::Word && isOperandToken(function))
                start = function;
        }
        for (;;) {
            const qsizetype op2 = prev(start);
            if (op2 < 0 || !isArithmetic(op2)) return start;
            // With a value on its left the operator is binary and the walk goes on there.
            // Otherwise only + and - make sense, as signs; a '*' without a left side, as in a
            // column list, gives -1.
            if (isOperandToken(prev(op2))) break; // a binary operator
            if (!isPunct(op2, '-') && !isPunct(op2, '+')) return -1;
            start = op2; // a sign
        }
        // The first step back is the binary operator, the second the last token of its left
        // operand.
        j = prev(prev(start));
    }
}

// The last token of the operand that follows the operator at op; -1 when
// there is none to be sure of.
qsizetype Translator::operandAfter(qsizetype op) const {
    // The same walk to the right: signs are skipped, a bracket or a call is passed as a whole, and
    // each tighter operator pulls in the next value. In "a & b * c" the operand of '&' ends at c.
    qsizetype j = next(op);
    for (;;) {
        while (isPunct(j, '-') || isPunct(j, '+'))
            j = next(j);
        if (j >= m_end || m_drop[size_t(j)]) return -1;
        if (isPunct(j, '(')) {
            j = groupClose(j);
        } else if (isOperandToken(j)) {
            if (m_tok[j].kind == Tok::Word && isPunct(next(j), '(')) j = groupClose(next(j));
        } else {
            return -1;
        }
        if (j < 0) return -1;
        const qsizetype n = next(j);
        if (n >= m_end || !isArithmetic(n)) return j;
        j = next(n);
    }
}

// Access '&' reads NULL as empty text (only NULL & NULL is NULL) and binds
// looser than arithmetic; SQLite's || does neither, so a & b & c becomes
// AccessConcat(a, b, c). A chain whose operands are unclear stays ||.
void Translator::analyseConcatenation() {
    for (qsizetype i = 0; i < m_end; ++i) {
        // The later '&' of a chain were marked when its first one was handled.
        if (!isAmpersand(i) || m_concatJoin[size_t(i)]) continue;
        const qsizetype first = operandBefore(i);
        if (first < 0) continue;
        std::vector<qsizetype> joins;
        qsizetype last = -1;
        // Goes on as long as the operand just found is followed by another '&', so a & b & c ends
        // up as one call with three arguments.
        for (qsizetype op = i; isAmpersand(op); op = next(last)) {
            last = operandAfter(op);
            if (last < 0) break;
            joins.push_back(op);
        }
        if (last < 0) continue;
        for (const qsizetype op : joins) {
            m_concatJoin[size_t(op)] = true;
            // The '&' is written as a comma, so the blank before it goes: "a & b" becomes
            // "AccessConcat(a, b)".
            if (m_tok[op - 1].kind == Tok::Space) m_drop[size_t(op - 1)] = true;
        }
        m_insertions.push_back(Insertion{first, QStringLiteral("AccessConcat("), 2});
        m_insertions.push_back(Insertion{last + 1, QStringLiteral(")"), 0});
    }
}

void Translator::emitToken(qsizetype i, QString& out) {
    const Token& t = m_tok[i];
    const QStringView v = text(i);
    switch (t.kind) {
    case Tok::Word:
        // True is written as -1 to match the Yes/No columns, which store -1 and not 1.
        if (v.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
            out += QLatin1String("-1");
        else if (v.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
            out += QLatin1Char('0');
        else if (v.compare(QLatin1String("DISTINCTROW"), Qt::CaseInsensitive) == 0)
            out += QLatin1String("DISTINCT");
        else if (v.compare(QLatin1String("MOD"), Qt::CaseInsensitive) == 0)
            out += QLatin1Char('%');
        else if (m_bareFunctions &&
                 (v.compare(QLatin1String("NOW"), Qt::CaseInsensitive) == 0 ||
                  v.compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0 ||
                  v.compare(QLatin1String("TIME"), Qt::CaseInsensitive) == 0) &&
                 !isPunct(next(i), '(') && !isPunct(next(i), '.') && !isPunct(prev(i), '.') &&
                 !isWord(prev(i), "AS")) {
            // Access calls these without brackets.
            out += v;
            // Words next to a dot, after AS or already followed by a bracket are left alone, as
            // they are names or calls. In table definitions m_bareFunctions is off, so DATE stays
            // a type there.
            out += QLatin1String("()");
        } else if ((v.compare(QLatin1String("LEFT"), Qt::CaseInsensitive) == 0 ||
                    v.compare(QLatin1String("RIGHT"), Qt::CaseInsensitive) == 0) &&
                   isPunct(next(i), '('))
        // LEFT and RIGHT are join keywords to SQLite.
        {
            // Left(x, 2) becomes AccessLeft(x, 2), a function the connection has to know. The
            // spelling of the word is kept.
            out += QLatin1String("Access");
            out += v;
        } else
            out += v;
        break;
    case Tok::DqString: {
        // Access reads "..." as text.
        out += QLatin1Char('\'');
        // Runs between the outer quotes. A doubled double quote gives one, and a single quote is
        // doubled for the new delimiters: "it's ""ok""" becomes 'it''s "ok"'.
        for (qsizetype k = 1; k + 1 < v.size(); ++k) {
            const QChar c = v[k];
            if (c == QLatin1Char('"')) ++k; // doubled quote
            if (c == QLatin1Char('\'')) out += QLatin1Char('\'');
            out += c;
        }
        out += QLatin1Char('\'');
        break;
    }
    case Tok::Date: {
        // The # marks are cut off first. #5/1/2024# comes out as '2024-05-01 00:00:00', the same
        // text form that the date triggers store, so comparing as text gives the order of time.
        const QString date = CAccessSqlTranslator::ParseDateLiteral(v.mid(1, v.size() - 2));
        if (date.isEmpty()) {
            fail(QStringLiteral("Syntax error in date in query expression '%1'.").arg(v), "22007");
            return;
        }
        out += QLatin1Char('\'');
        out += date;
        out += QLatin1Char('\'');
        break;
    }
    case Tok::Punct:
        // Marked '&' signs separate the arguments of AccessConcat. The others are in a chain whose
        // operands could not be found and fall back to SQLite's operator.
        if (m_concatJoin[size_t(i)])
            out += QLatin1Char(',');
        else if (t.len == 1 && v[0] == QLatin1Char('&'))
            out += QLatin1String("||");
        else
            out += v;
        break;
    case Tok::Semicolon:
        break;
    default:
        out += v;
    }
}

// Writes the tokens from "from" up to but not including "to". The insertions are walked once
// alongside, which is why they must be sorted by then. An insertion is written even when the token
// behind it is dropped.
void Translator::emit(qsizetype from, qsizetype to, QString& out) {
    auto ins = m_insertions.begin();
    while (ins != m_insertions.end() && ins->before < from)
        ++ins;
    for (qsizetype i = from; i < to; ++i) {
        for (; ins != m_insertions.end() && ins->before == i; ++ins)
            out += ins->text;
        if (!m_drop[size_t(i)]) emitToken(i, out);
    }
    // Texts for the very end, such as the LIMIT of a statement that is not compound.
    for (; ins != m_insertions.end() && ins->before == to; ++ins)
        out += ins->text;
}

// An empty result means that no name stands here; the callers treat it as a syntax error or, in
// run(), as a reason not to take the ALTER path.
QString Translator::nameAt(qsizetype i) const {
    if (i >= m_end) return {};
    if (m_tok[i].kind == Tok::Bracket) return text(i).mid(1, m_tok[i].len - 2).toString();
    if (m_tok[i].kind == Tok::Word) return text(i).toString();
    return {};
}

QString quoteLiteral(const QString& s) {
    QString r = s;
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

// For the kind "bi", table Talks and column Done the name is the internal prefix followed by
// bi_Talks_Done. The kind keeps the insert and update triggers of one column apart.
QString triggerName(const char* kind, const QString& table, const QString& column) {
    QString name = QLatin1String(CAccessSqlTranslator::kInternalPrefix) + QLatin1String(kind) +
                   QLatin1Char('_') + table + QLatin1Char('_') + column;
    name.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Yes/no columns hold -1 and 0 whatever true value was written.
QStringList bitTriggers(const QString& table, const QString& column) {
    const QString t = CAccessSqlTranslator::QuoteName(table);
    const QString c = CAccessSqlTranslator::QuoteName(column);
    // A written 1 or 'Yes' is changed to -1 and 'off' to 0, while 'maybe' aborts the write with
    // the type mismatch error. The stored -1 or 0 no longer meets the WHEN condition, so the
    // correction does not call for another one. Names and message go into a single arg call, where
    // a % sign in a name is not taken for a place marker.
    const QString when =
        QStringLiteral(" FOR EACH ROW WHEN NEW.%1 IS NOT 0 AND NEW.%1 IS NOT -1 BEGIN UPDATE %2 SET %1 = "
                       "CASE WHEN typeof(NEW.%1) IN ('integer','real') THEN -1 "
                       "WHEN lower(NEW.%1) IN ('true','yes','on') THEN -1 "
                       "WHEN lower(NEW.%1) IN ('false','no','off') THEN 0 "
                       "ELSE RAISE(ABORT, %3) END WHERE rowid = NEW.rowid; END")
            .arg(c, t, quoteLiteral(kDataTypeMismatch));
    return {QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2").arg(triggerName("bi", table, column), t) +
                when,
            QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %3 ON %2")
                    .arg(triggerName("bu", table, column), t, c) +
                when};
}

// Dates are stored in one full text form; other ISO forms written through
// parameters are brought to it, numbers are taken as OLE automation dates.
// The engine reads "2024-02-30" as written and moves it to March 1 only when
// it calculates ('+0 days'): a text is a real date when both readings agree.
QStringList dateTriggers(const QString& table, const QString& column) {
    const QString t = CAccessSqlTranslator::QuoteName(table);
    const QString c = CAccessSqlTranslator::QuoteName(column);
    // '2024-05-01' is stored as '2024-05-01 00:00:00'. The number 45413 becomes the same date,
    // since adding 2415018.5, the Julian day of 30 December 1899, turns an automation date into a
    // Julian day. Null is let through, and text that gives no real date aborts the write. The %
    // signs of the strftime formats are followed by letters, so arg leaves them as they are.
    const QString when =
        QStringLiteral(" FOR EACH ROW WHEN NEW.%1 IS NOT NULL AND "
                       "NEW.%1 IS NOT strftime('%Y-%m-%d %H:%M:%S', NEW.%1, '+0 days') "
                       "BEGIN UPDATE %2 SET %1 = CASE WHEN typeof(NEW.%1) IN ('integer','real') "
                       "THEN strftime('%Y-%m-%d %H:%M:%S', NEW.%1 + 2415018.5) "
                       "ELSE coalesce(CASE WHEN strftime('%Y-%m-%d %H:%M:%S', NEW.%1) = "
                       "strftime('%Y-%m-%d %H:%M:%S', NEW.%1, '+0 days') THEN strftime('%Y-%m-%d %H:%M:%S', "
                       "NEW.%1) END, "
                       "RAISE(ABORT, %3)) END "
                       "WHERE rowid = NEW.rowid; END")
            .arg(c, t, quoteLiteral(kDataTypeMismatch));
    return {QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2").arg(triggerName("di", table, column), t) +
                when,
            QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %3 ON %2")
                    .arg(triggerName("du", table, column), t, c) +
                when};
}

// Reads the tokens from "from" up to "to", one part of a definition list, and builds its SQLite
// text. Constraints after the type are adjusted by marking tokens as dropped before emit() copies
// the rest. For a table constraint only the definition is filled and isConstraint is set.
bool Translator::columnDef(const QString& table, qsizetype from, qsizetype to, CAccessSqlColumn& column,
                           bool& isConstraint) {
    isConstraint = false;
    qsizetype first = from;
    if (first < to && m_tok[first].kind == Tok::Space) first = next(first);
    if (first >= to) return fail(QStringLiteral("Syntax error in field definition."));
    // A part that opens with one of these words is copied as a table constraint. A column with
    // such a name must be written in brackets.
    for (const char* w : {"CONSTRAINT", "PRIMARY", "UNIQUE", "FOREIGN", "CHECK"}) {
        if (isWord(first, w)) {
            isConstraint = true;
            emit(first, to, column.definition);
            return m_error.isEmpty();
        }
    }
    column.name = nameAt(first);
    if (column.name.isEmpty()) return fail(QStringLiteral("Syntax error in field definition."));
    const qsizetype typeTok = next(first);
    if (typeTok >= to || m_tok[typeTok].kind != Tok::Word)
        return fail(QStringLiteral("Syntax error in field definition."));
    const QString type = text(typeTok).toString().toUpper();

    // Optional size: "(n)" or "(p, s)".
    qsizetype rest = typeTok + 1;
    QStringList args;
    qsizetype k = next(typeTok);
    if (isPunct(k, '(')) {
        // Collects the numbers between the brackets; anything but numbers and commas is an error.
        for (k = next(k); k < to && !isPunct(k, ')'); k = next(k)) {
            if (m_tok[k].kind == Tok::Number)
                args << text(k).toString();
            else if (!isPunct(k, ','))
                return fail(QStringLiteral("Syntax error in field definition."));
        }
        if (k >= to) return fail(QStringLiteral("Syntax error in field definition."));
        rest = k + 1;
    }

    // The family decides which constraints are dropped or added and whether triggers are needed;
    // plain numeric types stay Other.
    enum class Family { Counter, Bit, Date, Text, Memo, Other } family = Family::Other;
    QString sqlType;
    auto is = [&type](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (type == QLatin1String(n)) return true;
        return false;
    };
    if (is({"AUTOINCREMENT", "COUNTER", "IDENTITY"})) {
        family = Family::Counter;
        // SQLite allows AUTOINCREMENT only on a column declared just like this. Numbers given in
        // brackets with the type are read and left out.
        sqlType = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    } else if (is({"BIT", "YESNO", "LOGICAL", "LOGICAL1", "BOOLEAN"})) {
        family = Family::Bit;
        sqlType = QStringLiteral("BIT");
    } else if (is({"TIMESTAMP", "DATETIME", "DATE", "TIME"})) {
        family = Family::Date;
        sqlType = QStringLiteral("DATETIME");
    } else if (is({"VARCHAR", "CHAR", "CHARACTER", "TEXT", "NVARCHAR", "NCHAR", "ALPHANUMERIC", "STRING",
                   "VARCHAR2"})) {
        family = Family::Text;
        // Text without a size gets 255. Zero and 2.5 are errors, because the size must be a whole
        // number above zero.
        const QString size = args.isEmpty() ? QStringLiteral("255") : args.first();
        bool ok = false;
        if (size.toInt(&ok) <= 0 || !ok || size.contains(QLatin1Char('.')))
            return fail(QStringLiteral("Syntax error in field definition."));
        sqlType = QStringLiteral("VARCHAR(") + size + QLatin1Char(')');
        // Puts the default among the arguments too, as the length check further down takes its
        // limit from there.
        args = {size};
    } else if (is({"MEMO", "LONGTEXT", "LONGCHAR", "NOTE", "NTEXT"})) {
        family = Family::Memo;
        sqlType = QStringLiteral("LONGTEXT");
    } else if (is({"INTEGER", "INT", "LONG", "INTEGER4"})) {
        sqlType = QStringLiteral("INTEGER");
    } else if (is({"SMALLINT", "SHORT", "INTEGER2"})) {
        sqlType = QStringLiteral("SMALLINT");
    } else if (is({"BYTE", "TINYINT", "INTEGER1"})) {
        sqlType = QStringLiteral("TINYINT");
    } else if (is({"DOUBLE", "FLOAT", "FLOAT8", "NUMBER"})) {
        sqlType = QStringLiteral("DOUBLE");
    } else if (is({"REAL", "SINGLE", "FLOAT4", "IEEESINGLE"})) {
        sqlType = QStringLiteral("REAL");
    } else if (is({"CURRENCY", "MONEY"})) {
        sqlType = QStringLiteral("CURRENCY");
    } else if (is({"DECIMAL", "NUMERIC", "DEC"})) {
        sqlType = QStringLiteral("DECIMAL");
        if (!args.isEmpty()) sqlType += QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')');
    } else {
        // A type not listed here is handed on in upper case with its sizes.
        sqlType = type;
        if (!args.isEmpty()) sqlType += QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')');
    }

    // The constraints that follow; NULL / NOT NULL / PRIMARY KEY give way
    // where the type fixes them.
    bool hasDefault = false;
    // Starting from rest - 1 makes next() return the first token at or after rest that is not
    // blank.
    for (qsizetype r = next(rest - 1); r < to; r = next(r)) {
        if (isWord(r, "DEFAULT")) hasDefault = true;
        if (isWord(r, "WITH") && (isWord(next(r), "COMPRESSION") || isWord(next(r), "COMP"))) {
            m_drop[size_t(r)] = m_drop[size_t(next(r))] = true;
            continue;
        }
        // Both families write their own NULL rule or key above or below, so the user's words are
        // taken out. A counter would otherwise have PRIMARY KEY twice, which SQLite rejects.
        if (family == Family::Bit || family == Family::Counter) {
            if (isWord(r, "NOT") && isWord(next(r), "NULL")) {
                m_drop[size_t(r)] = m_drop[size_t(next(r))] = true;
                r = next(r);
            } else if (isWord(r, "NULL")) {
                m_drop[size_t(r)] = true;
            } else if (family == Family::Counter && isWord(r, "PRIMARY") && isWord(next(r), "KEY")) {
                m_drop[size_t(r)] = m_drop[size_t(next(r))] = true;
                r = next(r);
            }
        }
    }

    QString& def = column.definition;
    def = CAccessSqlTranslator::QuoteName(column.name) + QLatin1Char(' ') + sqlType;
    // SQLite adds a NOT NULL column to an existing table only with a default that is not null, so
    // 0 is supplied when the definition names none.
    if (family == Family::Bit)
        def += hasDefault ? QStringLiteral(" NOT NULL") : QStringLiteral(" NOT NULL DEFAULT 0");
    QString restText;
    emit(rest, to, restText);
    restText = restText.trimmed();
    if (!restText.isEmpty()) def += QLatin1Char(' ') + restText;
    // Gives text columns the program's own collation for comparing and sorting.
    if (family == Family::Text || family == Family::Memo)
        def += QStringLiteral(" COLLATE ") + QLatin1String(CAccessSqlTranslator::kCollation);
    // SQLite does not enforce the length in VARCHAR(50), so a check does, named after the column.
    // A null passes, because the comparison is then null and not false.
    if (family == Family::Text)
        def += QStringLiteral(" CONSTRAINT %1 CHECK (length(%1) <= %2)")
                   .arg(CAccessSqlTranslator::QuoteName(column.name), args.first());
    if (family == Family::Bit) column.triggers = bitTriggers(table, column.name);
    if (family == Family::Date) column.triggers = dateTriggers(table, column.name);
    return m_error.isEmpty();
}

// Splits the bracketed list at its commas and joins the translated parts into a new statement. The
// columns are also kept one by one in st.columns, where each carries its triggers; table
// constraints appear only in the SQL text.
bool Translator::createTable(CAccessSqlStatement& st, qsizetype nameTok) {
    st.table = nameAt(nameTok);
    if (st.table.isEmpty()) return fail(QStringLiteral("Syntax error in CREATE TABLE statement."));
    const qsizetype open = next(nameTok);
    if (!isPunct(open, '(')) return fail(QStringLiteral("Syntax error in CREATE TABLE statement."));
    const int depth = m_tok[open].depth;
    qsizetype close = open + 1;
    while (close < m_end && !(isPunct(close, ')') && m_tok[close].depth == depth))
        ++close;
    if (close >= m_end) return fail(QStringLiteral("Syntax error in CREATE TABLE statement."));

    st.kind = CAccessSqlStatement::Kind::CreateTable;
    QString sql =
        QStringLiteral("CREATE TABLE ") + CAccessSqlTranslator::QuoteName(st.table) + QStringLiteral(" (");
    qsizetype from = open + 1;
    bool firstPart = true;
    for (qsizetype i = open + 1; i <= close; ++i) {
        // Parts are divided by commas one level inside the bracket. The comma in DECIMAL(10,2) is
        // two levels in and divides nothing. The closing bracket ends the last part.
        if (i < close && !(isPunct(i, ',') && m_tok[i].depth == depth + 1)) continue;
        CAccessSqlColumn column;
        bool constraint = false;
        if (!columnDef(st.table, from, i, column, constraint)) return false;
        if (!firstPart) sql += QStringLiteral(", ");
        sql += column.definition;
        firstPart = false;
        if (!constraint) st.columns.push_back(column);
        from = i + 1;
    }
    sql += QLatin1Char(')');
    // Anything after the closing bracket is refused, since it would be missing from the new
    // statement.
    if (next(close) < m_end) return fail(QStringLiteral("Syntax error in CREATE TABLE statement."));
    st.sql = sql;
    return true;
}

// Fills the table name and the columns only and leaves st.sql empty: each new column is described
// by its own definition and triggers. The definitions stand in no bracket, so their commas have
// the same depth as the table name.
bool Translator::alterAdd(CAccessSqlStatement& st, qsizetype nameTok, qsizetype firstDef, qsizetype end) {
    st.kind = CAccessSqlStatement::Kind::AlterAdd;
    st.table = nameAt(nameTok);
    qsizetype from = firstDef;
    const int depth = m_tok[nameTok].depth;
    for (qsizetype i = firstDef; i <= end; ++i) {
        if (i < end && !(isPunct(i, ',') && m_tok[i].depth == depth)) continue;
        qsizetype start = from;
        if (start < i && m_tok[start].kind == Tok::Space) start = next(start);
        // The word COLUMN may stand before each definition or be left out.
        if (start < i && isWord(start, "COLUMN")) start = next(start);
        CAccessSqlColumn column;
        bool constraint = false;
        if (!columnDef(st.table, start, i, column, constraint)) return false;
        // SQLite cannot add a table constraint to an existing table.
        if (constraint) return fail(QStringLiteral("Adding a constraint to a table is not supported."));
        st.columns.push_back(column);
        from = i + 1;
    }
    return true;
}

// Names and commas must take turns: "DROP TABLE a, b" gives the tables a and b. After the last
// token a comma must be due, so both an empty list and a trailing comma are errors. The names are
// returned in st.tables and no SQL is written.
bool Translator::dropTables(CAccessSqlStatement& st, qsizetype first, qsizetype end) {
    st.kind = CAccessSqlStatement::Kind::DropTables;
    bool expectName = true;
    for (qsizetype i = first; i < end; i = next(i)) {
        if (expectName) {
            const QString name = nameAt(i);
            if (name.isEmpty()) return fail(QStringLiteral("Syntax error in DROP TABLE statement."));
            st.tables << name;
        } else if (!isPunct(i, ',')) {
            return fail(QStringLiteral("Syntax error in DROP TABLE statement."));
        }
        expectName = !expectName;
    }
    if (expectName) return fail(QStringLiteral("Syntax error in DROP TABLE statement."));
    return true;
}

CAccessSqlStatement Translator::run() {
    CAccessSqlStatement st;
    if (tokenize()) {
        const qsizetype w0 = m_tok.empty() ? 0 : (m_tok[0].kind == Tok::Space ? next(0) : 0);
        // Past the last token next() stays at the token count, so short statements need no length
        // checks here.
        const qsizetype w1 = next(w0), w2 = next(w1), w3 = next(w2);
        if (w0 >= m_end) {
            fail(QStringLiteral("Invalid SQL statement; the statement is empty."));
        } else if (isWord(w0, "CREATE") && isWord(w1, "TABLE")) {
            createTable(st, w2);
        } else if (isWord(w0, "ALTER") && isWord(w1, "TABLE") && isWord(w3, "ADD") &&
                   !isWord(next(w3), "CONSTRAINT") && !nameAt(w2).isEmpty()) {
            alterAdd(st, w2, w3 + 1, m_end);
        } else if (isWord(w0, "DROP") && isWord(w1, "TABLE")) {
            dropTables(st, w2, m_end);
        } else {
            // Must come before the concatenation pass, which looks at the tokens dropped here to
            // tell a sign from a minus.
            analyseSelects();
            if (m_error.isEmpty()) {
                analyseConcatenation();
                m_bareFunctions = true;
                // Sorting by rank puts the ")" of AccessConcat before a LIMIT at the same place:
                // "SELECT TOP 1 a FROM t WHERE a = b & c" ends in "AccessConcat(b, c) LIMIT 1".
                // The sort is stable, so texts of equal rank stay in the order they were recorded.
                std::stable_sort(m_insertions.begin(), m_insertions.end(),
                                 [](const Insertion& a, const Insertion& b) {
                                     return a.before != b.before ? a.before < b.before : a.rank < b.rank;
                                 });
                st.sql.reserve(m_sql.size() + 16);
                emit(0, m_end, st.sql);
            }
        }
    }
    // Starts from a fresh statement, so a caller gets no half-built SQL; emit() may have written
    // part of it before a bad date was found.
    if (!m_error.isEmpty()) {
        st = CAccessSqlStatement();
        st.error = m_error;
        st.errorState = m_state;
    }
    return st;
}

// Reads an unsigned number of at most 9 digits.
bool readNumber(QStringView t, qsizetype& i, int& value, int& digits) {
    value = 0;
    digits = 0;
    while (i < t.size() && isDigit(t[i])) {
        // Nine digits reach 999999999 at most, which fits an int; a tenth could overflow it.
        if (++digits > 9) return false;
        value = value * 10 + (t[i].unicode() - '0');
        ++i;
    }
    return digits > 0;
}

// Fills the buffer from the right, so 7 with width 2 gives "07". The value must not be negative
// and the width not above 12; digits that do not fit are cut off at the front.
void appendPadded(QString& out, int value, int width) {
    char buffer[12];
    for (int i = width - 1; i >= 0; --i) {
        buffer[i] = char('0' + value % 10);
        value /= 10;
    }
    out += QLatin1String(buffer, width);
}

} // namespace

CAccessSqlStatement CAccessSqlTranslator::Translate(const QString& accessSql) {
    return Translator(accessSql).run();
}

// Takes the text between the # marks and returns "yyyy-MM-dd HH:mm:ss", or an empty string for
// anything it does not accept. It first collects up to six numbers, each with the separator after
// it, then splits them into date and time. "5/1/2024 2:30 PM" gives 5, 1, 2024, 2 and 30 and ends
// as "2024-05-01 14:30:00".
QString CAccessSqlTranslator::ParseDateLiteral(QStringView text) {
    text = text.trimmed();
    int value[6];
    int digits[6];
    char sep[6];
    int count = 0;
    int meridiem = 0; // 1 AM, 2 PM
    qsizetype i = 0;
    while (i < text.size()) {
        if (meridiem) return {};
        if (isDigit(text[i])) {
            if (count == 6 || !readNumber(text, i, value[count], digits[count])) return {};
            sep[count] = 0;
            const qsizetype afterNumber = i;
            while (i < text.size() && text[i] == QLatin1Char(' '))
                ++i;
            if (i < text.size()) {
                const QChar c = text[i];
                if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char(':')) {
                    sep[count] = char(c.unicode());
                    ++i;
                    while (i < text.size() && text[i] == QLatin1Char(' '))
                        ++i;
                } else if (i > afterNumber && !c.isLetter()) {
                    // Only blanks before another number count as a separator. Before AM or PM, and
                    // at the end of the text, the separator stays 0.
                    sep[count] = ' ';
                }
            }
            ++count;
        } else if (text[i].isLetter()) {
            const QStringView word = text.mid(i, 2);
            if (word.compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0)
                meridiem = 1;
            else if (word.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0)
                meridiem = 2;
            else
                return {};
            i += 2;
            if (i < text.size()) return {};
        } else {
            return {};
        }
    }

    // The first number followed by a colon is the hour; without a colon there is no time part.
    int timeAt = count;
    for (int k = 0; k < count; ++k)
        if (sep[k] == ':') {
            timeAt = k;
            break;
        }
    const int dateCount = timeAt;
    const int timeCount = count - timeAt;
    // A date needs its three numbers, a time two or three. AM or PM alone, or with only a date, is
    // refused below.
    if (dateCount != 0 && dateCount != 3) return {};
    if (timeCount != 0 && timeCount != 2 && timeCount != 3) return {};
    if (count == 0 || (meridiem && timeCount == 0)) return {};

    // A time without a date falls on day zero of Access dates: "14:30" gives "1899-12-30
    // 14:30:00".
    int year = 1899, month = 12, day = 30;
    if (dateCount == 3) {
        if (sep[0] != sep[1]) return {};
        if (sep[0] == '/' || (sep[0] == '-' && digits[0] <= 2)) {
            month = value[0];
            day = value[1];
            year = value[2];
            // Two-digit years below 30 belong to this century: 29 is 2029 and 30 is 1930. The
            // digits are counted, so a year written with three of them is refused.
            if (digits[2] <= 2)
                year += year < 30 ? 2000 : 1900;
            else if (digits[2] != 4)
                return {};
        } else if ((sep[0] == '-' || sep[0] == ' ') && digits[0] == 4) {
            // A first number of four digits is the year, so "2024-05-01" is read as year, month
            // and day.
            year = value[0];
            month = value[1];
            day = value[2];
        } else {
            return {};
        }
        if (digits[1] > 2 || (sep[0] == ' ' && digits[2] > 2) ||
            (sep[0] == '-' && digits[0] == 4 && digits[2] > 2))
            return {};
        // The day or year must be followed by a blank when a time comes next and by nothing when
        // it does not, so "5/1/2024/" is refused.
        if (timeCount && sep[2] != ' ') return {};
        if (!timeCount && sep[2] != 0) return {};
    }
    int hour = 0, minute = 0, second = 0;
    if (timeCount) {
        hour = value[timeAt];
        minute = value[timeAt + 1];
        if (timeCount == 3) {
            if (sep[timeAt + 1] != ':') return {};
            second = value[timeAt + 2];
        }
        // Refuses a time that ends in a separator, such as "2:30:".
        if (sep[count - 1] != 0) return {};
        for (int k = timeAt; k < count; ++k)
            if (digits[k] > 2) return {};
        if (meridiem) {
            if (hour < 1 || hour > 12) return {};
            // The remainder makes 12 AM hour 0 and 12 PM hour 12; 2 PM becomes 14.
            hour = hour % 12 + (meridiem == 2 ? 12 : 0);
        }
        if (hour > 23 || minute > 59 || second > 59) return {};
    }
    // QDate refuses days that do not exist, such as February 30, for either order of the numbers.
    if (year < 100 || year > 9999 || !QDate::isValid(year, month, day)) return {};

    QString out;
    out.reserve(19);
    appendPadded(out, year, 4);
    out += QLatin1Char('-');
    appendPadded(out, month, 2);
    out += QLatin1Char('-');
    appendPadded(out, day, 2);
    out += QLatin1Char(' ');
    appendPadded(out, hour, 2);
    out += QLatin1Char(':');
    appendPadded(out, minute, 2);
    out += QLatin1Char(':');
    appendPadded(out, second, 2);
    return out;
}

// SQLite has no way to escape "]" inside brackets, so a name that contains one is put in double
// quotes, with its own double quotes doubled.
QString CAccessSqlTranslator::QuoteName(const QString& name) {
    if (!name.contains(QLatin1Char(']'))) return QLatin1Char('[') + name + QLatin1Char(']');
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
