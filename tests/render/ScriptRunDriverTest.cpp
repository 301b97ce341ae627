/*
 * Runs scripts from their text to the executed command list and checks the driver around them:
 * errors, limits, cancelling, stored reports and progress. ParseScript builds the parsed tree and
 * runs it, and the executed commands point back to the parsed ones they came from. A run pumps the
 * event queue, so tests post events from the progress hook to act in the middle of it. A
 * PumpIntervalMs of 0 makes those pumps frequent enough for the posted events to arrive during the
 * run.
 */
#include "Archive.h"
#include "RequiredVariablesPane.h"
#include "Script.h"
#include "ScriptRenderCore.h"
#include "TestEnvironment.h"
#include "TestMainWindow.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QObject>
#include <gtest/gtest.h>

namespace {

// Progress rings that tell the test of each report.
class RunDriverProgress : public ICursorTrackingProgress {
public:
    // Takes a pointer to the fixture's function, not a copy, so a hook that a test assigns later
    // is still called. An empty function is skipped.
    explicit RunDriverProgress(std::function<void(int, int)>* hook) : m_hook(hook) {}
    void SetProgress(int level, int percent) override {
        if (m_hook && *m_hook) (*m_hook)(level, percent);
    }

private:
    std::function<void(int, int)>* m_hook;
};

// A variables pane that counts the reads of its values.
class RunDriverPane : public IRequiredVariables {
public:
    void AddVariable(ScriptVariableMap*, ScriptVariableMap*, ScriptVariableMap*, QObject*) override {}
    // Const in the interface but hands out a changeable map, hence the cast and the mutable
    // counter. The count shows when a run or a refresh fetched the values.
    ScriptVariableMap* GetVariableValues() const override {
        ++reads;
        return const_cast<ScriptVariableMap*>(&values);
    }
    bool HasMissingValues() const override { return false; }
    void FocusVariable(const QString&) override {}

    ScriptVariableMap values{{QStringLiteral("Speaker"), QStringLiteral("Smith")}};
    mutable int reads = 0;
};

class ScriptRunDriverTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Installed before any script runs, so the progress windows made for a run report to
        // m_progress.
        app().SetProgressWindowFactory([this] { return std::make_unique<RunDriverProgress>(&m_progress); });
        m_core.SetLocalCongregation(QStringLiteral("North"));
    }
    void Run(const char* script) {
        m_core.SetScriptText(QString::fromUtf8(script));
        m_core.ParseScript();
    }
    QList<CScriptCommand*>& Executed() { return m_core.ExecutedList(); }
    // One letter per executed command: P pass, E end, T text, x anything else; a pass with its row.
    QString Shape() const {
        QString shape;
        for (const CScriptCommand* command : const_cast<CScriptRenderCore&>(m_core).ExecutedList()) {
            // An END_LOOP also has the type SCRIPT_LOOP, so the block end is tested before the
            // pass. A loop from 1 to 2 around TEXT x reads "P1 Tx E P2 Tx E".
            if (command->GetType() == SCRIPT_LOOP && command->IsBlockEnd())
                shape += u'E';
            else if (command->GetType() == SCRIPT_LOOP)
                shape += QStringLiteral("P%1").arg(command->m_nTalkNumber);
            else if (command->GetType() == SCRIPT_TEXT)
                shape += QStringLiteral("T") + command->m_strText;
            else
                shape += u'x';
            shape += u' ';
        }
        return shape.trimmed();
    }
    QByteArray Store(CScriptRenderCore& core) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        CArchive archive(&buffer, CArchive::store);
        core.Serialize(archive);
        return buffer.data();
    }
    void Load(CScriptRenderCore& core, const QByteArray& bytes) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        CArchive archive(&buffer, CArchive::load);
        core.Serialize(archive);
    }
    // Lays the report out for an image of its own and answers how many commands reached the pages,
    // which can be compared with the size of the executed list.
    int Paginated() {
        QImage page(800, 1100, QImage::Format_RGB32);
        page.setDotsPerMeterX(3780);
        page.setDotsPerMeterY(3780);
        m_core.RecalcPageLayout(&page);
        return m_core.GetTotalCommandCount();
    }

    // Declared before m_core and so destroyed after it, since the core's runs call it through the
    // progress windows.
    std::function<void(int, int)> m_progress;
    CScriptRenderCore m_core;
};

} // namespace

