// The brothers and categories imports read whatever file the user picks: any
// bytes must give lines, a stop at a malformed line or a clean end, in every
// encoding and for both database languages that choose a code page.
#include "BrothersFileReader.h"
#include "CategoriesFileReader.h"
#include "TabDelimitedReader.h"

#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {
QString scratchFile() {
    static const QString path =
        QDir::temp().filePath(QStringLiteral("fuzz_tabfiles_%1.txt").arg(static_cast<qint64>(getpid())));
    return path;
}

void check(bool condition) {
    if (!condition) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        QFile file(scratchFile());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    const QHash<QString, QString> codes{{QStringLiteral("NS"), QStringLiteral("Not Specified")}};
    const QHash<QString, QString> descriptions{{QStringLiteral("Not Specified"), QStringLiteral("NS")}};
    for (int language : {0, CTabDelimitedReader::RussianLanguage}) {
        for (bool adding : {false, true}) {
            CTabDelimitedReader brothersFile(scratchFile(), language);
            if (!brothersFile.IsOpen()) return 0;
            const auto brothers = CBrothersFileReader::Read(
                brothersFile, [](const QString& name) { return name == QStringLiteral("Adam"); }, adding);
            check(brothers.line >= 0 && static_cast<size_t>(brothers.line) <= size + 1);
            for (const QString& duties : brothers.brothers)
                check(duties.size() >= CBrothersFileReader::FieldCount - 1);

            CTabDelimitedReader categoriesFile(scratchFile(), language);
            const auto categories = CCategoriesFileReader::Read(categoriesFile, codes, descriptions, adding);
            check(categories.line >= 0 && static_cast<size_t>(categories.line) <= size + 1);
            for (const auto& [code, description] : categories.categories)
                check(!code.isEmpty() && !description.isEmpty());
        }
    }
    return 0;
}
