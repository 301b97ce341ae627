#pragma once
#include "Database.h"
#include "DatabaseLanguagePrompt.h"
#include "DatabasePasswordHost.h"
#include "ExchangeConfirmDialog.h"
#include "MainWindowHost.h"
#include "MessageBoxService.h"
#include "PrinterSystem.h"
#include "RecentFileList.h"
#include "Recordset.h"
#include "ReportDocuments.h"
#include "ScriptEditorSource.h"
#include "SettingsStore.h"
#include "StringTable.h"
#include "TalkThemes.h"
#include "ToolsLibrary.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QMargins>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class QColor;
class QComboBox;
class QUrl;
class QWidget;
class CReportSetup;
class QPrinter;
class QPrintDialog;
struct CLogFont;
class CFtpClient;
namespace tinyxml2 {
class XMLDocument;
}

// Error codes of the file services: errno values here.
using DWORD = quint32;

// The application object: owns the settings, the language and its strings,
// the folders and, later, the database connection. One instance per run,
// reached through AfxGetApp().
class CLumevoApp {
public:
    CLumevoApp();
    ~CLumevoApp();
    CLumevoApp(const CLumevoApp&) = delete;
    CLumevoApp& operator=(const CLumevoApp&) = delete;

    // --- Settings -------------------------------------------------------
    int GetNumberSetting(const QString& section, const QString& entry, int defaultValue) const;
    void SetNumberSetting(const QString& section, const QString& entry, int value);
    QString GetStringSetting(const QString& section, const QString& entry, const QString& defaultValue) const;
    void SetStringSetting(const QString& section, const QString& entry, const QString& value);
    QDate GetDateSetting(const QString& section, const QString& entry, const QDate& defaultValue) const;
    void SetDateSetting(const QString& section, const QString& entry, const QDate& date);
    static void DateFromNumber(quint32 number, QDate& date);
    void GetNumberListSetting(const QString& section, const QString& entry, QList<int>& numbers,
                              const QString& defaultText) const;
    void WriteNumberListSetting(const QString& section, const QString& entry, const QList<int>& numbers);
    int GetDuplicateSetting() const;
    int GetReuseCongSetting() const;
    static int GetIniInt(const QString& section, const QString& key, const QString& iniPath);
    static QString GetIniString(const QString& section, const QString& key, const QString& iniPath);
    CSettingsStore& Settings() { return *m_settings; }

    // --- Languages ------------------------------------------------------
    void LoadLanguageResources(int language);
    int GetLanguage() const { return m_nLanguage; }
    QString GetLanguageCode() const;
    quint16 GetLanguageId() const;
    int GetDatabaseLanguage() const;
    QString GetDatabaseLocaleName() const;
    void ApplyLocale();
    const QLocale& GetRuntimeLocale() const;
    DWORD GetMachineSetting(const QString& section, const QString& entry) const;
    QString GetRegistryBase() const { return m_strRegistryBase; }
    bool HasLanguageModule() const { return m_bLanguageModule; }
    // English always; another language only when its module is in the program folder and loads.
    bool IsLanguageAvailable(int language) const;
    // A string-table text of the current language, empty when there is none.
    QString LoadString(int id) const;
    // A string-table text with its %1..%3 or %s/%d inserts filled; each value is
    // formatted by its own type, so a wrong placeholder cannot misread it.
    QString FormatString(int id, std::initializer_list<CTextInsert> inserts) const;
    QString FormatString(int id, const QList<CTextInsert>& inserts) const;
    QString FormatString(int id, const QStringList& inserts) const;

    // --- Folders and support files --------------------------------------
    QString GetWorkingFolder(bool shortForm = false) const;
    QString GetProgramFolder(bool shortForm = false) const;
    QString GetCommonDataFolder() const;
    static DWORD CreateFolder(const QString& path);
    bool InstallSupportFile(const QString& source, const QString& target);
    bool CopyDefaultSupportFiles();
    bool EnsureDefaultDatabase();
    bool ReadStartupSettings(QString& path, bool& accdb, QString& storedPassword) const;
    // The database file name in the data folder, one spelling for every caller.
    QString GetDefaultDatabaseFileName(bool accdb) const;
    // The base name of the default database copied into an empty data folder,
    // by the machine-wide language.
    QString GetLanguageDatabaseName() const;

