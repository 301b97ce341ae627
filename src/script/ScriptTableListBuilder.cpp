/*
 * Builds the field list of one table or SQL statement by filling a throwaway script command as a
 * loop and letting its RebuildTableList do the work.
 */
#include "ScriptTableListBuilder.h"

#include "ScriptCommand.h"

QList<ScriptTableRef> CScriptTableListBuilder::BuildTableList(const QString& table, bool rawSql,
                                                              const QString& sql) {
    CScriptCommand command;
    command.SetLoop(table, {}, {}, QString(), true, false);
    // Raw mode only adds to the loop already set: the flag and the statement must both be in place
    // before the rebuild.
    if (rawSql) {
        command.m_bSqlLoop = 1;
        command.m_strParameter = sql;
    }
    command.RebuildTableList();
    return QList<ScriptTableRef>(command.m_vecTables.begin(), command.m_vecTables.end());
}
