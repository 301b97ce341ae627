/*
 * Reads the arguments of layout commands and stores what they say in the command. A reader usually
 * starts from defaults, lets the words and numbers it recognises replace them, and then calls a
 * setter of the command. Styles and alignments are small bit values, and for fonts a mask tells
 * which settings were named. Amounts that may be expressions are kept as text in the command. The
 * readers do nothing when the command is null.
 */
#include "ScriptParser.h"
#include "TextNumbers.h"

#include <algorithm>
#include <cmath>

namespace {
bool isLayoutBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// The items of a comma list, each trimmed.
QStringList layoutCommaItems(const QString& arguments) {
    // "a,,b" gives three items with an empty one in the middle, but a comma at the very end adds
    // none.
    QStringList items;
    qsizetype from = 0;
    while (from < arguments.size()) {
        const qsizetype comma = arguments.indexOf(u',', from);
        const qsizetype end = comma < 0 ? arguments.size() : comma;
        items << arguments.mid(from, end - from).trimmed();
        from = comma < 0 ? arguments.size() : comma + 1;
    }
    return items;
}

// A whole number written as "%d" writes it: 10, but not 010, +10 or 10.5.
bool isCanonicalNumber(const QString& item, int& value) {
    // The value is set even when the answer is no, so it means something only after true.
    value = WideAtoi(item);
    return QString::number(value) == item;
}

// ParseFont tests for the same words, so a new style has to be added in both places.
bool isFontStyleWord(const QString& word) {
    static const QStringList words = {QStringLiteral("BOLD"),   QStringLiteral("NOBOLD"),
                                      QStringLiteral("ITALIC"), QStringLiteral("NOITALIC"),
                                      QStringLiteral("ULINE"),  QStringLiteral("NOULINE")};
    return words.contains(word.toUpper());
}

// The FONT items with blanks between them as well as commas: the words a face name ends
// with that are a size (one at most) or a style become items of their own; the face name
// keeps its letters and inner blanks as written.
QStringList fontItems(const QString& arguments) {
    QStringList items;
    for (const QString& item : layoutCommaItems(arguments)) {
        QStringList words = QString(item).replace(u'\t', u' ').split(u' ', Qt::SkipEmptyParts);
        if (words.size() < 2) {
            items << item;
            continue;
        }
        QStringList tail;
        bool sized = false;
        int number = 0;
        // Works from the end backwards: "Times New Roman 12 Bold" gives "Times New Roman", "12"
        // and "Bold". In "Face 7 12" the 12 is the size, and the 7 stops the walk and stays in the
        // name.
        while (!words.isEmpty()) {
            const QString& word = words.last();
            if (isFontStyleWord(word)) {
            } else if (!sized && isCanonicalNumber(word, number)) {
                sized = true;
            } else {
                break;
            }
            tail.prepend(words.takeLast());
        }
        if (!words.isEmpty()) items << words.join(u' ');
        items << tail;
    }
    return items;
}

// The text up to the first blank or tab.
QString layoutFirstWord(const QString& text) {
    qsizetype end = 0;
    while (end < text.size() && !isLayoutBlank(text[end]))
        ++end;
    return text.left(end);
}

// Scaled values are rounded by adding 0.5 and dropping the fraction.
double roundedScaled(double value, double factor) {
    return std::trunc(value * factor + 0.5);
}
} // namespace

// The style holds what is on and the mask what was named, so NOBOLD (style 0, mask 4) differs from
// not naming bold at all. "Arial 12 Bold" ends with size 12, style 4 and mask 4 + 32 + 64 = 100.
// Of two items that disagree, the later one wins.
void CScriptParser::ParseFont(CScriptCommand* command, const QString& arguments) {
    if (!command) return;
    QString name;
    int size = 0;
    quint8 style = 0;
    quint16 mask = 0;
    for (const QString& written : fontItems(arguments)) {
        const QString item = written.toUpper();
        int number = 0;
        if (item == QLatin1String("BOLD")) {
            style |= 4;
            mask |= 4;
        } else if (item == QLatin1String("NOBOLD")) {
            style &= ~4;
            mask |= 4;
        } else if (item == QLatin1String("ITALIC")) {
            style |= 1;
            mask |= 1;
        } else if (item == QLatin1String("NOITALIC")) {
            style &= ~1;
            mask |= 1;
        } else if (item == QLatin1String("ULINE")) {
            style |= 2;
            mask |= 2;
        } else if (item == QLatin1String("NOULINE")) {
            style &= ~2;
            mask |= 2;
        } else if (isCanonicalNumber(item, number)) {
            size = number;
            mask |= 32;
        } else {
            // A longer name is kept but not applied.
            name = written;
            if (name.size() < 32) mask |= 64;
        }
    }
    command->SetFont(name, quint8(size), style, 0, mask, QString());
}

