#pragma once
#include "ArchiveDate.h"
#include "ScriptCommand.h"

#include <QLocale>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class CScript;
class CScriptCommand;
class CScriptLineParser;

// The messages recorded for one command, ordered by text, each held once.
using ScriptErrorMessages = std::map<QString, bool>;
// Every command's messages, kept for the editor between runs.
using ScriptErrorMap = std::map<const CScriptCommand*, ScriptErrorMessages>;
// The loops whose query error has been shown in this run.
using ScriptLoopErrorRecord = std::map<const CScriptCommand*, bool>;
// Placeholders ("¬STRING_TOKEN0¬" ...) and the quoted literals they stand for.
using PlaceholderTable = std::map<QString, QString>;
using ScriptArguments = std::vector<QString>;

// One piece of a script line for the editor's colouring: part of a quoted text
// (1) or anything else (0).
struct ScriptSyntaxToken {
    quint8 bInString = 0;
    QString strText;
};

// One element of a split condition: a comparison (0) or a connective or
// parenthesis (1).
struct ClauseToken {
    quint8 bConnective = 0;
    QString strText;
};

// A colour keyword of the script language and its plain RGB value (0x00BBGGRR).
struct ScriptColourName {
    const char* name;
    quint32 colour;
};
// The seventeen keywords, BLACK to ORANGE.
extern const ScriptColourName ScriptColourNames[17];

// The conversions and error recording of the report script language. Every
// operation is static and keeps no state of its own.
class CScriptParser {
public:
    // --- Numbers: always read with "." as the decimal point ---------------
    // The number the text begins with (leading white space, sign, digits with one
    // decimal point, exponent); the characters read go to count, 0 when there is
    // no number. Only decimal numbers: "inf", "nan" and hexadecimal stay texts.
    static double StringToDouble(const QString& text, int* count = nullptr);
    static bool IsNumeric(const QString& text);
    // A whole base-10 integer: leading white space and a sign allowed, nothing after.
    static bool IsNumberArgument(const QString& text);
    // Digits only, after one leading "-" when allowed.
    static bool IsInteger(const QString& text, bool allowMinus);
    static double ToNumber(const QString& text);
    static int ToInt(const QString& text);
    // Four decimals at most, trailing zeros dropped, always "." as the point.
    static QString FormatNumber(double value);

    // --- Dates --------------------------------------------------------------
    // "#yyyy mm dd#" (the first character is skipped unseen); invalid when the
    // parts make no date.
    static CArchiveDate ParseDateLiteral(const QString& text);
    // A date text in the user's own forms (the stored form first); never a text
    // without a digit or a plain number.
    static bool ParseUserDate(const QString& text, CArchiveDate& date, const QLocale& userLocale);
    // A date in the user's forms, a date literal, or an OLE date number.
    static bool ParseDateTime(const QString& text, CArchiveDate* date = nullptr);
    static bool ParseDateTime(const QString& text, CArchiveDate* date, const QLocale& userLocale);
    // The value formatted by "#SHORTDATE", "#LONGDATE" or "#CUSTOMDATE" with its
    // format; the value unchanged otherwise.
    static QString FormatDateKeyword(const QString& value, const QString& keyword, const QString& format);

    // --- Names ----------------------------------------------------------------
    static const QString& GetNameCharacters();
    // Letters, digits, blanks and "_", and "$" after the first character.
    static bool IsValidVariableName(const QString& name);
    // Cuts the first word off the line and trims what is left.
    static QString TakeFirstWord(QString& line);

