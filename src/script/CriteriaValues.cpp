/*
 * Resolves the value names of a script to text and lists those names for the command dialogs. A
 * name is matched first against the built-in ones, whose dates are worked out from the current day
 * or taken from the report period, and then against the script's variables. The local congregation
 * and the period are passed in by the caller, or read from the active run's context map, which
 * SetCriteriaContext has to fill before GetContextCriteriaValue can find them there. The combo
 * functions build plain lists of names and filter them.
 */
#include "CriteriaValues.h"

#include "ScriptParser.h"
#include "ScriptRunContext.h"
#include "Services.h"

#include <QDateTime>
#include <QSet>

namespace {
const QString kCriteriaError = QStringLiteral("<ERROR>");

// The order is a contract: the values index kDateNames and kDayOffsets, and callers pass them to
// GetCriteriaDateLiteral as plain numbers. A new date needs an entry in both tables.
enum CriteriaIndex {
    Today = 0,
    NextWeek,
    NextMonth,
    NextYear,
    NextQuarter,
    NextTwoYears,
    LastWeek,
    LastMonth,
    NextSixMonths,
    RangeStart,
    RangeEnd,
    LastYear,
    IndexCount
};

// Names by index, and the days each date lies from today.
const char* const kDateNames[IndexCount] = {"Today",         "NextWeek",     "NextMonth", "NextYear",
                                            "NextQuarter",   "NextTwoYears", "LastWeek",  "LastMonth",
                                            "NextSixMonths", "RangeStart",   "RangeEnd",  "LastYear"};
// Fixed numbers of days, not calendar steps: NextMonth on 31 January of an ordinary year is 3
// March. The zeros of RangeStart and RangeEnd are not used, as GetCriteriaDateLiteral answers
// those two earlier.
constexpr int kDayOffsets[IndexCount] = {0, 7, 31, 365, 91, 731, -7, -31, 183, 0, 0, -365};

const QString kLocalCong = QStringLiteral("LocalCong");
const QString kEmptyString = QStringLiteral("EmptyString");

bool sameName(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// The index of a plain date name; -1 for any other name.
int dateIndex(const QString& name) {
    for (int i = 0; i < IndexCount; ++i)
        if (sameName(name, QLatin1String(kDateNames[i]))) return i;
    return -1;
}

QString literalOf(const QDate& date) {
    // The quotes keep the "#" signs out of the format: 5 March 2024 becomes "#2024 03 05#".
    return date.toString(QStringLiteral("'#'yyyy MM dd'#'"));
}

QString contextEntry(const char* key) {
    ScriptValueMap* map = GetCriteriaContextMap();
    // The subscript adds a missing key with an empty value, so a lookup can leave an entry in the
    // run's map.
    return map ? (*map)[QLatin1String(key)] : QString();
}
} // namespace

ScriptValueMap* GetCriteriaContextMap() {
    CScriptRunContext* run = CScriptRunContext::Active();
    return run ? &run->m_mapCriteriaContext : nullptr;
}

void SetCriteriaContext(const QString& localCong, const QString& rangeStart, const QString& rangeEnd) {
    ScriptValueMap* map = GetCriteriaContextMap();
    if (!map) return;
    // Set before every command of a run: unchanged values are not written again.
    const auto put = [map](const QString& key, const QString& value) {
        const auto held = std::as_const(*map).constFind(key);
        if (held == map->cend() || held.value() != value) map->insert(key, value);
    };
    put(QStringLiteral("LocalCong"), localCong);
    put(QStringLiteral("RangeStart"), rangeStart);
    put(QStringLiteral("RangeEnd"), rangeEnd);
}

QString GetCriteriaDateLiteral(int index, CArchiveDate* date, const QString& rangeStart,
                               const QString& rangeEnd) {
    // Must come before the table lookup below, which takes the index unchecked.
    if (index < 0 || index >= IndexCount) return kCriteriaError;
    // The period's texts are handed on as they came in, without a check of their form. An open
    // start or end becomes a date far outside any schedule. Neither of these two touches the date
    // argument.
    if (index == RangeStart) return rangeStart.isEmpty() ? QStringLiteral("#1900 01 01#") : rangeStart;
    if (index == RangeEnd) return rangeEnd.isEmpty() ? QStringLiteral("#9999 12 31#") : rangeEnd;
    const QDateTime when = CServices::clock().now().addDays(kDayOffsets[index]);
    // The caller gets the moment with its time of day; the literal keeps the day alone.
    if (date) *date = CArchiveDate::FromDateTime(when);
    return literalOf(when.date());
}

int GetCriteriaVariableIndex(const QString& name) {
    // "$Today" gives 0, while "Today" without its sign and "$LocalCong", which is no date, both
    // give -1.
    return name.startsWith(u'$') ? dateIndex(name.mid(1)) : -1;
}

QString FormatDateTextAsLiteral(const QString& text, CArchiveDate* date) {
    return FormatDateTextAsLiteral(text, date, QLocale::system());
}

QString FormatDateTextAsLiteral(const QString& text, CArchiveDate* date, const QLocale& userLocale) {
    CArchiveDate parsed;
    QDate day;
    QTime time;
    // Parsing and splitting the parsed value into a day must both succeed. The time is read only
    // because the conversion delivers it, and the caller's date is written only after success.
    if (!CScriptParser::ParseUserDate(text, parsed, userLocale) ||
        !CArchiveDate::FromOleDate(parsed.value, day, time))
        return kCriteriaError;
    if (date) *date = parsed;
    return literalOf(day);
}

QString GetCriteriaValue(const QString& name, const QString& localCong, const QString& rangeStart,
                         const QString& rangeEnd, const ScriptValueMap* variables) {
    // Built-in names come before the variables, so a variable called "today" is hidden by the
    // built-in date. Built-in names ignore case; the variable lookup below takes the name as it is
    // written.
    if (sameName(name, kLocalCong)) return localCong;
    if (sameName(name, kEmptyString)) return QStringLiteral(" ");
    const int index = dateIndex(name);
    if (index >= 0) return GetCriteriaDateLiteral(index, nullptr, rangeStart, rangeEnd);
    if (variables) {
        const auto found = variables->constFind(name);
        if (found != variables->constEnd()) return *found;
    }
    // An unknown name comes back unchanged, which GetContextCriteriaValue uses to tell that
    // nothing was found.
    return name;
}

bool GetContextCriteriaValue(const QString& name, QString& value) {
    value = GetCriteriaValue(name, contextEntry("LocalCong"), contextEntry("RangeStart"),
                             contextEntry("RangeEnd"), nullptr);
    // LocalCong with no congregation in the context gives false, because its value is empty.
    // RangeStart still gives true with an empty context, since its open start is the 1900 literal.
    return !value.isEmpty() && value != name;
}

bool GetCriteriaVariableValue(const QString& name, const QString& localCong, const QString& rangeStart,
                              const QString& rangeEnd, const ScriptValueMap* variables, QString& value) {
    if (name.startsWith(u'$')) {
        const QString plain = name.mid(1);
        if (sameName(plain, kLocalCong)) {
            value = localCong;
            return true;
        }
        if (sameName(plain, kEmptyString)) {
            // The run's condition test takes the name itself for the empty text.
            value = name;
            return true;
        }
        const int index = dateIndex(plain);
        if (index >= 0) {
            value = GetCriteriaDateLiteral(index, nullptr, rangeStart, rangeEnd);
            return true;
        }
    }
    // A "$" name that is not built in ends up here as well: "$Hall" looks up "Hall". A plain
    // "Today" is only looked up as a variable in this function.
    const QString variable = name.startsWith(u'$') ? name.mid(1) : name;
    if (variables) {
        const auto found = variables->constFind(variable);
        if (found != variables->constEnd()) {
            value = *found;
            return true;
        }
    }
    value.clear();
    return false;
}

bool IsCriteriaValueName(const QString& name) {
    return sameName(name, kLocalCong) || sameName(name, kEmptyString) || dateIndex(name) >= 0;
}

bool IsCriteriaVariableName(const QString& name) {
    return name.startsWith(u'$') && IsCriteriaValueName(name.mid(1));
}

bool IsKnownVariable(const QString& name, const QString& /*localCong*/, const QString& /*rangeStart*/,
                     const QString& /*rangeEnd*/, const ScriptValueMap* variables) {
    if (IsCriteriaVariableName(name)) return true;
    return variables && !name.isEmpty() && variables->contains(name.mid(1));
}

void FillCriteriaValueCombo(ScriptComboEntries& combo, bool reset, bool withEmptyString) {
    if (reset) {
        combo.items.clear();
        // Without a reset the selection stays as it was, since the new entries go behind the old
        // ones.
        combo.selection = -1;
    }
    combo.items << QStringLiteral("LocalCong") << QStringLiteral("Today") << QStringLiteral("LastWeek")
                << QStringLiteral("LastMonth") << QStringLiteral("NextWeek") << QStringLiteral("NextMonth")
                << QStringLiteral("NextSixMonths") << QStringLiteral("NextYear")
                << QStringLiteral("NextTwoYears") << QStringLiteral("NextQuarter")
                << QStringLiteral("RangeStart") << QStringLiteral("RangeEnd") << QStringLiteral("LastYear");
    if (withEmptyString) combo.items << kEmptyString;
}

void FillComboFromArray(ScriptComboEntries& combo, const QStringList& items, bool skipDynamicListNames) {
    combo.items.clear();
    for (const QString& item : items)
        if (!skipDynamicListNames || !IsDynamicListName(item)) combo.items << item;
    combo.selection = combo.items.isEmpty() ? -1 : 0;
}

void FillVariableCombo(const std::function<QString()>& scriptText,
                       const std::function<void(QStringList&)>& variableNames, ScriptComboEntries& combo,
                       bool withCriteria, bool withDynamic, bool keepDeclared) {
    combo.items.clear();
    combo.selection = -1;
    if (withDynamic)
        combo.items << QStringLiteral("AwaySpeaker") << QStringLiteral("LocalSpeaker")
                    << QStringLiteral("LocalAndAwaySpeaker") << QStringLiteral("Congregation");
    if (withCriteria) FillCriteriaValueCombo(combo, false, false);

    QSet<QString> declared;
    if (scriptText && variableNames) {
        ScriptValueMap prompts, values, choices;
        // Only the keys of the values map are used below; the prompts and choices are collected
        // because the call fills them too.
        CScriptParser::CollectRequires(scriptText(), true, &prompts, &values, &choices);
        QStringList names;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            declared.insert(it.key());
            names << it.key();
        }
        QStringList others;
        variableNames(others);
        for (const QString& other : others) {
            const QString name = other.trimmed();
            // Names from the second source are trimmed and dropped when a REQUIRES already
            // declares them, so a declared variable is listed once.
            if (!name.isEmpty() && !declared.contains(name)) names << name;
        }
        combo.items << names;
    }

    QSet<QString> seen;
    // The index moves on only when the entry stays. After a removal the next entry has slid into
    // the same place and must be looked at there.
    for (qsizetype i = 0; i < combo.items.size();) {
        const QString& entry = combo.items[i];
        const QString name = entry.trimmed();
        // A dynamic list name can also get in as a variable of the script. It goes unless such
        // names were asked for, or the script declares it and keepDeclared is set.
        const bool unwantedList =
            IsDynamicListName(name) && !withDynamic && !(keepDeclared && declared.contains(name));
        // iDummy is the loop variable of an INCLUDE.
        if (unwantedList || name == QLatin1String("iDummy") || name.isEmpty() || seen.contains(entry)) {
            combo.items.removeAt(i);
        } else {
            seen.insert(entry);
            ++i;
        }
    }
}