// Just the first word counts, and any word other than centre or right, or none, gives 1. Mask 16
// tells that the alignment is what was set.
void CScriptParser::ParseAlign(CScriptCommand* command, const QString& arguments) {
    if (!command) return;
    const QString word = layoutFirstWord(arguments).toUpper();
    quint8 align = 1;
    if (word == QLatin1String("CENTRE") || word == QLatin1String("CENTER"))
        align = 2;
    else if (word == QLatin1String("RIGHT"))
        align = 4;
    command->SetFont(QString(), 0, 0, align, 16, QString());
}

void CScriptParser::ParseImage(CScriptCommand* command, const QString& arguments) {
    if (!command) return;
    // Too short for even one letter in quotes, so the words are kept as a comment.
    if (arguments.size() < 3) {
        command->SetComment(QStringLiteral("IMAGE ") + arguments);
        return;
    }
    double scale = 100;
    bool scaleRead = false;
    QString text = arguments;
    // Each pass drops one word until the rest begins and ends with a quote. The first word dropped
    // is the scale: "50%" gives 50, and "0.5" gives trunc(0.5 * 100 + 0.5) = 50; further words are
    // ignored. The text gets shorter on each pass, so the loop ends.
    while (!text.isEmpty()) {
        if (text.startsWith(u'"') && text.endsWith(u'"')) {
            // A lone quote both begins and ends the text, hence the test of the length.
            const QString inner = text.size() >= 2 ? text.mid(1, text.size() - 2) : QString();
            static const QString current = QStringLiteral("CURRENT.");
            QString reference;
            if (inner.startsWith(current, Qt::CaseInsensitive))
                reference = current + inner.mid(current.size());
            else
                reference = QString(text).remove(u'"');
            // The scale travels in the place of the font size; the limits of 10 and 250 also keep
            // it within eight bits. The mask 96 is the size and name bits of ParseFont together.
            command->SetFont(QStringLiteral("$IMAGE"), quint8(std::clamp(scale, 10.0, 250.0)), 0, 0, 96,
                             reference);
            return;
        }
        const QString word = layoutFirstWord(text);
        qsizetype next = word.size();
        while (next < text.size() && isLayoutBlank(text[next]))
            ++next;
        text = text.mid(next);
        if (scaleRead) continue;
        scaleRead = true;
        if (word.endsWith(u'%'))
            scale = WideAtoi(word);
        else
            scale = roundedScaled(StringToDouble(word), 100);
    }
    // Reached when no quoted part was found.
    command->SetComment(QStringLiteral("IMAGE "));
}

void CScriptParser::ParseText(CScriptCommand* command, const QString& keyword, const QString& text,
                              const QString& localCongregation, const QString& rangeStart,
                              const QString& rangeEnd, const ScriptValueMap* variables) {
    if (!command) return;
    const QString written = StripDelimiters(text, u'"', u'"');
    QString substituted = written;
    SubstituteVariables(substituted, localCongregation, rangeStart, rangeEnd, variables, false, true);
    // Both forms are stored, and a difference between them marks the text as having expressions.
    command->SetText(substituted, written, keyword == QLatin1String("PARAGRAPH") ? 1 : 0);
    // The run evaluates the text as written again for every row.
    command->SetHasExpressions(substituted != written);
}

