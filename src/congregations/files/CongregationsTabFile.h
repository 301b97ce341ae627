#pragma once
#include "CongregationRecord.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

// The tab-delimited congregations file: a congregation section of 17 fields a
// line, a separator line, then a speaker section of 10 fields a line.
class CCongregationsTabFile {
public:
    static constexpr int CongregationFieldCount = 17;
    static constexpr int SpeakerFieldCount = 10;

    static QString CongregationTitle() {
        return QStringLiteral(
            "Congregation\tCoordinator\tLast Date Invited\tTime of Meeting\tNotes\tMeeting Time "
            "Changes\n");
    }
    static QString SpeakerTitle() {
        return QStringLiteral("Congregation\tSpeaker\tMinisterial Servant\tTalks\tNotes\n");
    }
    // The separator between the sections, every letter a capital.
    static QString Separator() { return QStringLiteral("***** End OF CONGS *****").toUpper(); }

    // The title without its trailing white space, a tab and each label, then a line feed.
    static QString BuildExportHeader(const QString& title, const QStringList& labels);

    // The labels the headers name after their titles.
    struct Labels {
        QStringList CongMemos;
        QString CoordNotes;
        QStringList CoordMemos;
        QStringList SpeakerMemos;
    };
    // Writes every congregation with its speakers; false, with an old file left
    // whole, when the file cannot be written.
    static bool Write(const QString& path, const QList<const CCongregationRecord*>& congregations,
                      const Labels& labels);

    static QStringList CongregationFields(const CCongregationRecord& congregation);
    static QStringList SpeakerFields(const QString& congregation, const CCongregationSpeakerRecord& speaker);

    // A congregation line's record (the mark NewCongregation set); false when its
    // meeting-time changes are not readable.
    static bool ReadCongregation(const QStringList& fields, CCongregationRecord& congregation);
    // A speaker line's record; false with the first unknown talk number when a talk is not known.
    static bool ReadSpeaker(const QStringList& fields, const QSet<QString>& knownTalks,
                            CCongregationSpeakerRecord& speaker, int& badNumber);

    // Turns the talk items into talk numbers and favourite flags ("-1" or "0");
    // false at the first item that is not a known talk number, given in badNumber
    // as an integer (items after it stay as they were).
    static bool ParseImportedTalks(QStringList& talks, QStringList& favourites, int& badNumber,
                                   const QSet<QString>& knownTalks);

    // The date field as a [Last Invited] literal: the three integers of "%d-%d-%d"
    // (0 for those missing), so that a day that does not exist fails the statement.
    static QString SqlDate(const QString& field);

    // A name as the database stores it: without blanks at its ends, unless it is one blank.
    static QString StoredName(const QString& name);
};
