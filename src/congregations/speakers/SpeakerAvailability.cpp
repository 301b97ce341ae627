/*
 * Holds one speaker's unavailable days as pending edits and writes only the differences. LoadDates
 * fills the saved map, ToggleDate and ClearAllDates move days between the maps, and Save turns the
 * added map into inserts and the removed map into deletes. The row id travels with a day from map
 * to map, so a deletion can name its row. The speaker id must be set before LoadDates and Save,
 * since both put it into their SQL.
 */
#include "SpeakerAvailability.h"

#include "DatabaseTransaction.h"
#include "DateTimeText.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "Services.h"

void CSpeakerAvailability::LoadDates(CDatabase& database, const QDate& today) {
    // Edits not yet saved are dropped here, and a query that throws leaves no day marked.
    m_mapSavedDates.clear();
    m_mapAddedDates.clear();
    m_mapRemovedDates.clear();
    CRecordset recordset(&database);
    recordset.Open(
        CRecordset::snapshot,
        QStringLiteral("SELECT * FROM [Speaker Availability] WHERE [date] >= %1 AND [speakerid] = %2 "
                       "ORDER BY [date]")
            .arg(CLumevoApp::FormatSqlDate(today), QString::number(m_nSpeakerId)),
        CRecordset::readOnly);
    for (; !recordset.IsEOF(); recordset.MoveNext()) {
        const QString id = recordset.GetFieldValue(QStringLiteral("id"));
        const QDateTime date = ReadDateText(recordset.GetFieldValue(QStringLiteral("date")));
        if (date.isValid()) m_mapSavedDates.insert(CLumevoApp::FormatSqlDate(date), id);
    }
}

void CSpeakerAvailability::ToggleDate(const QString& literal) {
    if (literal.isEmpty()) return;
    // A saved day moves to the removed map with its id, and a second toggle moves it back, so
    // nothing is written for it. A new day goes into the added map, and a second toggle just
    // forgets it, as it has no row to delete.
    if (m_mapSavedDates.contains(literal))
        m_mapRemovedDates.insert(literal, m_mapSavedDates.take(literal));
    else if (m_mapRemovedDates.contains(literal))
        m_mapSavedDates.insert(literal, m_mapRemovedDates.take(literal));
    else if (m_mapAddedDates.contains(literal))
        m_mapAddedDates.remove(literal);
    else
        m_mapAddedDates.insert(literal, QString());
}

void CSpeakerAvailability::ClearAllDates() {
    m_mapAddedDates.clear();
    // Merging keeps the days that ToggleDate unmarked earlier. It must run before the saved map is
    // cleared, or the ids needed for the deletions would be lost.
    m_mapRemovedDates.insert(m_mapSavedDates);
    m_mapSavedDates.clear();
}

bool CSpeakerAvailability::IsMarked(const QString& literal) const {
    return m_mapSavedDates.contains(literal) || m_mapAddedDates.contains(literal);
}

QSet<QDate> CSpeakerAvailability::MarkedDays(const QDate& first, const QDate& last) const {
    QSet<QDate> days;
    // Both ends are included; an invalid first day, or a last day before the first, gives an empty
    // set.
    for (QDate day = first; day.isValid() && day <= last; day = day.addDays(1))
        if (IsMarked(CLumevoApp::FormatSqlDate(day))) days.insert(day);
    return days;
}

bool CSpeakerAvailability::Save(CDatabase& database, bool notAvailable) const {
    const QString id = QString::number(m_nSpeakerId);
    try {
        CDatabaseTransaction transaction(database);
        database.ExecuteSQL(
            QStringLiteral("UPDATE [Congregation Speakers] SET [notavail] = %1 WHERE [id] = %2")
                .arg(notAvailable ? QStringLiteral("-1") : QStringLiteral("0"), id));
        // The keys go in unquoted because they are already SQL date literals. The maps are not
        // changed by saving, so a second Save without LoadDates would run the same inserts again.
        for (auto it = m_mapAddedDates.cbegin(); it != m_mapAddedDates.cend(); ++it)
            database.ExecuteSQL(
                QStringLiteral("INSERT INTO [Speaker Availability] ([date], [speakerid]) VALUES (%1, %2)")
                    .arg(it.key(), id));
        for (auto it = m_mapRemovedDates.cbegin(); it != m_mapRemovedDates.cend(); ++it)
            database.ExecuteSQL(QStringLiteral("DELETE FROM [Speaker Availability] WHERE [id] = ?"),
                                {it.value()});
        transaction.Commit();
        return true;
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return false;
    }
}
