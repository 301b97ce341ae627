#pragma once
#include "ArchiveDate.h"

#include <QLocale>
#include <QString>
#include <map>
#include <memory>
#include <vector>

class CScript;
class CScriptCommand;

// The messages recorded for one command, ordered by text, each held once.
using ScriptErrorMessages = std::map<QString, bool>;
// Every command's messages, kept for the editor between runs.
using ScriptErrorMap = std::map<const CScriptCommand*, ScriptErrorMessages>;
// The loops whose query error has been shown in this run.
using ScriptLoopErrorRecord = std::map<const CScriptCommand*, bool>;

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

    static constexpr int BadDateMessage = 13029;
    static constexpr int BadDateText = 13031;
};
