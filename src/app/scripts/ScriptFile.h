#pragma once
#include <QString>
#include <QStringList>

// The file of a saved script: "<name>.CRS" in the script folder. Empty for a
// name that is not a plain file name, so a script text never reaches outside
// that folder.
QString GetScriptFilePath(const QString& name);
// Reads the saved script of that name (one archived string). A file that
// cannot be opened or read shows the file error and gives false with an empty text.
bool LoadScriptFile(const QString& name, QString& text);
// Writes the text as the saved script of that name, making the script folder
// when missing. The file is replaced only once the new one is whole, so a
// failed save (shown with the file error) keeps the earlier file; false then,
// and for a name that is not a plain script name.
bool SaveScriptFile(const QString& name, const QString& text);

class QListWidget;

// Lists the names of the script index, leaving out any that is not a plain script
// name. A missing index lists nothing; a damaged one shows the read error.
void FillScriptListBox(QListWidget* list);
// Writes the script index from the names in their order, leaving out any that
// is not a plain script name. An index that cannot be written stays as it was,
// silently.
void WriteScriptIndex(const QStringList& names);
// Marks the entry at that position of the "Scripts" section as removed.
void RemoveScriptRegistryEntry(int index);
// The text without one enclosing pair of open and close; unchanged when it is
// not enclosed. Two characters alone give the empty text only with allowEmpty.
QString StripEnclosingCharacters(const QString& text, QChar open, QChar close, bool allowEmpty);
