#pragma once
#include <QString>

// One row of [Brothers]: a local brother and the ten duties he may take.
struct CBrotherRecord {
    int nBrotherID = 0;
    QString strBrotherName;
    bool bChairman = false;
    bool bReader = false;
    bool bConductorWT = false;
    bool bInterpreter = false;
    bool bHospitality = false;
    bool bMiscellaneous = false;
    bool bMiscellaneous2 = false;
    bool bMiscellaneous3 = false;
    bool bHost = false;
    bool bCoHost = false;
};
