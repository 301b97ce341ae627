#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class CDatabase;

// What the unassigned dates dialog asks for.
struct UnassignedDatesOptions {
    QDate start, end;
    // 0 Sunday to 6 Saturday.
    int meetingDay = 0;
    bool createHome = true, createAway = false;
    // Talk number 1000 ("To Be Arranged") in the placeholder.
    bool homeToBeArranged = true, awayToBeArranged = false;
    bool homeTentative = false, awayTentative = false;
};

// Fills a period with placeholder rows, one home and one away talk per meeting
// day that has no row of that kind yet, all in one transaction. Each check and
// insert stands on its own: a failure is reported and the work goes on, the
// placeholders being independent rows.
class CUnassignedDates {
public:
    using ErrorReport = std::function<void(const QString&)>;

    // The meeting days from start to end, both included; none for a day outside 0 to 6.
    static QList<QDate> MeetingDates(const QDate& start, const QDate& end, int meetingDay);
    // These throw CDBException.
    static bool EntryExists(CDatabase& database, const QString& table, const QString& column,
                            const QDate& date);
    static void InsertPlaceholder(CDatabase& database, const QString& table, const QString& column,
                                  const QDate& date, bool toBeArranged, bool tentative);
    // Makes the placeholders; each failure's text goes to report.
    static void Create(CDatabase& database, const UnassignedDatesOptions& options, const ErrorReport& report);
};
