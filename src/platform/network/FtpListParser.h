#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

// One entry of a server's folder listing. The time is in UTC; invalid when the
// server gave none that could be read.
struct FtpDirEntry {
    QString name;
    bool isDirectory = false;
    QDateTime modified;
    qint64 size = -1;
};

// Reads the listings FTP servers send: the machine form of MLSD (RFC 3659) and
// the free forms of LIST (Unix "ls -l" and the DOS/IIS style). Lines that fit
// neither form, "." and "..", and names no plain file could have (a slash or a
// control character) are left out, so a name taken from a listing is always a
// single path component.
class CFtpListParser {
public:
    // nowUtc settles the year of Unix lines that show a time instead of a year.
    static QList<FtpDirEntry> Parse(const QByteArray& data, bool mlsd, const QDateTime& nowUtc);
    static bool ParseMlsdLine(QStringView line, FtpDirEntry& entry);
    static bool ParseListLine(QStringView line, const QDateTime& nowUtc, FtpDirEntry& entry);
    static bool IsPlainName(QStringView name);
};
