// The brothers, categories, talk titles and home and away talks imports read whatever file the user picks:
// any bytes must give lines, a stop at a malformed line or a clean end, in every encoding and for both
// database languages that choose a code page.
#include "BrothersFileReader.h"
#include "CategoriesFileReader.h"
#include "HomeAwayTalksImport.h"
#include "TabDelimitedReader.h"
#include "TalkTitlesFileReader.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {
QString scratchFile() {
    // The process id keeps fuzzers running side by side from overwriting each other's file. The
    // path stays the same within one process, so each input replaces the last.
    static const QString path =
        QDir::temp().filePath(QStringLiteral("fuzz_tabfiles_%1.txt").arg(static_cast<qint64>(getpid())));
    return path;
}

// Aborts by itself instead of using assert, which disappears when NDEBUG is defined.
void check(bool condition) {
    if (!condition) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        // The inner block closes the file, so all bytes are written out before a reader opens the
        // same path.
        QFile file(scratchFile());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    // The two maps mirror each other, code to description and back, so a category can be looked up
    // from either side.
    const QHash<QString, QString> codes{{QStringLiteral("NS"), QStringLiteral("Not Specified")}};
    const QHash<QString, QString> descriptions{{QStringLiteral("Not Specified"), QStringLiteral("NS")}};
    for (int language : {0, CTabDelimitedReader::RussianLanguage}) {
        for (bool adding : {false, true}) {
            // Each import gets a reader of its own, because reading moves through the file and the
            // next import must start at the top.
            CTabDelimitedReader brothersFile(scratchFile(), language);
            if (!brothersFile.IsOpen()) return 0;
            const auto brothers = CBrothersFileReader::Read(
                brothersFile, [](const QString& name) { return name == QStringLiteral("Adam"); }, adding);
            // A file of n bytes holds at most n line ends and so at most n + 1 lines: 3 bytes
            // allow a count up to 4.
            check(brothers.line >= 0 && static_cast<size_t>(brothers.line) <= size + 1);
            for (const QString& duties : brothers.brothers)
                check(duties.size() >= CBrothersFileReader::FieldCount - 1);

            CTabDelimitedReader categoriesFile(scratchFile(), language);
            const auto categories = CCategoriesFileReader::Read(categoriesFile, codes, descriptions, adding);
            check(categories.line >= 0 && static_cast<size_t>(categories.line) <= size + 1);
            for (const auto& [code, description] : categories.categories)
                check(!code.isEmpty() && !description.isEmpty());

            CTabDelimitedReader talksFile(scratchFile(), language);
            const auto talks = CTalkTitlesFileReader::Read(talksFile, codes, adding,
                                                           [](int number) { return number == 12; });
            check(talks.line >= 0 && static_cast<size_t>(talks.line) <= size + 1);
            QSet<int> numbers;
            for (const auto& talk : talks.talks) {
                // A talk number may be handed on once per read, even when the file repeats it, and
                // each talk must have a category.
                check(!numbers.contains(talk->TalkNumber) && !talk->Category.isEmpty());
                numbers.insert(talk->TalkNumber);
            }

            CTabDelimitedReader scheduleFile(scratchFile(), language);
            const QSet<QDate> loaded{QDate(2024, 3, 10)};
            // The first argument is the opposite of adding. The loaded date, 10 March 2024, stands
            // for one that already has a row.
            CHomeAwayTalksImport schedule(!adding, loaded, {QStringLiteral("12"), QStringLiteral("9999")},
                                          QStringLiteral("***** END OF HOME TALKS *****"));
            if (!schedule.Read(scheduleFile)) {
                check(schedule.GetStatus() != CHomeAwayTalksImport::Status::Read);
                check(schedule.GetLine() >= 1 && static_cast<size_t>(schedule.GetLine()) <= size + 1);
            }
            // Checked after a failed read too, since entries gathered before the stop must also be
            // sound.
            for (const auto& [date, entry] : schedule.Entries()) {
                check(date.isValid() && entry->Date.date() == date);
                // An entry may go without a new home row only when adding to a date that is
                // already loaded.
                check(entry->InsertHomeRow || (adding && loaded.contains(date)));
                for (const auto& away : entry->AwayTalks)
                    check(away->Date.date() == date);
            }
        }
    }
    return 0;
}