// Reads two forms. After SET comes a tab spacing as a count, a percentage or millimetres; anything
// else is the expression for one tab, with marks for its alignment around it.
void CScriptParser::ParseTab(CScriptCommand* command, const QString& arguments) {
    if (!command) return;
    // Set back first, so a command that is parsed again keeps nothing of its earlier form.
    command->EditExtra().m_strTabUnits = QStringLiteral("COUNT");
    command->m_dTabValue = 1.0;
    command->m_bTabMeasured = false;
    command->m_strValueExpression.clear();
    QString text = arguments.trimmed();
    if (text.isEmpty()) {
        command->SetTab(false, 1, 1);
        return;
    }
    if (layoutFirstWord(text).toUpper() == QLatin1String("SET")) {
        command->m_bTabMeasured = true;
        text = text.mid(3).trimmed();
        if (text.toUpper() == QLatin1String("DEFAULT")) {
            command->m_dTabValue = 0;
            command->EditExtra().m_strTabUnits = QStringLiteral("DEFAULT");
        } else {
            qsizetype end = 0;
            while (end < text.size() && (text[end].isDigit() || text[end] == u'.'))
                ++end;
            double value = StringToDouble(text.left(end));
            const QString units = text.mid(end).trimmed().toUpper();
            // The limits for a plain count; percentages and millimetres bring their own. "SET 60%"
            // is cut to 50, and "SET 2 mm" is raised to 3.
            double low = 2, high = 100;
            if (units == QLatin1String("%") || units == QLatin1String("PCENT") ||
                units == QLatin1String("PERCENT")) {
                command->EditExtra().m_strTabUnits = QStringLiteral("PERCENT");
                low = 0.1;
                high = 50;
            } else if (units == QLatin1String("MM") || units == QLatin1String("MILS") ||
                       units == QLatin1String("MILLIS") || units == QLatin1String("MILLIMETERS") ||
                       units == QLatin1String("MILLIMETRES")) {
                command->EditExtra().m_strTabUnits = QStringLiteral("MILLIMETRES");
                low = 3;
                high = 200;
            }
            // Written with "!" so that a value that is not a number also ends at the lower limit.
            if (!(value >= low)) value = low;
            if (value > high) value = high;
            command->m_dTabValue = value;
        }
        command->SetTab(false, 1, 1);
        return;
    }
    // The marks come off from the outside in: "<" alone gives 4, "<" with ">" gives 2, and ">"
    // alone or no mark gives 1. So "<=10>" is an absolute tab with alignment 2 and the expression
    // "10", and "*5" is a relative one with the expression "5".
    quint8 alignment = 0;
    bool opened = false;
    if (text.startsWith(u'<')) {
        text.remove(0, 1);
        alignment = 4;
        opened = true;
    }
    if (text.endsWith(u'>')) {
        text.chop(1);
        alignment = opened ? 2 : 1;
    }
    bool absolute = true;
    if (text.startsWith(u'*')) {
        // A relative tab is always left-aligned.
        text.remove(0, 1);
        absolute = false;
        alignment = 1;
    } else {
        if (text.startsWith(u'=')) text.remove(0, 1);
        if (alignment == 0) alignment = 1;
    }
    command->m_strValueExpression = text;
    command->SetTab(absolute, 1, alignment);
}

// Gives the marks to put around a tab expression. "ABS" with "CENTRE" gives "<=" and ">", which
// ParseTab reads as alignment 2. The words have to come in capitals, and an alignment that is in
// neither list is treated as the one with just ">" at the end.
void CScriptParser::ParseTabAlignment(const QString& relative, const QString& alignment, QString& open,
                                      QString& close) {
    static const QStringList flowLeft = {
        QStringLiteral("<"),        QStringLiteral("L"),  QStringLiteral("LEFT"),      QStringLiteral("FL"),
        QStringLiteral("FLOWLEFT"), QStringLiteral("AR"), QStringLiteral("ALIGNRIGHT")};
    static const QStringList centred = {QStringLiteral("<>"), QStringLiteral("C"), QStringLiteral("CENTRE"),
                                        QStringLiteral("CENTER")};
    const bool left = flowLeft.contains(alignment);
    open = left || centred.contains(alignment) ? QStringLiteral("<") : QString();
    if (relative != QLatin1String("REL") && relative != QLatin1String("RELATIVE")) open += u'=';
    close = left ? QString() : QStringLiteral(">");
}

// Items may come in any order, and unknown ones are skipped. "50%, thick, dash" gives width 50 and
// 4 | 64 = 68: the thickness uses the low bits and the style the high ones, so they cannot
// collide. Without items the result is width 100 and 1 | 16 = 17.
void CScriptParser::ParseSeparator(CScriptCommand* command, const QString& arguments) {
    if (!command) return;
    int width = 100;
    quint8 thickness = 1;
    quint8 style = 16;
    for (QString item : layoutCommaItems(arguments)) {
        item = item.toUpper();
        if (item.endsWith(u'%')) item.chop(1);
        int number = 0;
        if (isCanonicalNumber(item, number))
            width = number;
        else if (item == QLatin1String("THIN"))
            thickness = 1;
        else if (item == QLatin1String("MEDIUM"))
            thickness = 2;
        else if (item == QLatin1String("THICK"))
            thickness = 4;
        else if (item == QLatin1String("SOLID"))
            style = 16;
        else if (item == QLatin1String("DOT"))
            style = 32;
        else if (item == QLatin1String("DASH"))
            style = 64;
        else if (item == QLatin1String("DOUBLE"))
            style = 128;
    }
    command->SetSeparator(quint8(width), quint8(thickness | style));
}

void CScriptParser::ParseBlank(CScriptCommand* command, const QString& arguments) {
    if (!command) return;
    // The leading "*" is a mark and not part of the expression.
    command->m_strValueExpression = arguments.startsWith(u'*') ? arguments.mid(1) : arguments;
    command->SetBlank(1);
}

