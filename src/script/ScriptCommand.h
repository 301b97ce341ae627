#pragma once
#include "ScriptTableRef.h"
#include "TalkThemes.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QSharedData>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <memory>
#include <vector>

class CArchive;
class CRecordset;
class CScript;

// The command types; report files store these numbers.
enum ScriptCommandType : int {
    SCRIPT_FONT = 0,
    SCRIPT_FIELD = 1,
    SCRIPT_LOOP = 2, // also IF, END_LOOP, END_IF, LOOP SQL, counted and option LOOP
    SCRIPT_TALK_THEME = 3,
    SCRIPT_REQUIRES = 4,
    SCRIPT_SEPARATOR = 5,
    SCRIPT_LINESPACING = 6,
    SCRIPT_COMMENT = 7,
    SCRIPT_TEXT = 8,
    SCRIPT_COLOUR = 9,
    SCRIPT_DATE = 10,
    SCRIPT_TAB = 11,
    SCRIPT_BLANK = 12,
    SCRIPT_EOL = 13,
    SCRIPT_ENDPAGE = 14,
    SCRIPT_CONG_MEET_TIME = 15,
    SCRIPT_LINE = 16,
    SCRIPT_ASSIGNMENT = 17,
};

using ScriptValueMap = QMap<QString, QString>;

// A table loop's rows as its passes keep them: the loop's field names in map order, and
// every row's values in that order packed into blocks the loop fills one after another,
// each value after its length in two characters; so a pass holds no block of its own
// however wide the table is, only where its row starts.
class ScriptLoopRows : public QSharedData {
public:
    explicit ScriptLoopRows(QStringList names) : m_names(std::move(names)) {}
    const QStringList& Names() const { return m_names; }
    // Makes room for a row of values of that many characters in all, count of them, and
    // returns where the row starts; its values are appended next, and fill that room.
    qint64 BeginRow(qsizetype characters, qsizetype count);
    void Append(const QString& value);
    // The value at position, which moves past it.
    QString TakeValue(qint64& position) const;

private:
    QStringList m_names;
    // Each block is filled up to the room reserved for it, so none ever moves.
    std::vector<QString> m_blocks;
    // Where the row being written goes on, and where its room ends.
    QChar* m_cursor = nullptr;
    QChar* m_end = nullptr;
};

// A pass's row: the loop's rows and where this one starts in them.
struct ScriptLoopRow {
    QExplicitlySharedDataPointer<const ScriptLoopRows> rows;
    qint64 position = 0;
};

// The members only some types use, kept apart: a command that has none holds no block,
// and a copy that would hold the same as its source shares the source's.
struct CScriptCommandExtra {
    QStringList m_arrClauses;
    QStringList m_arrClauseParts;
    QString m_strExtra;
    QString m_strPrompt;
    QString m_strRowCountVariable;
    QPoint m_ptFromCell;
    QPoint m_ptFromOffset;
    QPoint m_ptToCell;
    QPoint m_ptToOffset;
    QString m_strLoopFrom;
    QString m_strLoopTo;
    QString m_strLoopStep;
    QString m_strLoopVariable;
    QString m_strLoopOptions;
    QString m_strLoopSpare;
    QString m_strFieldList;
    QString m_strTabUnits;

    bool operator==(const CScriptCommandExtra& other) const;
};

// One script line turned into data: its type and the members that type uses.
// A LOOP or IF owns the child block that holds its lines up to its END.
class CScriptCommand {
public:
    CScriptCommand();
    // Default members, then CopyFrom.
    CScriptCommand(const CScriptCommand& source);
    CScriptCommand& operator=(const CScriptCommand&) = delete;
    ~CScriptCommand();

    // A run makes and frees commands by the ten thousand: they are cut from blocks of many, and
    // a block goes back once its commands have all gone. Like the error records, commands are
    // made and freed on one thread.
    static void* operator new(std::size_t size);
    static void operator delete(void* pointer, std::size_t size) noexcept;

