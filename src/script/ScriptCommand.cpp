/*
 * Holds the data of a single script command, whatever its type, and the memory it lives in. The
 * setters and getters map a type's values onto a small set of shared members, and less common
 * values go to an extra block that copies share until one of them changes it. CopyFrom rebuilds a
 * command through those accessors and adopts the finished extra block at the end. The file also
 * evaluates the numeric expressions of spacings, tabs and blank lines, owns the body and recordset
 * of a loop, and packs loop rows that become a variable map only when asked for.
 */
#include "ScriptCommand.h"

#include "Recordset.h"
#include "Script.h"
#include "ScriptParser.h"
#include "ScriptRunContext.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <optional>

namespace {
#ifdef __has_feature
#define SCRIPT_COMMAND_HAS_FEATURE(x) __has_feature(x)
#else
// An #if that calls an undefined function-like macro does not compile, so compilers without
// __has_feature get a plain 0.
#define SCRIPT_COMMAND_HAS_FEATURE(x) 0
#endif
#if defined(__SANITIZE_ADDRESS__) || SCRIPT_COMMAND_HAS_FEATURE(address_sanitizer)
// The sanitizer sees each command on its own.
constexpr bool kCommandBlocks = false;
#else
constexpr bool kCommandBlocks = true;
#endif

// A block of command slots. Each slot starts with its block, so a freed command finds it.
struct alignas(16) CommandBlock {
    CommandBlock* previous = nullptr; // among the blocks with room
    CommandBlock* next = nullptr;
    void* freed = nullptr; // freed slots, each holding the next one
    // Slots now in use; at 0 the block may be given back.
    int live = 0;
    // Slots taken from the fresh part so far. It only grows, as a freed slot returns through the
    // freed chain.
    int carved = 0;
    // Whether the block is on the list of those with room; a full block is off it and is reached
    // only through its slots.
    bool listed = false;
};

// Room for the pointer to the block. The full 16 bytes keep the command behind it on a 16-byte
// step from the start of the block.
constexpr std::size_t kCommandSlotHead = 16;
// Rounded up to a multiple of 16: a command of 200 bytes needs 216 with its head and takes 224.
constexpr std::size_t kCommandSlot = (kCommandSlotHead + sizeof(CScriptCommand) + 15) / 16 * 16;
constexpr int kCommandSlots = 200;

// The blocks with room; the first one gives the next command.
CommandBlock* CommandBlocksWithRoom = nullptr;

void ListCommandBlock(CommandBlock* block) {
    block->previous = nullptr;
    block->next = CommandBlocksWithRoom;
    if (block->next) block->next->previous = block;
    CommandBlocksWithRoom = block;
    block->listed = true;
}

void UnlistCommandBlock(CommandBlock* block) {
    // A block without a predecessor is the first of the list, so the list head has to move on
    // instead.
    if (block->previous)
        block->previous->next = block->next;
    else
        CommandBlocksWithRoom = block->next;
    if (block->next) block->next->previous = block->previous;
    block->previous = block->next = nullptr;
    block->listed = false;
}

char* CommandSlots(CommandBlock* block) {
    return reinterpret_cast<char*>(block) + sizeof(CommandBlock);
}
} // namespace

void* CScriptCommand::operator new(std::size_t size) {
    // An object of another size, such as that of a derived class, does not fit a slot. The delete
    // below must make the same test, or it would look for a slot head that is not there.
    if (!kCommandBlocks || size != sizeof(CScriptCommand)) return ::operator new(size);
    CommandBlock* block = CommandBlocksWithRoom;
    if (!block) {
        // One allocation holds the block's own data and its 200 slots; only the former is
        // constructed here.
        block = new (::operator new(sizeof(CommandBlock) + kCommandSlots * kCommandSlot)) CommandBlock;
        ListCommandBlock(block);
    }
    char* slot = nullptr;
    // Returned slots are used before fresh ones. The start of a freed slot holds the next freed
    // one, which becomes the new head of the chain.
    if (block->freed) {
        slot = static_cast<char*>(block->freed);
        std::memcpy(&block->freed, slot, sizeof(void*));
    } else {
        slot = CommandSlots(block) + std::size_t(block->carved++) * kCommandSlot;
    }
    ++block->live;
    // With no freed slot and the fresh part used up the block is full. It leaves the list so that
    // the first listed block can always serve a request.
    if (!block->freed && block->carved == kCommandSlots) UnlistCommandBlock(block);
    // While in use the slot starts with its block, which overwrites the chain link read above.
    std::memcpy(slot, &block, sizeof block);
    return slot + kCommandSlotHead;
}

