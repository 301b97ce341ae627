/*
 * Keeps the commands of one script block, and nests a flat list of them into a tree. InsertBlock
 * puts a LOOP or IF head into the current block and the lines after it into the head's child
 * block, up to and including the end command. GetNextCommand walks that tree and relies on this
 * shape: it goes down at a head and climbs back at an end.
 */
#include "Script.h"

#include "ScriptCommand.h"

#include <stdexcept>

CScript::CScript() = default;

CScript::~CScript() {
    RemoveAll();
}

void CScript::Add(std::unique_ptr<CScriptCommand> command) {
    m_arrCommands.push_back(std::move(command));
}

void CScript::InsertAt(int index, std::unique_ptr<CScriptCommand> command) {
    // An index equal to the count is allowed and appends.
    if (index < 0 || index > GetCount()) throw std::invalid_argument("CScript::InsertAt: index out of range");
    m_arrCommands.insert(m_arrCommands.begin() + index, std::move(command));
}

std::unique_ptr<CScriptCommand> CScript::Remove(CScriptCommand* command) {
    const int index = Find(command);
    if (index < 0) return nullptr;
    // Moved out before the erase, which then removes an empty pointer and leaves the command alive
    // for the caller.
    std::unique_ptr<CScriptCommand> taken = std::move(m_arrCommands[size_t(index)]);
    m_arrCommands.erase(m_arrCommands.begin() + index);
    return taken;
}

void CScript::RemoveAll() {
    // Emptied first, so a command's destructor never sees itself still listed.
    CommandList commands;
    commands.swap(m_arrCommands);
    commands.clear();
}

int CScript::Find(const CScriptCommand* command) const {
    for (size_t i = 0; i < m_arrCommands.size(); ++i)
        if (m_arrCommands[i].get() == command) return int(i);
    return -1;
}

CScriptCommand* CScript::GetAt(int index) const {
    if (index < 0) throw std::invalid_argument("CScript::GetAt: negative index");
    return index < GetCount() ? m_arrCommands[size_t(index)].get() : nullptr;
}

CScriptCommand* CScript::GetNextCommand(int& index, CScript*& block) {
    block = this;
    if (index < 0 || index >= GetCount()) return nullptr;
    CScriptCommand* command = m_arrCommands[size_t(index)].get();
    ++index;
    if (command && command->GetType() == SCRIPT_LOOP && !command->IsBlockEnd()) {
        block = command->GetChildScriptPtr();
        index = 0;
        return block ? block->GetAt(0) : nullptr;
    }
    if (command && command->GetType() == SCRIPT_LOOP) {
        // The end is the last command of the body, so the walk goes on behind the head in the
        // block above. With the head at index 2 there, the next index is 3.
        CScriptCommand* parent = m_pParentCommand;
        if (!parent) {
            block = nullptr;
            index = 0;
            return command;
        }
        block = parent->GetOwnerScript();
        if (!block) {
            index = 0;
            return nullptr;
        }
        index = block->Find(parent) + 1;
        return block->GetAt(index);
    }
    return GetAt(index);
}

bool CScript::InsertBlock(CommandList& commands, int position) {
    if (position < 0) return false;
    if (position > GetCount()) position = GetCount();
    std::vector<CScript*> blocks{this};
    std::vector<int> positions;
    // The place for the next command in the innermost open block. The two stacks hold the open
    // blocks and, for each nested one, the index of its head.
    int p = position;
    for (std::unique_ptr<CScriptCommand>& owned : commands) {
        if (!owned) continue;
        CScriptCommand* command = owned.get();
        CScript* current = blocks.back();
        // The raw pointer stays usable after the move below, as the block then owns the same
        // command.
        command->SetOwnerScript(current);
        current->InsertAt(p, std::move(owned));
        const bool block = command->GetType() == SCRIPT_LOOP;
        if (block && (command->m_bIf || command->m_bCountedLoop || command->m_bOptionLoop)) {
            // An IF or a counted loop runs over the rows of the enclosing table.
            const CScriptCommand* parent = current->GetParentCommand();
            if (parent && parent->GetType() == SCRIPT_LOOP) command->m_strName = parent->m_strName;
        }
        if (block && !command->IsBlockEnd()) {
            positions.push_back(p);
            blocks.push_back(command->GetChildScript());
            p = 0;
        } else if (block) {
            // An unbalanced end closes nothing beyond this block.
            if (blocks.size() > 1) {
                blocks.pop_back();
                // Back behind the head: a LOOP placed at 3 sends the line after its end to 4.
                p = positions.back() + 1;
                positions.pop_back();
            } else {
                ++p;
            }
        } else {
            ++p;
        }
    }
    commands.clear();
    return true;
}