TEST_F(ScriptRunDriverTest, EmptyScriptAnswersOneAndShowsNothing) {
    QStringList lines;
    // Points at a real command beforehand, so the null check proves that the call cleared it.
    CScriptCommand sentinel;
    CScriptCommand* first = &sentinel;
    EXPECT_EQ(m_core.InsertScriptLines(lines, nullptr, &first, true), 1);
    EXPECT_EQ(first, nullptr);
    Run("");
    EXPECT_TRUE(Executed().isEmpty());
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(ScriptRunDriverTest, CountedLoopGivesAPassAndAnEndPerValue) {
    Run("LOOP AS $i FROM 1 TO 3\nEND_LOOP");
    EXPECT_EQ(Shape(), QStringLiteral("P1 E P2 E P3 E"));
    EXPECT_EQ(m_core.GetVariableValues()->keys(),
              (QStringList{QStringLiteral("NumTabStops"), QStringLiteral("i")}));
    CScriptCommand* loop = m_core.GetParsedScript()->GetAt(0);
    // Passes and ends alternate. A pass points back to the parsed LOOP; an end points back to the
    // parsed END_LOOP, which is the loop's first child here, and links to the LOOP it closes.
    for (int i = 0; i < 6; ++i) {
        const CScriptCommand* command = Executed().at(i);
        if (i % 2 == 0) {
            EXPECT_EQ(command->GetPreviousCommand(), loop);
        } else {
            EXPECT_EQ(command->GetPreviousCommand(), loop->GetChildScriptPtr()->GetAt(0));
            EXPECT_EQ(command->GetLinkedCommand(), loop);
        }
    }
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(ScriptRunDriverTest, LoopWithoutValuesLeavesOneEmptyPassAndItsEnd) {
    // An empty range still leaves one pass, with row 0, and its end. That end has no linked
    // command, which tells it apart from the end of a real pass.
    Run("LOOP AS $i FROM 1 TO 0\nEND_LOOP");
    EXPECT_EQ(Shape(), QStringLiteral("P0 E"));
    EXPECT_EQ(Executed().at(1)->GetLinkedCommand(), nullptr);
}

TEST_F(ScriptRunDriverTest, TableLoopsAndIfsWithoutADatabaseAreSkippedWithTheirBody) {
    // The condition 1 IS 1 would hold, yet the IF is skipped as well: without a database neither
    // block runs, and only the texts outside them remain.
    Run("TEXT a\nLOOP FROM \"Brothers\"\nTEXT b\nEND_LOOP\nIF 1 IS 1\nTEXT c\nEND_IF\nTEXT d");
    EXPECT_EQ(Shape(), QStringLiteral("Ta Td"));
}

TEST_F(ScriptRunDriverTest, UnbalancedScriptShowsItsErrorAndLeavesThePagesEmpty) {
    // The stray END_LOOP rejects the whole script, so TEXT a, which stands before it, is not run
    // either.
    Run("TEXT a\nEND_LOOP");
    EXPECT_EQ(MessageTexts(messages()), QStringList{QStringLiteral("Begin Parsing Script error: -1")});
    EXPECT_TRUE(Executed().isEmpty());
    EXPECT_EQ(m_core.GetParsedScript()->GetCount(), 0);
    EXPECT_EQ(Paginated(), 0);
}

TEST_F(ScriptRunDriverTest, DuplicateRequiresInEditorModeShowsMinusTwo) {
    m_core.SetEditorMode(1);
    Run("REQUIRES \"Name\" AS $Who\nREQUIRES \"Again\" AS $Who");
    EXPECT_EQ(MessageTexts(messages()), QStringList{QStringLiteral("Begin Parsing Script error: -2")});
    EXPECT_TRUE(Executed().isEmpty());
}

TEST_F(ScriptRunDriverTest, InsertedLinesRunOncePerPassAndDeleteAgain) {
    Run("LOOP AS $i FROM 1 TO 3\nEND_LOOP");
    // The only child of the loop is its END_LOOP. Passed as the position, it makes the new line go
    // in front of it, inside the body.
    CScriptCommand* end = m_core.GetParsedScript()->GetAt(0)->GetChildScriptPtr()->GetAt(0);
    QStringList lines{QStringLiteral("TEXT {$i}")};
    CScriptCommand* first = nullptr;
    ASSERT_EQ(m_core.InsertScriptLines(lines, end, &first, true), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Shape(), QStringLiteral("P1 T1 E P2 T2 E P3 T3 E"));
    // Takes the parsed command, and its copies in all three passes go with it; the END_LOOP
    // remains as the only child.
    m_core.DeleteCommands({first});
    EXPECT_EQ(Shape(), QStringLiteral("P1 E P2 E P3 E"));
    EXPECT_EQ(m_core.GetParsedScript()->GetAt(0)->GetChildScriptPtr()->GetCount(), 1);
}

// The caller holds the parsed commands it deletes: an event waiting in the queue (a refresh
// that parses the script again) must not run in the middle and free them first.
TEST_F(ScriptRunDriverTest, DeletingCommandsRunsNoWaitingEvent) {
    // With the interval at 0 a pump during the deletion would deliver the queued call at once, and
    // its ParseScript would free the commands still being deleted.
    m_core.PumpIntervalMs = 0;
    Run("LOOP AS $i FROM 1 TO 3\nTEXT {$i}\nEND_LOOP\nTEXT end");
    QObject receiver;
    bool reparsed = false;
    QMetaObject::invokeMethod(
        &receiver,
        [&] {
            reparsed = true;
            m_core.ParseScript();
        },
        Qt::QueuedConnection);
    m_core.DeleteCommands({m_core.GetParsedScript()->GetAt(0), m_core.GetParsedScript()->GetAt(1)});
    EXPECT_FALSE(reparsed);
    EXPECT_EQ(m_core.GetParsedScript()->GetCount(), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(reparsed);
}

TEST_F(ScriptRunDriverTest, EscapeStopsTheLoopsButNotTheCommandsOutsideThem) {
    m_core.PumpIntervalMs = 0;
    RunDriverPane pane;
    m_core.SetVariablesPane(&pane);
    QObject receiver;
    bool posted = false;
    m_progress = [&](int level, int percent) {
        // Posts once, from the outermost loop at 10 percent, which is about 1000 of its 10000
        // passes. The Escape key and the changed values then wait in the queue for the next pump.
        if (posted || level != 0 || percent < 10) return;
        posted = true;
        QCoreApplication::postEvent(&receiver,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QMetaObject::invokeMethod(
            &receiver, [this] { m_core.OnVarValuesChanged(); }, Qt::QueuedConnection);
    };
    Run("LOOP AS $a FROM 1 TO 10000\nEND_LOOP\nLOOP AS $b FROM 1 TO 10000\nEND_LOOP\nTEXT done");
    ASSERT_TRUE(posted);
    const CScriptCommand* second = m_core.GetParsedScript()->GetAt(1);
    int firstPasses = 0;
    QList<int> secondRows;
    for (const CScriptCommand* command : Executed()) {
        if (command->GetType() != SCRIPT_LOOP || command->IsBlockEnd()) continue;
        if (command->GetPreviousCommand() == second)
            secondRows << command->m_nTalkNumber;
        else
            ++firstPasses;
    }
    // At least the 1000 passes before the key was posted, but not the full 10000, so the loop
    // stopped partway.
    EXPECT_GE(firstPasses, 1000);
    EXPECT_LT(firstPasses, 10000);
    // The second loop is not left out: it gets the same single empty pass, row 0, as a loop
    // without values, and TEXT done still follows it.
    EXPECT_EQ(secondRows, QList<int>{0});
    EXPECT_TRUE(Shape().endsWith(QStringLiteral("P0 E Tdone")));

    // The changed values posted meanwhile wait for the end of the run.
    EXPECT_EQ(pane.reads, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(pane.reads, 1);
    ScriptValueMap values;
    // The last command, TEXT done, was created before the refresh and still answers the value that
    // the pane supplied afterwards.
    Executed().back()->GetVariableValues(values);
    EXPECT_EQ(values.value(QStringLiteral("Speaker")), QStringLiteral("Smith"));
}

TEST_F(ScriptRunDriverTest, ReportFilesKeepTheExecutedCommands) {
    Run("LOOP AS $i FROM 1 TO 3\nTEXT {$i}\nEOL\nEND_LOOP");
    // Three passes of four commands each: pass, text, line end and end.
    ASSERT_EQ(Executed().size(), 12);
    const QByteArray stored = Store(m_core);

    CScriptRenderCore loaded;
    Load(loaded, stored);
    ASSERT_EQ(loaded.ExecutedList().size(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(loaded.ExecutedList().at(i)->GetType(), Executed().at(i)->GetType());
        EXPECT_EQ(loaded.ExecutedList().at(i)->m_strText, Executed().at(i)->m_strText);
    }
    // Storing the loaded report gives the same bytes, so nothing written is lost on the way back.
    // The second load replaces the list instead of adding to it: 12 commands and not 24.
    EXPECT_EQ(Store(loaded), stored);
    Load(loaded, stored);
    EXPECT_EQ(loaded.ExecutedList().size(), 12);

    // A count of 13 over 12 records: the codec's error, and the list as it was.
    QByteArray damaged = stored;
    damaged[0] = 13;
    const QList<CScriptCommand*> before = loaded.ExecutedList();
    EXPECT_THROW(Load(loaded, damaged), CArchiveException);
    EXPECT_EQ(loaded.ExecutedList(), before);
    EXPECT_THROW(Load(loaded, stored.left(40)), CArchiveException);
    EXPECT_EQ(loaded.ExecutedList(), before);
}

TEST_F(ScriptRunDriverTest, HostileNestingStopsAtTheCap) {
    // Without the limit the script would leave 100 * (1 + 100 * 3 + 1) + 1 = 30201 commands. The
    // run stops at exactly 1000, those are still paginated, and a single message says that the
    // report was cut.
    m_core.MaxExecutedCommands = 1000;
    Run("LOOP AS $a FROM 1 TO 100\nLOOP AS $b FROM 1 TO 100\nTEXT x\nEND_LOOP\nEND_LOOP\nTEXT after");
    EXPECT_EQ(Executed().size(), 1000);
    EXPECT_TRUE(m_core.AbortRun);
    EXPECT_EQ(Paginated(), 1000);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].stringId, CScriptRenderCore::ReportCutMessage);
    messages().clear();

    // 300 nested loops of two passes would double the work at each level. The nesting is refused
    // before anything runs, with the same error -1 as an unbalanced script.
    QString deep;
    for (int i = 0; i < 300; ++i)
        deep += QStringLiteral("LOOP AS $i FROM 1 TO 2\n");
    for (int i = 0; i < 300; ++i)
        deep += QStringLiteral("END_LOOP\n");
    m_core.SetScriptText(deep);
    m_core.ParseScript();
    EXPECT_EQ(MessageTexts(messages()), QStringList{QStringLiteral("Begin Parsing Script error: -1")});
    EXPECT_TRUE(Executed().isEmpty());
}

TEST_F(ScriptRunDriverTest, ARunRequestedDuringARunWaitsForItsEnd) {
    m_core.PumpIntervalMs = 0;
    bool asked = false;
    // Starts at 0, so the -1 expected later shows that the queued call was delivered during the
    // run.
    int answer = 0;
    QObject receiver;
    // Another view's run waits as well.
    CScriptRenderCore other;
    other.SetScriptText(QStringLiteral("TEXT other"));
    m_progress = [&](int level, int) {
        if (asked || level != 0) return;
        asked = true;
        QMetaObject::invokeMethod(
            &receiver,
            [&] {
                QStringList lines{QStringLiteral("TEXT late")};
                // An insertion is refused at once with -1 and is not kept: its text is missing
                // from the later result. The ParseScript calls below are put off instead, for the
                // core that is running and for the other one as well.
                answer = m_core.InsertScriptLines(lines, nullptr, nullptr, true);
                m_core.SetScriptText(QStringLiteral("TEXT again"));
                m_core.ParseScript();
                other.ParseScript();
            },
            Qt::QueuedConnection);
    };
    Run("LOOP AS $i FROM 1 TO 2\nEND_LOOP");
    ASSERT_TRUE(asked);
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(Shape(), QStringLiteral("P1 E P2 E"));
    EXPECT_TRUE(other.ExecutedList().isEmpty());
    // Both waiting runs start from here, the first with the script text that was set during the
    // earlier run.
    QCoreApplication::processEvents();
    EXPECT_EQ(Shape(), QStringLiteral("Tagain"));
    ASSERT_EQ(other.ExecutedList().size(), 1);
    EXPECT_EQ(other.ExecutedList().at(0)->m_strText, QStringLiteral("other"));
}

TEST_F(ScriptRunDriverTest, EditRequestsArePostedNotSent) {
    CScriptCommand* edited = nullptr;
    m_core.EditCommandHandler = [&](CScriptCommand* command) { edited = command; };
    CScriptCommand command;
    // Neither form may call the handler directly; the command reaches it once the event queue is
    // processed.
    m_core.PostEditCommand(&command, false);
    m_core.PostEditCommand(&command, true);
    EXPECT_EQ(edited, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(edited, &command);
}

TEST_F(ScriptRunDriverTest, TopLevelLoopsReportTheirPhaseInTheStatusBar) {
    CTestMainWindow window;
    app().SetMainWindowHost(&window);
    // Phases number the top-level loops. Pass 2 of 40 is 5%, and pass 1 of 2 in the second loop is
    // 50%; pass 3 of 40, at 7.5%, must not produce a text of its own.
    Run("LOOP AS $i FROM 1 TO 40\nEND_LOOP\nLOOP AS $j FROM 1 TO 2\nEND_LOOP");
    EXPECT_TRUE(window.texts.contains(QStringLiteral("Creating report (phase 1: 5%)")));
    EXPECT_TRUE(window.texts.contains(QStringLiteral("Creating report (phase 1: 100%)")));
    EXPECT_TRUE(window.texts.contains(QStringLiteral("Creating report (phase 2: 50%)")));
    EXPECT_FALSE(window.texts.contains(QStringLiteral("Creating report (phase 1: 7%)")));
    EXPECT_EQ(window.texts.back(), QStringLiteral("Ready"));
}
