// A LOOP or IF gets its rows: a record set over its table, its statement, or one row or none.
#include "DBException.h"
#include "Recordset.h"
#include "RequiredVariablesPane.h"
#include "ScriptParser.h"
#include "ScriptRenderCore.h"

namespace {

bool LoopIsTableLoop(const CScriptCommand* command) {
    return command->GetType() == SCRIPT_LOOP && !command->IsBlockEnd() && !command->m_bIf &&
           !command->m_bCountedLoop && !command->m_bOptionLoop;
}

} // namespace

QStringList CScriptRenderCore::PrepareLoopCriteria(const CScriptCommand* source, ScriptValueMap* rowMap,
                                                   const TalkThemeMap* talkTitles) const {
    // A table LOOP compares with the empty text; an IF knows $EmptyString by its name.
    const bool keepEmptyString =
        source->m_bIf || source->m_bCountedLoop || source->m_bOptionLoop || source->IsBlockEnd();
    const QString mark = QStringLiteral("¬¬");
    QStringList criteria;
    for (QString text : source->Extra().m_arrClauseParts) {
        int position = -1;
        if (CScriptParser::FindConditionOperator(text, &position) >= 0 && position >= 0) {
            text.insert(position + 2, mark);
            text.insert(position, mark);
        }
        CScriptParser::ExpandBracedExpressions(text, VariableValues, rowMap, talkTitles, false);
        CScriptParser::SubstituteVariables(text, LocalCongregation, PeriodStartText, PeriodEndText,
                                           VariableValues, false, keepEmptyString);
        criteria.append(text);
    }
    return criteria;
}

bool CScriptRenderCore::RunLoop(CScriptCommand* source, CScriptCommand* copy, ScriptValueMap* rowMap,
                                const TalkThemeMap* talkTitles, bool scanning, quint8* elseState) {
    if (!source || !copy) return true;
    copy->CopyFrom(source);
    const QStringList criteria = PrepareLoopCriteria(source, rowMap, talkTitles);
    if (source->IsBlockEnd() || source->m_bCountedLoop || source->m_bOptionLoop) return true;

    if (source->m_bIf) {
        // Field types come from the table loop whose rows the IF tests.
        bool rawSql = false;
        QString sqlText;
        for (const CScriptCommand* outer = source->GetLinkedCommand(); outer;
             outer = outer->GetLinkedCommand()) {
            if (LoopIsTableLoop(outer)) {
                rawSql = outer->m_bSqlLoop;
                sqlText = outer->m_strParameter;
                break;
            }
        }
        bool holds = TestClause(source->m_strName, criteria, rowMap, rawSql, sqlText);
        if (source->m_bNot) holds = !holds;
        if (elseState && *elseState == 0 && !holds) *elseState = 1;
        copy->SetRecordset(BuildLoopQuery(source->m_strName, QString(), true, false, QStringList(), rowMap,
                                          holds ? 2 : 3, false, QString(), source));
        return true;
    }

    QString sqlText = source->m_strParameter;
    CScriptParser::ExpandBracedExpressions(sqlText, VariableValues, rowMap, talkTitles, false);
    CScriptParser::SubstituteVariables(sqlText, LocalCongregation, PeriodStartText, PeriodEndText,
                                       VariableValues, false, false);
    CScriptParser::SubstituteCurrentFields(sqlText, rowMap);
    std::unique_ptr<CRecordset> recordset = BuildLoopQuery(
        source->m_strName, source->Extra().m_strExtra, source->m_bAscending, source->m_bNoDateRange, criteria,
        rowMap, scanning ? 1 : 0, source->m_bSqlLoop, sqlText, source);
    if (recordset && !source->Extra().m_strRowCountVariable.isEmpty()) {
        QString name = source->Extra().m_strRowCountVariable;
        if (name.startsWith(u'$')) name.remove(0, 1);
        // Counted apart from the rows the loop reads; no loop runs more passes than the cap.
        qint64 rows = 0;
        try {
            rows = recordset->CountRows(qint64(MaxExecutedCommands) + 1);
        } catch (const CDBException&) {
            // The loop's own reading meets the same fault and tells of it.
        }
        if (VariableValues) VariableValues->insert(name, QString::number(rows));
        if (VariablesPane)
            VariablesPane->AddVariable(VariablePrompts, VariableValues, VariableChoices, nullptr);
    }
    copy->SetRecordset(std::move(recordset));
    return true;
}