void CScriptCommand::operator delete(void* pointer, std::size_t size) noexcept {
    if (!pointer) return;
    if (!kCommandBlocks || size != sizeof(CScriptCommand)) {
        ::operator delete(pointer);
        return;
    }
    char* slot = static_cast<char*>(pointer) - kCommandSlotHead;
    CommandBlock* block = nullptr;
    // The block has to be read before the next line puts the chain link in the same bytes.
    std::memcpy(&block, slot, sizeof block);
    std::memcpy(slot, &block->freed, sizeof(void*));
    block->freed = slot;
    // The last command of the block is gone. The block is taken off the list first, so that the
    // test below sees only other blocks.
    if (--block->live == 0) {
        if (block->listed) UnlistCommandBlock(block);
        // One empty block stays for the next commands when no other has room.
        if (CommandBlocksWithRoom) {
            block->~CommandBlock();
            ::operator delete(block);
            return;
        }
    }
    // Reached by a full block that has just got a slot back, and by the empty block that is kept.
    if (!block->listed) ListCommandBlock(block);
}

CScriptCommand::CScriptCommand() = default;

CScriptCommand::CScriptCommand(const CScriptCommand& source) {
    // The members start from their defaults in the class, and CopyFrom then fills in what the
    // source's type uses.
    CopyFrom(&source);
}

CScriptCommand::~CScriptCommand() {
    m_pMarkerCommand.reset();
    // Goes through DeleteRecordset so that the recordset is closed before it is destroyed.
    DeleteRecordset();
    m_pChildScript.reset();
    // A later command at this address must not inherit these messages.
    CScriptParser::ForgetCommandErrors(this);
}

// --- Setters -----------------------------------------------------------------

void CScriptCommand::SetFont(const QString& name, quint8 size, quint8 style, quint8 align, quint16 mask,
                             const QString& parameter) {
    // The setters share members between types and write only those of their own type. A member is
    // therefore meaningful only together with m_nType, and a command that changes its type keeps
    // old values in the others.
    m_nType = SCRIPT_FONT;
    m_strName = name;
    m_nSize = size;
    m_nStyle = style;
    m_nAlign = align;
    m_wAttributeMask = mask;
    m_strParameter = parameter;
}

void CScriptCommand::SetField(const QString& name, quint8 kind, const QString& parameter,
                              const QString& format) {
    m_nType = SCRIPT_FIELD;
    m_strName = name;
    m_nKind = kind;
    m_strParameter = parameter;
    m_strText = format;
}

void CScriptCommand::SetLoop(const QString& table, const QStringList& storedClauses,
                             const QStringList& validatedClauses, const QString& sortField, bool ascending,
                             bool noDateRange) {
    SetLoopHead(table, ascending, noDateRange);
    // EditExtra gives this command a block of its own first, so commands that shared the old one
    // keep their clauses. The sort field goes to m_strExtra, the member that holds the list of
    // values for a REQUIRES.
    CScriptCommandExtra& extra = EditExtra();
    extra.m_arrClauses = validatedClauses;
    extra.m_arrClauseParts = storedClauses;
    extra.m_strExtra = sortField;
}

void CScriptCommand::SetLoopHead(const QString& table, bool ascending, bool noDateRange) {
    m_nType = SCRIPT_LOOP;
    m_bBlockEnd = false;
    m_strName = table;
    m_bAscending = ascending;
    m_bNoDateRange = noDateRange;
}

void CScriptCommand::SetIf(const QString& name, const QStringList& storedClauses,
                           const QStringList& validatedClauses, quint8 negate) {
    SetIfHead(name, negate);
    CScriptCommandExtra& extra = EditExtra();
    extra.m_arrClauses = validatedClauses;
    extra.m_arrClauseParts = storedClauses;
    extra.m_strExtra.clear();
}

void CScriptCommand::SetIfHead(const QString& name, quint8 negate) {
    // An IF has the type of a loop and differs by m_bIf. Code that looks for loops by type meets
    // IFs too, which is how both get a body.
    m_nType = SCRIPT_LOOP;
    m_bIf = 1;
    m_bBlockEnd = false;
    m_strName = name;
    m_bNot = negate;
    m_bAscending = true;
    m_bNoDateRange = false;
}

