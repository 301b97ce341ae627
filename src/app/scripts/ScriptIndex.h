#pragma once
#include <QString>

// The folder of the report scripts in the data folder. Created as "Scripts";
// an existing folder of that name in another case (a data folder brought from
// a system that ignores case) is used as it is, so the scripts and their index
// always share one folder.
QString GetScriptFolder();
// The script index, "Scripts.BIN" in the script folder.
QString GetScriptIndexPath();
// Writes the index from the "*.CRS" files present when there is no index yet;
// an existing index is left alone. Failures are silent.
void RebuildScriptIndex();
