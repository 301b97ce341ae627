/*
 * Pins the binary record that a script command writes to an archive, byte for byte and by round
 * trip. Helpers store a command into a byte array and load it back, and most tests compare the
 * members on both sides. Older records are made by cutting a current one short and loading it with
 * a schema number, because their layouts are front parts of the current body. The last tests
 * damage a record and expect the archive's own exception.
 */
#include "Archive.h"
#include "ScriptCommand.h"

#include <QBuffer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// bytes is declared before the buffer and the archive because both work on it and must be
// destroyed first. The callback decides what is written, so the same helper also stores a lone
// string for use as a search pattern.
QByteArray ScriptArchiveTestStore(const std::function<void(CArchive&)>& write) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    write(ar);
    return bytes;
}

// The command is not const because Serialize both stores and loads, depending on the archive.
QByteArray ScriptArchiveTestStoreCommand(CScriptCommand& command) {
    return ScriptArchiveTestStore([&command](CArchive& ar) { command.Serialize(ar); });
}

// Reads one record; the archive must end with it.
std::unique_ptr<CScriptCommand> ScriptArchiveTestLoad(const QByteArray& bytes, quint32 schema = 0) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    // The schema has to be set before Serialize, which uses it for records without the marker.
    // Current records carry their own version, and the default 0 is enough for them.
    ar.SetObjectSchema(schema);
    auto command = std::make_unique<CScriptCommand>();
    command->Serialize(ar);
    // Bytes left over would mean that the reader skipped a field or took too small a type, which
    // comparing members could miss.
    EXPECT_TRUE(ar.AtEnd());
    return command;
}

QByteArray ScriptArchiveTestEmptyString() {
    // A string starts with ff fe ff, then its length in one byte, then two bytes for each
    // character. With length 0 nothing follows.
    return QByteArray::fromHex("fffeff00");
}

TEST(ScriptCommandArchiveTest, DefaultCommandHasItsGoldenBytes) {
    CScriptCommand command;
    const QByteArray bytes = ScriptArchiveTestStoreCommand(command);
    // The size is checked first, so a missing or added field shows up as a number before the long
    // hex comparison.
    ASSERT_EQ(bytes.size(), 138);
    // 0c is the length of FIXED_SCHEMA, 12 characters. Prefix and text take 4 + 24 = 28 bytes,
    // which puts the version byte at offset 28.
    QByteArray expected = QByteArray::fromHex("fffeff0c");
    // The added zero makes each letter a 16-bit character with the low byte first.
    for (const char c : QByteArray("FIXED_SCHEMA"))
        expected.append(c).append('\0');
    // Version 6, the one the current code writes.
    expected.append('\x06');
    expected.append(QByteArray::fromHex("0000")); // validated clauses
    expected.append(QByteArray::fromHex("00000000"
                                        "00000000"
                                        "00000000"
                                        "00000000")); // tab flags .. expressions
    // The reserved value is 1 in a new command, not 0, and is stored low byte first in four bytes.
    expected.append(QByteArray::fromHex("01000000")); // reserved
    expected.append(QByteArray(5, '\0'));             // align, count, size, style, kind
    expected.append(QByteArray::fromHex("00000000"
                                        "00")); // colour, type
    for (int i = 0; i < 3; ++i)
        expected.append(ScriptArchiveTestEmptyString());
    expected.append(QByteArray::fromHex("0000"
                                        "0000"
                                        "0000"
                                        "00000000")); // mask, talk, clauses, no range
    expected.append(ScriptArchiveTestEmptyString()).append(ScriptArchiveTestEmptyString());
    expected.append(QByteArray::fromHex("0000"));
    for (int i = 0; i < 6; ++i)
        expected.append(ScriptArchiveTestEmptyString());
    // The number of variable values, in four bytes. No entries follow it in a default command.
    expected.append(QByteArray::fromHex("00000000"));
    expected.append(ScriptArchiveTestEmptyString()).append('\0').append(ScriptArchiveTestEmptyString());
    // This is 1.0 as an eight-byte double with the low byte first, the default of m_dTabValue.
    expected.append(QByteArray::fromHex("000000000000f03f"));
    // Comparing as hex text keeps a failure readable, since the record is full of zero bytes.
    EXPECT_EQ(bytes.toHex(), expected.toHex());

    const auto loaded = ScriptArchiveTestLoad(bytes);
    // Storing the loaded command again must give the same bytes, which also covers members not
    // checked one by one.
    EXPECT_EQ(ScriptArchiveTestStoreCommand(*loaded), bytes);
    EXPECT_EQ(loaded->m_nReserved, 1);
    EXPECT_EQ(loaded->m_dTabValue, 1.0);
}

