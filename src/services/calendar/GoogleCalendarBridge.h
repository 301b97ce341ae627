#pragma once
#include "CalendarBridge.h"

#include <QString>
#include <QStringList>
#include <array>

// The names of the calendar program's exit codes 1 to 14; code n is entry n-1.
const std::array<QString, 14>& CalendarResultCodes();
// The name of an exit code, or the number itself when it has none.
QString CalendarResultName(quint32 exitCode);

// Runs the outside calendar program, VovazuVevezevUvaz beside the executable,
// on one verb and data file, and reads its outcome from the exit code and the
// result file. Result files hold the calendar service's tokens: they are made
// for their owner alone and go when their operation ends, and no token is
// logged or shown.
class CGoogleCalendarBridge : public ICalendarBridge {
public:
    // Folders end in a separator. Without them each call asks the application
    // for its program and data folders as they stand then.
    CGoogleCalendarBridge() = default;
    CGoogleCalendarBridge(const QString& programFolder, const QString& workingFolder);

    static QString ProgramFileName();
    bool GetTempIniFileName(QString& path) override;
    QString BuildCommandLine(const QString& verb, const QString& dataFile) const;
    // True when the program ran to its end and its exit code was read; false at
    // once while another run is still waiting.
    bool RunCalendarHelper(const QString& commandLine, quint32& exitCode);

    bool Authenticate(QString& accessToken, QString& refreshToken);
    bool GetCalendarList(QStringList& names, QStringList& ids, QString& token);
    bool AddToCalendar(const QString& requestFile) override;
    bool DeleteTalks(const QString& requestFile, int nKind) override;
    bool DeleteToken();

private:
    QString ProgramFolder() const;
    QString WorkingFolder() const;
    void ShowFailure(const QString& format, int stringId, quint32 exitCode) const;

    QString m_strProgramFolder;
    QString m_strWorkingFolder;
};
