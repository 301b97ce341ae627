#pragma once
#include <QString>

// The user's application-data location: the parent of the default data folder
// and the home of the calendar program's log. TESSARY_APPDATA_DIR moves it.
QString UserApplicationDataFolder();
// The calendar program's log, which its failures are told to look in.
QString CalendarProgramLogPath();
