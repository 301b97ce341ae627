#pragma once
#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

class CLumevoApp;

// A locale's short date written from the date's numbers and the locale's names, taken
// once: the locale's own formatter reads its form and names afresh for every date.
// Forms with quoted text or other fields, and a form whose result differs from the
// locale's own for a date of every month, are left to the locale.
class CShortDateWriter {
public:
    explicit CShortDateWriter(const QLocale& locale);
    // False where the locale must write the date itself.
    bool Write(const QDate& date, QString& text) const;
    bool IsUsable() const { return m_usable; }

private:
    enum class Field : char {
        Literal,
        Day,
        Day2,
        DayName,
        LongDayName,
        Month,
        Month2,
        MonthName,
        LongMonthName,
        Year2,
        Year4
    };
    struct Piece {
        Field field = Field::Literal;
        QChar literal;
    };
    std::vector<Piece> m_pieces;
    QString m_dayNames[2][7];
    QString m_monthNames[2][12];
    bool m_usable = false;
};

// Report dates as CLumevoApp::FormatReportDate writes them, with the settings it reads
// taken once: a report formats a date for each of its rows, and the settings do not
// change while it is filled.
class CReportDateTexts {
public:
    explicit CReportDateTexts(const CLumevoApp& app);
    // One date on its own: reading the locale's form and names would cost more than it saves.
    static QString One(const CLumevoApp& app, const QDate& date);
    QString operator()(const QDate& date) const;

private:
    CReportDateTexts(const CLumevoApp& app, bool manyDates);

    bool m_custom = false;
    QString m_format;
    int m_language = 0;
    QString m_localeName;
    QLocale m_userLocale;
    std::optional<CShortDateWriter> m_short;
};