    // --- Help, shell and errors -----------------------------------------
    void ShowHelpTopic(const QString& topic);
    bool GetDownloadHelpDocumentation() const;
    void SetDownloadHelpDocumentation(bool installed);
    // Addresses (http, https, mailto) and files or folders of the program's own
    // folders open at once; anything else (links from the database or an import)
    // only after the user agrees. madeByProgram vouches for a file the caller wrote.
    bool OpenInShell(const QString& pathOrAddress, bool madeByProgram = false);
    // Opens the address or file with the desktop's handler; where none can be
    // started, says so with the address or file. False then.
    bool OpenOrSayWhere(const QUrl& url);
    bool RunAndWait(const QString& program, const QStringList& parameters);
    void ShowWindowsError(DWORD code, int titleId, const QString& first, const QString& second);
    void ShowTaskDialog(int instructionId, const QString& content, MsgIcon icon, bool wide);
    static QString GetErrorText(DWORD code);
    static QString GetLastErrorText();
    void ShowLastError();
    void FindSiblingProduct();
    QString GetSiblingAppPath() const { return m_strSiblingAppPath; }
    bool IsSiblingProductInstalled() const { return !m_strSiblingAppPath.isEmpty(); }
    // Where the help pages come from: the online site, or the folder of pages installed with
    // the help documentation.
    QString GetOnlineHelpAddress() const;
    QString GetLocalHelpFolder() const;

    // --- Report setups ----------------------------------------------------
    // Destroys a report's setup record as the class it was made as.
    static void DeleteReportSetup(std::unique_ptr<CReportSetup>& setup);

    // --- Text and clipboard ---------------------------------------------
    static bool SplitFields(const QString& line, int fieldCount, QStringList& fields, QChar delimiter);
    static void CopyTextToClipboard(const QString& text);
    static QString GetClipboardText();
    bool LoadXmlFile(const QString& path, tinyxml2::XMLDocument& document);
    QString GetCurrentScriptText() const;
    void GetScriptVariableNames(QStringList& names) const;
    // The main frame registers the script editor here while it exists; null clears it.
    void SetScriptEditorSource(const IScriptEditorSource* source) { m_scriptEditor = source; }

    // --- Database connection ---------------------------------------------
    QString SelectOdbcDriver();
    QString GetOdbcDriverName();
    bool OpenDatabase();
    void CloseDatabase();
    CDatabase* GetDatabase() { return m_database.get(); }
    QString GetDatabaseFilePath(bool& accdb, QString& storedPassword) const;
    QString GetDatabasePath() const { return m_strDatabasePath; }
    QString GetCurrentDatabasePath() const { return m_strDatabasePath; }
    void SetDatabasePath(const QString& path) { m_strDatabasePath = path; }
    bool DatabaseFileExists(const QString& path) const;
    // Start-up's checks around opening the database, each saying in words why it
    // fails: before the open, that the path is a file the program may change;
    // after it, CDatabaseFileCheck's (else it is closed untouched).
    bool CheckDatabaseFile();
    bool CheckProgramDatabase();
    // A SQLite file without encryption (by its header).
    static bool IsPlainDatabaseFile(const QString& path);
    static bool IsAccdbFile(const QString& path);
    bool IsAccdbMode() const;
    QString GetDatabasePassword(bool decode);
    // Tracing belongs to a driver manager this build does not have.
    void CheckOdbcTracing(int wanted);
    void LoadJoinedStrings(const QList<int>& ids, QString& text) const;
    // Appends one record to "Tessary.log"; the record keeps the backup path only.
    void WriteDatabaseLog(const QString& backupPath, const QString& storedPassword);
    QString GetLogFilePath() const { return m_strLogPath; }
    void SetLogFilePath(const QString& path) { m_strLogPath = path; }
    static QString GetTempFilePath();
    static QString MakeTempFilePath() { return GetTempFilePath(); }

    // --- Installed components ---------------------------------------------
    bool IsJetEngineInstalled() const;
    bool IsAccessRuntime15OrLater() const;
    bool DetectWord();
    bool IsWordAvailable() const { return m_bWordAvailable; }
    // For tests of the paths without Word.
    void SetWordAvailable(bool available) { m_bWordAvailable = available; }