void CScriptCommand::SetEndLoop() {
    // Head and end have the same type, so a test for a loop that opens a body must look at
    // m_bBlockEnd as well.
    m_nType = SCRIPT_LOOP;
    m_bBlockEnd = true;
}

void CScriptCommand::SetEndIf() {
    m_nType = SCRIPT_LOOP;
    m_bIf = 1;
    m_bNot = 0;
    m_bBlockEnd = true;
}

void CScriptCommand::SetTalkTheme(const QString& name, quint8 kind, quint16 talkNumber,
                                  const QString& parameter) {
    m_nType = SCRIPT_TALK_THEME;
    m_strName = name;
    m_nKind = kind;
    m_nTalkNumber = talkNumber;
    m_strParameter = parameter;
}

void CScriptCommand::SetRequires(const QString& name, const QString& prompt, const QString& value,
                                 const QString& values) {
    m_nType = SCRIPT_REQUIRES;
    m_strName = name;
    EditExtra().m_strPrompt = prompt;
    m_strText = value;
    EditExtra().m_strExtra = values;
}

void CScriptCommand::SetSeparator(quint8 width, quint8 style) {
    m_nType = SCRIPT_SEPARATOR;
    m_nSize = width;
    m_nStyle = style;
}

void CScriptCommand::SetLineSpacing(quint8 tenths) {
    m_nType = SCRIPT_LINESPACING;
    // Kept in tenths of a line: 15 is one and a half.
    m_nSize = tenths;
}

void CScriptCommand::SetComment(const QString& text) {
    m_nType = SCRIPT_COMMENT;
    m_strText = text;
}

void CScriptCommand::SetText(const QString& text, const QString& parameter, quint8 paragraph) {
    m_nType = SCRIPT_TEXT;
    m_strText = text;
    m_strParameter = parameter;
    m_nKind = paragraph;
}

void CScriptCommand::SetColour(quint8 target, quint32 colour) {
    m_nType = SCRIPT_COLOUR;
    m_nKind = target;
    m_crColour = colour;
}

void CScriptCommand::SetDate(quint8 kind, quint8 source, const QString& format) {
    m_nType = SCRIPT_DATE;
    // Both values share one byte: kind 3 and source 32 are kept as 35, and GetDate splits them
    // again. The kind must stay within 0 to 15 and the source must be a multiple of 16.
    m_nKind = quint8(kind | source);
    m_strText = format;
}

void CScriptCommand::SetTab(bool absolute, quint8 position, quint8 alignment) {
    m_nType = SCRIPT_TAB;
    m_nCount = position;
    // The alignment takes the top three bits, so it must be 0 to 7, and bit 0 says absolute.
    // Alignment 2 with an absolute stop gives 0x40000001.
    m_dwTabFlags = (quint32(alignment) << 29) | (absolute ? 1u : 0u);
}

void CScriptCommand::SetBlank(quint8 lines) {
    m_nType = SCRIPT_BLANK;
    m_nCount = lines;
}

void CScriptCommand::SetEndOfLine() {
    m_nType = SCRIPT_EOL;
}

void CScriptCommand::SetEndPage() {
    m_nType = SCRIPT_ENDPAGE;
}

void CScriptCommand::SetCongMeetTime(const QString& congregation, const QString& date) {
    m_nType = SCRIPT_CONG_MEET_TIME;
    m_strName = congregation;
    m_strText = date;
}

void CScriptCommand::SetAssignment(const QString& line) {
    m_nType = SCRIPT_ASSIGNMENT;
    m_strText = line;
}

// --- Getters -----------------------------------------------------------------

void CScriptCommand::GetFont(QString& name, quint8& size, quint8& style, quint8& align, quint16& mask) const {
    name = m_strName;
    size = m_nSize;
    style = m_nStyle;
    align = m_nAlign;
    mask = m_wAttributeMask;
}

void CScriptCommand::GetField(QString& name, quint8& kind, QString& parameter, QString& format) const {
    name = m_strName;
    kind = m_nKind;
    parameter = m_strParameter;
    format = m_strText;
}

void CScriptCommand::GetLoop(QString& name, QStringList& storedClauses, QStringList& validatedClauses,
                             QString& sortField, bool& ascending, bool& noDateRange) const {
    name = m_strName;
    storedClauses = Extra().m_arrClauseParts;
    validatedClauses = Extra().m_arrClauses;
    sortField = Extra().m_strExtra;
    ascending = m_bAscending;
    noDateRange = m_bNoDateRange;
}

