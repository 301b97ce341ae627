#include "ScriptParser.h"
#include "TextNumbers.h"

namespace {
// The next item: between two double quotes (the text goes on after the second,
// white space dropped), after a lone opening quote the rest, else the whole text.
QString takeDataItem(QString& text) {
    // Unquoted text is used up whole, so a second item asked for afterwards is empty.
    if (!text.startsWith(u'"')) {
        const QString item = text;
        text.clear();
        return item;
    }
    const qsizetype close = text.indexOf(u'"', 1);
    if (close < 0) {
        const QString item = text.mid(1);
        text.clear();
        return item;
    }
    // From "Name" "dd MMM" the item is Name and the text left over is "dd MMM" with its quotes,
    // ready for the next call.
    const QString item = text.mid(1, close - 1);
    qsizetype next = close + 1;
    while (next < text.size() && text[next].isSpace())
        ++next;
    text = text.mid(next);
    return item;
}

quint8 fieldKind(const QString& keyword) {
    static const struct {
        const char* keyword;
        quint8 kind;
    } kinds[] = {{"FIELD", 1},       {"SHORTDATE_FIELD", 2}, {"LONGDATE_FIELD", 4}, {"CUSTOMDATE_FIELD", 8},
                 {"TIME_FIELD", 16}, {"VARIABLE_FIELD", 32}};
    for (const auto& entry : kinds)
        if (keyword == QLatin1String(entry.keyword)) return entry.kind;
    return 0;
}

const QString kMissing = QStringLiteral("???");

// A meeting time's part: without its opening quote, cut at the next one.
QString meetTimeItem(QString item) {
    if (item.startsWith(u'"')) {
        item.remove(0, 1);
        const qsizetype close = item.indexOf(u'"');
        if (close >= 0) item.truncate(close);
    }
    return item.isEmpty() ? kMissing : item;
}
} // namespace

void CScriptParser::ParseField(CScriptCommand* command, const QString& keyword, const QString& arguments,
                               const QString& /*localCongregation*/, const ScriptValueMap* /*variables*/) {
    if (!command) return;
    QString text = arguments;
    const QString name = takeDataItem(text);
    const quint8 kind = fieldKind(keyword);
    QString format;
    // Kinds 8 and 32 alone take a second item; for the others the rest of the text is ignored.
    // Spaces around a custom date format are kept, those around the item of kind 32 are dropped.
    if (kind == 8) {
        format = takeDataItem(text);
        if (format.isEmpty()) format = kMissing;
    } else if (kind == 32) {
        format = takeDataItem(text).trimmed();
        if (format.isEmpty()) format = kMissing;
    }
    command->SetField(name, kind, name, format);
    command->SetHasExpressions(false);
}

void CScriptParser::ParseDate(CScriptCommand* command, const QString& keyword, const QString& arguments) {
    if (!command) return;
    QString base = keyword;
    quint8 source = 0;
    static const struct {
        const char* suffix;
        quint8 source;
    } suffixes[] = {{"_STARTDATE", 32}, {"_ENDDATE", 64}, {"_TODAY", 0}};
    // SHORTDATE_ENDDATE splits into SHORTDATE and 64. A keyword without a suffix keeps source 0,
    // the same as _TODAY.
    for (const auto& entry : suffixes) {
        const QLatin1String suffix(entry.suffix);
        if (base.endsWith(suffix)) {
            base.chop(suffix.size());
            source = entry.source;
            break;
        }
    }
    if (base == QLatin1String("SHORTDATE")) {
        command->SetDate(2, source, QString());
        return;
    }
    if (base == QLatin1String("LONGDATE")) {
        command->SetDate(4, source, QString());
        return;
    }
    QString format = arguments;
    if (format.startsWith(u'"')) {
        format.remove(0, 1);
        const qsizetype close = format.indexOf(u'"');
        if (close >= 0) format.truncate(close);
    }
    command->SetDate(8, source, format.isEmpty() ? kMissing : format);
}

void CScriptParser::ParseTalkTheme(CScriptCommand* command, const QString& arguments,
                                   const QString& localCongregation, const ScriptValueMap* variables) {
    if (!command) return;
    if (arguments.startsWith(u'"') && arguments.endsWith(u'"')) {
        // A quoted theme names a field. ParseField sets that field on the command and GetField
        // then reads it back, so this call must come first.
        ParseField(command, QStringLiteral("FIELD"), arguments, localCongregation, variables);
        QString name, parameter, format;
        quint8 kind = 0;
        command->GetField(name, kind, parameter, format);
        command->SetTalkTheme(name, 2, 0, parameter);
        return;
    }
    // Only a number written plainly is a talk number; anything else is evaluated when run.
    const int number = WideAtoi(arguments);
    // "12" written back is the same and gets kind 1; "012" comes back as "12" and gets kind 2.
    const quint8 kind = QString::number(number) == arguments ? 1 : 2;
    command->SetTalkTheme(arguments, kind, quint16(number), QString());
}

void CScriptParser::ParseCongMeetTime(CScriptCommand* command, const QString& arguments) {
    if (!command) return;
    qsizetype from = 0;
    while (from < arguments.size() && arguments[from].isSpace())
        ++from;
    const QString text = arguments.mid(from);
    // Looking for the gap between two quoted times first keeps "7:00 PM" "10:00 AM" from being cut
    // before PM. The match is at 8, and one more is the space at 9 that both parts leave out.
    qsizetype split = text.indexOf(QStringLiteral("\" \""));
    if (split >= 0)
        ++split;
    else
        split = text.indexOf(u' ');
    if (split < 0) {
        command->SetCongMeetTime(kMissing, kMissing);
        return;
    }
    command->SetCongMeetTime(meetTimeItem(text.left(split)), meetTimeItem(text.mid(split + 1)));
}
