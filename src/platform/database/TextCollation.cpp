#include "TextCollation.h"

#include <QString>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace {

// The order's definition, for filling the table and for the texts the table cannot take.
QString primaryKey(QStringView s) {
    const QString decomposed = s.toString().normalized(QString::NormalizationForm_D);
    QString key;
    key.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (!c.isMark()) key += c;
    return key.toCaseFolded();
}

int compareByKeys(QStringView a, QStringView b) {
    const QString ka = primaryKey(a), kb = primaryKey(b);
    int r = ka.compare(kb);
    if (r == 0) r = a.toString().toCaseFolded().compare(b.toString().toCaseFolded());
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// One code point's part of both keys. Decomposition and folding go code point by
// code point, and every character canonical ordering moves is a mark, which the
// key drops: so a text's key is its code points' keys one after the other.
constexpr std::uint8_t kNoEntry = 0xFF;
struct Entry {
    std::uint8_t keyLength = kNoEntry;
    std::uint8_t foldLength = 0;
    char16_t key[5] = {};
    char16_t fold[2] = {};
};

Entry entryOf(char32_t code) {
    Entry entry;
    // A leading byte-order mark is dropped when UTF-8 is read, so it goes the long way.
    if ((code >= 0xD800 && code <= 0xDFFF) || code == 0xFEFF) return entry;
    const QString text = QString::fromUcs4(&code, 1);
    const QString key = primaryKey(text), fold = text.toCaseFolded();
    if (key.size() > qsizetype(std::size(entry.key)) || fold.size() > qsizetype(std::size(entry.fold)))
        return entry;
    entry.keyLength = std::uint8_t(key.size());
    entry.foldLength = std::uint8_t(fold.size());
    std::copy(key.utf16(), key.utf16() + key.size(), entry.key);
    std::copy(fold.utf16(), fold.utf16() + fold.size(), entry.fold);
    return entry;
}

// Filled a block of code points at a time, on first use; shared by every connection.
class EntryTable {
public:
    const Entry& at(char32_t code) {
        const std::size_t index = code / kBlockSize;
        const Block* block = m_seen[index].load(std::memory_order_acquire);
        if (!block) block = fill(index);
        return (*block)[code % kBlockSize];
    }

private:
    static constexpr char32_t kBlockSize = 256;
    static constexpr std::size_t kBlocks = 0x110000 / kBlockSize;
    using Block = std::array<Entry, kBlockSize>;

    const Block* fill(std::size_t index) {
        const std::lock_guard lock(m_mutex);
        if (!m_blocks[index]) {
            auto block = std::make_unique<Block>();
            for (char32_t i = 0; i < kBlockSize; ++i)
                (*block)[i] = entryOf(char32_t(index) * kBlockSize + i);
            m_blocks[index] = std::move(block);
            m_seen[index].store(m_blocks[index].get(), std::memory_order_release);
        }
        return m_blocks[index].get();
    }

    std::mutex m_mutex;
    std::array<std::unique_ptr<Block>, kBlocks> m_blocks;
    std::array<std::atomic<const Block*>, kBlocks> m_seen{};
};

EntryTable& table() {
    static EntryTable entries;
    return entries;
}

enum class Read { Code, End, Unusable };

// Well-formed UTF-8 only; anything else goes the long way.
class Utf8Reader {
public:
    Utf8Reader(const unsigned char* p, const unsigned char* end) : m_p(p), m_end(end) {}
    Read next(char32_t& code) {
        if (m_p == m_end) return Read::End;
        const unsigned lead = *m_p;
        if (lead < 0x80) {
            code = lead;
            ++m_p;
            return Read::Code;
        }
        unsigned low = 0x80, high = 0xBF;
        int more = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            code = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            code = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return Read::Unusable;
        }
        if (m_end - m_p <= more) return Read::Unusable;
        for (int i = 1; i <= more; ++i) {
            const unsigned next = m_p[i];
            if (next < low || next > high) return Read::Unusable;
            low = 0x80;
            high = 0xBF;
            code = (code << 6) | (next & 0x3F);
        }
        m_p += more + 1;
        return Read::Code;
    }

private:
    const unsigned char* m_p;
    const unsigned char* m_end;
};

