// Reads outside bytes as the commands of a custom report file: a 32-bit count
// and that many command records, first as records with their marker, then as
// records of the oldest schema, which carry none.
#include "Archive.h"
#include "ScriptCommand.h"

#include <QBuffer>
#include <cstdint>
#include <cstdlib>

namespace {
void readCommands(const QByteArray& bytes, quint32 schema) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    ar.SetObjectSchema(schema);
    try {
        const quint32 count = ar.ReadDword();
        for (quint32 i = 0; i < count; ++i) {
            CScriptCommand command;
            command.Serialize(ar);
            // What was read must store and load back unchanged.
            QByteArray stored;
            QBuffer out(&stored);
            out.open(QIODevice::WriteOnly);
            CArchive writer(&out, CArchive::store);
            command.Serialize(writer);
            out.close();
            out.open(QIODevice::ReadOnly);
            CArchive reader(&out, CArchive::load);
            CScriptCommand again;
            again.Serialize(reader);
            if (!reader.AtEnd() || again.m_strName != command.m_strName ||
                again.m_mapVariableValues != command.m_mapVariableValues || again.m_nType != command.m_nType)
                std::abort();
        }
    } catch (const CArchiveException&) {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    readCommands(bytes, 0);
    readCommands(bytes, 2);
    return 0;
}
