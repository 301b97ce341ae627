/*
 * Offers the shared database helpers: building SQL literals, reading fields as text, and loading
 * single values or small lookups. Two caches live in the application object: field texts by
 * recordset serial, and sorted column names by table. The cached texts are not tied to a row, so
 * ReleaseRecordsetCache has to be called after a recordset moves and before GetFieldValueText is
 * used again.
 */
#include "LumevoApp.h"

#include "Services.h"
#include "TextNumbers.h"

#include <algorithm>
#include <memory>

// Clearing first means a null recordset gives an empty text, not the value of an earlier call.
void GetFieldString(CRecordset* recordset, const QString& field, QString& value) {
    value.clear();
    if (recordset) recordset->GetFieldValue(field, value);
}

// Doubles apostrophes so that a value cannot end its literal early: "it's" becomes "it''s". The
// enclosing quotes are the caller's part. A single blank is kept as a value of its own, while
// other texts lose their outer blanks.
QString CLumevoApp::MakeSqlText(const QString& value) {
    QString text = value;
    if (text != QStringLiteral(" ")) text = text.trimmed();
    text.replace(u'\'', QStringLiteral("''"));
    return text;
}

// 9 March 2024 becomes #2024 03 09#; the apostrophes in the pattern keep the # signs literal. An
// invalid date gives an empty text, which would break the statement around it, so check the date
// first.
QString CLumevoApp::FormatSqlDate(const QDate& date) {
    return date.toString(QStringLiteral("'#'yyyy MM dd'#'"));
}

QString CLumevoApp::FormatSqlDate(const QDateTime& date) {
    return FormatSqlDate(date.date());
}

// The hours run from 00 to 23, as in #2024 03 09 18:05:00#.
QString CLumevoApp::FormatSqlDateTime(const QDateTime& date) {
    return date.toString(QStringLiteral("'#'yyyy MM dd HH:mm:ss'#'"));
}

// Returns -1 when the query does not open and 0 when it has no row. Both names go into the SQL as
// they are, so a name with a blank must arrive in brackets. Database exceptions are left to the
// caller.
int CLumevoApp::GetMaxValue(const QString& table, const QString& column) {
    CRecordset recordset(m_database.get());
    if (!recordset.Open(CRecordset::snapshot, QStringLiteral("SELECT Max(%1) FROM %2").arg(column, table),
                        CRecordset::readOnly))
        return -1;
    int value = 0;
    if (!recordset.IsEOF()) value = WideAtoi(recordset.GetFieldValue(short(0)));
    recordset.Close();
    return value;
}

QString CLumevoApp::GetFieldValueText(CRecordset* recordset, const QString& field) {
    if (!recordset || recordset->GetFieldIndexByName(field) < 0) return QStringLiteral("<ERROR>");
    QHash<QString, QString>& values = m_recordsetValues[recordset->GetSerial()];
    // A hit returns the text of the first read, even if the recordset stands on another row by
    // now.
    const auto cached = values.constFind(field);
    if (cached != values.constEnd()) return cached.value();
    QString text;
    GetFieldString(recordset, field, text);
    values.insert(field, text);
    return text;
}

// The first recordset of a table fixes the column list for later calls with that table name.
// forgetNames drops the list before and after, for a recordset whose columns differ from the
// cached ones.
void CLumevoApp::ReadRowIntoMap(CRecordset* recordset, QMap<QString, QString>* row, bool forgetNames) {
    if (!recordset || !row) return;
    row->clear();
    QStringList& names = m_fieldNames[recordset->GetTableName()];
    if (forgetNames) names.clear();
    if (names.isEmpty()) {
        CODBCFieldInfo info;
        for (short i = 0; i < recordset->GetODBCFieldCount(); ++i) {
            recordset->GetODBCFieldInfo(i, info);
            names.append(info.m_strName);
        }
        // Kept in the map's order, so each value goes in at the end without a search.
        std::sort(names.begin(), names.end());
    }
    // The names are copied: the cache entry may be discarded below. Values are read
    // straight from the row: a whole row never needs the per-field cache, and
    // filling it cost more than the reading.
    const QStringList current = names;
    for (const QString& name : current) {
        const int index = recordset->GetFieldIndexByName(name);
        // A cached name that this recordset lacks still gets an entry, so the row holds every name
        // of the list.
        if (index < 0) {
            row->insert(row->cend(), name, QStringLiteral("<ERROR>"));
            continue;
        }
        QString value;
        recordset->GetFieldValue(short(index), value);
        row->insert(row->cend(), name, value);
    }
    if (forgetNames) m_fieldNames[recordset->GetTableName()].clear();
}

