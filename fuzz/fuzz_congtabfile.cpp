// The congregations import reads whatever file the user picks: any bytes must
// give records, a stop at a line it names or a clean end, in every encoding,
// whether replacing or adding.
#include "CongregationsTabFile.h"
#include "CongregationsTabImport.h"
#include "SortedList.h"
#include "TabDelimitedReader.h"

#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {
// The process id in the name keeps fuzzer processes running side by side from overwriting each
// other's input; within one process the same file is reused.
QString scratchFile() {
    static const QString path =
        QDir::temp().filePath(QStringLiteral("fuzz_congtabfile_%1.txt").arg(static_cast<qint64>(getpid())));
    return path;
}

void check(bool condition) {
    if (!condition) std::abort();
}
} // namespace

// Writes the input to the scratch file, then imports it up to four times, once for each pairing of
// language and adding mode, with a fresh reader and import each time beside one existing
// congregation and two known talks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        QFile file(scratchFile());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        // The file closes at the end of this block, which flushes it before a reader opens it.
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    CCongregationRecord north;
    north.Congregation = QStringLiteral("North");
    north.Speakers.push_back(std::make_unique<CCongregationSpeakerRecord>());
    north.Speakers.back()->Speaker = QStringLiteral("Ann");
    const QSet<QString> knownTalks{QStringLiteral("12"), QStringLiteral("34")};
    for (int language : {0, CTabDelimitedReader::RussianLanguage})
        for (bool adding : {false, true}) {
            CTabDelimitedReader reader(scratchFile(), language);
            if (!reader.IsOpen()) return 0;
            CCongregationsTabImport import(adding, {&north}, knownTalks);
            if (!import.Read(reader)) {
                check(import.GetStatus() != CCongregationsTabImport::Status::Read);
                // A failed import must name a line from 1 up to the byte count, so an empty input
                // may not fail at all.
                check(import.GetLine() >= 1 && static_cast<size_t>(import.GetLine()) <= size);
                continue;
            }
            for (const auto& [name, record] : import.Congregations()) {
                check(name == record->Congregation.toCaseFolded());
                // When adding, a record not marked new must be North, the only existing
                // congregation given.
                check(!adding || record->NewCongregation || CSortedList::Equal(name, north.Congregation));
                for (const auto& speaker : record->Speakers) {
                    check(speaker->Talks.size() == speaker->Favourites.size());
                    for (const QString& talk : speaker->Talks)
                        check(knownTalks.contains(talk));
                }
            }
        }
    return 0;
}