    // --- SQL text and record access ----------------------------------------
    static QString MakeSqlText(const QString& value);
    static QString FormatSqlDate(const QDateTime& date);
    static QString FormatSqlDate(const QDate& date);
    static QString FormatSqlDateTime(const QDateTime& date);
    int GetMaxValue(const QString& table, const QString& column);
    QString GetFieldValueText(CRecordset* recordset, const QString& field);
    void ReadRowIntoMap(CRecordset* recordset, QMap<QString, QString>* row, bool forgetNames);
    void ReleaseRecordsetCache(CRecordset* recordset);
    void FreeRecordsetCaches();
    // Record sets whose read values are cached; a destroyed one drops out.
    qsizetype CachedRecordsetCount() const { return m_recordsetValues.size(); }
    static void RenameInTable(const QString& oldValue, const QString& newValue, const QString& table,
                              const QString& column);
    QString GetLocalCongregation();
    static QString EncodeHtmlText(const QString& text);

    // --- Schema inspection ---------------------------------------------------
    int GetFieldSqlType(CDatabase* database, const QString& tables, const QString& field, bool rawSql,
                        const QString& sql);

    // --- Talk themes and default labels -----------------------------------
    // The themes of [Public Talk Titles] by talk number, for CFormatUtility::GetTalkTheme;
    // the map is not emptied first.
    void LoadTalkThemeMap(TalkThemeMap& themes);
    static void ClearTalkThemeMap(TalkThemeMap& themes) { themes.clear(); }
    // A report label in the database language: the user's copy of "DefaultLabels.INI"
    // in the data folder, else the master copy in the program folder; "" when neither has it.
    QString GetDefaultLabel(const QString& labelGroup, const QString& key) const;
    // Writes the user's copy only; a failed write is not reported.
    void SetDefaultLabel(const QString& labelGroup, const QString& key, const QString& text);

    // --- Exchange check and list fillers ---------------------------------
    // Lists upcoming home talks without a talk number and asks about the next
    // unconfirmed exchange; reportClean also tells when nothing was found.
    void CheckExchangeConfirmations(bool reportClean);
    // The confirmation dialog; without one the question is not asked.
    void SetExchangeConfirmDialog(std::unique_ptr<IExchangeConfirmDialog> dialog);
    void FillCongregationList(QStringList* list, QComboBox* combo);
    void FillSpeakerList(QStringList* list, QComboBox* combo, bool local, bool away);
    // The first name filled in, or a single blank.
    QString FillListForSpeakerKind(QStringList* list, QComboBox* combo, const QString& kind);
    // --- Schema upgrade, role migration and the [Settings] table ----------
    // Brings the open database up to the current layout. Each group of steps
    // is one transaction; the first real failure stops the run with FALSE and
    // its message in error.
    bool UpgradeDatabaseTables(QString& error);
    // A statement whose table or column is there already counts as done (existed set).
    bool CreateTableIfMissing(const QString& sql, QString& error, bool* existed = nullptr);
    bool AddColumnIfMissing(const QString& sql, QString& error, bool* existed = nullptr);
    bool AddMemoColumns(QString& error);
    bool AddCoordinatorColumns(QString& error);
    bool CreateSettingsTable(QString& error);
    bool HasPlaceholderTalk(int talkNumber);
    bool AddPlaceholderTalk(int talkNumber, int themeStringId, QString& error);
    bool HasNotSpecifiedCategory();
    bool AddNotSpecifiedCategory(QString& error);
    // Moves the names of the old one-table-per-duty layout into [Brothers] and
    // drops those tables, all or nothing; names longer than [BrotherName] takes
    // are shortened, and the user is told which. False when it failed and
    // everything was left as it was: the message goes to error, or is shown
    // when error is null.
    bool MigrateOldRoleTables(QString* error = nullptr);
    int GetLastTalkNumberUpdate();
    void SetLastTalkNumberUpdate(int value);
    void SetDatabaseLanguage(int language);
    // The one row of [Settings]: a number field read (0 when missing) or written
    // (the row made when there is none).
    int ReadSettingsNumber(const QString& field) const;
    void WriteSettingsNumber(const QString& field, int value);
    // Who answers the language question of a new [Settings] table; the dialog
    // when none is set.
    void SetDatabaseLanguagePrompt(std::unique_ptr<IDatabaseLanguagePrompt> prompt);
    // --- Outline dates and start-of-run statistics ---------------------------
    // Fills [Outline Date] from "OutlineDates.ini" once, right after the column was added.
    bool ApplyOutlineDates();
    QString GetOutlineDatesPath() const;
    QString GetOutlineDatesSection() const;
    // Rolls each congregation's scheduled meeting-time changes forward to now.
    void ApplyMeetingTimeChanges();
    // what: 0 last invited, 1 times heard, 2 both; mode: 1 splash, 2 status bar,
    // else no progress. False when a database error ended the work.
    bool UpdateStatistics(int what, int mode);
    // Both throw CDBException; their updates are then rolled back.
    void UpdateLastInvited(int mode);
    void UpdateTimesHeard(int mode);
    bool LoadMeetingTimeMaps(QHash<QString, QString>& times, QHash<QString, QString>& changes,
                             QHash<QString, QString>& overrides);

