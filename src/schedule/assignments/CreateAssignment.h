#pragma once
#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>

class CDatabase;

// The home talk already on a date, as the create-assignment dialog shows it.
struct CExistingAssignment {
    int id = -1; // -1 when the date has no home talk
    QString speaker;
    QString congregation;
    QString talkNumber;
    QString theme;
    bool tentative = false;
};

// The reads and the write of the create-assignment dialog, without a window.
class CCreateAssignment {
public:
    // Day key to [Last Given] text of every home talk with a talk after now.
    static QHash<QString, QString> ScheduledDays(CDatabase& database);
    // The dates of the keys from first to last.
    static QSet<QDate> BoldDays(const QHash<QString, QString>& days, const QDate& first, const QDate& last);

    // The home talk on the date, found by its date alone: a talk without a
    // title row shows "???" as its theme. Throws CDBException.
    static CExistingAssignment ReadExisting(CDatabase& database, const QDate& date);
    // True when the speaker marked the date as unavailable. Throws CDBException.
    static bool IsUnavailable(CDatabase& database, const QString& speaker, const QString& congregation,
                              const QDate& date);
    // Updates the existing home row (existingId not -1) or inserts one, in one
    // transaction. Throws CDBException.
    static QString WriteStatement(int existingId, const QDate& date, const QString& speaker,
                                  const QString& congregation, int talkNumber, bool tentative);
    static void Write(CDatabase& database, int existingId, const QDate& date, const QString& speaker,
                      const QString& congregation, int talkNumber, bool tentative);
};
