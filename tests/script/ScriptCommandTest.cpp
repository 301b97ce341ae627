/*
 * Checks how script commands nest into blocks, how blocks are walked, searched and changed, and
 * what copies of commands keep. Small helpers build single commands held by unique_ptr;
 * CScript::InsertBlock takes a flat list of them and turns it into a tree, in which a loop or an
 * IF owns a child block that also holds its closing command. Raw pointers in the tests only
 * observe, as ownership passes from the list to the tree. The later tests turn to storage: loop
 * passes that read their values from one shared ScriptLoopRows, and large numbers of commands
 * created and freed in mixed order.
 */
#include "ScriptCommand.h"
#include "Script.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

// The empty lists and the empty string leave the loop without conditions, so the table name is
// what tells one test loop from another.
std::unique_ptr<CScriptCommand> ScriptCommandTestTableLoop(const QString& table) {
    auto command = std::make_unique<CScriptCommand>();
    command->SetLoop(table, {}, {}, QString(), true, false);
    return command;
}

// The name is passed empty on purpose: a name found on this command later must have come from the
// block it was inserted into.
std::unique_ptr<CScriptCommand> ScriptCommandTestIf() {
    auto command = std::make_unique<CScriptCommand>();
    command->SetIf(QString(), {QStringLiteral("a==1")}, {QStringLiteral("a IS 1")}, 1);
    return command;
}

std::unique_ptr<CScriptCommand> ScriptCommandTestText(const QString& text) {
    auto command = std::make_unique<CScriptCommand>();
    command->SetText(text, text, 0);
    return command;
}

// One helper serves both kinds of end, so a list must pass true or false in the order that closes
// the innermost block first.
std::unique_ptr<CScriptCommand> ScriptCommandTestEnd(bool isIf) {
    auto command = std::make_unique<CScriptCommand>();
    if (isIf)
        command->SetEndIf();
    else
        command->SetEndLoop();
    return command;
}

// LOOP, IF, TEXT, END_IF, END_LOOP nested into a top block.
struct ScriptCommandTestTree {
    CScript top;
    // These pointers own nothing. They stay valid as long as top lives and no command is removed
    // from it.
    CScriptCommand* loop = nullptr;
    CScriptCommand* ifCommand = nullptr;
    CScriptCommand* text = nullptr;
    CScriptCommand* endIf = nullptr;
    CScriptCommand* endLoop = nullptr;

    // Uses EXPECT and not ASSERT, since a fatal gtest assertion returns from the function and so
    // cannot be used in a constructor.
    ScriptCommandTestTree() {
        CScript::CommandList list;
        list.push_back(ScriptCommandTestTableLoop(QStringLiteral("Home Talks")));
        list.push_back(ScriptCommandTestIf());
        list.push_back(ScriptCommandTestText(QStringLiteral("x")));
        list.push_back(ScriptCommandTestEnd(true));
        list.push_back(ScriptCommandTestEnd(false));
        // The addresses are read before InsertBlock, because that call empties the list. Moving a
        // unique_ptr does not move the command it points to, so they still hold afterwards.
        loop = list[0].get();
        ifCommand = list[1].get();
        text = list[2].get();
        endIf = list[3].get();
        endLoop = list[4].get();
        EXPECT_TRUE(top.InsertBlock(list, 0));
        EXPECT_TRUE(list.empty());
    }
};

