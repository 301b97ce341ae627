#pragma once
#include "ScriptTableRef.h"

#include <QString>
#include <vector>

// Cuts the first line off the text and returns it: at the first "\r\n" found
// anywhere in the text, else at the first "\n", else at the first "\r"; the
// break goes with it. The whole text when it holds no break. Nothing is trimmed.
QString ExtractFirstLine(QString& line, QString& text);
// The labels of the fields joined with ",".
QString JoinTableNames(const std::vector<ScriptTableRef>& tables);
