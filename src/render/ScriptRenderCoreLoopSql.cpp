// The SQL of table LOOPs and IFs: the report period, the WHERE conditions and the order.
#include "AccessSqlTranslator.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "ScriptParser.h"
#include "ScriptRenderCore.h"
#include "Services.h"
#include "SqlFunctionRegistry.h"

#include <cmath>
#include <memory>

namespace {

// Access's Int: the largest whole number not above the value.
void LoopSqlInt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_INTEGER:
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    case SQLITE_FLOAT:
        return sqlite3_result_double(ctx, std::floor(sqlite3_value_double(argv[0])));
    default:
        break;
    }
    bool ok = false;
    const double value =
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0]))).trimmed().toDouble(&ok);
    // Text is accepted when it reads as a number, so 7.9 stored as text gives 7; anything else
    // fails the query, with the same wording that LoopSqlMismatch uses.
    if (!ok) return sqlite3_result_error(ctx, "Data type mismatch in criteria expression.", -1);
    sqlite3_result_double(ctx, std::floor(value));
}

// ISMULTIPLEOF in a loop criterion needs Int on every connection.
const bool kLoopSqlIntRegistered = (CSqlFunctionRegistry::Add({"Int", 1, LoopSqlInt}), true);

// Comes off the end of a field name or the start of a value. A single ¬ before a value has another
// meaning: it names a field of the enclosing row.
const QString kLoopSqlMark = QStringLiteral("¬¬");
const QString kLoopSqlUnknown = QStringLiteral("???");

// A criterion field the probe does not have; shown as such before the query fails.
class LoopSqlFieldError : public CDBException {
public:
    explicit LoopSqlFieldError(const QString& name)
        : CDBException(QStringLiteral("no such column: %1").arg(name), QStringLiteral("42S22")), field(name) {
    }
    QString field;
};

CDBException LoopSqlMismatch() {
    return CDBException(QStringLiteral("Data type mismatch in criteria expression."),
                        QStringLiteral("22018"));
}

bool LoopSqlIsNumericType(int type) {
    return type >= SqlType::Numeric && type <= SqlType::Double;
}

// Names from the script go into SQL only as the catalogue knows them.
QString LoopSqlTable(CDatabase* database, const QString& table) {
    // A closing bracket would end the quoted name early, since the name goes between [ and ] in
    // the query.
    if (table.contains(u']') || !database->HasTable(table))
        throw CDBException(QStringLiteral("no such table: %1").arg(table), QStringLiteral("42S02"));
    return table;
}

// The report period goes into the query as it stands, so it must be a date literal.
void LoopSqlCheckPeriodText(const QString& text) {
    const bool literal =
        text.size() > 2 && text.front() == u'#' && text.back() == u'#' && text.count(u'#') == 2 &&
        !CAccessSqlTranslator::ParseDateLiteral(QStringView(text).mid(1, text.size() - 2)).isEmpty();
    if (!literal)
        throw CDBException(QStringLiteral("The report period is no date: %1").arg(text),
                           QStringLiteral("22007"));
}

QString LoopSqlDateColumn(const QString& table) {
    // The columns carry their brackets already and go into the query as spelt here, so the
    // spelling must be that of the database. A table not listed gets no period condition.
    static const struct {
        const char* table;
        const char* column;
    } columns[] = {{"Home Talks", "[Last Given]"},
                   {"Away Talks", "[Talk Date]"},
                   {"Public Talk Titles", "[Last Heared]"},
                   {"Congregations", "[Last Invited]"},
                   {"Speaker Availability", "[date]"}};
    for (const auto& column : columns)
        if (table == QLatin1String(column.table)) return QLatin1String(column.column);
    return {};
}

// Gives the table's columns but no rows, provided that no key is below zero. A table whose key is
// not called id needs its own name here.
QString LoopSqlEmptyQuery(const QString& table) {
    QString key = QStringLiteral("id");
    if (table == QLatin1String("Journal"))
        key = QStringLiteral("JournalID");
    else if (table == QLatin1String("Journal Settings"))
        key = QStringLiteral("JournalMemoID");
    else if (table == QLatin1String("Brothers"))
        key = QStringLiteral("BrotherID");
    return QStringLiteral("SELECT * FROM [%1] WHERE [%2] < 0").arg(table, key);
}

