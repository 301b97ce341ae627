#pragma once
#include "UpdateService.h"

class CLumevoApp;

// The main frame's Check for Updates and help documentation commands.
class CFrameUpdateService : public IUpdateService {
public:
    explicit CFrameUpdateService(CLumevoApp& app) : m_app(app) {}

    void OnCheckForUpdates(IUpdateFrame& frame) override;
    void OnUseLocalHelp(IUpdateFrame& frame) override;

private:
    CLumevoApp& m_app;
};