void CScriptCommand::GetTalkTheme(QString& name, quint8& kind, quint16& talkNumber,
                                  QString& parameter) const {
    name = m_strName;
    kind = m_nKind;
    talkNumber = m_nTalkNumber;
    parameter = m_strParameter;
}

void CScriptCommand::GetRequires(QString& name, QString& prompt, QString& value, QString& values) const {
    name = m_strName;
    prompt = Extra().m_strPrompt;
    value = m_strText;
    values = Extra().m_strExtra;
}

void CScriptCommand::GetSeparator(quint8& width, quint8& style) const {
    width = m_nSize;
    style = m_nStyle;
}

void CScriptCommand::GetText(QString& text, QString& parameter, int& paragraph) const {
    text = m_strText;
    parameter = m_strParameter;
    paragraph = m_nKind;
}

void CScriptCommand::GetColour(quint8& target, quint32& colour) const {
    target = m_nKind;
    colour = m_crColour;
}

void CScriptCommand::GetDate(quint8& kind, quint8& source, QString& format) const {
    // The low four bits; the source is the upper four, left in place and not shifted down.
    kind = m_nKind & 15;
    source = m_nKind & 240;
    format = m_strText;
}

void CScriptCommand::GetCongMeetTime(QString& congregation, QString& date) const {
    congregation = m_strName;
    date = m_strText;
}

namespace {
// The integer part of a number held to what an 8-bit member can keep: -1 blank lines are
// none, never 255.
quint8 heldTo8Bits(double value) {
    // Tested first because a clamp lets NaN through, and converting NaN to an integer is
    // undefined.
    if (std::isnan(value)) return 0;
    // 3.9 gives 3, -1 gives 0 and 300 gives 255.
    return quint8(std::clamp(std::trunc(value), 0.0, 255.0));
}
} // namespace

quint8 CScriptCommand::GetLineSpacing() const {
    quint8 tenths = m_nSize;
    // The expression counts in lines while the member counts in tenths, hence the division and the
    // multiplication. The added 0.5 rounds: 1.26 lines become 13 tenths. A result of 3 lines
    // becomes 30 and is then held to 20 by the clamp below.
    if (!m_strValueExpression.isEmpty()) tenths = heldTo8Bits(EvaluateNumber(m_nSize / 10.0) * 10 + 0.5);
    return std::clamp<quint8>(tenths, 10, 20);
}

void CScriptCommand::GetTab(bool& absolute, quint8& position, quint8& alignment) const {
    absolute = m_dwTabFlags & 1;
    // A stop before the first or past the last is the nearest one, never a wrapped number.
    position = m_strValueExpression.isEmpty() ? m_nCount : heldTo8Bits(EvaluateNumber(m_nCount));
    alignment = quint8(m_dwTabFlags >> 29);
}

quint8 CScriptCommand::GetBlankCount() const {
    return m_strValueExpression.isEmpty() ? m_nCount : heldTo8Bits(EvaluateNumber(m_nCount));
}

double CScriptCommand::EvaluateNumber(double defaultValue) const {
    // Outside a run a context of our own lets the errors be recorded.
    CScriptRunContext own;
    // Filled only when no run is active. Declared after the context, so it ends before the context
    // it refers to.
    std::optional<CScriptRunScope> scope;
    if (!CScriptRunContext::Active()) scope.emplace(own);
    CScriptRunContext* run = CScriptRunContext::Active();
    // This command is the current one only during the evaluation. The earlier one is put back, so
    // a call in the middle of a run does not disturb it.
    const CScriptCommand* previous = run->m_pCurrentCommand;
    run->m_pCurrentCommand = this;
    const QString value = CScriptParser::EvaluateExpression(m_strValueExpression, m_pEvalVariables,
                                                            m_pEvalRowValues, m_pEvalTalkTitles, QString());
    run->m_pCurrentCommand = previous;
    // A failed expression, or one whose number is infinite or NaN, falls back to the stored
    // number. A tab kept at 4 stays at 4.
    if (value == QLatin1String("<ERROR>")) return defaultValue;
    const double number = CScriptParser::StringToDouble(value);
    return std::isfinite(number) ? number : defaultValue;
}

// --- Copies, blocks and links ------------------------------------------------

namespace {
// Copies share their texts, so the same buffer answers most comparisons at once.
bool CommandSameText(const QString& a, const QString& b) {
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

bool CommandSameList(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size()) return false;
    // Shared lists need no walk through their entries; only lists with different buffers are
    // compared text by text.
    if (a.constData() == b.constData()) return true;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!CommandSameText(a.at(i), b.at(i))) return false;
    return true;
}
} // namespace

