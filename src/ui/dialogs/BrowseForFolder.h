#pragma once
#include <QString>

class QWidget;

// The smallest result buffer the folder picker accepts, in characters.
constexpr int kMaxPath = 260;

// Lets the user pick an existing folder. The initial folder is a path, or
// empty for none; the root a special-folder number, -1 for none. With neither
// the picker opens on the current folder. False when the buffer is under 260
// characters (without a dialog), when the user cancels, or when the path
// would not fit the buffer; the result is then empty.
bool BrowseForFolder(QWidget* owner, const QString& initialFolder, int rootFolder, const QString& caption,
                     QString& result, int bufferSize, bool editBox);
// The same with the initial folder as a special-folder number, 0 for none.
bool BrowseForFolder(QWidget* owner, int initialFolder, int rootFolder, const QString& caption,
                     QString& result, int bufferSize, bool editBox);

// The path of a special folder by its number; empty for a number without one.
QString SpecialFolderPath(int folder);