TEST(ScriptCommandArchiveTest, EveryRecordedMemberComesBack) {
    CScriptCommand command;
    // SetLoop fills the type, the name, both clause lists, the sort field and two flags. The other
    // members are set by hand below, to values that differ from the defaults.
    command.SetLoop(QStringLiteral("Home Talks"), {QStringLiteral("a==1")}, {QStringLiteral("a IS 1")},
                    QStringLiteral("Date"), true, true);
    command.m_bHasExpressions = true;
    command.m_nReserved = 7;
    command.m_nAlign = 4;
    command.m_nCount = 9;
    command.m_nSize = 200;
    command.m_nStyle = 3;
    command.m_nKind = 32;
    // The colour and the tab flags have bits set in their top byte, so a field stored in fewer
    // than 32 bits would show.
    command.m_crColour = 0x02FF8000;
    // Bits 31, 29 and 0 are set. Bits 24 to 28 stay clear because they do not survive the round
    // trip.
    command.m_dwTabFlags = 0xA0000001;
    command.m_strText = QStringLiteral("Größe ¬ \"text\"");
    command.m_wAttributeMask = 96;
    // The largest 16-bit value, which would come back as -1 if it were read as signed.
    command.m_nTalkNumber = 65535;
    // 300 characters do not fit a one-byte length, so this goes through the longer form of the
    // string length.
    command.m_strParameter = QString(300, u'p');
    command.m_strValueExpression = QStringLiteral("$x + 1");
    // Only the option flag is set, while m_bCountedLoop stays false; swapped flags would therefore
    // be noticed on loading.
    command.m_bOptionLoop = true;
    command.EditExtra().m_strLoopFrom = QStringLiteral("1");
    command.EditExtra().m_strLoopTo = QStringLiteral("2");
    command.EditExtra().m_strLoopStep = QStringLiteral("3");
    command.EditExtra().m_strLoopVariable = QStringLiteral("$v");
    command.EditExtra().m_strLoopOptions = QStringLiteral("a,b");
    command.EditExtra().m_strLoopSpare = QStringLiteral("spare");
    command.m_mapVariableValues.insert(QStringLiteral("b"), QStringLiteral("2"));
    command.m_mapVariableValues.insert(QStringLiteral("a"), QStringLiteral("1"));
    command.EditExtra().m_strFieldList = QStringLiteral("f1,f2");
    command.m_bTabMeasured = true;
    command.EditExtra().m_strTabUnits = QStringLiteral("PERCENT");
    command.m_dTabValue = 12.5;

    const auto loaded = ScriptArchiveTestLoad(ScriptArchiveTestStoreCommand(command));
    EXPECT_EQ(loaded->m_nType, SCRIPT_LOOP);
    EXPECT_EQ(loaded->m_strName, command.m_strName);
    EXPECT_EQ(loaded->Extra().m_arrClauses, command.Extra().m_arrClauses);
    EXPECT_EQ(loaded->Extra().m_arrClauseParts, command.Extra().m_arrClauseParts);
    EXPECT_EQ(loaded->Extra().m_strExtra, command.Extra().m_strExtra);
    EXPECT_TRUE(loaded->m_bAscending);
    EXPECT_TRUE(loaded->m_bNoDateRange);
    EXPECT_TRUE(loaded->m_bHasExpressions);
    EXPECT_EQ(loaded->m_nReserved, 7);
    EXPECT_EQ(loaded->m_nAlign, 4);
    EXPECT_EQ(loaded->m_nCount, 9);
    EXPECT_EQ(loaded->m_nSize, 200);
    EXPECT_EQ(loaded->m_nStyle, 3);
    EXPECT_EQ(loaded->m_nKind, 32);
    EXPECT_EQ(loaded->m_crColour, 0x02FF8000u);
    EXPECT_EQ(loaded->m_dwTabFlags, 0xA0000001u);
    EXPECT_EQ(loaded->m_strText, command.m_strText);
    EXPECT_EQ(loaded->m_wAttributeMask, 96);
    EXPECT_EQ(loaded->m_nTalkNumber, 65535);
    EXPECT_EQ(loaded->m_strParameter, command.m_strParameter);
    EXPECT_EQ(loaded->m_strValueExpression, command.m_strValueExpression);
    EXPECT_FALSE(loaded->m_bCountedLoop);
    EXPECT_TRUE(loaded->m_bOptionLoop);
    EXPECT_EQ(loaded->Extra().m_strLoopFrom, QStringLiteral("1"));
    EXPECT_EQ(loaded->Extra().m_strLoopTo, QStringLiteral("2"));
    EXPECT_EQ(loaded->Extra().m_strLoopStep, QStringLiteral("3"));
    EXPECT_EQ(loaded->Extra().m_strLoopVariable, QStringLiteral("$v"));
    EXPECT_EQ(loaded->Extra().m_strLoopOptions, QStringLiteral("a,b"));
    EXPECT_EQ(loaded->Extra().m_strLoopSpare, QStringLiteral("spare"));
    EXPECT_EQ(loaded->m_mapVariableValues, command.m_mapVariableValues);
    EXPECT_EQ(loaded->Extra().m_strFieldList, QStringLiteral("f1,f2"));
    EXPECT_TRUE(loaded->m_bTabMeasured);
    EXPECT_EQ(loaded->Extra().m_strTabUnits, QStringLiteral("PERCENT"));
    EXPECT_EQ(loaded->m_dTabValue, 12.5);
}

