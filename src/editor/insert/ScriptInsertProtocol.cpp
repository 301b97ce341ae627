/*
 * Holds the text and dispatch rules behind inserting and re-editing as free functions without any
 * state, so that they work on strings and a parsed command alone.
 */
#include "ScriptInsertProtocol.h"

#include "ScriptCommand.h"

namespace ScriptInsertProtocol {

// An empty text gives an empty result, without even an indent. For "A\r\nB" the first line end is
// at 1, so characters 0 to 2 are copied behind an indent; no further line end follows, and "B"
// gets its own.
QString IndentCommandText(const QString& text, const QString& indent) {
    QString result;
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype lineEnd = text.indexOf(QLatin1String("\r\n"), from);
        const qsizetype next = lineEnd < 0 ? text.size() : lineEnd + 2;
        result += indent + text.mid(from, next - from);
        from = next;
    }
    return result;
}

EditDispatch EditCommandFor(const CScriptCommand& command) {
    using namespace ScriptInsertCommand;
    switch (command.GetType()) {
    case SCRIPT_FONT:
    case SCRIPT_COLOUR:
        // Images share the font type, so the name has to be tested before the line counts as a
        // font change.
        if (command.GetType() == SCRIPT_FONT && command.m_strName == QLatin1String("$IMAGE"))
            return {InsertImage, true};
        return {ChangeFont, false};
    case SCRIPT_FIELD:
    case SCRIPT_TALK_THEME:
        return {InsertField, true};
    case SCRIPT_LOOP: {
        const CScriptCommand* attached = command.m_pMarkerCommand.get();
        // Tested before the loop flags, because an include is a loop command too and is known only
        // by its marker.
        if (attached && attached->GetType() == SCRIPT_COMMENT &&
            attached->GetCommentText() == QLatin1String("INCLUDE"))
            return {ScriptInclude, true};
        // An IF goes to the loop dialog whatever its other flags say.
        if (!command.m_bIf && (command.m_bCountedLoop || command.m_bOptionLoop))
            return {PlainOptionLoop, true};
        return {DatabaseLoop, true};
    }
    case SCRIPT_REQUIRES:
        return {RequestUser, true};
    case SCRIPT_SEPARATOR:
        return {InsertSeparator, true};
    case SCRIPT_LINESPACING:
        return {LineSpacing, true};
    case SCRIPT_COMMENT:
        if (command.GetCommentText().isEmpty()) return {};
        return {InsertComment, true};
    case SCRIPT_TEXT:
        return {InsertText, true};
    case SCRIPT_DATE:
        return {InsertDate, true};
    case SCRIPT_TAB:
        return {InsertTab, true};
    case SCRIPT_BLANK:
        return {BlankLines, true};
    case SCRIPT_CONG_MEET_TIME:
        return {MeetTime, true};
    case SCRIPT_ASSIGNMENT:
        return {SetNewValue, true};
    default:
        // EOL, ENDPAGE, LINE and anything newer.
        return {};
    }
}

// Only the first "=" splits: "$a = b=c" gives "a" and "b=c". "a = 1" still returns true, but with
// an empty variable. Without "=" both outputs are left untouched.
bool SplitAssignment(const QString& text, QString& variable, QString& value) {
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0) return false;
    variable = text.left(equals).trimmed();
    variable = variable.startsWith(u'$') ? variable.mid(1) : QString();
    value = text.mid(equals + 1).trimmed();
    return true;
}

} // namespace ScriptInsertProtocol
