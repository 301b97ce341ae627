#pragma once
#include <QList>
#include <QString>

// One table of a LOOP's table list: the FROM or JOIN part that names it.
struct ScriptTableRef {
    QString table;
    QString alias;
    int kind = 0;
    QString joinCondition;
};

// Builds the table list of a user-written statement. The script language
// installs its parser here; until then no statement yields tables.
class IScriptTableListBuilder {
public:
    virtual ~IScriptTableListBuilder() = default;
    virtual QList<ScriptTableRef> BuildTableList(const QString& table, bool rawSql, const QString& sql) = 0;

    static IScriptTableListBuilder* Instance();
    static void SetInstance(IScriptTableListBuilder* builder);
};