    // --- Errors ---------------------------------------------------------------
    // Records the message against the command (nothing with no command or while
    // the run scans) and sets result to "<ERROR>", or to the bad-date value for 13029.
    static void ReportError(QString& result, const CScriptCommand* context, int stringId,
                            const QString& insert1 = {}, const QString& insert2 = {},
                            const QString& insert3 = {});
    static ScriptErrorMap& GetErrorMap();
    // The command's messages; an empty map for one that has none.
    static const ScriptErrorMessages& GetCommandErrors(const CScriptCommand* command);
    // Drops the command's messages.
    static void ForgetCommandErrors(const CScriptCommand* command);
    static QString MakeBadDateValue(const QString& dateText);
    static QString UnwrapBadDate(const QString& text);
    static QString LoadMessage(int stringId);
    // -2 when a REQUIRES variable of the new commands is declared twice among
    // them or already in the parsed script; else 0.
    static int CheckRequiredVariables(const std::vector<std::unique_ptr<CScriptCommand>>& commands,
                                      CScript* parsedScript);
    // The loop-error record of the active run; null when no run is active.
    static ScriptLoopErrorRecord* GetParseScratchMap();

    // The command errors are recorded against: the active run's current command.
    static const CScriptCommand* CurrentCommand();
    // True when the active run is asked to stop (Escape); long work then ends.
    static bool RunStopRequested();

    // --- Expressions ----------------------------------------------------------
    // The value of an expression; "<ERROR>" after at most one recorded message.
    // Operators work strictly from left to right; only parentheses group.
    static QString EvaluateExpression(const QString& expression, ScriptValueMap* variables,
                                      ScriptValueMap* rowValues, const TalkThemeMap* talkTitles,
                                      const QString& assignedVariable);
    // Replaces every group and call by its value; false for an unmatched "(" or
    // an "<ERROR>" value.
    static bool EvaluateCallsAndGroups(QString& text, PlaceholderTable& table, ScriptValueMap* variables,
                                       ScriptValueMap* rowValues, const TalkThemeMap* talkTitles,
                                       const QString& assignedVariable);
    // The value of one call: a name and its parenthesised argument list.
    static QString EvaluateArguments(const QString& call, ScriptValueMap* variables,
                                     ScriptValueMap* rowValues, const TalkThemeMap* talkTitles,
                                     const QString& assignedVariable);
    // True when a function name stands before the "(" at position; position
    // then moves to the name and call is the name through the closing ")".
    static bool GetFunctionNameAt(const QString& text, qsizetype& position, qsizetype closing, QString& call);
    // Finds the partner of the opening character, counting nesting.
    static bool ExtractBracketed(const QString& text, qsizetype open, qsizetype& end, QString& inner,
                                 const QString& pair = QStringLiteral("()"));
    static QString EvaluateTerm(const QString& token, ScriptValueMap* variables,
                                const PlaceholderTable& table);
    static QString ApplyOperator(const QString& left, const QString& op, const QString& right);
    // The text with one blank between tokens.
    static QString SeparateTokens(const QString& text);
    // The first entry of the variable's choice list; "<NO DEFAULT>" without two entries.
    static QString GetDefaultValue(const QString& name);

    // --- Substitution -----------------------------------------------------------
    // Replaces every "$" reference; 1 when the text held one with a name.
    static int SubstituteVariables(QString& text, const QString& localCongregation, const QString& rangeStart,
                                   const QString& rangeEnd, const ScriptValueMap* variables, bool checkMode,
                                   bool keepEmptyString);
    // Replaces every CURRENT reference by the SQL form of the row's value.
    static void SubstituteCurrentFields(QString& text, const ScriptValueMap* rowValues);
    static QString QuoteSqlValue(const QString& value);
    // Replaces every braced expression by its value, between blanks unless noPadding.
    static void ExpandBracedExpressions(QString& text, ScriptValueMap* variables, ScriptValueMap* rowValues,
                                        const TalkThemeMap* talkTitles, bool noPadding);
    static QString StripDelimiters(const QString& text, QChar open, QChar close);
    static void ProtectStringLiterals(QString& text, PlaceholderTable& table, QChar open, QChar close);
    static void RestoreStringLiterals(QString& text, const PlaceholderTable& table);

