/*
 * Builds the messages for script errors and files them under the command concerned, in the map
 * that GetErrorMap holds. The caller gets a marker text back as the value, or for a bad date a
 * readable text in quotes. The code also finds variables that are required twice and lends out the
 * loop error records of the active run.
 */
#include "LumevoApp.h"
#include "Script.h"
#include "ScriptCommand.h"
#include "ScriptParser.h"
#include "ScriptRunContext.h"
#include "StringTable.h"

#include <QSet>

namespace {
// The expression evaluator compares values with its own copy of this text, so the two must stay
// the same.
const QString kErrorMarker = QStringLiteral("<ERROR>");
}

QString CScriptParser::LoadMessage(int stringId) {
    if (const CLumevoApp* app = AfxGetApp()) return app->LoadString(stringId);
    static const CStringTable builtIn;
    return builtIn.Load(stringId);
}

void CScriptParser::ReportError(QString& result, const CScriptCommand* context, int stringId,
                                const QString& insert1, const QString& insert2, const QString& insert3) {
    const CScriptRunContext* run = CScriptRunContext::Active();
    // Without a command, or while scanning, nothing is recorded and even a bad date gives the
    // plain marker.
    if (!context || (run && run->m_bScanning)) {
        result = kErrorMarker;
        return;
    }
    QString text = LoadMessage(stringId);
    // Plain replacement in order; an empty insert leaves its placeholder.
    if (!insert1.isEmpty()) text.replace(QLatin1String("%1"), insert1);
    if (!insert2.isEmpty()) text.replace(QLatin1String("%2"), insert2);
    if (!insert3.isEmpty()) text.replace(QLatin1String("%3"), insert3);
    GetErrorMap()[context][text] = true;
    result = stringId == BadDateMessage ? MakeBadDateValue(insert1) : kErrorMarker;
}

QString CScriptParser::UnwrapBadDate(const QString& text) {
    const QString badDate = LoadMessage(BadDateText);
    QString rest = text;
    // An empty message text would match for ever, hence the first test. With B as that text, "B (B
    // (x))" becomes "B (x)" and then "x", so wrapping a value again does not nest it.
    while (!badDate.isEmpty() && rest.startsWith(badDate)) {
        rest = rest.mid(badDate.size()).trimmed();
        if (rest.startsWith(QLatin1Char('(')) && rest.endsWith(QLatin1Char(')')))
            rest = rest.mid(1, rest.size() - 2).trimmed();
    }
    return rest;
}

QString CScriptParser::MakeBadDateValue(const QString& dateText) {
    return QLatin1Char('"') + LoadMessage(BadDateText) + QLatin1String(" (") + UnwrapBadDate(dateText) +
           QLatin1String(")\"");
}

int CScriptParser::CheckRequiredVariables(const std::vector<std::unique_ptr<CScriptCommand>>& commands,
                                          CScript* parsedScript) {
    QSet<QString> names;
    if (parsedScript) {
        int index = 0;
        CScript* block = parsedScript;
        for (CScriptCommand* command = parsedScript->GetAt(0); command && block;
             command = block->GetNextCommand(index, block)) {
            if (command->GetType() == SCRIPT_REQUIRES) names.insert(command->m_strName);
        }
    }
    int result = 0;
    // Names found in the parsed script count as well, so requiring one of them again gives -2.
    for (const auto& command : commands) {
        if (!command || command->GetType() != SCRIPT_REQUIRES) continue;
        if (names.contains(command->m_strName))
            result = -2;
        else
            names.insert(command->m_strName);
    }
    return result;
}

ScriptLoopErrorRecord* CScriptParser::GetParseScratchMap() {
    CScriptRunContext* run = CScriptRunContext::Active();
    return run ? &run->m_mapLoopErrors : nullptr;
}
