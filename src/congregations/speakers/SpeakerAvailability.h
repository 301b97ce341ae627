#pragma once
#include <QDate>
#include <QMap>
#include <QSet>
#include <QString>

class CDatabase;

// The days one speaker cannot come, from today on, as the availability dialog
// changes them. Days are kept as their SQL date literals ("#2024 03 05#"),
// which are also what the statements take. A day is in at most one of the
// three maps; it is marked while it is saved or added.
class CSpeakerAvailability {
public:
    void SetSpeakerId(int id) { m_nSpeakerId = id; }
    int GetSpeakerId() const { return m_nSpeakerId; }

    // Reads his [Speaker Availability] rows dated today or later; days before
    // today are neither shown nor changed. CDBException passes on.
    void LoadDates(CDatabase& database, const QDate& today);
    // Marks an unmarked day and unmarks a marked one.
    void ToggleDate(const QString& literal);
    // Unmarks every day.
    void ClearAllDates();
    bool IsMarked(const QString& literal) const;
    // The marked days from first to last.
    QSet<QDate> MarkedDays(const QDate& first, const QDate& last) const;

    // Writes [notavail], the added days and the removal of the unmarked ones
    // in one transaction. On a failure the error is shown, nothing is written
    // and the maps stay as they were.
    bool Save(CDatabase& database, bool notAvailable) const;

    // Literal to the row's [id].
    const QMap<QString, QString>& SavedDates() const { return m_mapSavedDates; }
    // Literal to empty text.
    const QMap<QString, QString>& AddedDates() const { return m_mapAddedDates; }
    // Literal to the row's [id].
    const QMap<QString, QString>& RemovedDates() const { return m_mapRemovedDates; }

private:
    int m_nSpeakerId = -1;
    QMap<QString, QString> m_mapSavedDates;
    QMap<QString, QString> m_mapAddedDates;
    QMap<QString, QString> m_mapRemovedDates;
};
