#include "LumevoApp.h"

#include "Services.h"

// Stand-in until the outline-date file is read: every title ends as it would
// without that file, dated 26 July 1931.
bool CLumevoApp::ApplyOutlineDates() {
    try {
        m_database->ExecuteSQL(QStringLiteral(
            "UPDATE [Public Talk Titles] SET [Outline Date]=#1931 7 26# WHERE [Outline Date] IS NULL"));
        return true;
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return false;
    }
}
