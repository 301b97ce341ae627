#pragma once
#include <QString>
#include <QStringList>

// What the command line asks for: the standard switches and the name of a
// report file. Parsed once at start-up; the report file is opened by the
// report documents.
class CCommandLineInfo {
public:
    enum ShellCommand {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppRegister,
        AppUnregister,
        FileNothing,
    };

    // Arguments without the program name. A switch starts with "-" or "/";
    // a "/" only counts as one for a known switch name, so an absolute path is
    // still a file name.
    void ParseCommandLine(const QStringList& arguments);

    ShellCommand m_nShellCommand = FileNew;
    QString m_strFileName;
    QString m_strPrinterName;
    QString m_strDriverName;
    QString m_strPortName;
    bool m_bShowSplash = true;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;
};