bool CScriptCommandExtra::operator==(const CScriptCommandExtra& other) const {
    // AdoptExtra drops or shares a block on the strength of this comparison. A member added to the
    // block needs a line here, or a copy that differs only in that member would take over the
    // wrong value.
    return CommandSameList(m_arrClauses, other.m_arrClauses) &&
           CommandSameList(m_arrClauseParts, other.m_arrClauseParts) &&
           CommandSameText(m_strExtra, other.m_strExtra) && CommandSameText(m_strPrompt, other.m_strPrompt) &&
           CommandSameText(m_strRowCountVariable, other.m_strRowCountVariable) &&
           m_ptFromCell == other.m_ptFromCell && m_ptFromOffset == other.m_ptFromOffset &&
           m_ptToCell == other.m_ptToCell && m_ptToOffset == other.m_ptToOffset &&
           CommandSameText(m_strLoopFrom, other.m_strLoopFrom) &&
           CommandSameText(m_strLoopTo, other.m_strLoopTo) &&
           CommandSameText(m_strLoopStep, other.m_strLoopStep) &&
           CommandSameText(m_strLoopVariable, other.m_strLoopVariable) &&
           CommandSameText(m_strLoopOptions, other.m_strLoopOptions) &&
           CommandSameText(m_strLoopSpare, other.m_strLoopSpare) &&
           CommandSameText(m_strFieldList, other.m_strFieldList) &&
           CommandSameText(m_strTabUnits, other.m_strTabUnits);
}

