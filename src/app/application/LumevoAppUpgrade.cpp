/*
 * Brings an older database up to the present table layout. No version number is consulted:
 * UpgradeDatabaseTables runs the step tables in order on each call, and a step whose table or
 * column is already there counts as done. The helpers try the statement and read the engine's
 * error to tell "already there" from a real failure, which travels back through the error text or
 * as a CDBException. An outer transaction encloses the whole run, so either all of it is committed
 * or it is rolled back.
 */
#include "LumevoApp.h"

#include "DatabaseTransaction.h"
#include "MDBLanguageDlg.h"
#include "Services.h"

namespace {
// What the engine reports when the table or the column is there already.
bool TableExisted(const CDBException& e) {
    // Both spellings of the SQLSTATE are tested, the ODBC 2 form S0001 and the ODBC 3 form 42S01,
    // since which one arrives depends on the driver layer.
    return e.m_strStateNativeOrigin.contains(QLatin1String("S0001")) ||
           e.m_strStateNativeOrigin.contains(QLatin1String("42S01"));
}
bool ColumnExisted(const CDBException& e) {
    return e.m_strStateNativeOrigin.contains(QLatin1String("S0021")) ||
           e.m_strStateNativeOrigin.contains(QLatin1String("42S21"));
}

// Create, Add and Index only run their statement; the other kinds do further work, such as filling
// a new column, moving old data or asking the user. A new kind also needs a case in runStep, which
// otherwise returns false and stops the upgrade.
enum class Step {
    Create,
    Add,
    MemoColumns,
    SettingsTable,
    OutlineDates,
    CoordinatorColumns,
    Brothers,
    Index
};
struct UpgradeStep {
    Step kind;
    // Null for the kinds that build their statements themselves.
    const char* sql;
};

// Order matters inside and between the groups: a table must be created before a later entry adds
// to it, as with [Congregation Speaker Talks] and its [Favourite] column. Entries run again on
// every upgrade call, so each must be one whose repetition the helpers recognise.
const UpgradeStep kGroup1[] = {
    {Step::Create, "CREATE TABLE [Hospitality] ([name] VARCHAR(50) NULL, [id] Autoincrement)"},
    {Step::Add, "ALTER TABLE [Home Talks] ADD [Hospitality] VARCHAR(50) NULL"},
    {Step::Add, "ALTER TABLE [Congregations] ADD [Coordinator] VARCHAR(50) NULL"},
    {Step::Add, "ALTER TABLE [Congregations] ADD [Notes] VARCHAR(100) NULL"},
    {Step::Add, "ALTER TABLE [Congregation Speakers] ADD [Notes] VARCHAR(100) NULL"},
    {Step::Create,
     "CREATE TABLE [Congregation Speaker Talks] ([congregation] VARCHAR(50) NOT NULL, [speaker] "
     "VARCHAR(50) NOT NULL, [talkno] INTEGER, [id] Autoincrement)"},
    {Step::Create, "CREATE TABLE [WT Conductors] ([Conductor] VARCHAR(50) NULL, [id] Autoincrement)"},
    {Step::Add, "ALTER TABLE [Home Talks] ADD [Conductor] VARCHAR(50) NULL"},
    {Step::Add, "ALTER TABLE [Home Talks] ADD [Tentative] BIT"},
    {Step::Add, "ALTER TABLE [Away Talks] ADD [Tentative] BIT"},
    {Step::Add, "ALTER TABLE [Congregation Speaker Talks] ADD [Favourite] BIT"},
};

// Runs after the placeholder talks are in place. [Journal] and [Brothers] are created here ahead
// of the entries that add columns to them.
const UpgradeStep kGroup2[] = {
    {Step::Add, "ALTER TABLE [Congregations] ADD [Local] BIT"},
    {Step::Add, "ALTER TABLE [Congregation Speakers] ADD [AwaySpeaker] BIT"},
    {Step::Add, "ALTER TABLE [Congregations] ADD [CongMeetTimeChanges] VARCHAR(70) NULL"},
    {Step::MemoColumns, nullptr},
    {Step::SettingsTable, nullptr},
    {Step::Add, "ALTER TABLE [Congregations] ADD [Congregation Link] VARCHAR(255) NULL"},
    {Step::Add, "ALTER TABLE [Home Talks] ADD [ConfirmedExchange] BIT"},
    {Step::Create,
     "CREATE TABLE [Speaker Availability] ([id] Autoincrement,[speakerid] INTEGER,[date] TIMESTAMP)"},
    {Step::Add, "ALTER TABLE [Congregation Speakers] ADD [notavail] BIT"},
    {Step::Add, "ALTER TABLE [Congregation Speakers] ADD [Speaker Link] VARCHAR(255) NULL"},
    {Step::Add, "ALTER TABLE [Congregations] ADD [Location Map] VARCHAR(255) NULL"},
    {Step::OutlineDates, "ALTER TABLE [Public Talk Titles] ADD [Outline Date] TIMESTAMP"},
    {Step::Create,
     "CREATE TABLE [Journal] ([JournalID] Autoincrement,[JournalDateCreate] TIMESTAMP,[JournalDateEdit] "
     "TIMESTAMP,[JournalCongregation] VARCHAR(50) NOT NULL,[JournalEntry] VARCHAR(255) NOT "
     "NULL,[JournalFlag] BIT)"},
    {Step::Create, "CREATE TABLE [Journal Settings] ([JournalMemoID] Autoincrement,[JournalMemoDefaultEntry] "
                   "VARCHAR(255) NOT NULL)"},
    {Step::CoordinatorColumns, nullptr},
    {Step::Add, "ALTER TABLE [Home Talks] ADD [OverrideTime] VARCHAR(10) NULL"},
    {Step::Add, "ALTER TABLE [Away Talks] ADD [OverrideTime] VARCHAR(10) NULL"},
    {Step::Add, "ALTER TABLE [Journal] ADD [JournalDateCalendar] TIMESTAMP"},
    {Step::Add, "ALTER TABLE [Journal] ADD [JournalCalendarFlag] BIT"},
    {Step::Brothers,
     "CREATE TABLE [Brothers] ([BrotherID] Autoincrement,[BrotherName] VARCHAR(50) NOT NULL, "
     "[BrotherChairman] BIT, [BrotherReader] BIT, [BrotherConductorWT] BIT, [BrotherInterpreter] BIT, "
     "[BrotherHospitality] BIT)"},
    {Step::Add, "ALTER TABLE [Home Talks] ADD [Interpreter] VARCHAR(50) NULL"},
    {Step::Add, "ALTER TABLE [Congregation Speakers] ADD [MinisterialServant] BIT"},
    {Step::Add, "ALTER TABLE [Brothers] ADD [BrotherMiscellaneous] BIT"},
    {Step::Add, "ALTER TABLE [Home Talks] ADD [Miscellaneous] VARCHAR(50) NULL"},
};

// Several entries add two or three columns at once and rely on AddColumnIfMissing to complete a
// table that has only some of them. [Brothers] comes from the second group, so this one cannot run
// earlier.
const UpgradeStep kGroup3[] = {
    {Step::Add,
     "ALTER TABLE [Public Talk Titles] ADD [Digital Media] BIT, [Exclude] BIT,[Exclude From] TIMESTAMP"},
    {Step::Add,
     "ALTER TABLE [Home Talks] ADD [Video Conference Host] VARCHAR(50) NULL, [Video Conference CoHost] "
     "VARCHAR(50) NULL"},
    {Step::Add, "ALTER TABLE [Brothers] ADD [BrotherHost] BIT, [BrotherCoHost] BIT"},
    {Step::Add,
     "ALTER TABLE [Home Talks] ADD [Miscellaneous2] VARCHAR(50) NULL, [Miscellaneous3] VARCHAR(50) NULL"},
    {Step::Add, "ALTER TABLE [Brothers] ADD [BrotherMiscellaneous2] BIT, [BrotherMiscellaneous3] BIT"},
    {Step::Add, "ALTER TABLE [Public Talk Titles] ADD [Notes] VARCHAR(100) NULL"},
};

// The look-ups of the pages by name, talk number and date; the same as the
// creation script's, and those of the tables the groups above make.
const UpgradeStep kIndexes[] = {
    {Step::Index, "CREATE INDEX IF NOT EXISTS [Congregations by Name] ON [Congregations] ([Congregations])"},
    {Step::Index, "CREATE INDEX IF NOT EXISTS [Congregation Speakers by Name] ON [Congregation Speakers] "
                  "([Congregation], [Speaker])"},
    {Step::Index,
     "CREATE INDEX IF NOT EXISTS [Congregation Speaker Talks by Speaker] ON [Congregation Speaker "
     "Talks] ([congregation], [speaker], [talkno])"},
    {Step::Index, "CREATE INDEX IF NOT EXISTS [Congregation Speaker Talks by Talk] ON [Congregation Speaker "
                  "Talks] ([talkno])"},
    {Step::Index,
     "CREATE INDEX IF NOT EXISTS [Public Talk Titles by Number] ON [Public Talk Titles] ([Talk Number])"},
    {Step::Index,
     "CREATE INDEX IF NOT EXISTS [Home Talks by Talk] ON [Home Talks] ([Talk Number], [Last Given])"},
    {Step::Index, "CREATE INDEX IF NOT EXISTS [Home Talks by Congregation] ON [Home Talks] ([Congregation], "
                  "[Speaker], [Last Given])"},
    {Step::Index, "CREATE INDEX IF NOT EXISTS [Home Talks by Date] ON [Home Talks] ([Last Given])"},
    {Step::Index,
     "CREATE INDEX IF NOT EXISTS [Away Talks by Congregation] ON [Away Talks] ([Congregation], [Talk Date])"},
    {Step::Index, "CREATE INDEX IF NOT EXISTS [Away Talks by Date] ON [Away Talks] ([Talk Date])"},
    {Step::Index, "CREATE INDEX IF NOT EXISTS [Speaker Availability by Speaker] ON [Speaker Availability] "
                  "([speakerid], [date])"},
};

// Undoes the open transaction levels down to depth; a connection that cannot
// even roll back is left to the caller's error.
void RollbackTo(CDatabase& db, int depth) {
    try {
        // With depth 1 and three levels open, this rolls back twice and leaves the caller's own
        // level alone. A Rollback that throws ends the loop, so the exception cannot replace the
        // error already being reported.
        while (db.GetTransactionDepth() > depth)
            db.Rollback();
    } catch (const CDBException&) {
    }
}
} // namespace

