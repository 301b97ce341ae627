#pragma once

class QWidget;

// The dialog of congregations, speakers and talk titles that the main frame opens.
class ICongregationDialogs {
public:
    virtual ~ICongregationDialogs() = default;
    // "Check for New Talks"; true when it changed [Public Talk Titles].
    virtual bool RunUpdatePublicTalks(QWidget* parent) = 0;
};