    // --- Condition clauses --------------------------------------------------------
    // Appends the clause's stored and validated forms (nothing when a comparison
    // fails its check); 1 when the stored form holds a "$" name. Consumes clause.
    static int ParseClause(QStringList& stored, QStringList& validated, QString& clause,
                           const QString& localCongregation, const QString& rangeStart,
                           const QString& rangeEnd, const ScriptValueMap* variables);
    // Rewrites one comparison with its operator symbol; 0 and nothing appended
    // when it has no operator word or fails the check.
    static int ParseCurrentReference(QStringList& result, QStringList& substituted, QString& comparison,
                                     const QString& localCongregation, const QString& rangeStart,
                                     const QString& rangeEnd, const ScriptValueMap* variables, bool check);
    // The operator number of a stored comparison and its position; -1 in both when none.
    static int FindConditionOperator(const QString& text, int* position);
    // The clause cut into comparisons and connectives for the run; braced and
    // quoted texts stay whole. Both texts are consumed.
    static std::vector<ClauseToken> EvaluateClause(QString& clause, QString& upperCopy);
    static void RestoreClauseLiterals(std::vector<ClauseToken>& tokens, const PlaceholderTable& table);
    // The characters upper-cased one by one, so positions match the text.
    static QString UpperSameLength(const QString& text);

    // --- Block commands -------------------------------------------------------------
    static void ParseLoop(CScriptCommand* command, const QString& keyword, const QString& arguments,
                          const QString& localCongregation, const QString& rangeStart,
                          const QString& rangeEnd, const ScriptValueMap* variables);
    static void ParseIf(CScriptCommand* command, const QString& keyword, const QString& arguments,
                        const QString& localCongregation, const QString& rangeStart, const QString& rangeEnd,
                        const ScriptValueMap* variables);
    // LOOP, the included script's commands, END_LOOP.
    static void ParseInclude(std::vector<std::unique_ptr<CScriptCommand>>& expansion,
                             const QString& arguments, CScriptLineParser* lineParser);
    static void ParseLookupField(std::vector<std::unique_ptr<CScriptCommand>>& expansion,
                                 const QString& arguments, const QString& localCongregation,
                                 const QString& rangeStart, const QString& rangeEnd,
                                 const ScriptValueMap* variables);
    // The text before the first comma outside double quotes, cut off the source.
    static QString TakeCommaItem(QString& text);

    // --- Built-in functions ---------------------------------------------------------
    static void CallFunction(QString& result, const QString& name, const ScriptArguments& arguments,
                             ScriptValueMap* rowValues, const TalkThemeMap* talkTitles,
                             const QString& assignedVariable);
    // The catalogue entries whose names begin with the typed text.
    static QString GetFunctionHelp(const QString& typed);
    static bool IsFunctionName(const QString& word);
    static bool IsNamePrefix(const QString& prefix, const QString& name);
    static QString FormatFunctionHelpEntry(const QString& typedUpper, const QString& lowerName,
                                           const QString& signature);
    static QString Enclose(const QString& text, QChar character);

    // Dates of the date functions, as "yyyy-MM-dd HH:mm:ss" without quotes.
    static QString AddDateUnits(const QString& date, int count, const QString& unit);
    static QString SubtractDateUnits(const QString& date, int count, const QString& unit);
    // Whole units from the second date to the first.
    static double DateDifference(const QString& first, const QString& second, const QString& unit);
    static bool CheckDateText(const QString& text, QString& badValue);
    static bool IsTimeText(const QString& text);
    static QString FormatTimeText(const QString& text);

    static QString StripVariablePrefix(const QString& name);
    // The name without "$" when it is a declared or assigned variable; else "".
    static QString GetKnownVariableName(const QString& name);
    // A base-10 integer; nullopt when characters are left unread.
    static std::optional<int> ParseTalkNumber(const QString& text);

