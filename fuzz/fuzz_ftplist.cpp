// Server folder listings, in both forms, as a hostile server might send them.
#include "FtpListParser.h"

#include <QTimeZone>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool mlsd = data[0] & 1;
    const QByteArray listing(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    static const QDateTime now(QDate(2024, 3, 9), QTime(10, 0), QTimeZone::utc());
    for (const FtpDirEntry& entry : CFtpListParser::Parse(listing, mlsd, now)) {
        if (!CFtpListParser::IsPlainName(entry.name)) __builtin_trap();
    }
    return 0;
}
