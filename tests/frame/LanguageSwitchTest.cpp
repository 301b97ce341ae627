/*
 * Tests switching the program language, from the command to the start of the restarter. A switch
 * first needs a language module with texts, then stores the language number, asks to save open
 * reports, announces the restart and launches the restarter. The tests stop this chain at
 * different points and check what has been stored, asked and launched by then. The last test
 * checks the restarter's arguments and path without a frame.
 */
#include "FrameFixture.h"

#include "ApplicationRestarter.h"
#include "CommandActions.h"
#include "CommandIds.h"
#include "LanguageSwitch.h"

#include <QAction>
#include <QCoreApplication>

using namespace Cmd;

class LanguageCommandTest : public FullFrameTest {
protected:
    int storedLanguage() {
        // The fallback -1 means that nothing is stored, which keeps it apart from 0, the number of
        // English.
        return app().GetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("Language"), -1);
    }
    // A language module in the program folder, as an installer puts it there.
    void installModule(const char* name) {
        // One header line and one line with a number, a tab and a text are enough for the module
        // to count as usable.
        writeAll(QDir(programDir()).filePath(QLatin1String(name)), "id\ttext\n12186\tRestart.\n");
    }
};

TEST_F(LanguageCommandTest, StoresTheLanguageAsksToSaveAndRestarts) {
    installModule("LumevoELL.tsv");
    makeFullFrame();
    documents().modified = true;
    log.clear();
    frame().OnCommand(ID_OPTIONS_LANGUAGE_GREEK);
    EXPECT_EQ(storedLanguage(), 19);
    // "clearModified" follows only when the save question was not cancelled; the cancelled case
    // below ends after "saveAll".
    EXPECT_EQ(log, (QStringList{QStringLiteral("saveAll"), QStringLiteral("clearModified")}));
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("12186")});
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Information);
    EXPECT_TRUE(frame().IsRestarting());

    ASSERT_EQ(launcher().launches().size(), 1);
    const LaunchRecord& launch = launcher().launches()[0];
    EXPECT_EQ(launch.kind, LaunchRecord::Detached);
    const QString program = QCoreApplication::applicationFilePath();
    EXPECT_EQ(launch.target, CApplicationRestarter::RestarterPath(program));
    // The first argument is the window number, which differs from run to run, so just the process
    // number and the program path are compared.
    ASSERT_EQ(launch.arguments.size(), 3);
    EXPECT_EQ(launch.arguments[1], QString::number(QCoreApplication::applicationPid()));
    EXPECT_EQ(launch.arguments[2], QDir::toNativeSeparators(program));
}

TEST_F(LanguageCommandTest, TheLanguageInUseRestartsAllTheSame) {
    makeFullFrame();
    // No module is installed in this test: English works without one. Its number 0 is written even
    // though the language does not change.
    frame().OnCommand(ID_OPTIONS_LANGUAGE_ENGLISH);
    EXPECT_EQ(storedLanguage(), 0);
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("12186")});
    EXPECT_EQ(launcher().launches().size(), 1);
}

TEST_F(LanguageCommandTest, ACancelledSaveKeepsTheNewLanguageForTheNextStart) {
    installModule("LumevoDEU.tsv");
    makeFullFrame();
    documents().saveAnswer = false;
    log.clear();
    frame().OnCommand(ID_OPTIONS_LANGUAGE_DEUTSCH);
    EXPECT_EQ(storedLanguage(), 2); // stored before the question
    EXPECT_EQ(log, QStringList{QStringLiteral("saveAll")});
    // The cancelled save gives message 12296 in place of the restart notice 12186, so that notice
    // comes after the save question.
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("12296")});
    EXPECT_TRUE(launcher().launches().isEmpty());
    EXPECT_FALSE(frame().IsRestarting());
}

TEST_F(LanguageCommandTest, ARestarterThatDoesNotStartIsReported) {
    installModule("LumevoFRA.tsv");
    makeFullFrame();
    launcher().result = false;
    frame().OnCommand(ID_OPTIONS_LANGUAGE_FRENCH);
    // The first message is the restart notice, shown before the launch is tried; the second
    // reports the failed launch.
    ASSERT_EQ(messages().requests().size(), 2);
    EXPECT_EQ(messages().requests()[1].text, QStringLiteral("ERROR: Could not run application restarter."));
    EXPECT_EQ(messages().requests()[1].icon, MsgIcon::Error);
    // The old language runs on; a later close still skips the backup.
    EXPECT_TRUE(frame().IsRestarting());
    log.clear();
    EXPECT_TRUE(frame().close());
    EXPECT_FALSE(log.contains(QStringLiteral("backup:0")));
}

