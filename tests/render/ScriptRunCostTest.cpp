// What a run costs besides its output: event pumps while commands are deleted, the
// queries nested loops and IFs run, and the memory a long loop keeps per row.
#include "LoopQueryFixture.h"
#include "Script.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <functional>
#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
#define HEAP_OF_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEAP_OF_SANITIZER 1
#endif
#endif
#if defined(HEAP_OF_SANITIZER)
#include <sanitizer/allocator_interface.h>
#endif

namespace {

// The bytes the program holds on the heap; the sanitizer keeps its own heap and counts them itself.
size_t heapInUse() {
#if defined(HEAP_OF_SANITIZER)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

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

TEST_F(ScriptRunCostTest, ALongTableLoopKeepsLittleMemoryPerRow) {
    // As wide as the home talks: each row's pass, its FIELD and its END stay in the list.
    QStringList columns;
    for (int c = 0; c < 16; ++c)
        columns << QStringLiteral("[C%1] VARCHAR(50)").arg(c);
    db().ExecuteSQL(QStringLiteral("CREATE TABLE [Wide] ([id] Autoincrement, %1)").arg(columns.join(u',')));
    constexpr int kRows = 3000;
    db().BeginTrans();
    for (int i = 0; i < kRows; ++i) {
        QStringList values;
        for (int c = 0; c < 16; ++c)
            values << QStringLiteral("'Value %1 of %2'").arg(c).arg(i);
        db().ExecuteSQL(QStringLiteral("INSERT INTO [Wide] VALUES (NULL, %1)").arg(values.join(u',')));
    }
    db().CommitTrans();
    core.SetScriptText(QStringLiteral("LOOP FROM Wide NODATERANGE\nFIELD C3\nEND_LOOP"));
    const size_t before = heapInUse();
    core.ParseScript();
    const size_t kept = heapInUse() - before;
    ASSERT_EQ(core.ExecutedList().size(), 3 * kRows);
    EXPECT_EQ(core.ExecutedList().at(4)->m_strText, "Value 3 of 1");
    // Three commands, the FIELD's text and the row's 19 values of about fifteen characters each.
    EXPECT_LT(kept / kRows, 1900u) << kept / kRows << " bytes a row";
    core.ClearScript();
}

} // namespace