// Returns true both for a new table and for one that was there; existed, if given, tells the two
// apart. The text in error is set only on a real failure, so callers must look at the result
// first.
bool CLumevoApp::CreateTableIfMissing(const QString& sql, QString& error, bool* existed) {
    if (existed) *existed = false;
    try {
        m_database->ExecuteSQL(sql);
        return true;
    } catch (const CDBException& e) {
        if (TableExisted(e)) {
            if (existed) *existed = true;
            return true;
        }
        error = e.m_strError;
        return false;
    }
}

bool CLumevoApp::AddColumnIfMissing(const QString& sql, QString& error, bool* existed) {
    // The layer adds every column of a several-column statement that is missing
    // and only then reports the ones that were there, so none is skipped.
    try {
        m_database->ExecuteSQL(sql);
        if (existed) *existed = false;
        return true;
    } catch (const CDBException& e) {
        // For a statement with several columns, existed becomes true as soon as one of them was
        // there, even if others have just been added.
        if (ColumnExisted(e)) {
            if (existed) *existed = true;
            return true;
        }
        if (existed) *existed = false;
        error = e.m_strError;
        return false;
    }
}

// Runs ten statements, [memo1] to [memo5] on each of the two tables, and stops at the first real
// failure. Columns already present are passed over one by one.
bool CLumevoApp::AddMemoColumns(QString& error) {
    for (const char* table : {"[Congregations]", "[Congregation Speakers]"})
        for (int memo = 1; memo <= 5; ++memo)
            if (!AddColumnIfMissing(QStringLiteral("ALTER TABLE %1 ADD [memo%2] VARCHAR(50) NULL")
                                        .arg(QLatin1String(table))
                                        .arg(memo),
                                    error))
                return false;
    return true;
}

