/*
 * Walks the arguments once from left to right and records a shell command, names and run flags in
 * the members. switchName tells switches from plain values; a plain value fills the next field
 * after "pt", or else the file name if that is still empty. When several switches set the shell
 * command, the last one wins. Nothing is reset at the start, so parsing expects a fresh object.
 */
#include "CommandLineInfo.h"

namespace {
const QStringList kSwitches = {
    QStringLiteral("pt"),         QStringLiteral("p"),          QStringLiteral("dde"),
    QStringLiteral("automation"), QStringLiteral("embedding"),  QStringLiteral("register"),
    QStringLiteral("regserver"),  QStringLiteral("unregister"), QStringLiteral("unregserver")};

// The switch name in lower case, or empty when the argument is no switch.
QString switchName(const QString& argument) {
    if (argument.size() < 2) return QString();
    const QChar lead = argument.front();
    if (lead != QLatin1Char('-') && lead != QLatin1Char('/')) return QString();
    const QString name = argument.mid(1).toLower();
    // "/P" gives "p", while "/home/a.rpt" is no known name and stays a file. A "-" argument skips
    // this test.
    if (lead == QLatin1Char('/') && !kSwitches.contains(name)) return QString();
    return name;
}
} // namespace

void CCommandLineInfo::ParseCommandLine(const QStringList& arguments) {
    int printToArgs = 0; // file, printer, driver and port follow "pt"
    for (const QString& argument : arguments) {
        const QString name = switchName(argument);
        if (name.isEmpty()) {
            if (printToArgs > 0) {
                // The index counts up as the remaining number falls: 4 left gives 0, the file
                // name, and 1 left gives 3, the port.
                QString* fields[] = {&m_strFileName, &m_strPrinterName, &m_strDriverName, &m_strPortName};
                *fields[4 - printToArgs] = argument;
                --printToArgs;
            } else if (m_strFileName.isEmpty()) {
                m_strFileName = argument;
                // A command set by an earlier switch stays, so "/p a.rpt" prints the file.
                if (m_nShellCommand == FileNew) m_nShellCommand = FileOpen;
            }
            continue;
        }
        // Any switch ends the values of "pt": after "/pt a.rpt /dde" the printer name stays empty.
        printToArgs = 0;
        if (name == QLatin1String("pt")) {
            m_nShellCommand = FilePrintTo;
            printToArgs = 4;
        } else if (name == QLatin1String("p")) {
            m_nShellCommand = FilePrint;
        } else if (name == QLatin1String("dde")) {
            m_nShellCommand = FileDDE;
        } else if (name == QLatin1String("automation")) {
            m_bRunAutomated = true;
            m_bShowSplash = false;
        } else if (name == QLatin1String("embedding")) {
            m_bRunEmbedded = true;
            m_bShowSplash = false;
        } else if (name == QLatin1String("register") || name == QLatin1String("regserver")) {
            m_nShellCommand = AppRegister;
        } else if (name == QLatin1String("unregister") || name == QLatin1String("unregserver")) {
            m_nShellCommand = AppUnregister;
        }
        // Unknown "-" switches are ignored, as the framework does.
    }
    // Automation without a file does nothing at start.
    if ((m_bRunAutomated || m_bRunEmbedded) && m_nShellCommand == FileNew) m_nShellCommand = FileNothing;
}
