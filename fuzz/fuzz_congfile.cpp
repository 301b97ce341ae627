// Congregation exchange files come from other coordinators: any bytes must
// read without hanging on their counts, and what comes back keeps the rules.
#include "CongregationFileReader.h"

#include <cstdint>
#include <cstdlib>

// Builds a reader from the input bytes, walks the speaker sections it reports and aborts, which
// the fuzzer records as a crash, on the first result that breaks a rule.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const CCongregationFileReader reader = CCongregationFileReader::FromBytes(bytes);
    if (reader.GetCongregationName().size() >= CCongregationFileReader::BufferSize) std::abort();

    const int count =
        reader.ReadInt(CCongregationFileReader::CongregationSection(), QStringLiteral("NumberSpeakers"));
    int previous = 0;
    for (int k : reader.GetSpeakerSections()) {
        // Section numbers must rise strictly from 1 up to NumberSpeakers: with a count of 3,
        // sections 1 and 3 pass, while a repeated 1 or a 4 aborts.
        if (k <= previous || k > count) std::abort();
        previous = k;
        const QString section = CCongregationFileReader::SpeakerSection(k);
        if (reader.ReadString(section, QStringLiteral("Name")).size() >= CCongregationFileReader::BufferSize)
            std::abort();
        QStringList talks, favourites, bad;
        reader.ReadTalks(k, talks, favourites, bad);
        if (talks.size() != favourites.size()) std::abort();
        for (const QString& talk : talks) {
            bool whole = false;
            (void)talk.toInt(&whole);
            if (!whole) std::abort();
        }
        for (const QString& favourite : favourites)
            if (favourite != QLatin1String("0") && favourite != QLatin1String("1")) std::abort();
        // Refused talks count too: two read and one bad need NumberTalks to be at least 3. A
        // negative count is taken as 0.
        if (talks.size() + bad.size() > qMax(0, reader.ReadInt(section, QStringLiteral("NumberTalks"))))
            std::abort();
    }
    return 0;
}