struct MissingModuleCase {
    const char* name;
    int command;
    const char* module;
    // QByteArray() is null, while QByteArray("") is empty but not null. This is how "NoFile" and
    // "EmptyFile" are told apart when the file is written.
    QByteArray contents; // null: no file at all
};

class MissingLanguageModuleTest : public LanguageCommandTest,
                                  public testing::WithParamInterface<MissingModuleCase> {};

TEST_P(MissingLanguageModuleTest, SaysSoAndKeepsTheCurrentLanguage) {
    const MissingModuleCase& c = GetParam();
    const QString module = QDir(programDir()).filePath(QLatin1String(c.module));
    if (!c.contents.isNull()) writeAll(module, c.contents);
    makeFullFrame();
    documents().modified = true;
    log.clear();
    QAction* chosen = frame().Actions().Action(c.command);
    // Triggered through the action, not OnCommand, because triggering a checkable action moves its
    // tick by itself. The refusal has to put the tick back, which is checked at the end.
    chosen->trigger();
    processPosted();

    ASSERT_EQ(messageIds(), QStringList{QStringLiteral("330150")});
    const MessageRequest& request = messages().requests()[0];
    EXPECT_EQ(request.icon, MsgIcon::Warning);
    EXPECT_TRUE(request.text.contains(QDir::toNativeSeparators(module))) << request.text.toStdString();
    // Unlike after a cancelled save, nothing has been stored: the module is checked before the
    // setting is written.
    EXPECT_EQ(storedLanguage(), -1);
    EXPECT_TRUE(log.isEmpty()); // no question about the open reports
    EXPECT_TRUE(launcher().launches().isEmpty());
    EXPECT_FALSE(frame().IsRestarting());
    // The tick stays on the language that runs.
    EXPECT_FALSE(chosen->isChecked());
    EXPECT_TRUE(frame().Actions().Action(ID_OPTIONS_LANGUAGE_ENGLISH)->isChecked());
}

// The "NoTexts" file has a proper header but no line with a number and a tab, so a file that
// merely exists is not enough. The case names become part of the test names, where GoogleTest
// wants plain letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Modules, MissingLanguageModuleTest,
    testing::Values(MissingModuleCase{"NoFile", ID_OPTIONS_LANGUAGE_GREEK, "LumevoELL.tsv", QByteArray()},
                    MissingModuleCase{"EmptyFile", ID_OPTIONS_LANGUAGE_DEUTSCH, "LumevoDEU.tsv",
                                      QByteArray("")},
                    MissingModuleCase{"NoTexts", ID_OPTIONS_LANGUAGE_ROMANIAN, "LumevoROM.tsv",
                                      QByteArray("id\ttext\nnot a text line\n")}),
    [](const testing::TestParamInfo<MissingModuleCase>& each) { return std::string(each.param.name); });

TEST_F(LanguageCommandTest, AnOpenReportDisablesTheLanguageButton) {
    makeFullFrame();
    EXPECT_TRUE(frame().StateOf(ID_BUTTON_LANGUAGE).enabled);
    // The state is asked for again with no events run in between, so it has to come from the
    // current document count.
    documents().count = 1;
    EXPECT_FALSE(frame().StateOf(ID_BUTTON_LANGUAGE).enabled);
    documents().count = 0;
    EXPECT_TRUE(frame().StateOf(ID_BUTTON_LANGUAGE).enabled);
}

TEST(RestarterCommandLine, HandleProcessAndQuotedPath) {
    // The window and process numbers, then the program; as one command line the path goes in quotes.
    const QStringList arguments =
        CApplicationRestarter::Arguments(0x1A2B, 4242, QStringLiteral("/opt/Tessary Program/tessary"));
    // 0x1A2B is 4096 + 2560 + 32 + 11 = 6699, so the window number is passed in decimal. The path
    // with the blank stays one list element, without quotes of its own.
    EXPECT_EQ(arguments,
              (QStringList{QStringLiteral("6699"), QStringLiteral("4242"),
                           QDir::toNativeSeparators(QStringLiteral("/opt/Tessary Program/tessary"))}));
    // A negative window number keeps its sign.
    EXPECT_EQ(CApplicationRestarter::Arguments(-5, 1, QStringLiteral("p"))[0], QStringLiteral("-5"));
#ifdef Q_OS_WIN
    EXPECT_EQ(CApplicationRestarter::FileName(), QStringLiteral("AppRestarter.exe"));
#else
    EXPECT_EQ(CApplicationRestarter::FileName(), QStringLiteral("AppRestarter"));
#endif
    // The restarter is looked for in the program's own folder: the file name "tessary" is replaced
    // and "/opt/t/" stays.
    EXPECT_EQ(CApplicationRestarter::RestarterPath(QStringLiteral("/opt/t/tessary")),
              QStringLiteral("/opt/t/") + CApplicationRestarter::FileName());
}