TEST(ScriptCommandArchiveTest, TabFlagsLoseBits24To28) {
    CScriptCommand command;
    // 0x1F000001 has bits 24 to 28 and bit 0 set. Only bit 0 is left afterwards.
    command.m_dwTabFlags = 0x1F000001;
    EXPECT_EQ(ScriptArchiveTestLoad(ScriptArchiveTestStoreCommand(command))->m_dwTabFlags, 1u);
}

TEST(ScriptCommandArchiveTest, VariablesAreWrittenInNameOrder) {
    CScriptCommand command;
    // b goes in before a, so the order in the record cannot come from the order of insertion.
    command.m_mapVariableValues.insert(QStringLiteral("b"), QStringLiteral("2"));
    command.m_mapVariableValues.insert(QStringLiteral("a"), QStringLiteral("1"));
    const QByteArray bytes = ScriptArchiveTestStoreCommand(command);
    // The explicit length 2 keeps the zero byte, so the pattern is one whole 16-bit character. The
    // letters of the marker are capitals and cannot match it.
    EXPECT_LT(bytes.indexOf(QByteArray("a\0", 2)), bytes.indexOf(QByteArray("b\0", 2)));
    const auto loaded = ScriptArchiveTestLoad(bytes);
    EXPECT_EQ(loaded->m_mapVariableValues.keys(), (QStringList{"a", "b"}));
    EXPECT_EQ(loaded->m_mapVariableValues.value(QStringLiteral("b")), QStringLiteral("2"));
}

// stored is the size given to the command before saving, read the size after loading.
struct ScriptArchiveSpacingCase {
    const char* name;
    int type;
    quint8 stored;
    quint8 read;
};

class ScriptCommandArchiveSpacingTest : public ::testing::TestWithParam<ScriptArchiveSpacingCase> {};

