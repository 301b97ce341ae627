// Imports read whatever file the user picks: any bytes must read as lines
// without a crash, in every encoding the byte-order mark can choose.
#include "TextFileRead.h"

#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {
QString scratchFile() {
    static const QString path =
        QDir::temp().filePath(QStringLiteral("fuzz_textfile_%1.txt").arg(static_cast<qint64>(getpid())));
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        QFile file(scratchFile());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    for (unsigned codePage : {0u, 1251u}) {
        CTextFileRead reader(scratchFile());
        if (!reader.IsOpen()) return 0;
        reader.SetCodePage(codePage);
        QString line;
        size_t lines = 0;
        while (reader.ReadLine(line)) {
            // Every line but the last is ended by at least one byte.
            if (++lines > size + 1) std::abort();
        }
        if (!reader.Eof()) std::abort();
    }
    return 0;
}
