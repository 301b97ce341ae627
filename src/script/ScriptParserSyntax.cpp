/*
 * Cuts a line of script into words and marks each piece with 1 for quoted text or 0 for the rest.
 * GetSyntaxTokens takes word after word by syntaxWordLength and hands quoted words to
 * appendQuotedPiece, which cuts out variables and braced expressions; a braced expression goes
 * back through the word loop one level deeper. No character is dropped, so the tokens joined in
 * order give the scanned line again. Nothing about a line is kept between calls: the caller must
 * say through startInString that a string is still open.
 */
#include "ScriptParser.h"
#include "TextTokens.h"

namespace {
bool isSyntaxNameCharacter(QChar c) {
    return CScriptParser::GetNameCharacters().contains(c);
}

bool isSyntaxBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// One past the first double quote from "from" on that is not escaped with a
// backslash and not inside braces; the text's length when there is none.
qsizetype closingQuoteEnd(QStringView text, qsizetype from) {
    // A flag and not a depth: the first } ends the braces however many { came before. In "a{"}b"
    // the quote after { is passed over and the last one ends the string, giving 7.
    bool inBraces = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'{')
            inBraces = true;
        else if (c == u'}')
            inBraces = false;
        else if (c == u'"' && !inBraces && !(i > 0 && text[i - 1] == u'\\'))
            return i + 1;
    }
    return text.size();
}

// Says whether these characters may stand together as one word. As a backslash takes the next
// character with it, an escaped quote outside a string opens none.
bool joinsSyntaxWord(QStringView candidate) {
    if (candidate.size() == 2 && candidate[0] == u'\\') return true;
    if (candidate == u"//") return true;
    if (candidate.isEmpty()) return false;
    for (QChar c : candidate)
        if (!isSyntaxBlank(c)) return false;
    return true;
}

// The length of the first word of the text.
qsizetype syntaxWordLength(QStringView text, bool inString) {
    if (text.isEmpty()) return 0;
    // The text starts inside a string, so its first quote already closes it; the search starts at
    // 0 and not past an opening quote.
    if (inString) return closingQuoteEnd(text, 0);
    qsizetype end = 0;
    if (isSyntaxNameCharacter(text[0])) {
        bool digits = true;
        while (end < text.size() && isSyntaxNameCharacter(text[end])) {
            digits = digits && text[end].isDigit();
            ++end;
        }
        // 12.50 is one word.
        if (digits && end < text.size() && text[end] == u'.') {
            ++end;
            while (end < text.size() && isSyntaxNameCharacter(text[end]))
                ++end;
        }
        return end;
    }
    // Only a run of blanks grows past two characters.
    end = 1;
    if (isSyntaxBlank(text[0])) {
        while (end < text.size() && isSyntaxBlank(text[end]))
            ++end;
    } else if (end < text.size() && joinsSyntaxWord(text.first(2))) {
        end = 2;
    }
    const QStringView word = text.first(end);
    if (word == u"\"") return closingQuoteEnd(text, 1);
    // A comment takes the rest of the text, so quotes after // open no string.
    if (word == u"//") return text.size();
    return end;
}

// Where a "$" part of a quoted piece starts at or after from, and its length;
// the first "$" of a "$$" starts none.
qsizetype findDollarPart(const QString& piece, qsizetype from, qsizetype& length) {
    for (qsizetype at = piece.indexOf(u'$', from); at >= 0; at = piece.indexOf(u'$', at + 1)) {
        if (at + 1 < piece.size() && piece[at + 1] == u'$') continue;
        // A $ with no name character behind it is still a part, of length 1.
        qsizetype end = at + 1;
        while (end < piece.size() && isSyntaxNameCharacter(piece[end]))
            ++end;
        length = end - at;
        return at;
    }
    return -1;
}

void appendSyntaxTokens(std::vector<ScriptSyntaxToken>& tokens, const QString& line, bool startInString,
                        int depth);

// Appends a quoted piece, cut where it holds "&speech", a "$" variable or a
// braced expression; those parts are no quoted text.
void appendQuotedPiece(std::vector<ScriptSyntaxToken>& tokens, const QString& piece, int depth) {
    static const QString speech = QStringLiteral("&speech");
    // The next place of each kind of part, found again only once passed (-2: not looked for yet).
    qsizetype speechAt = -2, dollarAt = -2, dollarLength = 0, braceAt = -2;
    qsizetype start = 0;
    for (;;) {
        // -1 means none is left and ends the searching for that kind; without this, each cut would
        // scan the rest of a long piece anew.
        if (speechAt != -1 && speechAt < start) speechAt = piece.indexOf(speech, start);
        if (dollarAt != -1 && dollarAt < start) dollarAt = findDollarPart(piece, start, dollarLength);
        if (braceAt != -1 && braceAt < start) braceAt = piece.indexOf(u'{', start);
        // The nearest of the three parts is cut first. In "a $b" this gives the quoted piece "a
        // with its blank, then $b, then the closing quote as a quoted piece again.
        qsizetype partAt = speechAt;
        qsizetype partLength = speech.size();
        bool braced = false;
        if (dollarAt >= 0 && (partAt < 0 || dollarAt < partAt)) {
            partAt = dollarAt;
            partLength = dollarLength;
        }
        if (braceAt >= 0 && (partAt < 0 || braceAt < partAt)) {
            partAt = braceAt;
            // A brace that is not closed takes the rest of the piece.
            const qsizetype close = piece.indexOf(u'}', braceAt);
            partLength = (close < 0 ? piece.size() : close + 1) - braceAt;
            braced = true;
        }
        if (partAt < 0) {
            tokens.push_back({1, piece.mid(start)});
            return;
        }
        // This piece is empty when two parts touch or the piece starts with one, and the empty
        // token is still added.
        tokens.push_back({1, piece.mid(start, partAt - start)});
        const QString part = piece.mid(partAt, partLength);
        // Past any sensible nesting a braced part stays whole: the stack must not run out.
        if (braced && depth < CScriptParser::MaxNesting)
            appendSyntaxTokens(tokens, part, false, depth + 1);
        else
            tokens.push_back({0, part});
        start = partAt + partLength;
    }
}

