#pragma once
#include "CalendarBridge.h"
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryFile>
#include <functional>

// The calendar program as the tests drive it: records each run's verb and
// request as it stood, writes "Progress" keys while it "runs" and returns the
// chosen result.
class FakeCalendarBridge : public ICalendarBridge {
public:
    struct Run {
        QString verb;
        QString path;
        QByteArray request;
        CIniFile ini() const { return CIniFile::FromBytes(request); }
    };
    struct Progress {
        QString action;
        QString percent;
    };

    bool GetTempIniFileName(QString& path) override {
        if (!makeFiles) return false;
        QTemporaryFile file(QDir(folder).filePath(QStringLiteral("GCAXXXXXX.tmp")));
        file.setAutoRemove(false);
        if (!file.open()) return false;
        path = file.fileName();
        made << path;
        return true;
    }
    bool AddToCalendar(const QString& requestFile) override {
        return run(QStringLiteral("addtocalendar"), requestFile);
    }
    bool DeleteTalks(const QString& requestFile, int nKind) override {
        static const char* const verbs[] = {"deletehomeawaytalk", "deletehometalk", "deleteawaytalk"};
        return run(QString::fromLatin1(nKind >= 0 && nKind < 3 ? verbs[nKind] : "?"), requestFile);
    }

    // Where the request files are made.
    QString folder;
    QList<Run> runs;
    QStringList made;
    QList<Progress> progress;
    // Called after each progress step and once more before the run ends.
    std::function<void()> whileRunning;
    bool result = true;
    bool makeFiles = true;

private:
    bool run(const QString& verb, const QString& path) {
        QFile file(path);
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
        runs.push_back({verb, path, bytes});
        for (const Progress& step : progress) {
            CIniFile::WritePrivateProfileString(QStringLiteral("Progress"), QStringLiteral("Percent"),
                                                step.percent, path);
            CIniFile::WritePrivateProfileString(QStringLiteral("Progress"), QStringLiteral("Action"),
                                                step.action, path);
            if (whileRunning) whileRunning();
        }
        if (progress.isEmpty() && whileRunning) whileRunning();
        return result;
    }
};
