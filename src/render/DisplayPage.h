#pragma once
#include "ScriptRenderState.h"

#include <QList>

class CScriptCommand;

// One rendered page: the state at its top and the executed commands laid out on
// it, to be replayed. The commands belong to the executed-command list.
class CDisplayPage {
public:
    CDisplayPage();
    virtual ~CDisplayPage();
    CDisplayPage(const CDisplayPage&) = delete;
    CDisplayPage& operator=(const CDisplayPage&) = delete;

    CScriptRenderState StartState;
    // The tab pitch in force at the top of the page (unscaled device pixels); 0: the default.
    int StartTabPitch = 0;
    QList<CScriptCommand*> Commands;

    void AddCommand(CScriptCommand* command) { Commands.append(command); }
    int GetCommandCount() const { return int(Commands.size()); }
    CScriptCommand* GetCommand(int index) const;
    void RemoveAllCommands() { Commands.clear(); }
};
