#pragma once
#include "CongregationFileReader.h"
#include "CongregationRecord.h"
#include "ImportCongChoices.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CDatabase;

// Brings the congregation of an exchange file into the database, new or over an
// existing one, with the speakers the review dialog chose, all in one
// transaction: a failure leaves the database as it was. The records in memory
// are changed only afterwards, through TakeNewCongregation or ApplyTo, so a
// failed import leaves them as they were too.
class CCongregationFileImport {
public:
    CCongregationFileImport(CDatabase& database, const CCongregationFileReader& file,
                            const CImportCongChoices& choices);
    ~CCongregationFileImport();

    // existing: the congregation to update, null for a new one; now: its [Last
    // Invited] when new. False when nothing was written, with the text to show
    // (empty when the failure has been shown already).
    bool Run(const CCongregationRecord* existing, const QDateTime& now, QString& error);

    // After Run for a new congregation: its record with its speakers.
    std::unique_ptr<CCongregationRecord> TakeNewCongregation();
    // After Run for an update: the speaker records of the existing congregation
    // that the import deleted (still in it until ApplyTo).
    QList<const CCongregationSpeakerRecord*> GetDeletedSpeakers() const;
    // After Run for an update: brings the record given to Run up to date: its
    // values, deleted speakers freed, updated ones changed, new ones appended.
    void ApplyTo(CCongregationRecord& existing);

    // Statements, as the import writes them.
    static QString BuildCongregationInsertSql(const CCongregationRecord& congregation);
    static QString BuildCongregationUpdateSql(const CCongregationRecord& congregation);
    static QString BuildSpeakerInsertSql(const CCongregationSpeakerRecord& speaker,
                                         const QString& congregation);
    static QString BuildSpeakerUpdateSql(const CCongregationSpeakerRecord& speaker,
                                         const QString& congregation);
    // -1 when there is none.
    static int GetCongregationId(CDatabase& database, const QString& name);
    // The newest row of that speaker and congregation; -1 when there is none.
    static int GetSpeakerId(CDatabase& database, const QString& speaker, const QString& congregation);

private:
    struct Speaker {
        const CCongregationSpeakerRecord* original = nullptr; // null for a new speaker
        CCongregationSpeakerRecord value;
        bool deleted = false;
    };

    void Write(const CCongregationRecord* existing, const QDateTime& now);
    // The records are given what the tables now hold, not what the file said.
    void ReadStoredValues(const QDateTime& now);
    void StoreImportedCongregation(const CCongregationRecord* existing, const QDateTime& now);
    // The speaker's values from the file; returns the talk numbers that are no whole numbers.
    QStringList ReadImportedSpeaker(int section, CCongregationSpeakerRecord& speaker) const;
    void StoreImportedSpeakerTalks(const CCongregationSpeakerRecord& speaker, const QStringList& badNumbers);
    Speaker* FindSpeakerByName(const QString& name);
    QString congregationName() const { return m_congregation.Congregation; }

    CDatabase& m_database;
    const CCongregationFileReader& m_file;
    const CImportCongChoices& m_choices;
    CCongregationRecord m_congregation; // values only, no speakers
    std::vector<Speaker> m_speakers;
    bool m_bDone = false;
    bool m_bAskOnError = true; // until the user suppresses the questions of this import
};
