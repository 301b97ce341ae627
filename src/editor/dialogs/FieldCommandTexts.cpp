/*
 * Converts between the field dialog's settings and the script line that carries them. A parsed
 * line's kind byte, or the target string of a variable field, is unpacked into a settings record;
 * the column's type can then move the kind to a permitted one, and the writer turns the record
 * into a line ending in CR LF. Image lines are written separately. Nothing is remembered between
 * calls, so the settings record is the only state passed along.
 */
#include "FieldCommandTexts.h"

#include "FormatUtility.h"

namespace FieldCommandTexts {

namespace {
const QString kMissingFormat = QStringLiteral("???");

// Puts the placeholder in for an empty format before validation, so a custom date is not validated
// from an empty string.
QString WrittenFormat(const QString& format) {
    return CFormatUtility::ValidateDateFormat(format.isEmpty() ? kMissingFormat : format);
}

// Reads "$name#MODIFIER" into the variable, the kind and the custom format.
void ReadTarget(const QString& target, FieldSettings& settings) {
    // A target without the leading "$" leaves the variable name empty and the kind at AsIs,
    // although the caller has already marked the settings as saving to a variable.
    if (!target.startsWith(u'$')) return;
    const qsizetype hash = target.indexOf(u'#');
    // For "$Start#TIME" the hash is at 6, so left(6) gives "$Start" and mid(1) gives "Start".
    // Without a hash the whole target is the name and the kind stays AsIs.
    settings.variable = (hash < 0 ? target : target.left(hash)).mid(1);
    if (hash < 0) return;
    const QString modifier = target.mid(hash + 1);
    const QLatin1String customDate("CUSTOMDATE[");
    // Only the start of the modifier is compared, with regard to case, and an unknown modifier
    // leaves AsIs.
    if (modifier.startsWith(QLatin1String("SHORTDATE"))) {
        settings.kind = ShortDate;
    } else if (modifier.startsWith(QLatin1String("LONGDATE"))) {
        settings.kind = LongDate;
    } else if (modifier.startsWith(QLatin1String("TIME"))) {
        settings.kind = Time;
    } else if (modifier.startsWith(QLatin1String("TALK_THEME"))) {
        settings.kind = TalkTheme;
    } else if (modifier.startsWith(customDate)) {
        settings.kind = CustomDate;
        // "CUSTOMDATE[%d %b]" has 17 characters and its prefix 11, so 17 - 11 - 1 = 5 characters
        // remain: "%d %b". A missing closing bracket gives the placeholder; empty brackets give an
        // empty format, which the caller replaces with the default.
        settings.format = modifier.endsWith(u']')
                              ? modifier.mid(customDate.size(), modifier.size() - customDate.size() - 1)
                              : kMissingFormat;
    } else if (modifier.startsWith(QLatin1String("COUNT"))) {
        settings.kind = Count;
        settings.talkThemeFirst = false;
    } else if (modifier.startsWith(QLatin1String("TTCOUNT"))) {
        settings.kind = Count;
        settings.talkThemeFirst = true;
    }
}
} // namespace

FieldSettings FieldFromCommand(const QString& field, quint8 kindBits, const QString& format,
                               const QString& defaultFormat) {
    FieldSettings settings;
    settings.field = field;
    settings.format = format;
    // The byte is compared as a whole, so 1 or a combination of bits takes the default branch and
    // stays AsIs.
    switch (kindBits) {
    case 2:
        settings.kind = ShortDate;
        break;
    case 4:
        settings.kind = LongDate;
        break;
    case 8:
        settings.kind = CustomDate;
        break;
    case 16:
        settings.kind = Time;
        break;
    case 32:
        settings.saveToVariable = true;
        // The target is no date format: only a CUSTOMDATE modifier gives one.
        settings.format.clear();
        ReadTarget(format, settings);
        break;
    default:
        break;
    }
    // Comes after the switch so that it also covers a variable target that brought no format.
    // Kinds other than custom date receive the default too, so it is there if the user changes to
    // a custom date.
    if (settings.format.isEmpty()) settings.format = defaultFormat;
    return settings;
}

FieldSettings FieldFromTalkTheme(const QString& field, quint8 kind, const QString& defaultFormat) {
    FieldSettings settings;
    settings.field = field;
    if (kind == 2) settings.kind = TalkTheme;
    settings.format = defaultFormat;
    return settings;
}

FieldKindChoices ApplyFieldType(FieldSettings& settings, bool typed, int sqlType) {
    FieldKindChoices choices;
    int& kind = settings.kind;
    // Numeric columns lose the time and date kinds. A ShortDate setting on type 4, for example,
    // falls back to AsIs, while TalkTheme and Count survive.
    if (typed && sqlType >= 2 && sqlType <= 8) {
        choices.time = choices.dates = false;
        if (kind != TalkTheme && kind != Count) kind = AsIs;
    } else if (typed && sqlType == 11) {
        // Date columns fall back to ShortDate instead of AsIs, so even an AsIs setting is changed
        // here.
        choices.time = choices.talkTheme = choices.count = choices.talkThemeFirst = false;
        if (kind != ShortDate && kind != LongDate && kind != CustomDate) kind = ShortDate;
    } else if (typed) {
        choices.dates = choices.talkTheme = false;
        if (kind != AsIs && kind != Time && kind != Count) kind = AsIs;
    }
    // Follows the type rules because they may have let Count through. On a date column Count has
    // already become ShortDate and is not touched here.
    if (kind == Count && !settings.saveToVariable) kind = AsIs;
    choices.count = choices.count && settings.saveToVariable;
    choices.talkThemeFirst = choices.talkThemeFirst && settings.saveToVariable;
    // Depends on the final kind, so it must be worked out after every change to it.
    choices.customFormat = choices.dates && kind == CustomDate;
    return choices;
}

QString FieldCommand(const FieldSettings& settings) {
    // Indexed by FieldKind, so the order must match the enum. The last entry serves Count, which
    // falls back to a plain field when no variable is used.
    static const char* const keywords[] = {"FIELD ",          "TIME_FIELD ",       "SHORTDATE_FIELD ",
                                           "LONGDATE_FIELD ", "CUSTOMDATE_FIELD ", "TALK_THEME ",
                                           "FIELD "};
    // Keeps a kind outside the enum from indexing past the keyword table.
    const int kind = qBound(0, settings.kind, int(Count));
    QString text =
        settings.saveToVariable ? QStringLiteral("VARIABLE_FIELD ") : QString::fromLatin1(keywords[kind]);
    text += u'"' + settings.field + u'"';
    // A time field "Begin" gives TIME_FIELD "Begin"; saved to the variable Start it gives
    // VARIABLE_FIELD "Begin" "$Start#TIME". The kind moves from the keyword into the modifier, in
    // the form ReadTarget reads back.
    if (!settings.saveToVariable) {
        if (kind == CustomDate) text += QStringLiteral(" \"") + WrittenFormat(settings.format) + u'"';
    } else {
        // Names are offered and typed without "$"; one typed with it is taken as well.
        const QString variable =
            settings.variable.startsWith(u'$') ? settings.variable.mid(1) : settings.variable;
        text += QStringLiteral(" \"$") + variable;
        switch (kind) {
        case Time:
            text += QStringLiteral("#TIME");
            break;
        case ShortDate:
            text += QStringLiteral("#SHORTDATE");
            break;
        case LongDate:
            text += QStringLiteral("#LONGDATE");
            break;
        case CustomDate:
            text += QStringLiteral("#CUSTOMDATE[") + WrittenFormat(settings.format) + u']';
            break;
        case TalkTheme:
            text += QStringLiteral("#TALK_THEME");
            break;
        case Count:
            text += settings.talkThemeFirst ? QStringLiteral("#TTCOUNT") : QStringLiteral("#COUNT");
            break;
        default:
            break;
        }
        text += u'"';
    }
    return text + QStringLiteral("\r\n");
}

QString ImageCommand(const QString& reference, int scale) {
    QString text = QStringLiteral("IMAGE ");
    if (scale != 100) text += QStringLiteral("%1% ").arg(scale);
    // Only leading white space is dropped from the reference; trailing white space stays inside
    // the quotes.
    qsizetype start = 0;
    while (start < reference.size() && reference.at(start).isSpace())
        ++start;
    return text + u'"' + reference.mid(start) + QStringLiteral("\"\r\n");
}

} // namespace FieldCommandTexts
