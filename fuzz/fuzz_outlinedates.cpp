// "OutlineDates.ini" is a support file that may be damaged: any bytes must give
// only real dates for talk numbers in range.
#include "OutlineDatesFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const CIniFile file = CIniFile::FromBytes(bytes);
    int previous = 0;
    for (const COutlineDateEntry& entry :
         COutlineDatesFile::ReadSection(file, QStringLiteral("OutlineDates-ENG"))) {
        if (entry.talkNumber <= previous || entry.talkNumber > COutlineDatesFile::MaxTalkNumber) std::abort();
        if (!entry.date.isValid() || entry.date.year() < 100 || entry.date.year() > 9999) std::abort();
        previous = entry.talkNumber;
    }
    const QDate date = COutlineDatesFile::ScanDate(QString::fromUtf8(bytes));
    if (date.isValid() && (date.year() < 100 || date.year() > 9999)) std::abort();
    return 0;
}