    void ShowStatisticsProgress(int stringId, int mode);
    void EndStatisticsProgress(int mode);

    // --- Compaction, password change and the password prompt ---------------
    // What opening the database came to.
    enum class OpenResult { Opened, Cancelled, Failed };
    // The steps of putting a new copy in the database's place; tests make one fail.
    enum class ReplaceStep { None, TemporaryName, ToolsLibrary, MoveOriginal, MoveCopy, OpenCopy };
    // Start-up's tools library with its error-log folder; the message to show on failure, else empty.
    QString CreateToolsLibrary();
    void CompactDatabase(bool report);
    // Where the database file is missing, puts back the newest backup that an
    // interrupted replacement (compaction, password change) left in its folder;
    // false when there is none.
    bool RestoreReplacementBackup(const QString& databasePath);
    // currentPassword in stored form, newPassword as typed; true when the copy replaced the file.
    bool ChangeDatabasePassword(const QString& currentPassword, const QString& newPassword);
    // Opens the database; when the stored password does not open it, asks for the password
    // until one does or the user cancels. A password typed here is stored anew.
    OpenResult OpenDatabaseWithPrompt(QWidget* parent = nullptr);
    // Asks for the password of an encrypted file until `opens` takes one (a
    // refused one is said to be wrong); false when the user cancelled.
    bool AskPasswordThatOpens(const std::function<bool(const QString&)>& opens, QWidget* parent,
                              QString& password);
    // Whether a database file, not the open one, may take its place: it opens
    // on a connection of its own, an encrypted file with the stored password
    // or else one the user types, and passes start-up's CDatabaseFileCheck.
    // Nothing is written to it. False with the reason to show in error.
    bool CheckDatabaseForUse(const QString& path, const QString& storedPassword, QString& error,
                             QString* typedPassword = nullptr);
    // The start-up password prompt; passed at once when the password was typed this run.
    bool ConfirmDatabasePassword(QWidget* parent = nullptr);
    // What the password dialogs use of the application.
    IDatabasePasswordHost& GetDatabasePasswordHost();
    void SetReplaceFailure(ReplaceStep step) { m_replaceFailure = step; }
    // Told of each step of a replacement before it runs; tests look at the files there.
    void SetReplaceStepObserver(std::function<void(ReplaceStep)> observer) {
        m_replaceObserver = std::move(observer);
    }
    // The pauses of "CompactTimeDelay"; tests record them instead of waiting.
    void SetPauseFunction(std::function<void(int)> pause) { m_pause = std::move(pause); }

    enum class ReplaceOutcome { Replaced, NoTemporaryName, LibraryFailed, ReplaceFailed };
    ReplaceOutcome ReplaceDatabase(int operation, const QString& currentPassword, const QString& newPassword,
                                   bool delay, QString& error);
    bool TryOpenDatabase(const QByteArray& key, QString& error);
    // Clears the stored password when the open database is a plain file.
    void ForgetPasswordOfPlainFile();
    void ReopenDatabase();
    void Pause(bool delay, int milliseconds);
    bool InjectedFailure(ReplaceStep step, QString& error) const;
    std::function<void(int)> m_pause;

