// The calendar store is read back by the calendar program and may have been
// edited by hand: any bytes must parse or be refused, and what was read must
// write out and read back the same.
#include "ICalendar.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto calendar = ReadICalendar(bytes);
    if (!calendar) return 0;
    const auto again = ReadICalendar(WriteICalendar(*calendar));
    if (!again || again->events.size() != calendar->events.size()) std::abort();
    for (qsizetype i = 0; i < again->events.size(); ++i)
        if (again->events[i].start != calendar->events[i].start ||
            again->events[i].reminderMinutes != calendar->events[i].reminderMinutes)
            std::abort();
    return 0;
}
