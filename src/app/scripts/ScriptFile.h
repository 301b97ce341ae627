#pragma once
#include <QString>

// The file of a saved script: "<name>.CRS" in the script folder. Empty for a
// name that is not a plain file name, so a script text never reaches outside
// that folder.
QString GetScriptFilePath(const QString& name);
// Reads the saved script of that name (one archived string). A file that
// cannot be opened or read shows the file error and gives false with an empty text.
bool LoadScriptFile(const QString& name, QString& text);

class QListWidget;

// Lists the names of the script index, leaving out any that is not a plain script
// name. A missing index lists nothing; a damaged one shows the read error.
void FillScriptListBox(QListWidget* list);
// Marks the entry at that position of the "Scripts" section as removed.
void RemoveScriptRegistryEntry(int index);
