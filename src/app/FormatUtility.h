#pragma once
#include <QString>

// Date, time and talk-theme formatting for reports and scripts.
class CFormatUtility {
public:
    // User formats use strftime's percent codes. These filters never reject a
    // format: every percent sequence they do not know becomes literal text.
    static QString ValidateDateFormat(const QString& format);
    static QString ValidateTimeFormat(const QString& format);
};