void CScriptParser::ParseLineSpacing(CScriptCommand* command, const QString& arguments) {
    if (!command) return;
    const QString word = arguments.toUpper();
    command->m_strValueExpression.clear();
    int count = 0;
    // The count tells how much of the text was read as a number. "1.5" gives 15 tenths, but "1.5x"
    // is kept as an expression, and so is "3", being above 2.0; the tenths then stay at 10.
    const double number = StringToDouble(arguments, &count);
    quint8 tenths = 10;
    if (word == QLatin1String("SINGLE"))
        tenths = 10;
    else if (word == QLatin1String("DOUBLE"))
        tenths = 20;
    else if (!arguments.isEmpty() && count == arguments.size() && number >= 1.0 && number <= 2.0)
        tenths = quint8(roundedScaled(number, 10));
    else
        command->m_strValueExpression = arguments;
    command->SetLineSpacing(tenths);
}

namespace {
// One LINE item: the text before the next comma, trimmed and upper-cased; the
// text goes on after the comma.
QString takeLineItem(QString& text) {
    const qsizetype comma = text.indexOf(u',');
    const QString item = (comma < 0 ? text : text.left(comma)).trimmed().toUpper();
    // The last item leaves the text empty, which ParseLine takes as the sign that further items
    // are missing.
    text = comma < 0 ? QString() : text.mid(comma + 1);
    return item;
}

qsizetype skipRun(const QString& text, qsizetype from, const QString& characters) {
    while (from < text.size() && characters.contains(text[from]))
        ++from;
    return from;
}

qsizetype skipLineDigits(const QString& text, qsizetype from) {
    while (from < text.size() && text[from] >= u'0' && text[from] <= u'9')
        ++from;
    return from;
}

// Digits read as _wtoi reads them; none give 0.
int lineNumber(const QString& text, qsizetype from, qsizetype to) {
    return WideAtoi(QStringView(text).mid(from, to - from));
}

// An optional sign run and millimetres; the run counts as negative only when it is "-".
int lineMillimetres(const QString& item, qsizetype from) {
    // "-5" gives -5, but "+-5" and "--5" both give 5.
    const qsizetype digits = skipRun(item, from, QStringLiteral("+-"));
    const bool negative = item.mid(from, digits - from) == QLatin1String("-");
    const int value = lineNumber(item, digits, skipLineDigits(item, digits));
    return negative ? -value : value;
}

// A column, then optionally signs and millimetres.
QPoint lineX(const QString& item) {
    // The point holds a column and millimetres, not x and y: "2-5" gives (2, -5).
    const qsizetype end = skipLineDigits(item, 0);
    return {lineNumber(item, 0, end), lineMillimetres(item, end)};
}

// Optionally "-" signs, a line offset, then optionally signs and millimetres;
// hasNumber tells whether the offset had digits.
QPoint lineY(const QString& item, bool& hasNumber) {
    const qsizetype start = skipRun(item, 0, QStringLiteral("-"));
    const qsizetype end = skipLineDigits(item, start);
    // Needed because an offset without digits reads as 0, just like a written 0. "-1+3" gives the
    // offset -1 and 3 millimetres.
    hasNumber = end > start;
    const int offset = lineNumber(item, start, end);
    const bool negative = item.left(start) == QLatin1String("-");
    return {negative ? -offset : offset, lineMillimetres(item, end)};
}
} // namespace

// Nothing is written to the command until the style and all four positions have been read, so a
// refused line leaves it unchanged.
void CScriptParser::ParseLine(CScriptCommand* command, const QString& arguments) {
    if (!command) return;
    QString text = arguments;
    const QString styleWord = takeLineItem(text);
    int style = 0;
    if (styleWord.isEmpty() || styleWord == QLatin1String("SOLID"))
        style = 0;
    else if (styleWord == QLatin1String("DOTTED"))
        style = 1;
    else if (styleWord == QLatin1String("DASHED"))
        style = 2;
    else
        return;
    bool hasNumber = false;
    const QPoint fromX = lineX(takeLineItem(text));
    if (text.isEmpty()) return;
    const QPoint fromY = lineY(takeLineItem(text), hasNumber);
    if (text.isEmpty()) return;
    const QPoint toX = lineX(takeLineItem(text));
    if (text.isEmpty()) return;
    const QPoint toY = lineY(takeLineItem(text), hasNumber);
    if (!hasNumber) return;
    command->m_nType = SCRIPT_LINE;
    command->m_nKind = quint8(style);
    // Each point read above belongs to one axis, so cells and millimetres are regrouped here.
    // "DASHED, 1, -2, 3+5, 4" runs from cell (1, -2) with offset (0, 0) to cell (3, 4) with offset
    // (5, 0).
    command->EditExtra().m_ptFromCell = QPoint(fromX.x(), fromY.x());
    command->EditExtra().m_ptFromOffset = QPoint(fromX.y(), fromY.y());
    command->EditExtra().m_ptToCell = QPoint(toX.x(), toY.x());
    command->EditExtra().m_ptToOffset = QPoint(toX.y(), toY.y());
}
