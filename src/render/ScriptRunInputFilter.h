#pragma once
#include "InputBlocker.h"

class CScriptRenderCore;

// While a script runs and dispatches events, the user's input to the program's
// windows is swallowed, so that a click cannot start other work under the run;
// a press of Escape asks the run to stop.
class CScriptRunInputFilter : public CInputBlocker {
public:
    explicit CScriptRunInputFilter(CScriptRenderCore& core) : m_core(core) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CScriptRenderCore& m_core;
};
