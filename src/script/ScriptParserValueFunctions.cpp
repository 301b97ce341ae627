/*
 * Looks up values that expressions take from the run: a variable's default, a field of a row and
 * the theme of a talk. Variable names are checked against the maps of the active
 * CScriptRunContext, so without an active run no name is known; row values and talk titles are
 * handed in by the caller. Each handler either writes an enclosed text to result or passes an
 * error to Report and returns.
 */
#include "FormatUtility.h"
#include "ScriptFunctionHandlers.h"
#include "ScriptRunContext.h"

#include <limits>

namespace {
using ScriptFunctions::Report;
} // namespace

// Takes off one $ only, so $$a becomes $a.
QString CScriptParser::StripVariablePrefix(const QString& name) {
    return name.startsWith(u'$') ? name.mid(1) : name;
}

// Being in either map is enough. An empty text stands for an unknown name or no active run, which
// DefaultValue turns into error 12591.
QString CScriptParser::GetKnownVariableName(const QString& name) {
    const QString plain = StripVariablePrefix(name);
    const CScriptRunContext* run = CScriptRunContext::Active();
    if (!run) return QString();
    if (run->m_pVariableChoices && run->m_pVariableChoices->contains(plain)) return plain;
    if (run->m_pVariableValues && run->m_pVariableValues->contains(plain)) return plain;
    return QString();
}

std::optional<int> CScriptParser::ParseTalkNumber(const QString& text) {
    // wcstol's rules: leading white space, a sign, digits; an empty text is 0,
    // and anything left unread makes the text no number.
    if (text.isEmpty()) return 0;
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    const qsizetype digits = i;
    qint64 value = 0;
    // Holding value at 2^32 keeps the next value * 10 from overflowing however many digits come,
    // and is still beyond int, so the clamp at the end gives the limit.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<qint64>(value * 10 + (text[i].unicode() - u'0'), qint64(1) << 32);
    // With i == digits no digit was read, so a lone + is no number, and neither is 12a.
    if (i == digits || i != text.size()) return std::nullopt;
    if (negative) value = -value;
    // Out of range saturates, as wcstol does.
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void ScriptFunctions::DefaultValue(QString& result, const ScriptArguments& arguments,
                                   const QString& assignedVariable) {
    if (arguments.size() == 1) {
        const QString name = CScriptParser::GetKnownVariableName(arguments[0]);
        if (name.isEmpty()) {
            Report(result, 12591, arguments[0]);
            return;
        }
        result = CScriptParser::Enclose(CScriptParser::GetDefaultValue(name), u'"');
        return;
    }
    const CScriptRunContext* run = CScriptRunContext::Active();
    // Without an argument the variable being assigned is meant. It must be among the run's
    // choices; standing in the value map alone is not enough here.
    if (arguments.empty() && !assignedVariable.isEmpty() && run && run->m_pVariableChoices &&
        run->m_pVariableChoices->contains(assignedVariable)) {
        result = CScriptParser::Enclose(CScriptParser::GetDefaultValue(assignedVariable), u'"');
        return;
    }
    Report(result, 12603, QStringLiteral("default_value()"));
}

void ScriptFunctions::Field(QString& result, const ScriptArguments& arguments,
                            const ScriptValueMap* rowValues) {
    // Without a row no field can be found, so even a call with one name ends in an error.
    if (!rowValues) {
        if (arguments.empty())
            Report(result, 12603, QStringLiteral("field()"));
        else
            Report(result, 12589, arguments[0]);
        return;
    }
    if (arguments.size() != 1) {
        Report(result, 12603, QStringLiteral("field()"));
        return;
    }
    const auto found = rowValues->constFind(arguments[0]);
    if (found == rowValues->constEnd()) {
        Report(result, 12589, arguments[0]);
        return;
    }
    result = CScriptParser::Enclose(*found, u'"');
}

void ScriptFunctions::TalkTheme(QString& result, const ScriptArguments& arguments,
                                const TalkThemeMap* talkTitles) {
    if (arguments.size() != 1) {
        Report(result, 12603, QStringLiteral("talk_theme()"));
        return;
    }
    // An empty argument passes as talk 0, while 12a ends in error 13032.
    const std::optional<int> number = CScriptParser::ParseTalkNumber(arguments[0]);
    if (!number) {
        Report(result, 13032, arguments[0], QStringLiteral("talk_theme()"));
        return;
    }
    // A missing talk comes back as the text "<ERROR>", which the expression goes on with.
    result = CScriptParser::Enclose(CFormatUtility::GetTalkTheme(quint16(*number), talkTitles), u'"');
}
