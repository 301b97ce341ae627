#pragma once
#include <QString>
#include <QStringList>

// Starts the restarter, a small program beside the program file, which asks
// this copy to close, waits until it has gone and starts the program again.
class CApplicationRestarter {
public:
    // "AppRestarter.exe" on Windows, "AppRestarter" elsewhere.
    static QString FileName();
    // The restarter beside the program file.
    static QString RestarterPath(const QString& programPath);
    // Its arguments: the main window's handle and the process id as signed
    // decimal numbers, then the program's full path.
    static QStringList Arguments(qint64 window, qint64 processId, const QString& programPath);
    // Starts it for the running program; false, after the error message, when it could not be started.
    static bool Start(qint64 window);
};