    // --- Layout commands: each fills the command from the rest of its line -------
    // None reports an error: what cannot be read falls back to a default. A null
    // command is left alone.
    static void ParseFont(CScriptCommand* command, const QString& arguments);
    // The scale comes before the quoted reference; without one the line is a comment.
    static void ParseImage(CScriptCommand* command, const QString& arguments);
    static void ParseAlign(CScriptCommand* command, const QString& arguments);
    // TEXT and PARAGRAPH: what can be substituted now is; the text as written is kept.
    static void ParseText(CScriptCommand* command, const QString& keyword, const QString& text,
                          const QString& localCongregation, const QString& rangeStart,
                          const QString& rangeEnd, const ScriptValueMap* variables);
    static void ParseColour(CScriptCommand* command, const QString& arguments);
    static void ParseHighlight(CScriptCommand* command, const QString& keyword, const QString& arguments);
    static void ParseBanner(CScriptCommand* command, const QString& keyword, const QString& arguments);
    // A keyword, "r,g,b" percentages or "#RRGGBB"; InvalidColour for anything else.
    static quint32 ParseColourValue(QString& word);
    // Percentages of the three channels, as a palette-relative colour.
    static quint32 PercentToColour(quint8 red, quint8 green, quint8 blue);
    // The keyword of exactly that colour; "" when none has it.
    static QString GetColourName(quint32 colour);
    static void ParseTab(CScriptCommand* command, const QString& arguments);
    // The markers before and after the count of a tab placed inside text.
    static void ParseTabAlignment(const QString& relative, const QString& alignment, QString& open,
                                  QString& close);
    static void ParseSeparator(CScriptCommand* command, const QString& arguments);
    static void ParseBlank(CScriptCommand* command, const QString& arguments);
    static void ParseLineSpacing(CScriptCommand* command, const QString& arguments);
    // Left untouched when the style or a part of the line cannot be read.
    static void ParseLine(CScriptCommand* command, const QString& arguments);

    // --- Data commands ------------------------------------------------------------
    // The field commands; the local congregation and the values are not needed here.
    static void ParseField(CScriptCommand* command, const QString& keyword, const QString& arguments,
                           const QString& localCongregation = {}, const ScriptValueMap* variables = nullptr);
    static void ParseDate(CScriptCommand* command, const QString& keyword, const QString& arguments);
    static void ParseTalkTheme(CScriptCommand* command, const QString& arguments,
                               const QString& localCongregation = {},
                               const ScriptValueMap* variables = nullptr);
    static void ParseCongMeetTime(CScriptCommand* command, const QString& arguments);

    // --- REQUIRES and assignments ----------------------------------------------------
    // Records one declaration in the maps (keyed by the name without "$") and
    // fills a REQUIRES command. A value already in the map is kept. Nothing
    // happens without editorMode, the command, the prompts or the values.
    static void ParseRequires(CScriptCommand* command, const QString& arguments, bool editorMode,
                              ScriptValueMap* prompts, ScriptValueMap* values, ScriptValueMap* choices);
    // Every REQUIRES declaration of a script text that is not commented out.
    static void CollectRequires(const QString& scriptText, bool editorMode, ScriptValueMap* prompts,
                                ScriptValueMap* values, ScriptValueMap* choices);
    // An assignment to a valid "$" variable; else a comment holding the line.
    static void ParseAssignment(CScriptCommand* command, const QString& line);

    // --- Syntax tokens for the editor --------------------------------------------------
    // The line cut into words, with the parts of quoted texts marked; joined
    // again they give the line (in bracket mode "[" and "]" become quotes and
    // the quotes "¬").
    static std::vector<ScriptSyntaxToken> GetSyntaxTokens(const QString& line, quint8 startInString,
                                                          quint8 bracketsAsQuotes);
    static QString TakeSyntaxWord(const QString& text, quint8 inString);
    static quint8 JoinsSyntaxWord(const QString& candidate);
    static quint8 IsAllDigits(const QString& text);
    // 1 for a keyword of the language (trimmed, any case), else 0.
    static int IsKeyword(const QString& word);
    static QString GetTokenAtPosition(const QString& text, int position, const QString& separators,
                                      int* start, int* end, quint8* inQuotes = nullptr);

    static constexpr quint32 InvalidColour = 0xFFFFFFFF;
    static constexpr quint32 PaletteFlag = 0x02000000;
    static constexpr int MaxValueLength = 1000000;
    static constexpr int MaxNesting = 256;

    static constexpr int BadDateMessage = 13029;
    static constexpr int BadDateText = 13031;
    static constexpr int IncludeLimitMessage = 330970;
};
