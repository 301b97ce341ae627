// Language modules and the texts in them come from files beside the program:
// loading one and filling its texts must never fail on what they hold.
#include "StringTable.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    static CStringTable table; // English loaded once; each input adds to it
    table.LoadTsv(bytes);
    const QList<CTextInsert> inserts{QStringLiteral("text"), 42, -7, 2.675};
    (void)CStringTable::Format(QString::fromUtf8(bytes), inserts);
    (void)CStringTable::Format(QString::fromUtf8(bytes), {});
    return 0;
}
