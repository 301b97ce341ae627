#include "LumevoApp.h"

#include "DatabaseTransaction.h"
#include "IniFile.h"
#include "LanguageTable.h"
#include "OutlineDatesFile.h"
#include "Services.h"

#include <QDir>

QString CLumevoApp::GetOutlineDatesPath() const {
    return QDir(GetWorkingFolder()).filePath(QStringLiteral("OutlineDates.ini"));
}

QString CLumevoApp::GetOutlineDatesSection() const {
    const int language = GetDatabaseLanguage();
    // Languages without a three-letter code still get a section of their own.
    QString code = CLanguageTable::Code(language);
    if (code.isEmpty()) code = QString::number(language);
    return QStringLiteral("OutlineDates-") + code;
}

bool CLumevoApp::ApplyOutlineDates() {
    bool status = true;
    CIniFile file;
    // A file that cannot be read dates nothing, as a missing one.
    if (!file.Load(GetOutlineDatesPath())) file = CIniFile();
    const QList<COutlineDateEntry> entries = COutlineDatesFile::ReadSection(file, GetOutlineDatesSection());
    try {
        // The dates arrive whole or not at all; after a failure the column stays
        // empty and the upgrade of this group counts as failed.
        CDatabaseTransaction transaction(*m_database);
        for (const COutlineDateEntry& entry : entries) {
            try {
                m_database->ExecuteSQL(
                    QStringLiteral("UPDATE [Public Talk Titles] SET [Outline Date]=%1 WHERE [Talk Number]=%2")
                        .arg(FormatSqlDate(entry.date), QString::number(entry.talkNumber)));
            } catch (const CDBException& e) {
                CServices::message(e.m_strError, MsgIcon::Error);
                status = false;
            }
        }
        if (status) {
            try {
                m_database->ExecuteSQL(QStringLiteral("UPDATE [Public Talk Titles] SET [Outline Date]=#1931 "
                                                      "7 26# WHERE [Outline Date] IS NULL"));
            } catch (const CDBException& e) {
                CServices::message(e.m_strError, MsgIcon::Error);
                status = false;
            }
        }
        if (status) transaction.Commit();
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        status = false;
    }
    return status;
}