// The probe's column of that name, letter case aside as in SQL.
bool LoopSqlFindField(CRecordset* probe, const QString& name, CODBCFieldInfo& info) {
    for (short i = 0; i < probe->GetODBCFieldCount(); ++i) {
        probe->GetODBCFieldInfo(i, info);
        // A match whose name holds ] counts as not found, as it could not be put between brackets.
        // After a false answer info may still hold the last column looked at and must not be used.
        if (info.m_strName.compare(name, Qt::CaseInsensitive) == 0) return !info.m_strName.contains(u']');
    }
    return false;
}

// A value of the enclosing row is data: it must fit the column before it goes in unquoted.
QString LoopSqlRowValue(const CODBCFieldInfo& field, const QString& value) {
    const int type = field.m_nSQLType;
    if (LoopSqlIsNumericType(type) && value == kLoopSqlUnknown) return QStringLiteral("0");
    if (LoopSqlIsNumericType(type) || type == SqlType::Bit) {
        if (!CScriptParser::IsNumeric(value)) throw LoopSqlMismatch();
        return value.trimmed();
    }
    if (type == SqlType::DateTime) {
        CArchiveDate date;
        if (!CScriptParser::ParseUserDate(value, date, QLocale::system())) throw LoopSqlMismatch();
        QDate day;
        QTime time;
        CArchiveDate::FromOleDate(date.value, day, time);
        return CLumevoApp::FormatSqlDate(day);
    }
    return value;
}

const QString kLoopSqlGroup = QStringLiteral("¬SUBCLAUSE");

// The number of the placeholder that makes up the whole part; -1 for any other part.
int LoopSqlGroupIndex(const QString& part, qsizetype groups) {
    // ¬SUBCLAUSE3¬ has 12 characters; the 10 of the prefix and the last one are cut off, leaving
    // 3. The size test asks for something between prefix and end, and a number without a group
    // gives -1, so such text is treated as an ordinary condition.
    if (!part.startsWith(kLoopSqlGroup) || !part.endsWith(u'¬') || part.size() <= kLoopSqlGroup.size() + 1)
        return -1;
    bool ok = false;
    const int index = part.mid(kLoopSqlGroup.size(), part.size() - kLoopSqlGroup.size() - 1).toInt(&ok);
    return ok && index >= 0 && index < groups ? index : -1;
}

} // namespace

// Returns the name once the catalogue has it, else LoopSqlTable throws. During a run a found table
// is remembered and not asked for again; a failed one does not get as far as the insert.
QString CScriptRenderCore::CheckedLoopTable(const QString& table) {
    if (m_running && m_schema.tables.contains(table)) return table;
    LoopSqlTable(Database, table);
    if (m_running) m_schema.tables.insert(table);
    return table;
}

// Opens a one-row query whose columns tell the types of the criterion fields. The answer is a bare
// pointer: held owns a newly opened probe, and during a run the cache shares it; on a cache hit
// held stays as it was. The caller must keep held alive while it uses the pointer.
CRecordset* CScriptRenderCore::LoopProbe(const QString& table, std::shared_ptr<CRecordset>& held) {
    if (m_running)
        if (const auto known = m_schema.probes.constFind(table); known != m_schema.probes.cend())
            return known.value().get();
    held = std::make_shared<CRecordset>(Database);
    held->Open(CRecordset::snapshot, QStringLiteral("SELECT TOP 1 * FROM [%1]").arg(table),
               CRecordset::useScriptConnection);
    if (m_running) m_schema.probes.insert(table, held);
    return held.get();
}

