#pragma once
#include <QList>
#include <QString>

// One field of a LOOP's source: the table (the FROM or JOIN part that names
// it), and the name the loop's rows deliver the field under, its source field
// and SQL type.
struct ScriptTableRef {
    QString table;
    QString alias;
    int kind = 0;
    QString joinCondition;
    QString label;
    QString field;
    int sqlType = 0;
};

// Builds the field list of a table or a user-written statement. The script
// language installs its parser here; until then no statement yields fields.
class IScriptTableListBuilder {
public:
    virtual ~IScriptTableListBuilder() = default;
    virtual QList<ScriptTableRef> BuildTableList(const QString& table, bool rawSql, const QString& sql) = 0;

    static IScriptTableListBuilder* Instance();
    static void SetInstance(IScriptTableListBuilder* builder);
};