bool CLumevoApp::AddCoordinatorColumns(QString& error) {
    for (int memo = 1; memo <= 5; ++memo)
        if (!AddColumnIfMissing(
                QStringLiteral("ALTER TABLE [Congregations] ADD [CoordinatorMemo%1] VARCHAR(50) NULL")
                    .arg(memo),
                error))
            return false;
    return AddColumnIfMissing(
        QStringLiteral("ALTER TABLE [Congregations] ADD [CoordinatorNotes] VARCHAR(100) NULL"), error);
}

// The language is asked for only when the table is new: on an existing table the CREATE throws
// before the prompt is reached, and the catch turns that into success. If the prompt returns
// false, the table is kept without a row. The prompt runs while the upgrade's transaction is open.
bool CLumevoApp::CreateSettingsTable(QString& error) {
    try {
        m_database->ExecuteSQL(QStringLiteral(
            "CREATE TABLE [Settings] ([Language] INTEGER, [LastTalkNumberUpdate] VARCHAR(100) NULL)"));
        int language = GetLanguage();
        // At start-up the dialog stands above the splash.
        CMDBLanguageDlgPrompt dialog(GetSplashWidget());
        // A prompt set through SetDatabaseLanguagePrompt takes precedence over the dialog.
        IDatabaseLanguagePrompt& prompt = m_databaseLanguagePrompt ? *m_databaseLanguagePrompt : dialog;
        if (prompt.AskDatabaseLanguage(language))
            m_database->ExecuteSQL(
                QStringLiteral("INSERT INTO [Settings] ([Language], [LastTalkNumberUpdate]) VALUES (%1, 0)")
                    .arg(language));
        return true;
    } catch (const CDBException& e) {
        if (TableExisted(e)) return true;
        error = e.m_strError;
        return false;
    }
}

