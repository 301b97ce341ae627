#pragma once
#include <memory>
#include <vector>

class CScriptCommand;

// A block of a parsed script: its commands in script order. The block owns
// them; a LOOP or IF owns the block of its body.
class CScript {
public:
    using CommandList = std::vector<std::unique_ptr<CScriptCommand>>;

    CScript();
    CScript(const CScript&) = delete;
    CScript& operator=(const CScript&) = delete;
    virtual ~CScript();

    void Add(std::unique_ptr<CScriptCommand> command);
    void InsertAt(int index, std::unique_ptr<CScriptCommand> command);
    // Places a balanced flat list of parsed commands at the position and nests
    // each LOOP's and IF's lines into its block. On success the block owns the
    // commands and the list is left empty; position -1 gives false and leaves
    // the list with the caller.
    bool InsertBlock(CommandList& commands, int position);
    // Takes the command out of the block and hands it back; null when absent.
    std::unique_ptr<CScriptCommand> Remove(CScriptCommand* command);
    // Deletes every command.
    void RemoveAll();
    // The index of the command; -1 when absent.
    int Find(const CScriptCommand* command) const;
    // Null at or past the end; a negative index throws std::invalid_argument.
    CScriptCommand* GetAt(int index) const;
    int GetCount() const { return int(m_arrCommands.size()); }
    CScriptCommand* GetParentCommand() const { return m_pParentCommand; }
    void SetParentCommand(CScriptCommand* command) { m_pParentCommand = command; }
    // The command after the one at index in depth-first script order. Leaves
    // block and index at the returned command's position; block becomes null
    // at the end of a walk.
    CScriptCommand* GetNextCommand(int& index, CScript*& block);

private:
    CScriptCommand* m_pParentCommand = nullptr;
    CommandList m_arrCommands;
};
