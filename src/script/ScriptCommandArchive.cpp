/*
 * Saves a script command to a binary archive and reads it back, with Store and Load walking the
 * same fields in the same order. No field names are written, so the order and byte width of the
 * fields are the format itself. Store writes the newest layout, led by a marker and a version
 * byte. Load takes the version from the archive or from that header and reads the later fields
 * only when the version has them.
 */
#include "ScriptCommand.h"

#include "Archive.h"

#include <QIODevice>

namespace {
const QString kSchemaMarker = QStringLiteral("FIXED_SCHEMA");
// Raise this when Store gains a field, and read that field in Load under a matching version test,
// so that files written earlier still load.
constexpr quint8 kSchemaVersion = 6;
// Bits the tab flags never keep.
constexpr quint32 kTabFlagsCleared = 0x1F000000;

// One byte per flag, while the flags near the front of the record take four through WriteDword;
// Load has to keep the two widths apart.
void writeFlag(CArchive& ar, bool value) {
    ar.WriteByte(value ? 1 : 0);
}

bool readFlag(CArchive& ar) {
    return ar.ReadByte() != 0;
}

// Every pair of texts takes at least two bytes, which bounds a believable count.
void requirePairs(const CArchive& ar, quint32 count) {
    const QIODevice* device = ar.GetFile();
    if (device->isSequential()) return; // the reads themselves find the end
    const qint64 left = qMax<qint64>(0, device->size() - device->pos());
    // The product is taken in 64 bits, since a count of 0x80000000 doubled in 32 bits would wrap
    // to 0 and pass. With 19 bytes left a count of 10 is refused, with 20 it is let through.
    if (quint64(count) * 2 > quint64(left))
        throw CArchiveException(CArchiveException::badFormat,
                                QStringLiteral("The file is damaged: it gives %1 as the size of a list, "
                                               "but only %2 bytes follow.")
                                    .arg(count)
                                    .arg(left));
}
} // namespace

void CScriptCommand::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        Store(ar);
    else
        Load(ar);
}

void CScriptCommand::Store(CArchive& ar) const {
    ar.WriteString(kSchemaMarker);
    ar.WriteByte(kSchemaVersion);
    ar.WriteStringArray(Extra().m_arrClauses);
    ar.WriteDword(m_dwTabFlags);
    ar.WriteDword(m_bBlockEnd ? 1 : 0);
    ar.WriteDword(m_bAscending ? 1 : 0);
    ar.WriteDword(m_bHasExpressions ? 1 : 0);
    ar.WriteInt32(m_nReserved);
    ar.WriteByte(m_nAlign);
    ar.WriteByte(m_nCount);
    ar.WriteByte(m_nSize);
    ar.WriteByte(m_nStyle);
    ar.WriteByte(m_nKind);
    ar.WriteDword(m_crColour);
    // Only the low byte is kept, so a type must stay within 0 to 255 to come back unchanged.
    ar.WriteByte(quint8(m_nType & 0xFF));
    ar.WriteString(m_strName);
    ar.WriteString(Extra().m_strExtra);
    ar.WriteString(m_strText);
    ar.WriteWord(m_wAttributeMask);
    ar.WriteWord(m_nTalkNumber);
    ar.WriteStringArray(Extra().m_arrClauseParts);
    ar.WriteDword(m_bNoDateRange ? 1 : 0);
    ar.WriteString(m_strParameter);
    ar.WriteString(m_strValueExpression);
    writeFlag(ar, m_bCountedLoop);
    writeFlag(ar, m_bOptionLoop);
    ar.WriteString(Extra().m_strLoopFrom);
    ar.WriteString(Extra().m_strLoopTo);
    ar.WriteString(Extra().m_strLoopStep);
    ar.WriteString(Extra().m_strLoopVariable);
    ar.WriteString(Extra().m_strLoopOptions);
    ar.WriteString(Extra().m_strLoopSpare);
    ar.WriteDword(quint32(m_mapVariableValues.size()));
    for (auto it = m_mapVariableValues.cbegin(); it != m_mapVariableValues.cend(); ++it) {
        ar.WriteString(it.key());
        ar.WriteString(it.value());
    }
    ar.WriteString(Extra().m_strFieldList);
    writeFlag(ar, m_bTabMeasured);
    ar.WriteString(Extra().m_strTabUnits);
    ar.WriteDouble(m_dTabValue);
}