void appendSyntaxTokens(std::vector<ScriptSyntaxToken>& tokens, const QString& line, bool startInString,
                        int depth) {
    const QStringView text(line);
    qsizetype at = 0;
    bool first = true;
    while (at < text.size()) {
        // Only the first word can go on with a string opened before this line; later strings start
        // with their own quote.
        const bool inString = first && startInString;
        // Taking at least one character each time makes sure that the loop ends.
        const qsizetype length = std::max<qsizetype>(1, syntaxWordLength(text.mid(at), inString));
        const QString word = line.mid(at, length);
        at += length;
        first = false;
        if (inString || word.startsWith(u'"'))
            appendQuotedPiece(tokens, word, depth);
        else
            tokens.push_back({0, word});
    }
}
} // namespace

QString CScriptParser::TakeSyntaxWord(const QString& text, quint8 inString) {
    return text.left(syntaxWordLength(text, inString != 0));
}

quint8 CScriptParser::JoinsSyntaxWord(const QString& candidate) {
    return joinsSyntaxWord(candidate) ? 1 : 0;
}

// An empty text counts as all digits, and isDigit() also takes the decimal digits of other
// scripts.
quint8 CScriptParser::IsAllDigits(const QString& text) {
    for (QChar c : text)
        if (!c.isDigit()) return 0;
    return 1;
}

std::vector<ScriptSyntaxToken> CScriptParser::GetSyntaxTokens(const QString& line, quint8 startInString,
                                                              quint8 bracketsAsQuotes) {
    QString copy = line;
    if (bracketsAsQuotes) {
        // The quotes already there must go first, or they could not be told from those the
        // brackets become: [a "b"] is scanned as "a ¬b¬". Each swap is one character for one, so
        // positions still fit the line, but the tokens hold the swapped characters.
        copy.replace(u'"', u'¬');
        copy.replace(u'[', u'"');
        copy.replace(u']', u'"');
    }
    std::vector<ScriptSyntaxToken> tokens;
    appendSyntaxTokens(tokens, copy, startInString != 0, 0);
    return tokens;
}

int CScriptParser::IsKeyword(const QString& word) {
    // Built once, on the first call. The blank at the end of a row keeps its last word apart from
    // the first word of the next row.
    static const QStringList keywords =
        QStringLiteral(
            "FONT IMAGE TEXT PARAGRAPH ALIGN COLOUR COLOR HIGHLIGHT NOHIGHLIGHT EOL TAB FIELD "
            "SHORTDATE_FIELD LONGDATE_FIELD CUSTOMDATE_FIELD TIME_FIELD VARIABLE_FIELD SHORTDATE LONGDATE "
            "CUSTOMDATE SHORTDATE_TODAY LONGDATE_TODAY CUSTOMDATE_TODAY SHORTDATE_STARTDATE "
            "LONGDATE_STARTDATE CUSTOMDATE_STARTDATE SHORTDATE_ENDDATE LONGDATE_ENDDATE CUSTOMDATE_ENDDATE "
            "SEPARATOR BLANK BANNER NOBANNER LOOP END_LOOP IF END_IF TALK_THEME LINESPACING REQUIRES ENDPAGE "
            "CONG_MEET_TIME LINE LOOKUP_FIELD INCLUDE FROM SQL AS TO WHERE NODATERANGE SORTBY ROW_COUNT AND "
            "OR NOT IS ISNOT ISLESS ISLESSOREQUAL ISMORE ISMOREOREQUAL ISMULTIPLEOF CONTAINS STARTSWITH "
            "ENDSWITH VALUES REVERSE_SORTBY ORDER BY ASC DESC INNER OUTER JOIN TOP DISTINCT SELECT ALL UNION "
            "ON IN INCREMENT STEP")
            .split(u' ');
    return keywords.contains(word.trimmed().toUpper()) ? 1 : 0;
}

QString CScriptParser::GetTokenAtPosition(const QString& text, int position, const QString& separators,
                                          int* start, int* end, quint8* inQuotes) {
    return CTextTokens::GetTokenAtPosition(text, position, separators, start, end, inQuotes);
}