QString CScriptRenderCore::LoopSortColumn(const QString& table, const QString& sortField) {
    // The line break keeps pairs apart: table ab with field c and table a with field bc get
    // different keys. An unknown column is cached as well, as an empty text that BuildLoopQuery
    // turns into an error.
    const QString key = table + u'\n' + sortField;
    if (m_running)
        if (const auto known = m_schema.sortColumns.constFind(key); known != m_schema.sortColumns.cend())
            return known.value();
    const QString column = Database->FindColumn(table, sortField);
    if (m_running) m_schema.sortColumns.insert(key, column);
    return column;
}

// Indexed by the code from FindConditionOperator. Entry 6, the multiple test, only fills its
// place, because FormatConditionSql writes that condition itself.
QString CScriptRenderCore::GetLoopSqlOperator(int op) {
    static const char* const operators[] = {"=", "<>", "<", "<=", ">", ">=", "="};
    return op >= 0 && op < 7 ? QLatin1String(operators[op]) : QStringLiteral("LIKE");
}

// Operators 7 to 9 are settled before the column type is looked at, so they make a LIKE on numeric
// columns too. For the value ab the patterns are %ab%, ab% and %ab: contains, begins with, ends
// with.
QString CScriptRenderCore::FormatConditionSql(const CODBCFieldInfo& field, int op, const QString& fieldName,
                                              const QString& sqlOperator, const QString& value) {
    const QString text = CLumevoApp::MakeSqlText(value);
    switch (op) {
    case 7:
        return QStringLiteral("[%1] LIKE '%%2%'").arg(fieldName, text);
    case 8:
        return QStringLiteral("[%1] LIKE '%2%'").arg(fieldName, text);
    case 9:
        return QStringLiteral("[%1] LIKE '%%2'").arg(fieldName, text);
    default:
        break;
    }
    const int type = field.m_nSQLType;
    if (op == 6) {
        // The rows the IF's test accepts: a divisor above 0.01 in size, a quotient less than
        // 0.01 above its whole part; other columns have no multiples.
        if (!LoopSqlIsNumericType(type)) return QStringLiteral("(0 = 1)");
        // The 1.0 forces a division with a fraction, since two whole numbers would otherwise lose
        // it: 16 by 5 gives 3.2, which is 0.2 above its whole part and is refused, while 15 by 5
        // gives 3 and passes.
        const QString quotient = QStringLiteral("[%1] * 1.0 / (%2)").arg(fieldName, text);
        return QStringLiteral("(Abs(%1) > 0.01 AND %2 - Int(%2) < 0.01)").arg(text, quotient);
    }
    if (type == SqlType::Bit || LoopSqlIsNumericType(type) || type == SqlType::DateTime)
        return QStringLiteral("[%1] %2 %3").arg(fieldName, sqlOperator, text);
    if (value == QLatin1String("$EmptyString")) {
        // Empty means no character or a single blank. Not empty therefore needs AND: with OR, each
        // text would differ from one of the two and pass.
        if (op == 1) return QStringLiteral("( [%1] <> '' AND [%1] <> ' ')").arg(fieldName);
        return QStringLiteral("( [%1] %2 '' OR [%1] %2 ' ')").arg(fieldName, sqlOperator);
    }
    return QStringLiteral("[%1] %2 '%3'").arg(fieldName, sqlOperator, text);
}

// Replaces a criterion in place by its SQL. The name must belong to the probe, and the column's
// own spelling from the probe goes into the query instead of the script's.
void CScriptRenderCore::ConditionToSql(CRecordset* probe, QString& condition, ScriptValueMap* rowMap) {
    int position = -1;
    const int op = CScriptParser::FindConditionOperator(condition, &position);
    // Text without a comparison is no field the table has: it never goes in as SQL.
    if (op < 0 || position < 0) {
        if (!condition.trimmed().isEmpty()) throw LoopSqlFieldError(condition.trimmed());
        return;
    }
    QString name = condition.left(position).trimmed();
    if (name.endsWith(kLoopSqlMark)) name.chop(kLoopSqlMark.size());
    name = CScriptParser::StripDelimiters(CScriptParser::StripDelimiters(name.trimmed(), u'[', u']'), u'"',
                                          u'"');
    CODBCFieldInfo field;
    if (!probe || !LoopSqlFindField(probe, name, field)) throw LoopSqlFieldError(name);

    QString value = condition.mid(position + 2).trimmed();
    if (value.startsWith(kLoopSqlMark)) value.remove(0, kLoopSqlMark.size());
    if (value.startsWith(u'¬') && !value.startsWith(kLoopSqlMark)) {
        const QString rowField = CScriptParser::StripDelimiters(value.mid(1), u'[', u']');
        value = rowMap ? rowMap->value(rowField, kLoopSqlUnknown) : kLoopSqlUnknown;
        value = LoopSqlRowValue(field, value);
    }
    condition = FormatConditionSql(field, op, field.m_strName, GetLoopSqlOperator(op), value);
}

