/*
 * Builds the script lines of the flow dialogs from their settings and reads loop and separator
 * settings back from parsed commands. Names are accepted with or without "$" and brought to one
 * form before they are written. Lists of names offered to the user are merged or filtered here as
 * well. The functions hold no state; some return an empty string when there is no usable name.
 */
#include "FlowDialogTexts.h"

#include "CriteriaValues.h"
#include "DynamicListNames.h"
#include "ScriptCommand.h"
#include "ScriptParser.h"
#include "UiText.h"

namespace FlowDialogTexts {

namespace {
QString withDollar(const QString& name) {
    return name.startsWith(u'$') ? name : QStringLiteral("$") + name;
}
} // namespace

QString RequiresCommand(const QString& variable, const QString& prompt, const QString& valueList) {
    // Both "$Speaker" and "Speaker" end up as AS $Speaker, because the text already supplies the
    // dollar sign.
    const QString name = variable.startsWith(u'$') ? variable.mid(1) : variable;
    QString text = QStringLiteral("REQUIRES \"") + prompt + QStringLiteral("\" AS $") + name;
    const QString values = valueList.trimmed();
    if (!values.isEmpty()) text += QStringLiteral(" VALUES \"") + values + QStringLiteral("\"");
    return text + QStringLiteral("\r\n");
}

QString DynamicListPrompt(const QString& name) {
    static const struct {
        const char* name;
        int stringId;
    } prompts[] = {
        {"AwaySpeaker", 12158}, {"Congregation", 12157}, {"LocalSpeaker", 300}, {"LocalAndAwaySpeaker", 301}};
    for (const auto& p : prompts)
        if (name == QLatin1String(p.name)) return LoadUiString(p.stringId) + QStringLiteral(":");
    return {};
}

QString LoopCommand(const LoopSettings& s) {
    QString text = QStringLiteral("LOOP AS ") + withDollar(s.variable) + QStringLiteral(" FROM ");
    // The counter setting takes precedence over both list settings. A loop over i from 1 to 10 by
    // 2 gives "LOOP AS $i FROM 1 TO 10 INCREMENT 2 " and then the END_LOOP line; a step that is
    // blank, "{}" or 1 is left out.
    if (s.counter) {
        text += s.start + QStringLiteral(" TO ") + s.end;
        const QString step = s.increment.trimmed();
        if (!step.isEmpty() && step != QLatin1String("{}") && step != QLatin1String("1"))
            text += QStringLiteral(" INCREMENT ") + s.increment;
        text += u' ';
    } else if (s.fromUserList) {
        text += u'"' + s.userList + QStringLiteral("\" ");
    } else {
        text += withDollar(s.optionVariable) + u' ';
    }
    // Relies on each branch above ending with a space, so the keyword can follow directly.
    if (s.useRowCount) text += QStringLiteral("ROW_COUNT ") + withDollar(s.rowCountVariable) + u' ';
    return text + QStringLiteral("\r\nEND_LOOP \r\n");
}

LoopSettings LoopSettingsFrom(const CScriptCommand& command) {
    LoopSettings s;
    // Drops the first character as the "$" of the stored name; an empty name stays empty.
    s.variable = command.Extra().m_strLoopVariable.mid(1);
    s.counter = !command.m_bOptionLoop;
    const QString& source = command.Extra().m_strLoopOptions;
    if (source.startsWith(u'$')) {
        s.optionVariable = source.mid(1);
    } else {
        // Also reached when the source is empty, as it may be for a counter loop. LoopCommand
        // looks at the counter flag first, so the flag set here does not alter a counter loop's
        // text.
        s.fromUserList = true;
        s.userList = CScriptParser::StripDelimiters(source, u'"', u'"');
    }
    s.start = command.Extra().m_strLoopFrom;
    s.end = command.Extra().m_strLoopTo;
    s.increment = command.Extra().m_strLoopStep;
    s.useRowCount = !command.Extra().m_strRowCountVariable.isEmpty();
    s.rowCountVariable = command.Extra().m_strRowCountVariable.mid(1);
    return s;
}

QStringList OptionVariableNames(const QString& scriptText, const QStringList& variableNames) {
    ScriptValueMap prompts;
    ScriptValueMap values;
    ScriptValueMap choices;
    // Three maps are filled, but only the keys of the prompts are used.
    CScriptParser::CollectRequires(scriptText, true, &prompts, &values, &choices);
    QStringList names = prompts.keys();
    // The check runs against the growing list, so repeats within variableNames are dropped too and
    // the first spelling met is kept.
    for (const QString& name : variableNames)
        if (!names.contains(name, Qt::CaseInsensitive)) names.append(name);
    return names;
}

QString SeparatorCommand(int width, int thickness, int style) {
    static const char* const thicknesses[] = {"THIN, ", "MEDIUM, ", "THICK, "};
    static const char* const styles[] = {"SOLID\r\n", "DOT\r\n", "DASH\r\n", "DOUBLE\r\n"};
    // Thickness and style are clamped to their tables, the width is not. Width 50, thickness 1 and
    // style 2 give "SEPARATOR 50%, MEDIUM, DASH".
    return QStringLiteral("SEPARATOR %1%, ").arg(width) +
           QLatin1String(thicknesses[qBound(0, thickness, 2)]) + QLatin1String(styles[qBound(0, style, 3)]);
}

void SeparatorChoice(quint8 flags, int& thickness, int& style) {
    // The lowest set bit of each group decides. With none of the tested bits set the result is
    // thick and double.
    thickness = (flags & 1) ? 0 : (flags & 2) ? 1 : 2;
    style = (flags & 16) ? 0 : (flags & 32) ? 1 : (flags & 64) ? 2 : 3;
}

QList<int> SeparatorSampleRows(int thickness, int style) {
    static const double factors[] = {0.25, 1.25, 2.25};
    // Three rows per unit, truncated: medium gives 1.25 * 3 = 3.75, so offsets 0 to 3. A thin
    // double line gives (0.25 + 0.75) * 3 = 3 and is drawn at 0 and 3 only, leaving the gap
    // between.
    double factor = factors[qBound(0, thickness, 2)];
    if (style == 3) factor += 0.75;
    const int rows = int(factor * 3.0);
    if (style == 3) return rows > 0 ? QList<int>{0, rows} : QList<int>{0};
    QList<int> offsets;
    for (int row = 0; row <= rows; ++row)
        offsets.append(row);
    return offsets;
}

QString IncludeCommand(const QString& name) {
    if (name.isEmpty()) return {};
    return QStringLiteral("INCLUDE \"") + name + QStringLiteral("\"\r\n");
}

QString SetValueCommand(const QString& variable, const QString& value) {
    // Trimming comes first so that " $Total " still loses its dollar sign. A lone "$" becomes
    // empty and yields no command.
    QString name = variable.trimmed();
    if (name.startsWith(u'$')) name = name.mid(1);
    if (name.isEmpty() || IsCriteriaValueName(name)) return {};
    return QStringLiteral("$") + name + QStringLiteral(" = ") + value + QStringLiteral("\r\n");
}

QStringList SetValueNames(const QStringList& names) {
    QStringList kept;
    for (const QString& name : names) {
        // Repeats are compared with regard to case, so "Hall" and "hall" are both kept, in their
        // original order.
        if (IsDynamicListName(name) || name == QLatin1String("iDummy") || name.trimmed().isEmpty() ||
            kept.contains(name))
            continue;
        kept.append(name);
    }
    return kept;
}

} // namespace FlowDialogTexts