TEST_P(ScriptCommandArchiveSpacingTest, OldSpacingCodesBecomeTenths) {
    CScriptCommand command;
    command.m_nType = GetParam().type;
    command.m_nSize = GetParam().stored;
    // For line spacing the codes 2, 3 and 4 are multiplied by five: 3 becomes 15 tenths, one and a
    // half lines. A value such as 12 is in tenths already and stays. A font of size 3 also stays,
    // so the conversion has to look at the command type.
    EXPECT_EQ(ScriptArchiveTestLoad(ScriptArchiveTestStoreCommand(command))->m_nSize, GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScriptCommandArchiveSpacingTest,
                         ::testing::Values(ScriptArchiveSpacingCase{"Single", SCRIPT_LINESPACING, 2, 10},
                                           ScriptArchiveSpacingCase{"OneAndAHalf", SCRIPT_LINESPACING, 3, 15},
                                           ScriptArchiveSpacingCase{"Double", SCRIPT_LINESPACING, 4, 20},
                                           ScriptArchiveSpacingCase{"Tenths", SCRIPT_LINESPACING, 12, 12},
                                           ScriptArchiveSpacingCase{"FontSize", SCRIPT_FONT, 3, 3}),
                         [](const ::testing::TestParamInfo<ScriptArchiveSpacingCase>& p) {
                             return std::string(p.param.name);
                         });

// The end points, the prompt, m_bIf, m_bSqlLoop and the row count variable are not part of the
// record. All get values other than their defaults first, or the test could not tell a lost value
// from a kept one. The type and kind are recorded and must survive beside them.
TEST(ScriptCommandArchiveTest, LineEndPointsAndUnrecordedMembersComeBackAtTheirDefaults) {
    CScriptCommand command;
    command.m_nType = SCRIPT_LINE;
    command.m_nKind = 2;
    command.EditExtra().m_ptFromCell = QPoint(1, 2);
    command.EditExtra().m_ptFromOffset = QPoint(3, 4);
    command.EditExtra().m_ptToCell = QPoint(5, 6);
    command.EditExtra().m_ptToOffset = QPoint(7, 8);
    command.EditExtra().m_strPrompt = QStringLiteral("prompt");
    command.m_bIf = 1;
    command.m_bSqlLoop = 1;
    command.EditExtra().m_strRowCountVariable = QStringLiteral("n");
    const auto loaded = ScriptArchiveTestLoad(ScriptArchiveTestStoreCommand(command));
    EXPECT_EQ(loaded->m_nType, SCRIPT_LINE);
    EXPECT_EQ(loaded->m_nKind, 2);
    EXPECT_EQ(loaded->Extra().m_ptFromCell, QPoint());
    EXPECT_EQ(loaded->Extra().m_ptFromOffset, QPoint());
    EXPECT_EQ(loaded->Extra().m_ptToCell, QPoint());
    EXPECT_EQ(loaded->Extra().m_ptToOffset, QPoint());
    EXPECT_TRUE(loaded->Extra().m_strPrompt.isEmpty());
    EXPECT_EQ(loaded->m_bIf, 0);
    EXPECT_EQ(loaded->m_bSqlLoop, 0);
    EXPECT_TRUE(loaded->Extra().m_strRowCountVariable.isEmpty());
}

// A record of a full command with the marker and version byte cut off, so
// older versions can be built from its front.
QByteArray ScriptArchiveTestBody(CScriptCommand& command) {
    // 29 is the marker's 28 bytes plus the version byte. What is left starts with the validated
    // clauses.
    return ScriptArchiveTestStoreCommand(command).mid(29);
}

TEST(ScriptCommandArchiveTest, LegacySchemaTwoReadsFromTheClausesOn) {
    CScriptCommand command;
    command.SetText(QStringLiteral("hello"), QStringLiteral("param"), 1);
    command.m_strValueExpression = QStringLiteral("1+1");
    // This flag lies behind the cut made below, so it must come back false although it was set
    // here.
    command.m_bCountedLoop = true;
    command.EditExtra().m_strFieldList = QStringLiteral("f");
    const QByteArray body = ScriptArchiveTestBody(command);
    // Fields 3 to 23 of a version 2 record: everything before the value expression.
    const QByteArray expression =
        ScriptArchiveTestStore([](CArchive& ar) { ar.WriteString(QStringLiteral("1+1")); });
    // The cut is found by searching for the stored form of the value expression. 1+1 must
    // therefore occur nowhere earlier in the record, or the front part would be too short.
    const QByteArray version2 = body.left(body.indexOf(expression));
    // The body has no marker, so the schema number 2 tells the reader where to stop. The helper's
    // end check then proves that it read neither too little nor too much.
    const auto loaded = ScriptArchiveTestLoad(version2, 2);
    EXPECT_EQ(loaded->m_nType, SCRIPT_TEXT);
    EXPECT_EQ(loaded->m_strText, QStringLiteral("hello"));
    EXPECT_EQ(loaded->m_strParameter, QStringLiteral("param"));
    EXPECT_EQ(loaded->m_nKind, 1);
    EXPECT_TRUE(loaded->m_strValueExpression.isEmpty());
    EXPECT_FALSE(loaded->m_bCountedLoop);
    EXPECT_TRUE(loaded->Extra().m_strFieldList.isEmpty());
    // Fields that the old record lacks keep the values of a new command, here 1.0 and not 0.
    EXPECT_EQ(loaded->m_dTabValue, 1.0);
}

TEST(ScriptCommandArchiveTest, LegacySchemaFiveKeepsItsVariableValues) {
    CScriptCommand command;
    command.SetText(QStringLiteral("hello"), QStringLiteral("param"), 0);
    command.SetVariableValues({{QStringLiteral("Speaker"), QStringLiteral("Smith")}});
    // The field list is the first field that version 5 does not have. Its text is long and
    // distinctive so that the search below finds this place and no other.
    command.EditExtra().m_strFieldList = QStringLiteral("FieldListOnlyFromSix");
    const QByteArray body = ScriptArchiveTestBody(command);
    const QByteArray fieldList =
        ScriptArchiveTestStore([](CArchive& ar) { ar.WriteString(QStringLiteral("FieldListOnlyFromSix")); });
    // The variable values lie before the cut and are kept, while the field list and the tab fields
    // behind it are left out.
    const QByteArray version5 = body.left(body.indexOf(fieldList));
    const auto loaded = ScriptArchiveTestLoad(version5, 5);
    EXPECT_EQ(loaded->m_strText, QStringLiteral("hello"));
    ScriptValueMap values;
    loaded->GetVariableValues(values);
    EXPECT_EQ(values, (ScriptValueMap{{QStringLiteral("Speaker"), QStringLiteral("Smith")}}));
    EXPECT_TRUE(loaded->Extra().m_strFieldList.isEmpty());
}

TEST(ScriptCommandArchiveTest, AVersionAboveSixReadsAsSix) {
    CScriptCommand command;
    // The tab units are near the end of the record, so reading them back shows that the whole
    // version 6 layout was used.
    command.EditExtra().m_strTabUnits = QStringLiteral("MILLIMETRES");
    QByteArray bytes = ScriptArchiveTestStoreCommand(command);
    // Makes sure that offset 28 still is the version byte before it is overwritten.
    ASSERT_EQ(bytes[28], '\x06');
    bytes[28] = '\x09';
    EXPECT_EQ(ScriptArchiveTestLoad(bytes)->Extra().m_strTabUnits, QStringLiteral("MILLIMETRES"));
}

TEST(ScriptCommandArchiveTest, AnotherMarkerFails) {
    CScriptCommand command;
    QByteArray bytes = ScriptArchiveTestStoreCommand(command);
    // Offset 4 is the first letter, after the four bytes of string prefix. One letter in the wrong
    // case is enough to refuse the record.
    bytes[4] = 'f'; // "fIXED_SCHEMA"
    EXPECT_THROW(ScriptArchiveTestLoad(bytes), CArchiveException);
}

TEST(ScriptCommandArchiveTest, ARecordCutAnywhereFailsWithTheArchiveError) {
    CScriptCommand command;
    // The texts and the one variable make the record longer than a default one, so cuts also fall
    // inside strings and inside a map entry.
    command.SetRequires(QStringLiteral("Speaker"), QStringLiteral("Which?"), QStringLiteral("???"),
                        QStringLiteral("a,b"));
    command.m_mapVariableValues.insert(QStringLiteral("x"), QStringLiteral("y"));
    const QByteArray bytes = ScriptArchiveTestStoreCommand(command);
    // Each length from 0 up to one byte short of the full record is tried with a new buffer,
    // archive and command, so no state passes from one cut to the next.
    for (qsizetype size = 0; size < bytes.size(); ++size) {
        // Adds the length to a failure message, since the failing line is the same for each cut.
        SCOPED_TRACE(size);
        QBuffer buffer;
        buffer.setData(bytes.left(size));
        buffer.open(QIODevice::ReadOnly);
        CArchive ar(&buffer, CArchive::load);
        CScriptCommand loaded;
        EXPECT_THROW(loaded.Serialize(ar), CArchiveException);
    }
}

TEST(ScriptCommandArchiveTest, AHugeVariableCountFailsAtOnce) {
    CScriptCommand command;
    const QByteArray bytes = ScriptArchiveTestStoreCommand(command);
    // The count sits before the last four fields: 4 + 1 + 4 + 8 bytes.
    const qsizetype at = bytes.size() - 17 - 4;
    // The count claims over four billion entries, but only ten bytes follow. The reader must
    // refuse it instead of looping or reserving memory for that many.
    QByteArray damaged = bytes.left(at) + QByteArray::fromHex("ffffffff") + QByteArray(10, '\0');
    QBuffer buffer;
    buffer.setData(damaged);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    CScriptCommand loaded;
    // The exception is caught by hand because EXPECT_THROW checks only its type, and the cause
    // matters here.
    try {
        loaded.Serialize(ar);
        FAIL() << "no error";
    } catch (const CArchiveException& error) {
        // The cause must be a bad format, which tells a count that cannot be true from a record
        // that simply ran out of bytes.
        EXPECT_EQ(error.m_cause, CArchiveException::badFormat);
        EXPECT_FALSE(error.GetErrorMessage().isEmpty());
    }
}

} // namespace