class Utf16Reader {
public:
    explicit Utf16Reader(QStringView text) : m_text(text) {}
    Read next(char32_t& code) {
        if (m_at == m_text.size()) return Read::End;
        const char16_t unit = m_text[m_at].unicode();
        if (!QChar::isSurrogate(unit)) {
            code = unit;
            ++m_at;
            return Read::Code;
        }
        if (!QChar::isHighSurrogate(unit) || m_at + 1 == m_text.size() ||
            !QChar::isLowSurrogate(m_text[m_at + 1].unicode()))
            return Read::Unusable;
        code = QChar::surrogateToUcs4(unit, m_text[m_at + 1].unicode());
        m_at += 2;
        return Read::Code;
    }

private:
    QStringView m_text;
    qsizetype m_at = 0;
};

constexpr int kEnd = -1; // below every code unit: a text sorts before its continuations
constexpr int kUnusable = -2;

// The UTF-16 code units of a text's primary key, or of its folded form.
template <class Reader> class KeyUnits {
public:
    KeyUnits(const Reader& reader, bool folded) : m_reader(reader), m_folded(folded) {}
    int next() {
        while (m_left == 0) {
            char32_t code = 0;
            const Read read = m_reader.next(code);
            if (read != Read::Code) return read == Read::End ? kEnd : kUnusable;
            if (code < 0x80) return code >= 'A' && code <= 'Z' ? int(code) + 32 : int(code);
            const Entry& entry = table().at(code);
            if (entry.keyLength == kNoEntry) return kUnusable;
            m_units = m_folded ? entry.fold : entry.key;
            m_left = m_folded ? entry.foldLength : entry.keyLength;
        }
        --m_left;
        return *m_units++;
    }

private:
    Reader m_reader;
    bool m_folded;
    const char16_t* m_units = nullptr;
    int m_left = 0;
};

// -1, 0 or 1; kUnusable when either text needs the long way. A difference found
// before a malformed part stands: the long way reads that part the same.
template <class Reader> int compareKeys(const Reader& a, const Reader& b, bool folded) {
    KeyUnits<Reader> ka(a, folded), kb(b, folded);
    for (;;) {
        const int x = ka.next(), y = kb.next();
        if (x == kUnusable || y == kUnusable) return kUnusable;
        if (x != y) return x < y ? -1 : 1;
        if (x == kEnd) return 0;
    }
}

template <class Reader> int compareReaders(const Reader& a, const Reader& b) {
    const int r = compareKeys(a, b, false);
    return r == 0 ? compareKeys(a, b, true) : r;
}

} // namespace

int CTextCollation::Compare(QStringView a, QStringView b) {
    const int r = compareReaders(Utf16Reader(a), Utf16Reader(b));
    return r != kUnusable ? r : compareByKeys(a, b);
}

int CTextCollation::CompareUtf8(const char* a, int lengthA, const char* b, int lengthB) {
    const auto* pa = reinterpret_cast<const unsigned char*>(a);
    const auto* pb = reinterpret_cast<const unsigned char*>(b);
    // Equal bytes read alike, and so does ASCII that differs in case alone: only
    // what follows decides. Plain ASCII is settled here; from the first other
    // difference on, the table takes over at the start of its character.
    const int common = std::min(lengthA, lengthB);
    int i = 0;
    for (; i < common; ++i) {
        unsigned char ca = pa[i], cb = pb[i];
        if (ca == cb) continue;
        if (ca >= 0x80 || cb >= 0x80) break;
        if (ca >= 'A' && ca <= 'Z') ca += 32;
        if (cb >= 'A' && cb <= 'Z') cb += 32;
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (i == common) {
        if (lengthA == lengthB) return 0;
        // One more ASCII character makes the longer text the later one.
        if ((i < lengthA ? pa[i] : pb[i]) < 0x80) return i == lengthA ? -1 : 1;
    }
    const auto continues = [](const unsigned char* p, int length, int at) {
        return at < length && (p[at] & 0xC0) == 0x80;
    };
    while (i > 0 && (continues(pa, lengthA, i) || continues(pb, lengthB, i)))
        --i;
    const int r = compareReaders(Utf8Reader(pa + i, pa + lengthA), Utf8Reader(pb + i, pb + lengthB));
    if (r != kUnusable) return r;
    return compareByKeys(QString::fromUtf8(a, lengthA), QString::fromUtf8(b, lengthB));
}
