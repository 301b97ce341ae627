/*
 * Works out what a loop command runs over: the table fields it offers, or the list of values it
 * counts through or picks from. RebuildTableList refreshes the fields, reading an SQL statement
 * with a light text scan or asking the database for the columns of a named table.
 * EvaluateLoopRange turns an option list, or a range of from, to and step, into one text of
 * values. A column or type lookup that throws a std::exception costs only those fields or leaves a
 * type of 0.
 */
#include "LumevoApp.h"
#include "SchemaInspection.h"
#include "ScriptCommand.h"
#include "ScriptLines.h"
#include "ScriptParser.h"

#include <cmath>
#include <map>

namespace {
using LoopSourceAliases = std::map<QString, QString>;

constexpr double kLoopEpsilon = 0.001;
// More values than any report can show: such a range is treated as a bad step.
constexpr int kLoopMaxValues = 1000000;

QString LoopSourceStrip(const QString& text) {
    return CScriptParser::StripDelimiters(CScriptParser::StripDelimiters(text, u'"', u'"'), u'[', u']');
}

int LoopSourceSqlType(CDatabase* database, const QString& table, const QString& field) {
    CLumevoApp* app = AfxGetApp();
    if (!app || !database) return 0;
    try {
        return app->GetFieldSqlType(database, table, field, false, QString());
    } catch (const std::exception&) {
        return 0;
    }
}

void LoopSourceAddTableFields(std::vector<ScriptTableRef>& fields, CDatabase* database,
                              const QString& table) {
    std::vector<QString> columns;
    try {
        columns = GetTableColumnNames(database, table);
    } catch (const std::exception&) {
        return; // a table the database lacks gives no fields
    }
    for (const QString& column : columns) {
        ScriptTableRef ref;
        ref.table = table;
        ref.label = ref.field = LoopSourceStrip(column.trimmed());
        ref.sqlType = LoopSourceSqlType(database, table, ref.field);
        fields.push_back(ref);
    }
}

// AS as a word of its own begins at position (after white space).
bool LoopSourceAsAt(const QString& text, qsizetype at, qsizetype& afterAs) {
    qsizetype j = at;
    while (j < text.size() && text.at(j).isSpace())
        ++j;
    if (j + 2 > text.size() || text.mid(j, 2).compare(QLatin1String("AS"), Qt::CaseInsensitive) != 0)
        return false;
    // Without both tests the letters inside a name would count: in Class, the "as" at index 2
    // follows an l and is passed over. A bracket or quote may touch the word, as in [Talks]AS[t].
    const bool startsWord =
        j == 0 || text.at(j - 1).isSpace() || text.at(j - 1) == u']' || text.at(j - 1) == u'"';
    const bool endsWord =
        j + 2 == text.size() || text.at(j + 2).isSpace() || text.at(j + 2) == u'[' || text.at(j + 2) == u'"';
    if (!startsWord || !endsWord) return false;
    afterAs = j + 2;
    while (afterAs < text.size() && text.at(afterAs).isSpace())
        ++afterAs;
    return true;
}

// Takes one table per round and fills the map from alias to table; a table without AS is its own
// key. "Talks AS t, Speakers" maps t to Talks and Speakers to itself. A round ends at a comma, at
// the end of the text, or at a space followed by other words, after which only a JOIN leads to
// another table.
void LoopSourceReadFrom(QString text, LoopSourceAliases& aliases) {
    // A nested or following SELECT has its own tables, which LoopSourceReadStatement reads in a
    // later round.
    const qsizetype subSelect = CScriptParser::UpperSameLength(text).indexOf(QLatin1String("SELECT"));
    if (subSelect >= 0) text = text.left(subSelect);
    text = text.trimmed();
    while (!text.isEmpty()) {
        QString table, alias;
        bool quoted = false, bracketed = false, readingAlias = false, skipToJoin = false;
        qsizetype end = text.size();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            QString& name = readingAlias ? alias : table;
            if (c == u'"' && !bracketed) {
                quoted = !quoted;
                continue;
            }
            if (!quoted && !bracketed && c == u'[') {
                bracketed = true;
                continue;
            }
            if (bracketed && c == u']') {
                bracketed = false;
                continue;
            }
            if (quoted || bracketed) {
                name += c;
                continue;
            }
            qsizetype afterAs = 0;
            if (!readingAlias && LoopSourceAsAt(text, i, afterAs)) {
                readingAlias = true;
                i = afterAs - 1;
                continue;
            }
            if (c == u',') {
                end = i;
                break;
            }
            if (c.isSpace()) {
                // White space before a comma or AS does not end the reference, so "Talks ,
                // Speakers" still yields two tables.
                qsizetype j = i;
                while (j < text.size() && text.at(j).isSpace())
                    ++j;
                if (j < text.size() &&
                    (text.at(j) == u',' || (!readingAlias && LoopSourceAsAt(text, j, afterAs))))
                    continue;
                end = i;
                skipToJoin = j < text.size();
                break;
            }
            name += c;
        }
        table = LoopSourceStrip(table.trimmed());
        alias = alias.trimmed().isEmpty() ? table : LoopSourceStrip(alias.trimmed());
        if (!table.isEmpty()) aliases[alias] = table;
        if (skipToJoin) {
            const QString rest = text.mid(end);
            const qsizetype join = CScriptParser::UpperSameLength(rest).indexOf(QLatin1String("JOIN"));
            if (join < 0) break;
            text = rest.mid(join + 4).trimmed();
        } else {
            text = text.mid(end + 1).trimmed();
        }
    }
}