// Translates a criterion and calls itself for groups in parentheses. With x AND (y OR z) the text
// becomes x AND ¬SUBCLAUSE0¬, so the split at connectives does not cut into the group, whose own
// SQL then returns in parentheses. False comes only from nesting too deep; an unknown field or an
// unfit value leaves as an exception.
bool CScriptRenderCore::BuildWhereClause(CRecordset* probe, const QString& criterion, QString& sql,
                                         ScriptValueMap* rowMap, bool& failed, int depth) {
    if (!probe) return true;
    if (depth > CScriptParser::MaxNesting) {
        failed = true;
        return false;
    }
    // Each group stands in as a placeholder; a group that is a whole condition is translated
    // on its own, one inside a condition's value keeps its text.
    QString text = criterion;
    QStringList groups;
    for (qsizetype from = 0;;) {
        const qsizetype open = text.indexOf(u'(', from);
        if (open < 0) break;
        qsizetype end = 0;
        QString inner;
        if (!CScriptParser::ExtractBracketed(text, open, end, inner)) break;
        const QString placeholder = kLoopSqlGroup + QString::number(groups.size()) + u'¬';
        groups.append(inner);
        // Both brackets go with the group, and the search goes on behind the placeholder, so inner
        // groups stay untouched in the stored text until it gets its own call.
        text.replace(open, end - open + 1, placeholder);
        from = open + placeholder.size();
    }
    const auto restoreGroups = [&groups](QString& part) {
        for (qsizetype i = groups.size() - 1; i >= 0; --i)
            part.replace(kLoopSqlGroup + QString::number(i) + u'¬', u'(' + groups[i] + u')');
    };

    text.replace(u'\t', u' ');
    QString upper;
    std::vector<ClauseToken> tokens = CScriptParser::EvaluateClause(text, upper);
    QString out;
    for (ClauseToken& token : tokens) {
        if (token.bConnective) {
            out += u' ' + token.strText.trimmed() + u' ';
            continue;
        }
        const int index = LoopSqlGroupIndex(token.strText.trimmed(), groups.size());
        if (index >= 0) {
            QString groupSql;
            if (!BuildWhereClause(probe, groups[index], groupSql, rowMap, failed, depth + 1)) {
                failed = true;
                return false;
            }
            out += u'(' + groupSql + u')';
            continue;
        }
        QString condition = token.strText;
        restoreGroups(condition);
        ConditionToSql(probe, condition, rowMap);
        out += condition;
    }
    sql = out;
    return true;
}

