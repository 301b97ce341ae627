// Stored texts come back from the settings, which a restored backup or a
// transfer archive may have filled with anything.
#include "ToolsLibrary.h"

#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {
CToolsLibrary& Tools() {
    static QTemporaryDir config;
    static CToolsLibrary tools;
    static const bool created = [] {
        qputenv("TESSARY_CONFIG_DIR", config.path().toUtf8());
        tools.Create();
        return true;
    }();
    (void)created;
    return tools;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString result;
    Tools().EncryptDecryptText(result, text, false);
    Tools().GetConnectionInfo(result, text);
    return 0;
}