TEST(ScriptCommandTest, LoopAndIfNestIntoTheirBlocks) {
    ScriptCommandTestTree tree;
    // Five commands went in, but just the loop remains at the top level; the other four sit below
    // it. The fatal check stops the test before it works on a tree of the wrong shape.
    ASSERT_EQ(tree.top.GetCount(), 1);
    EXPECT_EQ(tree.top.GetAt(0), tree.loop);
    CScript* loopBlock = tree.loop->GetChildScriptPtr();
    ASSERT_NE(loopBlock, nullptr);
    ASSERT_EQ(loopBlock->GetCount(), 2);
    EXPECT_EQ(loopBlock->GetAt(0), tree.ifCommand);
    // The closing command belongs to the block it closes, as its last entry, and does not stand
    // beside the opening command.
    EXPECT_EQ(loopBlock->GetAt(1), tree.endLoop);
    EXPECT_EQ(loopBlock->GetParentCommand(), tree.loop);
    CScript* ifBlock = tree.ifCommand->GetChildScriptPtr();
    ASSERT_NE(ifBlock, nullptr);
    ASSERT_EQ(ifBlock->GetCount(), 2);
    EXPECT_EQ(ifBlock->GetAt(0), tree.text);
    EXPECT_EQ(ifBlock->GetAt(1), tree.endIf);
    // The IF was built with an empty name, so inserting it below the loop has given it the table
    // of that loop.
    EXPECT_EQ(tree.ifCommand->m_strName, QStringLiteral("Home Talks"));
    EXPECT_EQ(tree.text->GetOwnerScript(), ifBlock);
    EXPECT_EQ(tree.loop->GetOwnerScript(), &tree.top);
}

TEST(ScriptCommandTest, GetNextCommandWalksTheTreeInScriptOrder) {
    ScriptCommandTestTree tree;
    // index and block together are the position of the walk. GetNextCommand updates both, so they
    // must be passed back unchanged to the next call.
    int index = 0;
    CScript* block = &tree.top;
    // The first call already steps from the loop into its block and returns the IF, so the loop
    // itself has to be put into the list by hand.
    QList<CScriptCommand*> walked{tree.top.GetAt(0)};
    while (CScriptCommand* next = block->GetNextCommand(index, block))
        walked.append(next);
    EXPECT_EQ(walked,
              (QList<CScriptCommand*>{tree.loop, tree.ifCommand, tree.text, tree.endIf, tree.endLoop}));
    // After the last command the walk has climbed back to the top block and stands at index 1, one
    // past its single entry.
    EXPECT_EQ(block, &tree.top);
    EXPECT_EQ(index, 1);

    QList<CScriptCommand*> collected;
    // Collecting goes down through nested blocks in script order, ends included, but leaves out
    // the command it is called on.
    tree.loop->CollectChildCommands(collected);
    EXPECT_EQ(collected, (QList<CScriptCommand*>{tree.ifCommand, tree.text, tree.endIf, tree.endLoop}));
}

TEST(ScriptCommandTest, ALoneEndInTheTopBlockEndsTheWalk) {
    CScript top;
    top.Add(ScriptCommandTestEnd(false));
    int index = 0;
    CScript* block = &top;
    // The end command itself is still returned, but block becomes null, since there is no block
    // around the top one. A caller has to test block before it calls through it again.
    EXPECT_EQ(top.GetNextCommand(index, block), top.GetAt(0));
    EXPECT_EQ(block, nullptr);
}

TEST(ScriptCommandTest, CountedLoopInATableLoopKeepsItsFlagAndItsCopyStandsAlone) {
    CScript top;
    CScript::CommandList list;
    list.push_back(ScriptCommandTestTableLoop(QStringLiteral("Congregations")));
    auto counted = std::make_unique<CScriptCommand>();
    counted->SetLoop(QStringLiteral("¬PLAIN COUNT¬"), {}, {}, QString(), true, false);
    // Set after SetLoop and by hand, as are the loop variable and its bounds; the checks below
    // show that insertion and copying both preserve the flag.
    counted->m_bCountedLoop = true;
    counted->EditExtra().m_strLoopVariable = QStringLiteral("i");
    counted->EditExtra().m_strLoopFrom = QStringLiteral("1");
    counted->EditExtra().m_strLoopTo = QStringLiteral("3");
    counted->EditExtra().m_strLoopStep = QStringLiteral("1");
    CScriptCommand* inner = counted.get();
    list.push_back(std::move(counted));
    // The first end closes the counted loop, the second the table loop around it.
    list.push_back(ScriptCommandTestEnd(false));
    list.push_back(ScriptCommandTestEnd(false));
    ASSERT_TRUE(top.InsertBlock(list, 0));
    // Insertion replaces the name with the table of the outer loop, so m_bCountedLoop, not the
    // name, still marks this loop as counted.
    EXPECT_EQ(inner->m_strName, QStringLiteral("Congregations"));
    EXPECT_TRUE(inner->m_bCountedLoop);

    // The copy stands outside any tree: it gets back the name given to SetLoop instead of the
    // inherited table, and it has no child block although its source has one.
    const CScriptCommand copy(*inner);
    EXPECT_EQ(copy.m_strName, QStringLiteral("¬PLAIN COUNT¬"));
    EXPECT_TRUE(copy.m_bCountedLoop);
    EXPECT_EQ(copy.Extra().m_strLoopVariable, QStringLiteral("i"));
    EXPECT_EQ(copy.Extra().m_strLoopTo, QStringLiteral("3"));
    EXPECT_EQ(copy.GetChildScriptPtr(), nullptr);
}