// Has to be called before the upgrade to have an effect; passing null brings the built-in dialog
// back.
void CLumevoApp::SetDatabaseLanguagePrompt(std::unique_ptr<IDatabaseLanguagePrompt> prompt) {
    m_databaseLanguagePrompt = std::move(prompt);
}

// An error while reading is shown to the user and answered with false, so UpgradeDatabaseTables
// then goes on to the insert.
bool CLumevoApp::HasPlaceholderTalk(int talkNumber) {
    try {
        CRecordset rs(m_database.get());
        rs.Open(CRecordset::snapshot,
                QStringLiteral("SELECT * FROM [Public Talk Titles] WHERE [Talk Number]=%1").arg(talkNumber),
                CRecordset::readOnly);
        return !rs.IsEOF();
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return false;
    }
}

// Talk 9999 gets a single blank as its theme and ignores themeStringId, which is why its caller
// passes 0. Talk 1000 takes its theme from the string table.
bool CLumevoApp::AddPlaceholderTalk(int talkNumber, int themeStringId, QString& error) {
    // Bound, so a translation with an apostrophe cannot break the statement.
    const QString theme = talkNumber == 9999 ? QStringLiteral(" ") : LoadString(themeStringId);
    try {
        m_database->ExecuteSQL(
            QStringLiteral(
                "INSERT INTO [Public Talk Titles] ([Theme], [Category], [Talk Number]) VALUES (?, 'NS', ?)"),
            {theme, talkNumber});
        return true;
    } catch (const CDBException& e) {
        error = e.m_strError;
        return false;
    }
}

bool CLumevoApp::HasNotSpecifiedCategory() {
    try {
        CRecordset rs(m_database.get());
        rs.Open(CRecordset::snapshot,
                QStringLiteral("SELECT * FROM [Public Talk Categories] WHERE [Category]='NS'"),
                CRecordset::readOnly);
        return !rs.IsEOF();
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return false;
    }
}

// The talks from AddPlaceholderTalk already carry the category 'NS'; this row gives that code its
// description.
bool CLumevoApp::AddNotSpecifiedCategory(QString& error) {
    try {
        m_database->ExecuteSQL(
            QStringLiteral(
                "INSERT INTO [Public Talk Categories] ([Category], [Description]) VALUES ('NS', ?)"),
            {LoadString(12364)});
        return true;
    } catch (const CDBException& e) {
        error = e.m_strError;
        return false;
    }
}

