#pragma once
#include <QString>

// The outside calendar program as the talk schedule drives it: the schedule
// writes a request file and has the bridge run the program on it. Each run
// waits for the program to end while window messages go on being dispatched,
// so the caller's timers fire meanwhile.
class ICalendarBridge {
public:
    virtual ~ICalendarBridge() = default;
    // A new empty file with a unique name in the data folder; false when none could be made.
    virtual bool GetTempIniFileName(QString& path) = 0;
    // Runs "addtocalendar" on the request. True when the program ended with
    // RESULT_ADD_CALENDAR_OK; when it ended otherwise it has said so itself,
    // when it could not be started it says nothing.
    virtual bool AddToCalendar(const QString& requestFile) = 0;
    // Runs the delete verb of the kind (0 home and away talks of the date, 1 the
    // home talk, 2 the away talk) on the request; false when the program could not
    // be started or reported a failure. Shows no message.
    virtual bool DeleteTalks(const QString& requestFile, int nKind) = 0;
};