    // --- Setters: each sets the type and the members it names ------------
    void SetFont(const QString& name, quint8 size, quint8 style, quint8 align, quint16 mask,
                 const QString& parameter);
    void SetField(const QString& name, quint8 kind, const QString& parameter, const QString& format);
    void SetLoop(const QString& table, const QStringList& storedClauses, const QStringList& validatedClauses,
                 const QString& sortField, bool ascending, bool noDateRange);
    void SetIf(const QString& name, const QStringList& storedClauses, const QStringList& validatedClauses,
               quint8 negate);
    void SetEndLoop();
    void SetEndIf();
    void SetTalkTheme(const QString& name, quint8 kind, quint16 talkNumber, const QString& parameter);
    void SetRequires(const QString& name, const QString& prompt, const QString& value, const QString& values);
    void SetSeparator(quint8 width, quint8 style);
    void SetLineSpacing(quint8 tenths);
    void SetComment(const QString& text);
    void SetText(const QString& text, const QString& parameter, quint8 paragraph);
    void SetColour(quint8 target, quint32 colour);
    void SetDate(quint8 kind, quint8 source, const QString& format);
    void SetTab(bool absolute, quint8 position, quint8 alignment);
    void SetBlank(quint8 lines);
    void SetEndOfLine();
    void SetEndPage();
    void SetCongMeetTime(const QString& congregation, const QString& date);
    void SetAssignment(const QString& line);

    // --- Getters ----------------------------------------------------------
    int GetType() const { return m_nType; }
    void GetFont(QString& name, quint8& size, quint8& style, quint8& align, quint16& mask) const;
    void GetField(QString& name, quint8& kind, QString& parameter, QString& format) const;
    void GetLoop(QString& name, QStringList& storedClauses, QStringList& validatedClauses, QString& sortField,
                 bool& ascending, bool& noDateRange) const;
    void GetTalkTheme(QString& name, quint8& kind, quint16& talkNumber, QString& parameter) const;
    void GetRequires(QString& name, QString& prompt, QString& value, QString& values) const;
    void GetSeparator(quint8& width, quint8& style) const;
    // Spacing in tenths, from the expression when there is one, limited to 10..20.
    quint8 GetLineSpacing() const;
    void GetText(QString& text, QString& parameter, int& paragraph) const;
    void GetColour(quint8& target, quint32& colour) const;
    void GetDate(quint8& kind, quint8& source, QString& format) const;
    // The position comes from the expression when there is one.
    void GetTab(bool& absolute, quint8& position, quint8& alignment) const;
    // The lines, from the expression when there is one (kept in 8 bits).
    quint8 GetBlankCount() const;
    void GetCongMeetTime(QString& congregation, QString& date) const;
    void GetBodyText(QString& text) const { text = m_strText; }
    QString GetCommentText() const { return m_strText; }
    QString GetParameterText() const { return m_strParameter; }
    void SetParameterText(const QString& parameter) { m_strParameter = parameter; }

    // --- Copies, blocks and links ----------------------------------------
    // The value expression's number, or the default when it fails; errors are
    // recorded against this command, and the current command is left as it was.
    double EvaluateNumber(double defaultValue) const;
    // Copies by the source's type; a null source changes nothing. BLANK,
    // LINESPACING and TAB take the number their expression gives now.
    void CopyFrom(const CScriptCommand* source);
    bool IsBlockEnd() const { return m_bBlockEnd; }
    // The fields a table LOOP or a LOOP SQL delivers, into m_vecTables and m_strFieldList.
    void RebuildTableList();
    // The values of a counted or option LOOP, separated by ", "; empty when
    // there are none or an expression fails. A counted range stops quietly after
    // limit values when one is given (a run that can take no more).
    void EvaluateLoopRange(QString& values, ScriptValueMap* variables, ScriptValueMap* choices,
                           ScriptValueMap* rowValues, const TalkThemeMap* talkTitles, int limit = 0) const;
    // The wrapper loop of an INCLUDE or a LOOKUP_FIELD.
    bool IsFromInclude() const;
    // The child block, made (with this command as its parent) when there is none.
    CScript* GetChildScript();
    CScript* GetChildScriptPtr() const { return m_pChildScript.get(); }
    // Every command of the child block in script order, each LOOP or IF followed
    // at once by the commands of its own block.
    void CollectChildCommands(QList<CScriptCommand*>& commands) const;
    CScript* GetOwnerScript() const { return m_pOwnerScript; }
    void SetOwnerScript(CScript* script) { m_pOwnerScript = script; }
    CScriptCommand* GetPreviousCommand() const { return m_pPreviousCommand; }
    void SetPreviousCommand(CScriptCommand* command) { m_pPreviousCommand = command; }
    CScriptCommand* GetLinkedCommand() const { return m_pLinkedCommand; }
    void SetLinkedCommand(CScriptCommand* command) { m_pLinkedCommand = command; }
    CRecordset* GetRecordset() const { return m_pRecordset.get(); }
    void SetRecordset(std::unique_ptr<CRecordset> recordset);
    // Closes and deletes the record set, if any.
    void DeleteRecordset();
    bool HasExpressions() const { return m_bHasExpressions; }
    void SetHasExpressions(bool has) { m_bHasExpressions = has; }
    // The row map is made from a loop row the first time it is asked for.
    ScriptValueMap* GetVariableSnapshot();
    // A null map changes nothing; else the snapshot becomes a copy of it.
    void SetVariableSnapshot(const ScriptValueMap* values);
    // The snapshot becomes that row, kept as it is until a map is asked for.
    void SetLoopRow(ScriptLoopRow row);
    void SetVariableValues(const ScriptValueMap& values) { m_mapVariableValues = values; }
    void GetVariableValues(ScriptValueMap& values) const { values = m_mapVariableValues; }

