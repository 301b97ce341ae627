// Meeting-time changes texts come from congregation exchange files and imports:
// any text must parse or be refused, and what parses must survive encoding.
#include "TimeChanges.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TimeChangesRecord rec;
    if (!ParseTimeChanges(text, rec)) return 0;
    if (rec.ChangeCount < 2 || rec.ChangeCount > TimeChangesRecord::MaxChanges) std::abort();

    QString encoded;
    EncodeTimeChanges(rec, encoded);
    TimeChangesRecord again;
    if (rec.ValidFrom.isValid()) {
        if (!ParseTimeChanges(encoded, again)) std::abort();
        if (again.BaseTime != rec.BaseTime || again.ValidFrom != rec.ValidFrom ||
            again.ChangeCount != rec.ChangeCount)
            std::abort();
        for (int i = 0; i < rec.ChangeCount; ++i)
            if (again.Months[i] != rec.Months[i] || again.Times[i] != rec.Times[i]) std::abort();
    }

    // Rolled forward to a late moment, the schedule still writes a valid text.
    TimeChangesRecord rolled;
    if (GetTimeChangeInForce(text, QDateTime(QDate(2100, 1, 1), QTime(0, 0)), rolled)) {
        EncodeTimeChanges(rolled, encoded);
        TimeChangesRecord back;
        if (!ParseTimeChanges(encoded, back)) std::abort();
        (void)FormatTimeOfDay(rolled.BaseTime);
    }
    return 0;
}
