#include "SchemaInspection.h"

#include "Database.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "SqlRewrite.h"

namespace {
IScriptTableListBuilder* g_tableListBuilder = nullptr;

QString StripPair(const QString& text, QChar open, QChar close) {
    if (text.size() >= 2 && text.front() == open && text.back() == close) return text.mid(1, text.size() - 2);
    return text;
}

bool PassesFilter(int sqlType, int filter) {
    switch (filter) {
    case 1:
        return sqlType == SqlType::DateTime;
    case 2:
        return sqlType == SqlType::WVarChar || sqlType == SqlType::VarChar;
    default:
        return true;
    }
}

QString FirstWordUpper(const QString& statement) {
    qsizetype end = 0;
    while (end < statement.size() && statement.at(end) != u' ' && statement.at(end) != u'\t')
        ++end;
    return statement.left(end).toUpper();
}
bool IsSeparator(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}
} // namespace

QString TokenizeSqlKeywords(const QString& statement) {
    static const char* const keywords[] = {"FROM", "AS",    "WHERE",    "AND",    "OR",   "NOT",   "IS",
                                           "IN",   "ORDER", "BY",       "ASC",    "DESC", "INNER", "OUTER",
                                           "JOIN", "TOP",   "DISTINCT", "SELECT", "ALL",  "UNION", "ON"};
    QString result = statement;
    qsizetype at = 0;
    while (at < result.size()) {
        if (IsSeparator(result.at(at))) {
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < result.size() && !IsSeparator(result.at(end)))
            ++end;
        const QString word = result.mid(at, end - at);
        for (const char* keyword : keywords) {
            if (word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0) {
                result.replace(at, end - at, QLatin1String(keyword));
                break;
            }
        }
        at = end;
    }
    return result;
}

IScriptTableListBuilder* IScriptTableListBuilder::Instance() {
    return g_tableListBuilder;
}

void IScriptTableListBuilder::SetInstance(IScriptTableListBuilder* builder) {
    g_tableListBuilder = builder;
}

void GetDatabaseTableNames(QStringList& names, CDatabase* database) {
    names.clear();
    if (!database || !database->IsOpen()) return;
    try {
        names = database->GetTableNames();
    } catch (const CDBException&) {
        names.clear();
    }
}

std::vector<QString> GetTableColumnNames(CDatabase* database, const QString& table) {
    std::vector<QString> names;
    if (!database) return names;
    // The name comes from script text: only a table the catalogue knows is queried.
    if (!database->HasTable(table))
        throw CDBException::FromEngine(QStringLiteral("no such table: %1").arg(table), 1);
    CRecordset recordset(database);
    if (recordset.Open(CRecordset::snapshot, QStringLiteral("SELECT * FROM [%1]").arg(table),
                       CRecordset::readOnly)) {
        CODBCFieldInfo info;
        for (short i = 0; i < recordset.GetODBCFieldCount(); ++i) {
            recordset.GetODBCFieldInfo(i, info);
            names.push_back(info.m_strName);
        }
    }
    return names;
}

std::vector<ScriptTableRef> GetTableFieldNames(QStringList& names, const QString& table, CDatabase* database,
                                               int fieldFilter, bool rawSql, const QString& sql) {
    names.clear();
    if (rawSql && IScriptTableListBuilder::Instance()) {
        const QList<ScriptTableRef> tables =
            IScriptTableListBuilder::Instance()->BuildTableList(table, rawSql, sql);
        if (!tables.isEmpty()) {
            for (const ScriptTableRef& ref : tables)
                if (!names.contains(ref.label)) names.append(ref.label);
            return std::vector<ScriptTableRef>(tables.begin(), tables.end());
        }
    }
    if (!database) return {};
    QString statement;
    if (rawSql) {
        statement = RemoveWhereClauses(sql).trimmed();
    } else {
        if (!database->HasTable(table)) return {};
        statement = QStringLiteral("SELECT TOP 1 * FROM [%1]").arg(table).trimmed();
    }
    if (FirstWordUpper(statement) != QStringLiteral("SELECT")) return {};
    try {
        CRecordset recordset(database);
        // A user's statement only reads: it runs on the read-only connection.
        const quint32 options = rawSql ? quint32(CRecordset::useScriptConnection) : quint32(CRecordset::none);
        if (recordset.Open(CRecordset::dynamic, statement, options)) {
            CODBCFieldInfo info;
            for (short i = 0; i < recordset.GetODBCFieldCount(); ++i) {
                recordset.GetODBCFieldInfo(i, info);
                if (PassesFilter(info.m_nSQLType, fieldFilter)) names.append(info.m_strName);
            }
        }
    } catch (const std::exception&) {
        // The names keep what was found before the failure.
    }
    return {};
}

int CLumevoApp::GetFieldSqlType(CDatabase* database, const QString& tables, const QString& field, bool rawSql,
                                const QString& sql) {
    const QString name = StripPair(field, u'"', u'"');
    if (name == QStringLiteral("$RowNumber")) return SqlType::Integer;
    if (!database) return 0;

    QStringList parts;
    QString rest = tables.trimmed();
    while (!rest.isEmpty()) {
        const qsizetype comma = rest.indexOf(u',');
        QString part = (comma < 0 ? rest : rest.left(comma)).trimmed();
        part = StripPair(StripPair(part, u'"', u'"'), u'[', u']');
        parts.append(part);
        rest = comma < 0 ? QString() : rest.mid(comma + 1).trimmed();
    }

    for (const QString& table : parts) {
        QString statement;
        if (rawSql) {
            statement = RemoveWhereClauses(sql);
        } else {
            // Table names come from script text: only known tables are queried.
            if (!database->HasTable(table)) continue;
            statement = QStringLiteral("SELECT TOP 1 * FROM [%1]").arg(table);
        }
        try {
            CRecordset recordset(database);
            const quint32 options =
                CRecordset::readOnly | (rawSql ? quint32(CRecordset::useScriptConnection) : quint32(0));
            if (!recordset.Open(CRecordset::snapshot, statement, options)) continue;
            int type = 0;
            // An empty result still has typed columns: the type must not depend on rows.
            const bool known = recordset.IsEOF()
                                   ? recordset.GetFieldIndexByName(name) >= 0
                                   : GetFieldValueText(&recordset, name) != QStringLiteral("<ERROR>");
            if (known) {
                CODBCFieldInfo info;
                recordset.GetODBCFieldInfo(name, info);
                type = info.m_nSQLType;
            }
            if (type != 0) return type;
        } catch (const CDBException&) {
            // The next table is tried.
        }
    }
    return 0;
}
