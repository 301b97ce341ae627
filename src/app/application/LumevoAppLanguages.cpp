#include "DatabaseTransaction.h"
#include "LanguageTable.h"
#include "LumevoApp.h"
#include "Services.h"

#include <QDir>

void CLumevoApp::LoadLanguageResources(int language) {
    m_nLanguage = language;
    const QString module = CLanguageTable::ModuleFileName(language);
    if (language == 0 || module.isEmpty()) {
        // English, or a language without a module: the built-in texts serve. Only
        // English names its own layout section; the others keep the default.
        if (language == 0) m_strRegistryBase = CLanguageTable::WorkspaceSection(0);
        if (m_bLanguageModule) m_strings = std::make_unique<CStringTable>();
        m_bLanguageModule = false;
        return;
    }

    // The layout section follows the chosen language even when its module is missing.
    m_strRegistryBase = CLanguageTable::WorkspaceSection(language);
    auto strings = std::make_unique<CStringTable>();
    m_bLanguageModule = strings->LoadTsvFile(QDir(GetProgramFolder()).filePath(module));
    // A missing or unusable module leaves the built-in English, never a mix with
    // a module loaded earlier.
    m_strings = m_bLanguageModule ? std::move(strings) : std::make_unique<CStringTable>();
}

bool CLumevoApp::IsLanguageAvailable(int language) const {
    if (language == 0) return true;
    const QString module = CLanguageTable::ModuleFileName(language);
    if (module.isEmpty()) return false;
    CStringTable strings;
    return strings.LoadTsvFile(QDir(GetProgramFolder()).filePath(module));
}

QString CLumevoApp::GetLanguageCode() const {
    return CLanguageTable::Code(m_nLanguage);
}

quint16 CLumevoApp::GetLanguageId() const {
    return CLanguageTable::LanguageId(m_nLanguage);
}

int CLumevoApp::GetDatabaseLanguage() const {
    // No database, no table, no row or no number all mean English.
    return ReadSettingsNumber(QStringLiteral("Language"));
}

void CLumevoApp::SetDatabaseLanguage(int language) {
    WriteSettingsNumber(QStringLiteral("Language"), language);
}

int CLumevoApp::ReadSettingsNumber(const QString& field) const {
    // Never reports: a missing value reads as 0.
    if (!m_database->IsOpen()) return 0;
    try {
        CRecordset rs(m_database.get());
        rs.Open(CRecordset::snapshot, QStringLiteral("SELECT TOP 1 * FROM [Settings]"), CRecordset::readOnly);
        if (rs.IsEOF()) return 0;
        return rs.GetFieldValue(field).trimmed().toInt();
    } catch (const CDBException&) {
        return 0;
    }
}

void CLumevoApp::WriteSettingsNumber(const QString& field, int value) {
    const bool language = field == QStringLiteral("Language");
    try {
        // A database whose language question was cancelled has no row; the
        // value would be lost without one.
        CDatabaseTransaction transaction(*m_database);
        m_database->ExecuteSQL(QStringLiteral("UPDATE [Settings] SET [%1]=%2").arg(field).arg(value));
        m_database->ExecuteSQL(QStringLiteral("INSERT INTO [Settings] ([Language], [LastTalkNumberUpdate]) "
                                              "SELECT %1, %2 WHERE NOT EXISTS (SELECT * FROM [Settings])")
                                   .arg(language ? value : 0)
                                   .arg(language ? 0 : value));
        transaction.Commit();
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
}

QString CLumevoApp::GetDatabaseLocaleName() const {
    return CLanguageTable::DatabaseLocaleName(GetDatabaseLanguage());
}

void CLumevoApp::ApplyLocale() {
    // Kept here rather than set process-wide: a global locale would change how
    // numbers in files and SQL are read.
    const bool databaseLanguage =
        GetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("ApplyMDBLangDateTime"), 0) != 0;
    const int index = databaseLanguage ? GetDatabaseLanguage() : m_nLanguage;
    *m_runtimeLocale = CLanguageTable::RuntimeLocale(index, databaseLanguage, m_nLanguage);
}

const QLocale& CLumevoApp::GetRuntimeLocale() const {
    return *m_runtimeLocale;
}

QString CLumevoApp::GetLanguageDatabaseName() const {
    // The installer's (machine-wide) language decides, not the user's choice.
    const DWORD language = GetMachineSetting(QStringLiteral("Preferences"), QStringLiteral("Language"));
    return CLanguageTable::DefaultDatabaseName(language <= DWORD(CLanguageTable::Count) ? int(language) : -1);
}

QString CLumevoApp::LoadString(int id) const {
    return m_strings->Load(id);
}

QString CLumevoApp::FormatString(int id, std::initializer_list<CTextInsert> inserts) const {
    return CStringTable::Format(LoadString(id), inserts);
}

QString CLumevoApp::FormatString(int id, const QList<CTextInsert>& inserts) const {
    return CStringTable::Format(LoadString(id), inserts);
}

QString CLumevoApp::FormatString(int id, const QStringList& inserts) const {
    QList<CTextInsert> values;
    values.reserve(inserts.size());
    for (const QString& insert : inserts)
        values.push_back(insert);
    return CStringTable::Format(LoadString(id), values);
}
