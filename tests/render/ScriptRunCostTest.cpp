// What a run costs besides its output: event pumps while commands are deleted, and the
// queries nested loops and IFs run.
#include "LoopQueryFixture.h"
#include "Script.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <functional>

namespace {

// Counts the event pumps: an event posted again as each is delivered comes once per pump.
class PumpCounter : public QObject {
public:
    PumpCounter() { post(); }
    int pumps = 0;

protected:
    void customEvent(QEvent*) override {
        ++pumps;
        post();
    }

private:
    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }
};

class ScriptRunCostTest : public LoopQueryFixture {
protected:
    // Record sets made meanwhile, from the serial each one takes.
    int RecordsetsMadeBy(const std::function<void()>& work) {
        const quint64 before = CRecordset(&db()).GetSerial();
        work();
        return int(CRecordset(&db()).GetSerial() - before - 1);
    }
};

TEST_F(ScriptRunCostTest, DeletingTheExecutedListPumpsAsSeldomAsTheRun) {
    core.PumpIntervalMs = 60 * 60 * 1000;
    const struct {
        const char* name;
        std::function<void(CScriptRenderCore&)> remove;
    } cases[] = {
        {"Clear", [](CScriptRenderCore& c) { c.ClearScript(); }},
        {"DeleteTheLoop", [](CScriptRenderCore& c) { c.DeleteCommands({c.GetParsedScript()->GetAt(0)}); }},
    };
    for (const auto& c : cases) {
        core.SetScriptText(QStringLiteral("LOOP AS $a FROM 1 TO 2000\nTEXT {$a}\nEND_LOOP"));
        core.ParseScript();
        ASSERT_EQ(core.ExecutedList().size(), 6000) << c.name;
        PumpCounter counter;
        c.remove(core);
        EXPECT_TRUE(core.ExecutedList().isEmpty()) << c.name;
        EXPECT_LE(counter.pumps, 1) << c.name;
    }
}

TEST_F(ScriptRunCostTest, NestedLoopsAndIfsLearnTheirTablesOncePerRun) {
    core.SetDateRange(QString(), QString());
    // Four congregations, three speakers; each IF opens its one row or none.
    core.SetScriptText(QStringLiteral("LOOP FROM Congregations SORTBY N\n"
                                      "LOOP FROM Speakers WHERE Cong IS CURRENT.N SORTBY Name\n"
                                      "IF Name IS Ann\nTEXT ann\nEND_IF\n"
                                      "FIELD Name\nEND_LOOP\nEND_LOOP"));
    const int made = RecordsetsMadeBy([this] { core.ParseScript(); });
    QStringList texts;
    for (const CScriptCommand* command : core.ExecutedList())
        if (command->GetType() == SCRIPT_TEXT) texts << command->m_strText;
    EXPECT_EQ(texts.join(u' '), "Bob ann Ann Cy");
    // The loops' and IFs' own queries and their scans' one-row queries, with one probe of the
    // inner loop's table and one field-type query for the IF in all.
    EXPECT_EQ(made, 16);
    EXPECT_EQ(MessageCount(13049), 0);
}

} // namespace
