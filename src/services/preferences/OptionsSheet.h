#pragma once
#include "MFCPropertySheet.h"

class CLumevoApp;
class COptionsGeneralPage;

// The preferences sheet, without an Apply button.
class COptionsSheet : public CMFCPropertySheet {
    Q_OBJECT
public:
    COptionsSheet(CLumevoApp& app, const QString& caption, QWidget* parent = nullptr, int selectPage = 0);

    int GetBackgroundMode() const;
    QString GetCustomBackground() const;
    // The sheet ended because a new data folder was saved: the program must restart.
    bool IsRestartRequested() const { return m_restartRequested; }
    COptionsGeneralPage* GeneralPage() const { return m_general; }

private:
    COptionsGeneralPage* m_general;
    bool m_restartRequested = false;
};
