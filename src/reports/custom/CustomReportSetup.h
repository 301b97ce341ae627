#pragma once
#include "ReportSetup.h"
#include "ScriptParseView.h"

#include <QString>
#include <memory>

// The setup of a custom report: the period texts and the script text. The variable maps
// are the record's only between the wizard's OK and the report's first load.
class CCustomReportSetup : public CReportSetup {
public:
    QString StartDateText;
    QString EndDateText;
    QString ScriptText;
    std::unique_ptr<ScriptVariableMap> VariableValues;
    std::unique_ptr<ScriptVariableMap> VariableChoices;
};