TEST(ScriptCommandTest, InsertBlockPlacesAtTheFrontOrTheEndAndRefusesMinusOne) {
    CScript top;
    top.Add(ScriptCommandTestText(QStringLiteral("old")));
    CScript::CommandList front;
    front.push_back(ScriptCommandTestText(QStringLiteral("a")));
    // A null entry is skipped, not stored: three entries go in and two commands arrive, which
    // makes the texts a, b, old.
    front.push_back(nullptr);
    front.push_back(ScriptCommandTestText(QStringLiteral("b")));
    ASSERT_TRUE(top.InsertBlock(front, 0));
    CScript::CommandList back;
    back.push_back(ScriptCommandTestText(QStringLiteral("z")));
    // An index equal to GetCount() is valid and appends; here it is 3.
    ASSERT_TRUE(top.InsertBlock(back, top.GetCount()));
    QStringList texts;
    for (int i = 0; i < top.GetCount(); ++i)
        texts << top.GetAt(i)->GetCommentText();
    EXPECT_EQ(texts, (QStringList{"a", "b", "old", "z"}));

    CScript::CommandList refused;
    refused.push_back(ScriptCommandTestText(QStringLiteral("no")));
    // A refused insertion changes neither side: the caller's list still owns its command, and the
    // block keeps its four.
    EXPECT_FALSE(top.InsertBlock(refused, -1));
    EXPECT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0], nullptr);
    EXPECT_EQ(top.GetCount(), 4);
}

TEST(ScriptCommandTest, FindRemoveAndGetAt) {
    CScript top;
    top.Add(ScriptCommandTestText(QStringLiteral("a")));
    CScriptCommand stranger;
    EXPECT_EQ(top.Find(&stranger), -1);
    EXPECT_EQ(top.Remove(&stranger), nullptr);
    EXPECT_EQ(top.GetCount(), 1);
    // The two ends of the range differ: an index past the last command gives null, while a
    // negative one throws.
    EXPECT_EQ(top.GetAt(1), nullptr);
    EXPECT_THROW(top.GetAt(-1), std::invalid_argument);
    CScriptCommand* first = top.GetAt(0);
    // Remove hands ownership to the caller, so the command outlives its place in the block and
    // first may still be used below.
    std::unique_ptr<CScriptCommand> taken = top.Remove(first);
    EXPECT_EQ(taken.get(), first);
    EXPECT_EQ(top.GetCount(), 0);
    EXPECT_EQ(CScript().Find(first), -1);
}

TEST(ScriptCommandTest, CopyOfEndIfClearsNot) {
    CScriptCommand endIf;
    endIf.SetEndIf();
    // A copy of an END_IF does not take this value over: 1 in the source becomes 0 in the copy. An
    // END_IF has the type SCRIPT_LOOP, told apart by m_bIf and IsBlockEnd().
    endIf.m_bNot = 1;
    const CScriptCommand copy(endIf);
    EXPECT_EQ(copy.GetType(), SCRIPT_LOOP);
    EXPECT_TRUE(copy.m_bIf);
    EXPECT_TRUE(copy.IsBlockEnd());
    EXPECT_EQ(copy.m_bNot, 0);
}

