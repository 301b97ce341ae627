// Talk-title update files come from the update site: any bytes must read without
// harm, and every talk handed on must carry a number from 1 and a valid date, and
// only updates past the last one applied.
#include "TalkUpdateFile.h"

#include <cstdint>
#include <cstdlib>
#include <tinyxml2.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    document.Parse(reinterpret_cast<const char*>(data), size);
    const auto parse = [](const QString& text) { return QDateTime::fromString(text.trimmed(), Qt::ISODate); };
    int talks = 0;
    int updatesCount = -1;
    const bool read = CTalkUpdateFile::Read(
        document, 5, parse,
        [&talks](const TalkUpdateEntry& entry) {
            if (!entry.Date.isValid() || entry.Number < 1) std::abort();
            ++talks;
        },
        updatesCount);
    if (!read && (talks != 0 || updatesCount != -1)) std::abort();

    // The same talks again with every update counted as new.
    int all = 0;
    int again = -1;
    CTalkUpdateFile::Read(
        document, INT32_MIN, parse, [&all](const TalkUpdateEntry&) { ++all; }, again);
    if (all < talks) std::abort();
    return 0;
}
