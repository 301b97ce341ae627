/*
 * Starts a page with a reset state and answers null for command indexes out of range.
 */
#include "DisplayPage.h"

CDisplayPage::CDisplayPage() {
    StartState.Reset();
}

CDisplayPage::~CDisplayPage() {
    RemoveAllCommands();
}

CScriptCommand* CDisplayPage::GetCommand(int index) const {
    if (index < 0 || index >= Commands.size()) return nullptr;
    return Commands.at(index);
}