TEST(ScriptCommandTest, CopiesKeepTheMembersOfTheirType) {
    CScriptCommand font;
    font.SetFont(QStringLiteral("Arial"), 12, 4, 2, 100, QStringLiteral("p"));
    font.m_mapVariableValues.insert(QStringLiteral("v"), QStringLiteral("1"));
    // Which members a copy takes depends on the command's type. A font command has no use for
    // m_strText, so the copy leaves it empty, while the variable values and the marker are copied.
    font.m_strText = QStringLiteral("not a font member");
    font.m_pMarkerCommand = std::make_unique<CScriptCommand>();
    font.m_pMarkerCommand->SetComment(QStringLiteral("INCLUDE"));
    const CScriptCommand copy(font);
    QString name;
    quint8 size = 0, style = 0, align = 0;
    quint16 mask = 0;
    copy.GetFont(name, size, style, align, mask);
    EXPECT_EQ(name, QStringLiteral("Arial"));
    EXPECT_EQ(size, 12);
    EXPECT_EQ(style, 4);
    EXPECT_EQ(align, 2);
    EXPECT_EQ(mask, 100);
    EXPECT_EQ(copy.GetParameterText(), QStringLiteral("p"));
    EXPECT_TRUE(copy.m_strText.isEmpty());
    EXPECT_EQ(copy.m_mapVariableValues.value(QStringLiteral("v")), QStringLiteral("1"));
    ASSERT_NE(copy.m_pMarkerCommand, nullptr);
    // The marker is held by unique_ptr, so the copy needs a marker object of its own; sharing the
    // pointer would free it twice.
    EXPECT_NE(copy.m_pMarkerCommand.get(), font.m_pMarkerCommand.get());
    EXPECT_TRUE(copy.IsFromInclude());

    CScriptCommand tab;
    tab.SetTab(true, 3, 2);
    const CScriptCommand tabCopy(tab);
    // The alignment is stored from bit 29 up and the absolute flag in bit 0: alignment 2 with true
    // gives 0x40000000 + 1 = 0x40000001. The position 3 goes into m_nCount.
    EXPECT_EQ(tabCopy.m_dwTabFlags, (2u << 29) | 1u);
    EXPECT_EQ(tabCopy.m_nCount, 3);
}

// Having a marker is not enough. A comment counts when its text is just INCLUDE, as in the copy
// test above, but not with more text behind it; the field marker set here counts as well.
TEST(ScriptCommandTest, IsFromIncludeNeedsTheIncludeMarker) {
    CScriptCommand loop;
    EXPECT_FALSE(loop.IsFromInclude());
    loop.m_pMarkerCommand = std::make_unique<CScriptCommand>();
    loop.m_pMarkerCommand->SetComment(QStringLiteral("INCLUDE x"));
    EXPECT_FALSE(loop.IsFromInclude());
    loop.m_pMarkerCommand->SetField(QStringLiteral("f"), 32, QString(), QString());
    EXPECT_TRUE(loop.IsFromInclude());
}