// Empties the texts of this recordset but keeps its entry; FreeRecordsetCaches drops the entries
// as well.
void CLumevoApp::ReleaseRecordsetCache(CRecordset* recordset) {
    if (!recordset) return;
    const auto entry = m_recordsetValues.find(recordset->GetSerial());
    if (entry != m_recordsetValues.end()) entry.value().clear();
}

void CLumevoApp::FreeRecordsetCaches() {
    m_recordsetValues.clear();
}

void CLumevoApp::RenameInTable(const QString& oldValue, const QString& newValue, const QString& table,
                               const QString& column) {
    CLumevoApp* app = AfxGetApp();
    if (!app || !app->GetDatabase()) return;
    try {
        // Table and column arrive without brackets. All four texts go in with one arg call, so a
        // value that contains "%1" is not taken for a placeholder.
        app->GetDatabase()->ExecuteSQL(QStringLiteral("UPDATE [%1] SET [%2]='%3' WHERE [%2]='%4'")
                                           .arg(table, column, MakeSqlText(newValue), MakeSqlText(oldValue)));
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
}

QString CLumevoApp::GetLocalCongregation() {
    QString name;
    try {
        CRecordset recordset(m_database.get());
        // Yes is stored as -1; any non-zero value counts, however it was written.
        recordset.Open(CRecordset::snapshot,
                       QStringLiteral("SELECT * FROM [Congregations] WHERE [Local] <> 0"),
                       CRecordset::readOnly);
        // If several rows are marked, the first one returned is used; no order is asked for. No
        // row or a database error gives an empty name.
        if (!recordset.IsEOF()) GetFieldString(&recordset, QStringLiteral("Congregations"), name);
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
    return name;
}

// The map is not cleared first, so entries already in it remain.
void CLumevoApp::LoadTalkThemeMap(TalkThemeMap& themes) {
    try {
        CRecordset recordset(m_database.get());
        recordset.Open(CRecordset::dynamic, QStringLiteral("SELECT * FROM [Public Talk Titles]"));
        // The fields are found by name once; a missing one fails on the first row as before.
        const QString numberName = QStringLiteral("Talk Number"), themeName = QStringLiteral("Theme");
        const int numberColumn = recordset.GetFieldIndexByName(numberName);
        const int themeColumn = recordset.GetFieldIndexByName(themeName);
        QString number;
        while (!recordset.IsEOF()) {
            if (numberColumn < 0) recordset.GetFieldValue(numberName, number);
            recordset.GetFieldValue(short(numberColumn), number);
            if (themeColumn < 0) (void)recordset.GetFieldValue(themeName);
            themes.insert(quint16(WideAtoi(number)), recordset.GetFieldValue(short(themeColumn)));
            recordset.MoveNext();
        }
    } catch (const std::exception&) {
        // The map keeps what was read before the failure.
    }
}

QString CLumevoApp::EncodeHtmlText(const QString& text) {
    QString encoded = text;
    // The ampersand has to go first: done after "<", it would turn the new "&lt;" into "&amp;lt;".
    encoded.replace(u'&', QStringLiteral("&amp;"));
    encoded.replace(u'"', QStringLiteral("&quot;"));
    // Database texts reach HTML pages: markup in them must stay text.
    encoded.replace(u'<', QStringLiteral("&lt;"));
    encoded.replace(u'>', QStringLiteral("&gt;"));
    return encoded;
}
