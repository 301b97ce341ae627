// The Access dialect translator and the text matching it relies on, on any input.
#include "AccessSqlTranslator.h"
#include "SqlFunctionRegistry.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const CAccessSqlStatement st = CAccessSqlTranslator::Translate(text);
    if (st.ok() == !st.error.isEmpty()) std::abort();
    if (!st.ok() && st.errorState.isEmpty()) std::abort();
    CAccessSqlTranslator::ParseDateLiteral(text);

    // The first line is a LIKE pattern for the rest; the ordering must be symmetric.
    const qsizetype split = text.indexOf(QLatin1Char('\n'));
    if (split >= 0) {
        const QStringView pattern = QStringView(text).left(split);
        const QStringView rest = QStringView(text).mid(split + 1);
        CSqlFunctionRegistry::Like(pattern, rest, QLatin1Char('\\'));
        if (CSqlFunctionRegistry::CompareText(pattern, rest) !=
            -CSqlFunctionRegistry::CompareText(rest, pattern))
            std::abort();
    }
    return 0;
}
