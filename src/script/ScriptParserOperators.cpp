#include "ScriptFunctionHandlers.h"
#include "ScriptParser.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Formats as the invalid date.
constexpr qint64 kNoDate = std::numeric_limits<qint64>::min();

bool fitsInt32(double value) {
    return value >= double(std::numeric_limits<qint32>::min()) &&
           value <= double(std::numeric_limits<qint32>::max());
}

QString operatorError(const QString& op) {
    QString result;
    CScriptParser::ReportError(result, CScriptParser::CurrentCommand(), 12594, op);
    return result;
}

// A number result, or the operator's error when it is none (an overflow).
QString numberResult(double value, const QString& op) {
    return std::isfinite(value) ? CScriptParser::FormatNumber(value) : operatorError(op);
}

// The text read as a date. Reading one is dear (every user form is tried), so
// a number or a text without a digit, which are never dates, is not read.
bool readDate(const QString& text, bool isNumber, qint64& seconds) {
    if (isNumber || std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    return ScriptFunctions::ReadDateSeconds(text, seconds);
}

// The whole days of a number of days; false far beyond any date.
bool wholeDays(double days, qint64& whole) {
    const double truncated = std::trunc(days);
    if (!(std::fabs(truncated) < 1e7)) return false;
    whole = qint64(truncated);
    return true;
}
} // namespace

QString CScriptParser::ApplyOperator(const QString& left, const QString& op, const QString& right) {
    const bool leftNumber = IsNumeric(left), rightNumber = IsNumeric(right);
    const double lx = ToNumber(left), rx = ToNumber(right);
    // Dates count only for "+" and "-", and only with the other operand's kind.
    qint64 leftDate = 0, rightDate = 0;

    if (op == QLatin1String("+")) {
        if (rightNumber && readDate(left, leftNumber, leftDate)) {
            qint64 days = 0;
            if (!wholeDays(rx, days)) return ScriptFunctions::FormatDateSeconds(kNoDate);
            return ScriptFunctions::FormatDateSeconds(leftDate + days * 86400);
        }
        if (leftNumber && rightNumber) return numberResult(lx + rx, op);
        if (qint64(left.size()) + right.size() > MaxValueLength) return operatorError(op);
        return left + right;
    }
    if (op == QLatin1String("*")) {
        QString result;
        if (!rightNumber) {
            ReportError(result, CurrentCommand(), 12593, right);
            return result;
        }
        if (leftNumber) return numberResult(lx * rx, op);
        const double times = std::trunc(rx);
        if (!fitsInt32(times)) return operatorError(op);
        if (times < 1) return QString();
        if (double(left.size()) * times > MaxValueLength) return operatorError(op);
        return left.repeated(qsizetype(times));
    }
    if (op == QLatin1String("-")) {
        const bool leftIsDate = readDate(left, leftNumber, leftDate);
        if (leftIsDate && rightNumber) {
            qint64 days = 0;
            const QString date = wholeDays(rx, days)
                                     ? ScriptFunctions::FormatDateSeconds(leftDate - days * 86400)
                                     : ScriptFunctions::FormatDateSeconds(kNoDate);
            return Enclose(date, u'"');
        }
        if (leftIsDate && readDate(right, rightNumber, rightDate))
            return FormatNumber(double(ScriptFunctions::WholeDaysBetween(leftDate, rightDate)));
        return numberResult(lx - rx, op);
    }
    const bool known = op == QLatin1String("/") || op == QLatin1String("\\") || op == QLatin1String("%") ||
                       op == QLatin1String("^");
    if (!(leftNumber && rightNumber)) return operatorError(op);
    if (!known) {
        QString result;
        ReportError(result, CurrentCommand(), 12595, op);
        return result;
    }
    if (op == QLatin1String("/")) {
        if (rx == 0) return operatorError(op);
        return numberResult(lx / rx, op);
    }
    if (op == QLatin1String("^")) return numberResult(std::pow(lx, rx), op);
    // "\" and "%" work on 32-bit integers.
    const double a = std::trunc(lx), b = std::trunc(rx);
    if (!fitsInt32(a) || !fitsInt32(b) || b == 0) return operatorError(op);
    if (op == QLatin1String("\\")) {
        const double quotient = std::trunc(lx / rx);
        if (!fitsInt32(quotient)) return operatorError(op);
        return FormatNumber(quotient);
    }
    return FormatNumber(double(qint64(a) % qint64(b)));
}
