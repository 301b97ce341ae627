// Reads outside bytes as an archive: each step takes its kind from the next
// byte, so the fuzzer reaches every reader in any order.
#include "Archive.h"

#include <QBuffer>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    try {
        while (!ar.AtEnd()) {
            switch (ar.ReadByte() % 6) {
            case 0: {
                const QString text = ar.ReadString();
                // What was read must store and load back unchanged.
                QByteArray bytes;
                QBuffer out(&bytes);
                out.open(QIODevice::WriteOnly);
                CArchive writer(&out, CArchive::store);
                writer.WriteString(text);
                out.close();
                out.open(QIODevice::ReadOnly);
                CArchive reader(&out, CArchive::load);
                if (reader.ReadString() != text || !reader.AtEnd()) std::abort();
                break;
            }
            case 1:
                ar.ReadStringArray();
                break;
            case 2:
                ar.ReadDate().ToDateTime(Qt::UTC);
                break;
            case 3:
                ar.ReadCount();
                break;
            case 4:
                ar.ReadBytes(ar.ReadDword());
                break;
            default:
                ar.ReadDouble();
                break;
            }
        }
    } catch (const CArchiveException&) {
    }
    return 0;
}