void CScriptCommand::CopyFrom(const CScriptCommand* source) {
    // Copies what the command says, not its place or its state in a run: the body, the owner
    // script, the recordset and the variable snapshot are left alone. A caller that needs the body
    // has to copy it separately.
    if (!source || source == this) return;
    m_nReserved = source->m_nReserved;
    m_pPreviousCommand = source->m_pPreviousCommand;
    // Both links point at the same commands as the source's do, not at copies of them.
    m_pLinkedCommand = source->m_pLinkedCommand;
    m_bHasExpressions = source->m_bHasExpressions;
    m_dwTabFlags = source->m_dwTabFlags;
    // Built apart, only for the types that use it, and adopted at the end: a copy equal to its
    // source shares the source's block. Most commands have none, and their copies need none.
    std::optional<CScriptCommandExtra> built;
    const auto extra = [&]() -> CScriptCommandExtra& {
        // Starts from this command's present block, not from the source's, so each case below has
        // to set the members its type needs.
        if (!built) built.emplace(Extra());
        return *built;
    };

    QString name, parameter, format, prompt, value, values, sortField;
    QStringList stored, validated;
    quint8 size = 0, style = 0, align = 0, kind = 0;
    quint16 mask = 0, number = 0;
    bool ascending = false, noDateRange = false;
    switch (source->m_nType) {
    case SCRIPT_FONT:
        source->GetFont(name, size, style, align, mask);
        SetFont(name, size, style, align, mask, source->GetParameterText());
        break;
    case SCRIPT_FIELD:
        source->GetField(name, kind, parameter, format);
        SetField(name, kind, parameter, format);
        break;
    case SCRIPT_LOOP:
        if (source->m_bCountedLoop || source->m_bOptionLoop) {
            // Nesting gave the loop the enclosing table's name; the copy stands alone.
            m_nType = SCRIPT_LOOP;
            m_bBlockEnd = false;
            extra().m_arrClauses.clear();
            extra().m_arrClauseParts.clear();
            extra().m_strExtra.clear();
            m_bAscending = true;
            m_bNoDateRange = false;
            extra().m_strRowCountVariable = source->Extra().m_strRowCountVariable;
            extra().m_strLoopVariable = source->Extra().m_strLoopVariable;
            if (source->m_bCountedLoop) {
                m_bCountedLoop = true;
                // A fixed marker name stands in for the table's. InsertBlock gives the loop the
                // name of its enclosing loop when the copy is nested.
                m_strName = QStringLiteral("¬PLAIN COUNT¬");
                extra().m_strLoopFrom = source->Extra().m_strLoopFrom;
                extra().m_strLoopTo = source->Extra().m_strLoopTo;
                extra().m_strLoopStep = source->Extra().m_strLoopStep;
            } else {
                m_bOptionLoop = true;
                m_strName = QStringLiteral("¬OPTIONS¬");
                extra().m_strLoopOptions = source->Extra().m_strLoopOptions;
                extra().m_strLoopSpare = source->Extra().m_strLoopSpare;
            }
        } else if (source->m_bIf) {
            if (source->IsBlockEnd()) {
                SetEndIf();
            } else {
                source->GetLoop(name, stored, validated, sortField, ascending, noDateRange);
                // Only the head is set through a setter. SetIf would write through EditExtra and
                // make a block of its own, which would defeat the sharing at the end.
                SetIfHead(name, source->m_bNot);
                extra().m_arrClauses = validated;
                extra().m_arrClauseParts = stored;
                extra().m_strExtra.clear();
            }
        } else {
            if (source->IsBlockEnd()) {
                SetEndLoop();
            } else {
                source->GetLoop(name, stored, validated, sortField, ascending, noDateRange);
                SetLoopHead(name, ascending, noDateRange);
                extra().m_arrClauses = validated;
                extra().m_arrClauseParts = stored;
                extra().m_strExtra = sortField;
                m_bSqlLoop = source->m_bSqlLoop;
                m_strParameter = source->m_strParameter;
            }
            // Heads and ends of table loops both take this one.
            extra().m_strRowCountVariable = source->Extra().m_strRowCountVariable;
        }
        break;
    case SCRIPT_TALK_THEME:
        source->GetTalkTheme(name, kind, number, parameter);
        SetTalkTheme(name, kind, number, parameter);
        break;
    case SCRIPT_REQUIRES:
        source->GetRequires(name, prompt, value, values);
        // Written out instead of calling SetRequires, which would edit this command's block
        // directly.
        m_nType = SCRIPT_REQUIRES;
        m_strName = name;
        m_strText = value;
        extra().m_strPrompt = prompt;
        extra().m_strExtra = values;
        break;
    case SCRIPT_SEPARATOR:
        source->GetSeparator(size, style);
        SetSeparator(size, style);
        break;
    case SCRIPT_LINESPACING:
        // The expression goes along, but the number stored next to it is the source's evaluated
        // one. A source with 15 tenths and an expression that gives 1.2 leaves 12 in the copy,
        // which is then the copy's fallback. Tabs and blank lines are copied the same way.
        m_strValueExpression = source->m_strValueExpression;
        SetLineSpacing(source->GetLineSpacing());
        break;
    case SCRIPT_COMMENT:
        SetComment(source->GetCommentText());
        break;
    case SCRIPT_TEXT: {
        int paragraph = 0;
        source->GetText(value, parameter, paragraph);
        SetText(value, parameter, quint8(paragraph));
        break;
    }
    case SCRIPT_COLOUR: {
        quint32 colour = 0;
        source->GetColour(kind, colour);
        SetColour(kind, colour);
        break;
    }
    case SCRIPT_DATE: {
        quint8 dateSource = 0;
        source->GetDate(kind, dateSource, format);
        SetDate(kind, dateSource, format);
        break;
    }
    case SCRIPT_TAB: {
        bool absolute = false;
        quint8 position = 0, alignment = 0;
        m_strValueExpression = source->m_strValueExpression;
        source->GetTab(absolute, position, alignment);
        SetTab(absolute, position, alignment);
        break;
    }
    case SCRIPT_BLANK:
        m_strValueExpression = source->m_strValueExpression;
        SetBlank(source->GetBlankCount());
        break;
    case SCRIPT_CONG_MEET_TIME:
        source->GetCongMeetTime(name, value);
        SetCongMeetTime(name, value);
        break;
    case SCRIPT_LINE:
        m_nType = SCRIPT_LINE;
        m_nKind = source->m_nKind;
        extra().m_ptFromCell = source->Extra().m_ptFromCell;
        extra().m_ptFromOffset = source->Extra().m_ptFromOffset;
        extra().m_ptToCell = source->Extra().m_ptToCell;
        extra().m_ptToOffset = source->Extra().m_ptToOffset;
        break;
    case SCRIPT_ASSIGNMENT:
        SetAssignment(source->m_strText);
        break;
    default: // EOL, ENDPAGE and any other number: the type alone
        m_nType = source->m_nType;
        break;
    }

    if (source->m_pMarkerCommand) {
        // The marker is owned, so the copy gets one of its own. It is a full command and is copied
        // by the same function.
        if (!m_pMarkerCommand) m_pMarkerCommand = std::make_unique<CScriptCommand>();
        m_pMarkerCommand->CopyFrom(source->m_pMarkerCommand.get());
    }
    m_mapVariableValues = source->m_mapVariableValues;
    m_bTabMeasured = source->m_bTabMeasured;
    m_dTabValue = source->m_dTabValue;
    // Every type takes these two; a block that already holds them stays as it is.
    const CScriptCommandExtra& from = source->Extra();
    // Nothing was built for this type and the two texts already match, so the command keeps its
    // block, or has none, without an allocation.
    if (!built && CommandSameText(Extra().m_strFieldList, from.m_strFieldList) &&
        CommandSameText(Extra().m_strTabUnits, from.m_strTabUnits))
        return;
    // This call builds the block if no case above did, so the value moved out below exists.
    extra().m_strFieldList = from.m_strFieldList;
    extra().m_strTabUnits = from.m_strTabUnits;
    AdoptExtra(std::move(*built), source);
}