bool CLumevoApp::UpgradeDatabaseTables(QString& error) {
    SetSplashStatus(12279);
    // Checked before the first BeginTrans, so this exit has nothing to roll back.
    if (!m_database->IsOpen()) {
        error = QStringLiteral("The database is not open.");
        return false;
    }
    CDatabase& db = *m_database;

    // Reports failure in two ways: false with error filled in, or a CDBException that passes
    // through to the outer catch. Code added here may use either.
    auto runStep = [&](const UpgradeStep& step) -> bool {
        const QString sql = step.sql ? QString::fromLatin1(step.sql) : QString();
        switch (step.kind) {
        case Step::Create:
            return CreateTableIfMissing(sql, error);
        case Step::Add:
            return AddColumnIfMissing(sql, error);
        case Step::MemoColumns:
            return AddMemoColumns(error);
        case Step::CoordinatorColumns:
            return AddCoordinatorColumns(error);
        case Step::SettingsTable:
            return CreateSettingsTable(error);
        case Step::OutlineDates: {
            bool existed = false;
            if (!AddColumnIfMissing(sql, error, &existed)) return false;
            // The dates are filled in only when the column has just been added, so later runs
            // leave the stored dates alone.
            if (existed || ApplyOutlineDates()) return true;
            error = QStringLiteral("The outline dates could not be stored.");
            return false;
        }
        case Step::Brothers: {
            // Creating the table and moving the old names in stand or fall
            // together, so a failed move is tried again on the next start.
            const int depth = db.GetTransactionDepth();
            db.BeginTrans();
            bool existed = false;
            // A table that existed means the names were moved by an earlier run, because both are
            // committed together; moving them again is skipped. If either part fails, only the
            // levels opened since depth was taken are undone here, and the false result then makes
            // the outer transaction roll back too.
            if (CreateTableIfMissing(sql, error, &existed) && (existed || MigrateOldRoleTables(&error))) {
                db.CommitTrans();
                return true;
            }
            RollbackTo(db, depth);
            return false;
        }
        case Step::Index:
            // No error is tolerated here, since IF NOT EXISTS already covers an index that is
            // present. Anything thrown ends the whole upgrade.
            m_database->ExecuteSQL(sql);
            return true;
        }
        return false;
    };

    // Takes the array by reference with its size, so groups of different lengths fit and no count
    // has to be kept.
    auto runGroup = [&](const auto& steps) -> bool {
        for (const UpgradeStep& step : steps)
            if (!runStep(step)) return false;
        return true;
    };

    // One transaction around it all: a failure at any step leaves the file as
    // it was, and the next start begins the upgrade again.
    const int depth = db.GetTransactionDepth();
    try {
        db.BeginTrans();
        // The && chain fixes the order and stops at the first failure, leaving that step's text in
        // error. Each Has... || Add... pair inserts its row only when the look-up finds none. The
        // indexes come last because they cover tables and columns that the groups create.
        const bool done =
            runGroup(kGroup1) && (HasPlaceholderTalk(1000) || AddPlaceholderTalk(1000, 12363, error)) &&
            (HasPlaceholderTalk(9999) || AddPlaceholderTalk(9999, 0, error)) && runGroup(kGroup2) &&
            (HasNotSpecifiedCategory() || AddNotSpecifiedCategory(error)) && runGroup(kGroup3) &&
            runGroup(kIndexes);
        if (done) {
            db.CommitTrans();
            return true;
        }
    } catch (const CDBException& e) {
        error = e.m_strError;
    }
    // Reached both after a step returned false and after an exception, including one from
    // CommitTrans. The depth was read before BeginTrans, so a transaction the caller had open
    // stays open.
    RollbackTo(db, depth);
    return false;
}

// A row made by CreateSettingsTable starts this value at 0.
int CLumevoApp::GetLastTalkNumberUpdate() {
    return ReadSettingsNumber(QStringLiteral("LastTalkNumberUpdate"));
}

void CLumevoApp::SetLastTalkNumberUpdate(int value) {
    // Without the one row the applied update would be offered again.
    WriteSettingsNumber(QStringLiteral("LastTalkNumberUpdate"), value);
}
