#pragma once
#include "ScriptParser.h"

// The handlers of the built-in functions, called only by CScriptParser::CallFunction,
// and the date arithmetic they share with the operators.
namespace ScriptFunctions {

using Handler = void (*)(QString& result, const ScriptArguments& arguments);

// Number and date functions.
void Abs(QString& result, const ScriptArguments& arguments);
void Ceil(QString& result, const ScriptArguments& arguments);
void Floor(QString& result, const ScriptArguments& arguments);
void Int(QString& result, const ScriptArguments& arguments);
void Round(QString& result, const ScriptArguments& arguments);
void Sgn(QString& result, const ScriptArguments& arguments);
void DateAdd(QString& result, const ScriptArguments& arguments);
void DateSubtract(QString& result, const ScriptArguments& arguments);
void DatePart(QString& result, const ScriptArguments& arguments);
void FormatDate(QString& result, const ScriptArguments& arguments);
void FormatTime(QString& result, const ScriptArguments& arguments);
void MakeDate(QString& result, const ScriptArguments& arguments);

// Text functions.
void Count(QString& result, const ScriptArguments& arguments);
void Ellipsis(QString& result, const ScriptArguments& arguments);
void IndexOf(QString& result, const ScriptArguments& arguments);
void LastIndexOf(QString& result, const ScriptArguments& arguments);
void Left(QString& result, const ScriptArguments& arguments);
void Len(QString& result, const ScriptArguments& arguments);
void LowerCase(QString& result, const ScriptArguments& arguments);
void Mid(QString& result, const ScriptArguments& arguments);
void NearestSpace(QString& result, const ScriptArguments& arguments);
void NextSpace(QString& result, const ScriptArguments& arguments);
void PrevSpace(QString& result, const ScriptArguments& arguments);
void Replace(QString& result, const ScriptArguments& arguments);
void Right(QString& result, const ScriptArguments& arguments);
void SpanTo(QString& result, const ScriptArguments& arguments);
void Tab(QString& result, const ScriptArguments& arguments);
void TitleCase(QString& result, const ScriptArguments& arguments);
void Trim(QString& result, const ScriptArguments& arguments);
void UpperCase(QString& result, const ScriptArguments& arguments);

// Value functions, each with its piece of the run's context.
void DefaultValue(QString& result, const ScriptArguments& arguments, const QString& assignedVariable);
void Field(QString& result, const ScriptArguments& arguments, const ScriptValueMap* rowValues);
void TalkTheme(QString& result, const ScriptArguments& arguments, const TalkThemeMap* talkTitles);

// Records the message against the current command and sets result to "<ERROR>".
void Report(QString& result, int stringId, const QString& insert1 = {}, const QString& insert2 = {});

// A date in the user's forms or a date literal, as whole seconds on a continuous
// scale (no OLE discontinuity before 30 December 1899).
bool ReadDateSeconds(const QString& text, qint64& seconds);
// "yyyy-MM-dd HH:mm:ss"; "Invalid DateTime" outside the years 100 to 9999.
QString FormatDateSeconds(qint64 seconds);
// Whole days from the second to the first, truncated toward zero.
qint64 WholeDaysBetween(qint64 first, qint64 second);

} // namespace ScriptFunctions