const CScriptCommandExtra& CScriptCommand::EmptyExtra() {
    // One constant object for the whole program; it must not be changed, since it answers for
    // commands without a block.
    static const CScriptCommandExtra empty;
    return empty;
}

CScriptCommandExtra& CScriptCommand::EditExtra() {
    // Copy on write: no block gets a fresh one, a shared block is duplicated, and a block held by
    // this command alone is edited in place.
    if (!m_extra)
        m_extra = std::make_shared<CScriptCommandExtra>();
    else if (m_extra.use_count() > 1)
        m_extra = std::make_shared<CScriptCommandExtra>(*m_extra);
    return *m_extra;
}

void CScriptCommand::AdoptExtra(CScriptCommandExtra&& extra, const CScriptCommand* source) {
    // The tests run from cheapest to dearest result. An equal block stays; one equal to the
    // source's is shared with it; an empty one is dropped. Otherwise the content moves into the
    // present block if nobody else holds it, and a new block is made only when others do.
    if (m_extra && extra == *m_extra) return;
    if (source && extra == source->Extra())
        m_extra = source->m_extra;
    else if (extra == EmptyExtra())
        m_extra.reset();
    else if (m_extra && m_extra.use_count() == 1)
        *m_extra = std::move(extra);
    else
        m_extra = std::make_shared<CScriptCommandExtra>(std::move(extra));
}

bool CScriptCommand::IsFromInclude() const {
    // The marker tells where the command came from. A field marker counts, and so does a comment
    // marker with the exact text "INCLUDE".
    if (!m_pMarkerCommand) return false;
    if (m_pMarkerCommand->m_nType == SCRIPT_FIELD) return true;
    return m_pMarkerCommand->m_nType == SCRIPT_COMMENT &&
           m_pMarkerCommand->m_strText == QLatin1String("INCLUDE");
}

CScript* CScriptCommand::GetChildScript() {
    if (!m_pChildScript) {
        m_pChildScript = std::make_unique<CScript>();
        // The body needs the way back to its head: GetNextCommand climbs through it at the end,
        // and InsertBlock reads the enclosing table's name from it.
        m_pChildScript->SetParentCommand(this);
    }
    return m_pChildScript.get();
}

void CScriptCommand::CollectChildCommands(QList<CScriptCommand*>& commands) const {
    // Reads the member directly, as GetChildScript would create an empty body just by being asked.
    if (!m_pChildScript) return;
    for (int i = 0; i < m_pChildScript->GetCount(); ++i) {
        CScriptCommand* command = m_pChildScript->GetAt(i);
        // Depth first: a head is followed by the contents of its body, then by its next neighbour.
        // End commands are in the list too.
        commands.append(command);
        if (command && command->m_nType == SCRIPT_LOOP && !command->m_bBlockEnd)
            command->CollectChildCommands(commands);
    }
}

void CScriptCommand::SetRecordset(std::unique_ptr<CRecordset> recordset) {
    // The old recordset is closed before the new one takes its place; a null argument only closes.
    DeleteRecordset();
    m_pRecordset = std::move(recordset);
}

void CScriptCommand::DeleteRecordset() {
    if (!m_pRecordset) return;
    m_pRecordset->Close();
    m_pRecordset.reset();
}

namespace {
// The length that marks a null value, which the row map keeps apart from an empty one.
constexpr quint32 kNullLoopValue = 0xFFFFFFFFu;
// A loop's first block is as small as its row; each next one twice the last, up to this,
// which keeps a block under the size whose freeing makes the allocator hand memory back.
constexpr qsizetype kLoopBlockCharacters = 16000;
} // namespace