void CScriptCommand::Load(CArchive& ar) {
    // A schema of 0 means the version stands in the record itself, behind the marker; for another
    // schema number no marker is read and the fields begin at once.
    int version = int(ar.GetObjectSchema());
    if (version == 0) {
        if (ar.ReadString() != kSchemaMarker)
            throw CArchiveException(
                CArchiveException::badFormat,
                QStringLiteral("The file is damaged: a script command lacks its marker."));
        version = ar.ReadByte();
    }
    EditExtra().m_arrClauses = ar.ReadStringArray();
    // Cleared on reading only: 0x1F000001 in a file becomes 0x00000001 in memory.
    m_dwTabFlags = ar.ReadDword() & ~kTabFlagsCleared;
    m_bBlockEnd = ar.ReadDword() != 0;
    m_bAscending = ar.ReadDword() != 0;
    m_bHasExpressions = ar.ReadDword() != 0;
    m_nReserved = ar.ReadInt32();
    m_nAlign = ar.ReadByte();
    m_nCount = ar.ReadByte();
    // For a line spacing command this may be an old code, converted at the end of Load: 2 becomes
    // 10, 3 becomes 15 and 4 becomes 20. The results lie outside 2 to 4, so saving and loading
    // again leaves them alone.
    m_nSize = ar.ReadByte();
    m_nStyle = ar.ReadByte();
    m_nKind = ar.ReadByte();
    m_crColour = ar.ReadDword();
    m_nType = ar.ReadByte();
    m_strName = ar.ReadString();
    EditExtra().m_strExtra = ar.ReadString();
    m_strText = ar.ReadString();
    m_wAttributeMask = ar.ReadWord();
    m_nTalkNumber = ar.ReadWord();
    EditExtra().m_arrClauseParts = ar.ReadStringArray();
    m_bNoDateRange = ar.ReadDword() != 0;
    if (version >= 2) m_strParameter = ar.ReadString();
    if (version >= 3)
        m_strValueExpression = ar.ReadString();
    else
        m_strValueExpression.clear();
    if (version >= 4) {
        m_bCountedLoop = readFlag(ar);
        m_bOptionLoop = readFlag(ar);
        EditExtra().m_strLoopFrom = ar.ReadString();
        EditExtra().m_strLoopTo = ar.ReadString();
        EditExtra().m_strLoopStep = ar.ReadString();
        EditExtra().m_strLoopVariable = ar.ReadString();
        EditExtra().m_strLoopOptions = ar.ReadString();
        EditExtra().m_strLoopSpare = ar.ReadString();
    } else {
        // A command read from a version below 4 must not keep loop settings it held before the
        // load.
        m_bCountedLoop = m_bOptionLoop = false;
        EditExtra().m_strLoopFrom.clear();
        EditExtra().m_strLoopTo.clear();
        EditExtra().m_strLoopStep.clear();
        EditExtra().m_strLoopVariable.clear();
        EditExtra().m_strLoopOptions.clear();
        EditExtra().m_strLoopSpare.clear();
    }
    if (version >= 5) {
        m_mapVariableValues.clear();
        const quint32 count = ar.ReadDword();
        requirePairs(ar, count);
        // Nothing is reserved from the count: each pair is read, and its bytes
        // checked, before the next.
        for (quint32 i = 0; i < count; ++i) {
            // The name is read in its own statement because C++ leaves the order of evaluating
            // call arguments open, and the key comes first in the file.
            const QString name = ar.ReadString();
            m_mapVariableValues.insert(name, ar.ReadString());
        }
    }
    if (version >= 6) {
        EditExtra().m_strFieldList = ar.ReadString();
        m_bTabMeasured = readFlag(ar);
        EditExtra().m_strTabUnits = ar.ReadString();
        m_dTabValue = ar.ReadDouble();
    }
    // Older files hold the spacing as a code: 2 single, 3 one-and-a-half, 4 double.
    if (m_nType == SCRIPT_LINESPACING && m_nSize >= 2 && m_nSize <= 4)
        m_nSize = quint8((m_nSize - 2) * 5 + 10);
}
