// The contacts file is shared with other programs, which may write anything
// into it: any bytes must parse or be refused, and every card read must keep
// the bytes it came from, so that writing the cards back changes nothing.
#include "VCard.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto cards = ReadVCards(bytes);
    if (!cards) return 0;
    QByteArray joined;
    for (const CVCard& card : *cards)
        joined += card.raw;
    const auto again = ReadVCards(joined);
    if (!again || again->size() != cards->size()) std::abort();
    for (qsizetype i = 0; i < again->size(); ++i)
        if ((*again)[i].raw != (*cards)[i].raw || (*again)[i].lines.size() != (*cards)[i].lines.size())
            std::abort();
    return 0;
}