    // The members only some types use: read through Extra, changed through EditExtra, which
    // gives this command a block of its own first.
    const CScriptCommandExtra& Extra() const { return m_extra ? *m_extra : EmptyExtra(); }
    CScriptCommandExtra& EditExtra();

    // The archive record, version 6 when stored. Loading reads records that
    // carry no marker as the schema the archive names (GetObjectSchema).
    // Damaged input raises CArchiveException.
    void Serialize(CArchive& ar);

    // --- Members ----------------------------------------------------------
    // Ordered by size, so that the many copies a run makes take no padding.
    int m_nType = SCRIPT_FONT;
    int m_nReserved = 1;
    CScript* m_pOwnerScript = nullptr;
    QString m_strName;
    QString m_strText;
    QString m_strParameter;
    QString m_strValueExpression;
    std::unique_ptr<CScript> m_pChildScript;
    CScriptCommand* m_pPreviousCommand = nullptr;
    CScriptCommand* m_pLinkedCommand = nullptr;
    ScriptValueMap m_mapVariableSnapshot;
    ScriptLoopRow m_loopRow;
    std::unique_ptr<CRecordset> m_pRecordset;
    ScriptValueMap* m_pEvalVariables = nullptr;
    ScriptValueMap* m_pEvalRowValues = nullptr;
    const TalkThemeMap* m_pEvalTalkTitles = nullptr;
    std::unique_ptr<CScriptCommand> m_pMarkerCommand;
    ScriptValueMap m_mapVariableValues;
    double m_dTabValue = 1.0;
    std::vector<ScriptTableRef> m_vecTables;
    quint32 m_crColour = 0;
    quint32 m_dwTabFlags = 0;
    quint16 m_wAttributeMask = 0;
    quint16 m_nTalkNumber = 0;
    quint8 m_nSize = 0;
    quint8 m_nStyle = 0;
    quint8 m_nAlign = 0;
    quint8 m_nKind = 0;
    quint8 m_nCount = 0;
    quint8 m_bIf = 0;
    quint8 m_bNot = 0;
    quint8 m_bSqlLoop = 0;
    bool m_bHasExpressions = false;
    bool m_bBlockEnd = false;
    bool m_bAscending = false;
    bool m_bNoDateRange = false;
    bool m_bCountedLoop = false;
    bool m_bOptionLoop = false;
    bool m_bTabMeasured = false;

private:
    static const CScriptCommandExtra& EmptyExtra();
    // The setters' members outside the extra block.
    void SetLoopHead(const QString& table, bool ascending, bool noDateRange);
    void SetIfHead(const QString& name, quint8 negate);
    // Takes extra as this command's block: the source's own when they are equal, none when empty.
    void AdoptExtra(CScriptCommandExtra&& extra, const CScriptCommand* source);
    std::shared_ptr<CScriptCommandExtra> m_extra;

    void Load(CArchive& ar);
    void Store(CArchive& ar) const;
};
