#pragma once
#include <QString>
#include <QStringList>

class CLumevoApp;

// Makes the default databases the program folder ships: the creation script,
// then the whole schema upgrade with the language answered, not asked.
class CDefaultDatabaseBuilder {
public:
    // The creation script built into the program.
    static QString CreationScript();
    // The script's statements, without comments; ';' ends a statement outside
    // '...' literals and [names].
    static QStringList SplitStatements(const QString& script);

    // Writes a new database file at target (replacing one there only when all
    // went well) for the language index. The app's connection is used and left
    // closed. False with the reason in error.
    static bool Build(CLumevoApp& app, const QString& target, int language, QString& error);

    // The default-database names of the language table, each once, with the first
    // language index that names it.
    static QList<QPair<QString, int>> DatabaseNames();
};
