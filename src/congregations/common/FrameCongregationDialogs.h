#pragma once
#include "CongregationDialogs.h"

// The dialogs of congregations, speakers and talk titles as the main frame opens them.
class CFrameCongregationDialogs : public ICongregationDialogs {
public:
    bool RunUpdatePublicTalks(QWidget* parent) override;
};
