/*
 * Holds the text rules behind the tab, text, date and meeting time dialogs. Parsed command values
 * become settings, and settings become script lines ending in CR LF. For text being edited, the
 * functions find the variable or expression at the cursor and return a changed copy with its
 * selection. Apart from the tab writer, which stores the clamped size back in its argument, they
 * leave their input unchanged.
 */
#include "TextCommandTexts.h"

#include "ControlPanelBaseDlg.h"
#include "FormatUtility.h"
#include "LumevoApp.h"
#include "ScriptParser.h"
#include "Services.h"
#include "TextSnippet.h"

#include <algorithm>

namespace TextCommandTexts {

TabSettings TabFromCommand(bool absolute, quint8 position, quint8 alignmentBits, const QString& positionText,
                           bool tabSet, const QString& unit, double sizeValue) {
    TabSettings settings;
    // A size setting and a tab position exclude each other, so this branch returns before any
    // position is read. An unknown unit leaves the size kind at its initial value.
    if (tabSet) {
        settings.setSize = true;
        if (unit == QLatin1String("MILLIMETRES"))
            settings.sizeKind = TabSettings::Millimetres;
        else if (unit == QLatin1String("PERCENT"))
            settings.sizeKind = TabSettings::Percent;
        else if (unit == QLatin1String("COUNT"))
            settings.sizeKind = TabSettings::Stops;
        settings.sizeValue = sizeValue;
        return settings;
    }
    // The position text decides whether the number or the expression is used. An expression leaves
    // the numeric position and the alignment at their initial values.
    settings.useExpression = CControlPanelBaseDlg::IsExpression(positionText, 60.0);
    settings.absolute = absolute;
    if (settings.useExpression) {
        settings.expression = positionText;
    } else {
        settings.position = position;
        settings.alignment = alignmentBits == 2   ? TabSettings::Centre
                             : alignmentBits == 4 ? TabSettings::Right
                                                  : TabSettings::Left;
    }
    return settings;
}

// Each unit has its own range: a size of 1 becomes 2 as stops and 3 as millimetres, but stays 1 as
// a percentage. Other kinds pass through unchanged.
double ClampTabSize(int sizeKind, double value) {
    switch (sizeKind) {
    case TabSettings::Stops:
        return std::clamp(value, 2.0, 100.0);
    case TabSettings::Percent:
        return std::clamp(value, 0.1, 50.0);
    case TabSettings::Millimetres:
        return std::clamp(value, 3.0, 200.0);
    default:
        return value;
    }
}

QString TabCommand(TabSettings& settings) {
    QString text = QStringLiteral("TAB ");
    if (settings.setSize) {
        // Written back to the caller's settings, so they agree with the line produced.
        settings.sizeValue = ClampTabSize(settings.sizeKind, settings.sizeValue);
        text += QStringLiteral("SET ");
        switch (settings.sizeKind) {
        case TabSettings::Stops:
            text += QString::number(settings.sizeValue, 'f', 0);
            break;
        case TabSettings::Percent:
            text += QString::number(settings.sizeValue, 'f', 2) + QStringLiteral(" %");
            break;
        case TabSettings::Millimetres:
            text += QString::number(settings.sizeValue, 'f', 0) + QStringLiteral(" mm");
            break;
        default:
            text += QStringLiteral("DEFAULT");
            break;
        }
    } else {
        const bool leftOrCentre = settings.alignment != TabSettings::Right;
        // Position 50 is written as "=50>" for left, "<=50>" for centre and "<=50" for right when
        // absolute, and as "*50" when relative, where the alignment is not written.
        if (settings.absolute)
            text += settings.alignment == TabSettings::Left ? QStringLiteral("=") : QStringLiteral("<=");
        else
            text += u'*';
        // An empty expression falls back to the numeric position, so the line still holds a value.
        text += settings.useExpression && !settings.expression.isEmpty() ? settings.expression
                                                                         : QString::number(settings.position);
        if (settings.absolute && leftOrCentre) text += u'>';
    }
    return text + QStringLiteral("\r\n");
}

namespace {
// The hash sign is in neither set, so a variable and its modifier form one token. Only this set
// also ends a token at tabs, line breaks and braces.
const QString VariableDelimiters = QStringLiteral(" .+-*/\\%^()\"_[],\t\r\n{}");
const QString PlainDelimiters = QStringLiteral(" .+-*/\\%^()\"_[],");

bool isBreakOrTab(QChar c) {
    return c == u'\r' || c == u'\n' || c == u'\t';
}

// The old selection is only cut to the new length, not moved along with the inserted text. This
// keeps it within the text after a shorter replacement.
EditedText replaced(const EditedText& edited, int start, int end, const QString& insert) {
    EditedText result;
    result.text = edited.text.left(start) + insert + edited.text.mid(end);
    const int size = int(result.text.size());
    result.selectionStart = std::min(edited.selectionStart, size);
    result.selectionEnd = std::min(edited.selectionEnd, size);
    return result;
}
} // namespace

QString TextForEditing(const QString& text, bool paragraph) {
    // Must come before the trimming, so that escaped breaks at either end are removed as well.
    QString result = UnescapeLineBreaks(text);
    qsizetype first = 0;
    while (first < result.size() && isBreakOrTab(result.at(first)))
        ++first;
    qsizetype last = result.size();
    while (last > first && isBreakOrTab(result.at(last - 1)))
        --last;
    result = result.mid(first, last - first);
    // Outside a paragraph each CR LF pair becomes one space; a lone CR or LF is not matched. Tabs
    // are replaced in both modes, after those at the ends have gone.
    if (!paragraph) result.replace(QLatin1String("\r\n"), QLatin1String(" "));
    result.replace(u'\t', u' ');
    return result;
}

QString TextCommand(const QString& text, bool paragraph) {
    if (text.isEmpty()) return {};
    // A paragraph keeps its line breaks in escaped form, while a plain text line has them
    // flattened to spaces below.
    if (paragraph) return QStringLiteral("PARAGRAPH \"") + EscapeLineBreaks(text) + QStringLiteral("\"\r\n");
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    return QStringLiteral("TEXT \"") + line + QStringLiteral("\"\r\n");
}

EditedText PlaceVariable(const EditedText& edited, const QString& name) {
    int start = 0;
    int end = 0;
    const QString token = CScriptParser::GetTokenAtPosition(edited.text, edited.selectionStart,
                                                            VariableDelimiters, &start, &end);
    // Swaps only the name and keeps the modifier: with the cursor in "$Start#TIME", choosing End
    // gives "$End#TIME".
    if (token.startsWith(u'$')) {
        const qsizetype suffix = token.indexOf(u'#');
        return replaced(edited, start, end, u'$' + name + (suffix < 0 ? QString() : token.mid(suffix)));
    }
    // Without a variable at the cursor the selection is replaced; an empty selection makes this a
    // plain insertion.
    return replaced(edited, edited.selectionStart, edited.selectionEnd, u'$' + name);
}

bool FindExpressionAt(const QString& text, int position, int& start, int& end) {
    int first = 0;
    int after = 0;
    CScriptParser::GetTokenAtPosition(text, position, QStringLiteral("{}"), &first, &after);
    // The bounds are tested before the neighbouring characters are read. In "a {x+1} b" with the
    // cursor at 4 the inner token spans 3 to 6, so the result is 2 to 7, braces included.
    if (first > 0 && after < text.size() && text.at(first - 1) == u'{' && text.at(after) == u'}') {
        start = first - 1;
        end = after + 1;
        return true;
    }
    // Without enclosing braces, a bare variable at the cursor counts as an expression too.
    const QString token = CScriptParser::GetTokenAtPosition(text, position, PlainDelimiters, &first, &after);
    if (!token.startsWith(u'$')) return false;
    start = first;
    end = after;
    return true;
}

EditedText PlaceExpression(const EditedText& edited, const QString& expression) {
    int start = edited.selectionStart;
    int end = edited.selectionEnd;
    // The result can be ignored because start and end are left alone on failure, so the selection
    // set above is then what gets replaced.
    FindExpressionAt(edited.text, edited.selectionStart, start, end);
    return replaced(edited, start, end, u'{' + expression + u'}');
}

const QStringList& DateFormatPresets() {
    // The order matters: MatchingDateFormat returns positions in this list.
    static const QStringList formats{
        QStringLiteral("%d/%m/%y"),  QStringLiteral("%d/%m/%Y"),  QStringLiteral("%#d/%#m/%y"),
        QStringLiteral("%m/%d/%y"),  QStringLiteral("%m/%d/%Y"),  QStringLiteral("%#m/%#d/%y"),
        QStringLiteral("%d %b %Y"),  QStringLiteral("%d %b %y"),  QStringLiteral("%d %b"),
        QStringLiteral("%a, %b %d"), QStringLiteral("%b %d, %Y"), QStringLiteral("#%Y %m %d#")};
    return formats;
}

int MatchingDateFormat(const QString& format) {
    const QStringList& formats = DateFormatPresets();
    // Positions count from 1, so "%d/%m/%Y" gives 2, and 0 means that no preset matches.
    for (int i = 0; i < formats.size(); ++i)
        if (QString::localeAwareCompare(formats.at(i), format) == 0) return i + 1;
    return 0;
}

DateSettings DateFromCommand(quint8 kind, quint8 source, const QString& format,
                             const QString& defaultFormat) {
    DateSettings settings;
    // Anything but 2 or 4 is treated as a custom date, and below any source but 0 or 32 as the end
    // date. DateCommand uses the same numbering.
    settings.kind = kind == 2 ? 0 : kind == 4 ? 1 : 2;
    settings.source = source == 0 ? 0 : source == 32 ? 1 : 2;
    settings.format = format.isEmpty() ? defaultFormat : format;
    return settings;
}

QString DateCommand(const DateSettings& settings) {
    static const char* const suffixes[] = {"_TODAY", "_STARTDATE", "_ENDDATE"};
    // Clamped to the suffix table, so a negative source is written as today and one above 2 as the
    // end date.
    const QString suffix = QString::fromLatin1(suffixes[std::clamp(settings.source, 0, 2)]);
    if (settings.kind == 0) return QStringLiteral("SHORTDATE") + suffix + QStringLiteral("\r\n");
    if (settings.kind == 1) return QStringLiteral("LONGDATE") + suffix + QStringLiteral("\r\n");
    // Reached for every kind other than 0 and 1. Only this form carries a format, so an empty one
    // needs the placeholder.
    const QString format = settings.format.isEmpty() ? QStringLiteral("???") : settings.format;
    return QStringLiteral("CUSTOMDATE") + suffix + QStringLiteral(" \"") +
           CFormatUtility::ValidateDateFormat(format) + QStringLiteral("\"\r\n");
}

bool IsLocalCongregation(const QString& congregation) {
    // The name is matched exactly, with or without its surrounding quotes.
    return congregation == QLatin1String("$LocalCong") || congregation == QLatin1String("\"$LocalCong\"");
}

QString MeetTimeCommand(const QString& congregation, bool useVariable, const QString& variable,
                        const QString& date) {
    // Both values are filled in by a single call, so a "%2" inside the congregation's name is not
    // taken for a placeholder.
    return QStringLiteral("CONG_MEET_TIME \"%1\" \"%2\"\r\n")
        .arg(congregation, useVariable ? variable : date);
}

QString DateSampleText(const QString& format) {
    constexpr int SampleId = 12609;
    const QString sample = CFormatUtility::FormatDateForLanguage(CServices::clock().today(), format);
    const CLumevoApp* app = AfxGetApp();
    // Without an application object the bare formatted date is returned, without the surrounding
    // wording.
    return app ? app->FormatString(SampleId, QStringList{sample}) : sample;
}

} // namespace TextCommandTexts