// Follows the map's order by alias, not the order in FROM; a table under two aliases appears
// twice.
QString LoopSourceAllTables(const LoopSourceAliases& aliases) {
    QStringList tables;
    for (const auto& [alias, table] : aliases)
        tables << table;
    return tables.join(u',');
}

// An item "t.Name AS Speaker", with t standing for Talks, gives table Talks, field Name and label
// Speaker. Without AS the label is the part after the dot, Name. A prefix that is no known alias
// is taken as the table name itself.
void LoopSourceReadItem(std::vector<ScriptTableRef>& fields, CDatabase* database, QString item,
                        const LoopSourceAliases& aliases) {
    // Runs of white space become single spaces, so an AS set off by a tab or line break is still
    // found by the search for " AS ".
    item = item.simplified();
    const qsizetype as = CScriptParser::UpperSameLength(item).indexOf(QLatin1String(" AS "));
    const QString expression = as >= 0 ? item.left(as).trimmed() : item;
    QString label = as >= 0 ? item.mid(as + 4).trimmed() : item;
    QString table, field;
    if (const qsizetype dot = expression.indexOf(u'.'); dot >= 0) {
        const QString part = expression.left(dot);
        const auto found = aliases.find(part);
        table = found != aliases.end() ? found->second : part;
        field = expression.mid(dot + 1).trimmed();
    } else {
        field = expression;
    }
    if (const qsizetype dot = label.indexOf(u'.'); dot >= 0) label = label.mid(dot + 1).trimmed();
    ScriptTableRef ref;
    ref.table = LoopSourceStrip(table);
    ref.field = LoopSourceStrip(field);
    ref.label = LoopSourceStrip(label);
    // An unqualified field could belong to any table in FROM, so it gets them all, joined by
    // commas.
    if (ref.table.isEmpty()) ref.table = LoopSourceAllTables(aliases);
    ref.sqlType = LoopSourceSqlType(database, ref.table, ref.field);
    fields.push_back(ref);
}

// Each round drops the text up to and including FROM, so the loop ends. In "SELECT Title FROM
// Talks UNION SELECT Name FROM Speakers" the first round adds Title of Talks and the second Name
// of Speakers.
void LoopSourceReadStatement(std::vector<ScriptTableRef>& fields, CDatabase* database, QString text) {
    for (;;) {
        const qsizetype select = CScriptParser::UpperSameLength(text).indexOf(QLatin1String("SELECT"));
        if (select < 0) return;
        const QString afterSelect = text.mid(select + 6).trimmed();
        const qsizetype from = CScriptParser::UpperSameLength(afterSelect).indexOf(QLatin1String("FROM"));
        if (from < 0) return;
        const QString selectList = afterSelect.left(from).trimmed();
        const QString fromPart = afterSelect.mid(from + 4).trimmed();
        LoopSourceAliases aliases;
        LoopSourceReadFrom(fromPart, aliases);
        if (selectList == QLatin1String("*")) {
            for (const auto& [alias, table] : aliases)
                LoopSourceAddTableFields(fields, database, table);
        } else {
            for (const QString& item : selectList.split(u','))
                LoopSourceReadItem(fields, database, item.trimmed(), aliases);
        }
        text = fromPart; // a sub-select or a union's next SELECT
    }
}

// A value as an operand: dates and texts quoted, numbers as they are.
QString LoopRangeOperand(const QString& value) {
    const QString plain = CScriptParser::StripDelimiters(value, u'"', u'"');
    // Dates are tested before numbers, so a text that reads as both is still quoted.
    if (CScriptParser::ParseDateTime(plain)) return u'"' + plain + u'"';
    if (CScriptParser::IsNumeric(plain)) return plain;
    return u'"' + plain + u'"';
}
} // namespace