TEST(ScriptCommandTest, PassesReadTheirRowsFromTheLoopsSharedBlocks) {
    // Rows enough to fill several blocks, one far wider than a block; a null value and an
    // empty one stay apart.
    QExplicitlySharedDataPointer<ScriptLoopRows> rows(
        new ScriptLoopRows({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    // Created at full size, so the commands are never moved while the rows are filled in.
    std::vector<CScriptCommand> passes(3000);
    // Called once to fill a row and again to check it, so the expected values need not be stored.
    const auto rowOf = [](int i) {
        return QStringList{QString::number(i),
                           i == 1500 ? QString(40000, u'w') : QStringLiteral("b%1").arg(i),
                           i % 2 ? QString() : QStringLiteral("")};
    };
    for (int i = 0; i < int(passes.size()); ++i) {
        const QStringList values = rowOf(i);
        // BeginRow is told the total characters and the number of values before any is appended.
        // Row 1500 announces 4 + 40000 + 0 = 40004 characters in 3 values. The start it returns is
        // how a pass finds its row again.
        const qint64 start = rows->BeginRow(values.join(QString()).size(), values.size());
        for (const QString& value : values)
            rows->Append(value);
        passes[size_t(i)].SetLoopRow(
            {QExplicitlySharedDataPointer<const ScriptLoopRows>(rows.data()), start});
    }
    // From here on the references held by the passes alone keep the rows alive.
    rows.reset();
    // Covers the first rows, one in the middle, the very wide row with the one right after it, and
    // the last.
    for (int i : {0, 1, 999, 1500, 1501, 2999}) {
        const ScriptValueMap* map = passes[size_t(i)].GetVariableSnapshot();
        const QStringList values = rowOf(i);
        ASSERT_EQ(map->keys(), (QStringList{"A", "B", "C"})) << i;
        EXPECT_EQ(map->value("A"), values[0]) << i;
        EXPECT_EQ(map->value("B"), values[1]) << i;
        // isEmpty() is true for null and for empty strings, so isNull() has to tell them apart:
        // odd rows hold null, even rows an empty string.
        EXPECT_EQ(map->value("C").isNull(), values[2].isNull()) << i;
        EXPECT_TRUE(map->value("C").isEmpty()) << i;
    }
}

TEST(ScriptCommandTest, CommandsMadeAndFreedInAnyOrderKeepTheirOwnMembers) {
    // Enough for many blocks; every third freed early, then as many made again.
    std::vector<std::unique_ptr<CScriptCommand>> commands;
    for (int i = 0; i < 2000; ++i) {
        commands.push_back(std::make_unique<CScriptCommand>());
        commands.back()->SetComment(QString::number(i));
    }
    // Frees the 667 commands at 0, 3, 6 up to 1998 and leaves live neighbours between the gaps.
    for (size_t i = 0; i < commands.size(); i += 3)
        commands[i].reset();
    for (size_t i = 0; i < commands.size(); i += 3) {
        commands[i] = std::make_unique<CScriptCommand>();
        commands[i]->SetText(QStringLiteral("again %1").arg(i), QString(), 0);
    }
    std::set<const CScriptCommand*> seen;
    for (size_t i = 0; i < commands.size(); ++i) {
        // insert() reports false for an address already seen, which would mean that two live
        // commands share the same memory.
        EXPECT_TRUE(seen.insert(commands[i].get()).second) << i;
        EXPECT_EQ(reinterpret_cast<quintptr>(commands[i].get()) % alignof(CScriptCommand), 0u) << i;
        // Indexes not divisible by 3 must still hold their first text: 4 gives "4", while 3 gives
        // "again 3".
        const QString expected = i % 3 ? QString::number(i) : QStringLiteral("again %1").arg(i);
        EXPECT_EQ(commands[i]->GetCommentText(), expected) << i;
    }
    // Freed backwards, then made once more from what is left.
    while (!commands.empty())
        commands.pop_back();
    auto last = std::make_unique<CScriptCommand>();
    last->SetComment(QStringLiteral("last"));
    EXPECT_EQ(last->GetCommentText(), QStringLiteral("last"));
}

TEST(ScriptCommandTest, CopiesTakeTheFieldListAndTabUnitsOfTheirSource) {
    struct Case {
        bool sourceHasExtra;
        bool targetIsLoop;
    };
    // Runs through the four combinations, so a source that never called EditExtra() is also copied
    // over a target that has loop data of its own.
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        CScriptCommand source;
        source.SetEndOfLine();
        if (c.sourceHasExtra) {
            source.EditExtra().m_strFieldList = QStringLiteral("A,B");
            source.EditExtra().m_strTabUnits = QStringLiteral("PERCENT");
        }
        CScriptCommand target;
        if (c.targetIsLoop)
            target.SetLoop(QStringLiteral("T"), {QStringLiteral("x==1")}, {}, QString(), true, false);
        target.CopyFrom(&source);
        SCOPED_TRACE(testing::Message() << c.sourceHasExtra << c.targetIsLoop);
        EXPECT_EQ(target.GetType(), SCRIPT_EOL);
        EXPECT_EQ(target.Extra().m_strFieldList, source.Extra().m_strFieldList);
        // The loop target was given one condition, so its one clause part survives the copy even
        // though the command is now an end of line.
        EXPECT_EQ(target.Extra().m_strTabUnits, source.Extra().m_strTabUnits);
        // Members the source's type does not set stay as they were.
        EXPECT_EQ(target.Extra().m_arrClauseParts.size(), c.targetIsLoop ? 1 : 0);
    }
}

} // namespace