    // --- Report documents -------------------------------------------------
    // The report template, once the report documents have made it; null before.
    void SetReportDocuments(std::unique_ptr<IReportDocuments> documents) {
        m_reportDocuments = std::move(documents);
    }
    IReportDocuments* GetReportDocuments() const { return m_reportDocuments.get(); }
    // While asking is on, asks about every modified report (false: the user cancelled);
    // once the main frame has asked, the close that follows does not ask again.
    bool SaveAllModified();
    void SetAskBeforeSave(bool ask) { m_bAskBeforeSave = ask; }
    bool IsAskBeforeSave() const { return m_bAskBeforeSave; }
    // Set while the program waits for an outside program it started.
    void SetExternalProgramRunning(bool running) { m_bExternalProgramRunning = running; }
    bool IsExternalProgramRunning() const { return m_bExternalProgramRunning; }
    CRecentFileList& GetRecentFileList() { return m_recentFiles; }

    // --- Start-up, shut-down, splash, look and status bar -------------------
    // Frees the record-set caches, closes the database and saves the printer
    // settings; copes with a start-up that ended at any step.
    int ExitInstance();
    // The visual style: one of the Styles menu's command ids 33093 to 33103.
    unsigned GetApplicationLook(bool reload);
    void SetApplicationLook(unsigned look, bool save);
    // Help > About Tessary.
    void OnAppAbout();
    // The splash window is owned here from its creation until start-up ends.
    void SetSplashWindow(std::unique_ptr<ISplashWindow> splash);
    bool HasSplashWindow() const { return m_pSplash != nullptr; }
    // The splash's window while it is up, as the parent of the dialogs start-up
    // opens meanwhile, so that they show above it; else null.
    QWidget* GetSplashWidget() const { return m_pSplash ? m_pSplash->Window() : nullptr; }
    void DestroySplashWindow();
    // The main window registers itself here while it exists; null clears it.
    void SetMainWindowHost(IMainWindowHost* host) { m_mainWindow = host; }
    IMainWindowHost* GetMainWindowHost() const { return m_mainWindow; }
    // The two cursor-following progress windows, each made on first use.
    ICursorTrackingProgress& GetRenderProgressWnd();
    ICursorTrackingProgress& GetPageProgressWnd();
    using ProgressWindowFactory = std::function<std::unique_ptr<ICursorTrackingProgress>()>;
    void SetProgressWindowFactory(ProgressWindowFactory factory) {
        m_progressWindowFactory = std::move(factory);
    }

    // --- Status bar, splash and progress --------------------------------------
    // The splash calls do nothing once the splash is gone; the progress calls
    // nothing while there is no main window.
    void SetSplashStatus(int stringId);
    void SetSplashStatusText(const QString& text);
    void SetStatusBarText(const QString& text);
    // The string formatted with the value; unformatted for "Ready" or value -1.
    void SetStatusBarMessage(int stringId, int value = -1);
    // Percentage -1 or the "Ready" string ends the progress display.
    void SetProgress(int stringId, int percent);
    void ResetProgress(bool displayText = false);

    // --- Tools library (compaction, password, conversion, stored texts) --
    CToolsLibrary& GetToolsLibrary() { return *m_ToolsLibrary; }

    // --- Printer --------------------------------------------------------
    // The printer choice carried between runs in "prnsetup.dat".
    void LoadPrinterSettings();
    void SavePrinterSettings();
    QString GetPrinterSettingsPath() const { return m_strPrinterSettingsPath; }
    void SetPrinterSettingsPath(const QString& path) { m_strPrinterSettingsPath = path; }
    // From the job's printer, or with none from the application's printer
    // settings; the outputs stay unchanged when there is no printer.
    void GetPaperSizeAndOrientation(const QPrinter* job, short& paperSize, short& orientation);
    void GetPrinterName(const QPrinter* job, QString& name);
    bool IsDefaultPrinterLandscape();
    // Unprintable margins in centimetres, each with 0.2 added.
    void GetPrinterMargins(float& left, float& top, float& right, float& bottom);
    // Paper 1 or 9 and margins in whole millimetres, at least 10.
    void GetDefaultPageSetup(short& paperSize, short& orientation, QMargins& margins);
    // The application's printer settings, taken from the default printer on
    // first use; false when there is no printer.
    bool GetPrinterSetup(CPrinterSetup& setup);
    void SetPrinterSetup(const CPrinterSetup& setup) { m_printerSetup = setup; }
    bool HasPrinterSetup() const { return m_printerSetup.has_value(); }
    IPrinterSystem& GetPrinterSystem();
    // Runs the print dialog on the application's printer settings, which keep the
    // choice made; IDOK when the user confirmed, else IDCANCEL.
    int DoPrintDialog(QPrintDialog& dialog);
    void SetPrinterSystem(std::unique_ptr<IPrinterSystem> system) { m_printerSystem = std::move(system); }
    // --- Report dates and times ------------------------------------------
    // The date as reports print it: the custom format in the database language, or the user's short date.
    QString FormatReportDate(const QDate& date) const;
    // A time text in the custom time format; "???" when it does not parse.
    QString FormatCustomTime(const QString& timeText);
    bool UseCustomDateFormat() const;
    bool UseCustomTimeFormat() const;
    // The long date of the run-time locale.
    QString FormatLocaleLongDate(const QDate& date);

