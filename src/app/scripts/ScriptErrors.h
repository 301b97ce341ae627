#pragma once
#include <QString>
#include <QStringList>

// Receives errors that helpers find while a report script runs, to be recorded
// against the command being run.
class IScriptErrorReporter {
public:
    virtual ~IScriptErrorReporter() = default;
    virtual void ReportError(int stringId, const QStringList& inserts) = 0;
};

// Where script errors go: the reporter of the script being run, if any. With none
// registered (no script is running) an error is dropped.
class CScriptErrors {
public:
    static void SetReporter(IScriptErrorReporter* reporter);
    static IScriptErrorReporter* Reporter();
    static void Report(int stringId, const QStringList& inserts);
};
