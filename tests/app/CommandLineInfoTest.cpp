/*
 * Checks how a list of arguments becomes a shell command, a file name, printer details and the
 * splash flag. A parameterised test gives each table row a fresh CCommandLineInfo and compares
 * three of its fields; a separate test covers the print-to form, whose extra values the table has
 * no columns for.
 */
#include "CommandLineInfo.h"

#include <gtest/gtest.h>

namespace {
struct CommandLineCase {
    // Holds no program name: the first entry is already a file or a switch.
    QStringList arguments;
    CCommandLineInfo::ShellCommand command;
    QString file;
    bool splash;
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};
} // namespace

TEST_P(CommandLineTest, Parses) {
    const CommandLineCase& expected = GetParam();
    CCommandLineInfo info;
    info.ParseCommandLine(expected.arguments);
    EXPECT_EQ(info.m_nShellCommand, expected.command);
    EXPECT_EQ(info.m_strFileName, expected.file);
    EXPECT_EQ(info.m_bShowSplash, expected.splash);
}

// Switches count with "/" or "-", and the print switch in either case. A bare argument means open,
// but after the print switch it names the file to print. A file after -Automation still gives
// FileOpen, with the splash off.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    ::testing::Values(
        CommandLineCase{{}, CCommandLineInfo::FileNew, QString(), true},
        CommandLineCase{{QStringLiteral("/home/me/Talks.zvd")},
                        CCommandLineInfo::FileOpen,
                        QStringLiteral("/home/me/Talks.zvd"),
                        true},
        CommandLineCase{{QStringLiteral("/p"), QStringLiteral("a.zvd")},
                        CCommandLineInfo::FilePrint,
                        QStringLiteral("a.zvd"),
                        true},
        CommandLineCase{{QStringLiteral("-P"), QStringLiteral("a.zvd")},
                        CCommandLineInfo::FilePrint,
                        QStringLiteral("a.zvd"),
                        true},
        CommandLineCase{{QStringLiteral("/Embedding")}, CCommandLineInfo::FileNothing, QString(), false},
        CommandLineCase{{QStringLiteral("-Automation"), QStringLiteral("b.zvd")},
                        CCommandLineInfo::FileOpen,
                        QStringLiteral("b.zvd"),
                        false},
        CommandLineCase{{QStringLiteral("/Unregserver")}, CCommandLineInfo::AppUnregister, QString(), true}));

// Position alone tells the four values after /pt apart: file, printer, driver, port.
TEST(CommandLine, PrintToTakesPrinterDriverAndPort) {
    CCommandLineInfo info;
    info.ParseCommandLine({QStringLiteral("/pt"), QStringLiteral("a.zvd"), QStringLiteral("Office"),
                           QStringLiteral("drv"), QStringLiteral("lpt1")});
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FilePrintTo);
    EXPECT_EQ(info.m_strFileName, QStringLiteral("a.zvd"));
    EXPECT_EQ(info.m_strPrinterName, QStringLiteral("Office"));
    EXPECT_EQ(info.m_strDriverName, QStringLiteral("drv"));
    EXPECT_EQ(info.m_strPortName, QStringLiteral("lpt1"));
}