    // --- Report fonts and default labels ----------------------------------
    // Kind 0 is the general report font, 1 the font of the talk slips.
    void GetReportFont(int kind, CLogFont& font, QColor& colour) const;
    void SetReportFont(int kind, const CLogFont& font, const QColor& colour);
    QString GetDefaultLabelsPath() const;

    // --- FTP --------------------------------------------------------------
    // Puts the login data on the caller's client and connects; on failure the
    // client's error text goes to error and the answer is false.
    bool ConnectToFtpServer(CFtpClient& ftp, const QString& host, const QString& user,
                            const QString& password, QString& error);

    std::function<std::unique_ptr<ICursorTrackingProgress>()> m_progressWindowFactory;

private:
    // The data folder the settings name, with its separator; not created.
    QString ConfiguredWorkingFolder() const;

    unsigned m_nApplicationLook = 0;
    std::unique_ptr<ISplashWindow> m_pSplash;
    IMainWindowHost* m_mainWindow = nullptr; // not owned
    std::unique_ptr<ICursorTrackingProgress> m_renderProgress;
    std::unique_ptr<ICursorTrackingProgress> m_pageProgress;

    std::unique_ptr<CDatabase> m_database = std::make_unique<CDatabase>();
    QString m_strDatabasePath;
    QString m_strLogPath;
    bool m_bWordAvailable = false;
    // Texts read per record set, keyed by the record set's serial number, which
    // is never reused.
    QHash<quint64, QHash<QString, QString>> m_recordsetValues;
    // Result column names per table name of the record sets that read rows.
    QMap<QString, QStringList> m_fieldNames;

    ReplaceStep m_replaceFailure = ReplaceStep::None;
    std::function<void(ReplaceStep)> m_replaceObserver;
    bool m_bPasswordTyped = false;
    QString m_strOpenError;
    std::unique_ptr<IDatabasePasswordHost> m_passwordHost;

    std::unique_ptr<IExchangeConfirmDialog> m_exchangeConfirmDialog;

    std::unique_ptr<IDatabaseLanguagePrompt> m_databaseLanguagePrompt;

    std::unique_ptr<IPrinterSystem> m_printerSystem;
    std::optional<CPrinterSetup> m_printerSetup;
    QString m_strPrinterSettingsPath;
    std::unique_ptr<CToolsLibrary> m_ToolsLibrary = std::make_unique<CToolsLibrary>();
    std::unique_ptr<CSettingsStore> m_settings;
    std::unique_ptr<CStringTable> m_strings;
    int m_nLanguage = 0;
    bool m_bLanguageModule = false;
    QString m_strRegistryBase = QStringLiteral("Workspace"); // the framework's default
    QString m_strSiblingAppPath;
    std::unique_ptr<QLocale> m_runtimeLocale;
    const IScriptEditorSource* m_scriptEditor = nullptr; // not owned
    std::unique_ptr<IReportDocuments> m_reportDocuments;
    bool m_bAskBeforeSave = true;
    bool m_bExternalProgramRunning = false;
    CRecentFileList m_recentFiles{*m_settings};
};

// The running application object; null before it is constructed.
CLumevoApp* AfxGetApp();

double RoundToDecimals(double value, int decimals);

// Moves a file to the trash; result gets 0 or the error code.
bool DeleteToRecycleBin(const QString& path, DWORD& result);

// The named column of the record set's current row as text; empty for no record set.
void GetFieldString(CRecordset* recordset, const QString& field, QString& value);
