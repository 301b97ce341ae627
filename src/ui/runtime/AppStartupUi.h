#pragma once
#include "StartupUi.h"

// The start-up windows with the tip of the day.
class CAppStartupUi : public CStartupUi {
public:
    void ShowTipAtStartup() override;
};