qint64 ScriptLoopRows::BeginRow(qsizetype characters, qsizetype count) {
    // Two characters in front of a value hold its length, so three values with 10 characters
    // together need 16. The caller has to give the totals of the whole row beforehand.
    const qsizetype needed = characters + 2 * count;
    // A row is not split between blocks. When the last block has too little room left, the rest of
    // it stays unused.
    if (m_blocks.empty() || m_blocks.back().capacity() - m_blocks.back().size() < needed) {
        const qsizetype grown =
            m_blocks.empty() ? 0 : std::min(kLoopBlockCharacters, 2 * m_blocks.back().capacity());
        QString block;
        // A row longer than the limit still gets a block of its full size. Reserving now means the
        // resize below does not move the text.
        block.reserve(std::max(needed, grown));
        m_blocks.push_back(std::move(block));
    }
    QString& block = m_blocks.back();
    const qsizetype start = block.size();
    // The row's room is taken at once and its values written into it.
    block.resize(start + needed);
    // Append writes through these two pointers, so a row's values must go in before the next
    // BeginRow.
    m_cursor = block.data() + start;
    m_end = m_cursor + needed;
    // The block's index is in the upper 32 bits and the start in the lower: block 2 at 40 gives
    // 8589934632.
    return (qint64(m_blocks.size() - 1) << 32) | qint64(start);
}

void ScriptLoopRows::Append(const QString& value) {
    // Split into two 16-bit halves, as a character holds no more: a length of 70000 is written as
    // 1 and 4464.
    const quint32 length = value.isNull() ? kNullLoopValue : quint32(value.size());
    // Never past the room the row asked for.
    if (m_end - m_cursor < 2 + value.size()) return;
    *m_cursor++ = QChar(char16_t(length >> 16));
    *m_cursor++ = QChar(char16_t(length & 0xFFFFu));
    std::copy(value.cbegin(), value.cend(), m_cursor);
    m_cursor += value.size();
}

QString ScriptLoopRows::TakeValue(qint64& position) const {
    // Undoes the packing of BeginRow. A position outside the stored blocks gives a null text and
    // stays where it is.
    const size_t index = size_t(position >> 32);
    if (index >= m_blocks.size()) return QString();
    const QString& block = m_blocks[index];
    qsizetype at = qsizetype(position & 0xFFFFFFFF);
    if (at + 2 > block.size()) return QString();
    const quint32 length = (quint32(block.at(at).unicode()) << 16) | block.at(at + 1).unicode();
    at += 2;
    QString value;
    if (length != kNullLoopValue) {
        // The length is held to what the block still contains, so a wrong position cannot read
        // past its end.
        const qsizetype size = std::min<qsizetype>(qsizetype(length), block.size() - at);
        // An empty value is made explicitly, so that it comes back empty and not null; a null one
        // skips this branch and leaves the text as constructed.
        value = size == 0 ? QString(QLatin1String("")) : block.mid(at, size);
        at += size;
    }
    // Moved behind the value just read, so repeated calls deliver a row's values in the order they
    // were appended.
    position = (qint64(index) << 32) | qint64(at);
    return value;
}

void CScriptCommand::SetVariableSnapshot(const ScriptValueMap* values) {
    if (!values) return;
    // A command holds either a map or a packed row. Dropping the row here keeps
    // GetVariableSnapshot from replacing the new map with it.
    m_loopRow = {};
    m_mapVariableSnapshot = *values;
}

void CScriptCommand::SetLoopRow(ScriptLoopRow row) {
    // The old map would otherwise linger until the row is unpacked. The row itself stays packed,
    // so a loop pays for a map only where someone asks.
    m_mapVariableSnapshot.clear();
    m_loopRow = std::move(row);
}

ScriptValueMap* CScriptCommand::GetVariableSnapshot() {
    if (m_loopRow.rows) {
        m_mapVariableSnapshot.clear();
        // The names are kept once for the rows of a loop, and the values must have been appended
        // in that same order.
        const QStringList& names = m_loopRow.rows->Names();
        qint64 position = m_loopRow.position;
        for (qsizetype i = 0; i < names.size(); ++i)
            m_mapVariableSnapshot.insert(m_mapVariableSnapshot.cend(), names.at(i),
                                         m_loopRow.rows->TakeValue(position));
        // The row is let go once it is unpacked. A second call then returns the same map, with the
        // changes made through the pointer still in it.
        m_loopRow = {};
    }
    return &m_mapVariableSnapshot;
}