void CScriptCommand::RebuildTableList() {
    m_vecTables.clear();
    CLumevoApp* app = AfxGetApp();
    CDatabase* database = app ? app->GetDatabase() : nullptr;
    if (m_bSqlLoop)
        LoopSourceReadStatement(m_vecTables, database, m_strParameter);
    else if (m_nType == SCRIPT_LOOP && !m_bIf && !m_bCountedLoop && !m_bOptionLoop)
        LoopSourceAddTableFields(m_vecTables, database, m_strName);
    // This is the text form that Store saves, rewritten even when the loop has no tables so that
    // an old list does not linger.
    EditExtra().m_strFieldList = JoinTableNames(m_vecTables);
}

// A failed evaluation leaves values empty. A limit of 0 or less means no limit, and a limit cuts
// counted ranges only, not option lists. From 1 to 10 by 4 gives 1, 5, 9.
void CScriptCommand::EvaluateLoopRange(QString& values, ScriptValueMap* variables, ScriptValueMap* choices,
                                       ScriptValueMap* rowValues, const TalkThemeMap* talkTitles,
                                       int limit) const {
    values.clear();
    if (m_bOptionLoop) {
        const QString& options = Extra().m_strLoopOptions;
        if (options.size() >= 2 && options.front() == u'"' && options.back() == u'"') {
            values = options.mid(1, options.size() - 2);
        } else if (choices) {
            // An unquoted option is a name behind one leading character, which is dropped; the
            // choices win over the row's values.
            const QString name = options.mid(1);
            if (choices->contains(name))
                values = choices->value(name);
            else if (rowValues && rowValues->contains(name))
                values = rowValues->value(name);
        }
        return;
    }
    if (!m_bCountedLoop) return;
    const QString error = QStringLiteral("<ERROR>");
    const auto evaluate = [&](const QString& expression) {
        return CScriptParser::EvaluateExpression(expression, variables, rowValues, talkTitles, QString());
    };
    const QString from = evaluate(Extra().m_strLoopFrom);
    const QString to = evaluate(Extra().m_strLoopTo);
    const QString stepText = evaluate(Extra().m_strLoopStep);
    if (from == error || to == error || stepText == error) return;
    const auto badStep = [&] {
        values.clear();
        // Whatever ReportError puts in its argument is thrown away, so no error text ends up among
        // the values.
        QString ignored;
        CScriptParser::ReportError(ignored, CScriptParser::CurrentCommand(), 12590);
    };
    const double step = CScriptParser::StringToDouble(CScriptParser::StripDelimiters(stepText, u'"', u'"'));
    if (std::fabs(step) < kLoopEpsilon) return badStep();
    const QString end = LoopRangeOperand(to);
    const QString stepOperand = LoopRangeOperand(stepText);
    QString current = from;
    // The distance is measured along the step, so a positive result means values are still ahead
    // whether the range counts up or down.
    const auto distance = [&](double& result) {
        const QString value = step > 0 ? evaluate(end + QStringLiteral(" - ") + LoopRangeOperand(current))
                                       : evaluate(LoopRangeOperand(current) + QStringLiteral(" - ") + end);
        result = CScriptParser::ToNumber(CScriptParser::StripDelimiters(value, u'"', u'"'));
        return value != error;
    };
    double remaining = 0;
    if (!distance(remaining)) return values.clear();
    // Refused before the first value is built: from 0 to 2000000 by 1 gives a quotient of 2000000,
    // above the maximum.
    if (remaining / std::fabs(step) >= kLoopMaxValues) return badStep();
    int count = 0;
    while (remaining > kLoopEpsilon) {
        if (limit > 0 && count >= limit) return;
        if (!values.isEmpty()) values += QStringLiteral(", ");
        values += current;
        // A step lost to rounding, or below a day on a date, would never arrive.
        if (++count > kLoopMaxValues) return badStep();
        const QString next = evaluate(LoopRangeOperand(current) + QStringLiteral(" + ") + stepOperand);
        if (next == error) return values.clear();
        if (next == current) return badStep();
        current = next;
        if (!distance(remaining)) return values.clear();
    }
    // The loop stops once the distance is within kLoopEpsilon, so an end value that is met is
    // added here. From 1 to 9 by 4, current is 9 with 0 remaining and is appended; from 1 to 10 it
    // is 13 with -3 and is left out.
    if (std::fabs(remaining) <= kLoopEpsilon && (limit <= 0 || count < limit)) {
        if (!values.isEmpty()) values += QStringLiteral(", ");
        values += current;
    }
}
