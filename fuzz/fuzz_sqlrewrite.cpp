// The rewriter of statements from report scripts, on any input: it ends in
// time (libFuzzer's -timeout catches a slow one) and never adds text.
#include "SqlRewrite.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    if (RemoveWhereClauses(text).size() > text.trimmed().size()) std::abort();
    // Only keywords change, and only their letter case.
    if (UppercaseSqlKeywords(text).size() != text.size()) std::abort();
    return 0;
}