// Builds and opens the query of a LOOP or IF and hands the open recordset to the caller, or
// nullptr without a database or after an error. Modes 1 and 2 take a single row of the table and
// mode 3 none, all without period, criteria or order. In other modes raw SQL is used as given, and
// a table query is put together from its parts. The checks throw, and the catch below turns that
// into messages.
std::unique_ptr<CRecordset>
CScriptRenderCore::BuildLoopQuery(QString table, const QString& sortField, bool ascending, bool noDateRange,
                                  const QStringList& criteria, ScriptValueMap* rowMap, int mode, bool rawSql,
                                  const QString& sqlText, const CScriptCommand* source) {
    if (table.isEmpty() || table == QLatin1String("¬OPTIONS¬") || table == QLatin1String("¬PLAIN COUNT¬"))
        table = QStringLiteral("Public Talk Titles");
    if (!Database) return nullptr;
    auto recordset = std::make_unique<CRecordset>(Database);
    try {
        QString query;
        if (mode == 1 || mode == 2) {
            query = QStringLiteral("SELECT TOP 1 * FROM [%1]").arg(CheckedLoopTable(table));
        } else if (mode == 3) {
            query = LoopSqlEmptyQuery(CheckedLoopTable(table));
        } else if (rawSql) {
            query = sqlText;
        } else {
            const QString name = CheckedLoopTable(table);
            query = QStringLiteral("SELECT * FROM [%1]").arg(name);
            const QString dateColumn = LoopSqlDateColumn(table);
            bool hasWhere = false;
            // The period narrows the rows only with both ends set, noDateRange off and a table
            // that has a date column. BETWEEN includes both end dates.
            if (!PeriodStartText.isEmpty() && !PeriodEndText.isEmpty() && !noDateRange &&
                !dateColumn.isEmpty()) {
                LoopSqlCheckPeriodText(PeriodStartText);
                LoopSqlCheckPeriodText(PeriodEndText);
                // Each part in its own parentheses: an OR inside one never reaches past it.
                query += QStringLiteral("WHERE (") + dateColumn + QStringLiteral(" BETWEEN ") +
                         PeriodStartText + QStringLiteral(" AND ") + PeriodEndText + u')';
                hasWhere = true;
            }
            if (!criteria.isEmpty()) {
                std::shared_ptr<CRecordset> held;
                CRecordset* probe = LoopProbe(name, held);
                QStringList conditions;
                if (probe->GetODBCFieldCount() > 0) {
                    for (const QString& criterion : criteria) {
                        QString condition;
                        bool failed = false;
                        if (!BuildWhereClause(probe, criterion, condition, rowMap, failed))
                            throw CDBException(QStringLiteral("Query is too complex."),
                                               QStringLiteral("42000"));
                        // A criterion that yields nothing is left out, as empty parentheses would
                        // be no valid SQL condition.
                        if (!condition.trimmed().isEmpty()) conditions.append(u'(' + condition + u')');
                    }
                }
                // With a period the conditions join it by AND, otherwise they open the WHERE
                // themselves: a period and two criteria make WHERE (period) AND (a) AND (b).
                if (!conditions.isEmpty())
                    query += (hasWhere ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) +
                             conditions.join(QStringLiteral(" AND "));
            }
            if (!sortField.isEmpty()) {
                const QString column = LoopSortColumn(name, sortField);
                if (column.isEmpty() || column.contains(u']'))
                    throw CDBException(QStringLiteral("no such column: %1").arg(sortField),
                                       QStringLiteral("42S22"));
                query += QStringLiteral(" ORDER BY [%1]").arg(column);
                if (!ascending) query += QStringLiteral(" DESC");
            }
        }
        // Every query of a script reads through the read-only connection. The rows a
        // loop runs are read as it goes: a result of any size never has to fit in memory.
        recordset->Open(mode == 0 ? CRecordset::forwardOnly : CRecordset::snapshot, query,
                        quint32(CRecordset::useScriptConnection) |
                            (mode == 0 ? quint32(CRecordset::streamRows) : 0u));
        return recordset;
    } catch (const CDBException& e) {
        // A command may be queried again for further rows, so its errors are shown only while it
        // has no entry in the map. The presence of the entry counts, not its value, and it is set
        // once the messages are out.
        if (!RunContext.m_mapLoopErrors.count(source)) {
            if (const auto* fieldError = dynamic_cast<const LoopSqlFieldError*>(&e))
                CServices::message(
                    CScriptParser::LoadMessage(331750).replace(QLatin1String("%s"), fieldError->field),
                    MsgIcon::Error, MsgButtons::Ok, 331750);
            CServices::message(CScriptParser::LoadMessage(13049).replace(QLatin1String("%s"), e.m_strError),
                               MsgIcon::Error, MsgButtons::Ok, 13049);
            RunContext.m_mapLoopErrors[source] = true;
        }
        return nullptr;
    }
}
