#pragma once
#include "IniFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Reads a congregation exchange file ("Congregation (*.INI)") with the profile
// rules: names match without regard to case, a missing key is empty (a number
// 0), a value comes back with at most 259 characters and without surrounding
// quotes, numbers read like _wtoi. The file is read once; the walks over the
// speaker sections and talk keys cover only what the file holds, whatever its
// counts claim.
class CCongregationFileReader {
public:
    static constexpr int BufferSize = 260;
    static constexpr int MemoCount = 5;

    // False when the file exists but cannot be read; a missing file reads empty.
    bool Load(const QString& path);
    static CCongregationFileReader FromBytes(const QByteArray& bytes);

    QString ReadString(const QString& section, const QString& key) const;
    int ReadInt(const QString& section, const QString& key) const;

    static QString CongregationSection() { return QStringLiteral("Congregation"); }
    static QString SpeakerSection(int number) { return QStringLiteral("Speaker%1").arg(number); }
    QString GetCongregationName() const { return ReadString(CongregationSection(), QStringLiteral("Name")); }

    // The numbers k, ascending, of the "Speaker%d" sections the file holds for k
    // from 1 to "NumberSpeakers".
    QList<int> GetSpeakerSections() const;

    // The talks of a speaker section: for each "TalkNum%d" it holds, i from 1 to
    // "NumberTalks", the talk number and "1" or "0" for its favourite flag; a
    // number that is not a whole number goes to badNumbers as it stands instead.
    void ReadTalks(int section, QStringList& talks, QStringList& favourites, QStringList& badNumbers) const;

private:
    // The numbers n, ascending, of the names prefix + n among names, 1 <= n <= last.
    static QList<int> NumberedNames(const QStringList& names, QStringView prefix, int last);

    CIniFile m_file;
};
