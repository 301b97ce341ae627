#pragma once
#include "ScriptTableRef.h"

// Gives the schema inspection the fields of a LOOP's table or statement.
class CScriptTableListBuilder : public IScriptTableListBuilder {
public:
    QList<ScriptTableRef> BuildTableList(const QString& table, bool rawSql, const QString& sql) override;
};
