#pragma once
#include "CongregationRecord.h"
#include "IniFile.h"

#include <QList>
#include <QString>
#include <QStringList>

// Writes a congregation exchange file: the section "Congregation" and one
// section "Speaker%d" per chosen speaker, keys in the order the format gives,
// UTF-16 little-endian with byte-order mark and CR LF. A line break inside a
// value is written as a blank, so that no value can start a key or section.
class CCongregationFileWriter {
public:
    // The sender's memo labels of the groups "CongMem", "SpeakerMem" and
    // "CoordMem", five each, without colons.
    struct MemoLabels {
        QStringList Congregation;
        QStringList Speaker;
        QStringList Coordinator;
    };

    static CIniFile Build(const CCongregationRecord& congregation,
                          const QList<const CCongregationSpeakerRecord*>& speakers, const MemoLabels& labels);
    // Writes the whole file under a temporary name and renames it into place:
    // false, with an old file left whole, when that fails.
    static bool Write(const QString& path, const CCongregationRecord& congregation,
                      const QList<const CCongregationSpeakerRecord*>& speakers, const MemoLabels& labels);
};
