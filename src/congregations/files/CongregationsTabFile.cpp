/*
 * Turns congregation records into the lines of a tab-delimited file and turns split lines back
 * into records. Write lays the file out in a fixed order: congregation header and lines, the
 * separator, then speaker header and lines. ReadCongregation and ReadSpeaker pick fields by
 * position, so those positions must stay in step with the order in which CongregationFields and
 * SpeakerFields append them. No state is kept between calls; telling the sections apart and
 * splitting lines into fields is the reader's job.
 */
#include "CongregationsTabFile.h"

#include "LumevoApp.h"
#include "SortedList.h"
#include "TabDelimitedWriter.h"
#include "TextNumbers.h"
#include "TimeChanges.h"

namespace {
constexpr int MemoCount = 5;

QString TrimmedRight(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    return text.left(end);
}

QString TrimmedLeft(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && text[start].isSpace())
        ++start;
    return text.mid(start);
}

// Reads the integers of "%d-%d-%d" as swscanf does into values (left 0 from the
// first that is missing); the number read.
int ReadDateNumbers(const QString& text, int (&values)[3]) {
    values[0] = values[1] = values[2] = 0;
    qsizetype at = 0;
    for (int n = 0; n < 3; ++n) {
        if (n > 0) {
            if (at >= text.size() || text[at] != QLatin1Char('-')) return n;
            ++at;
        }
        // Blanks are skipped before a number but not before a dash, so "2024 -5-1" stops after the
        // first number.
        while (at < text.size() && text[at].isSpace())
            ++at;
        const qsizetype start = at;
        // A dash right after the separating dash is a sign: "2024--5-1" gives -5 as its second
        // number.
        if (at < text.size() && (text[at] == QLatin1Char('-') || text[at] == QLatin1Char('+'))) ++at;
        const qsizetype digits = at;
        while (at < text.size() && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9'))
            ++at;
        if (at == digits) return n;
        values[n] = WideAtoi(QStringView(text).sliced(start, at - start));
    }
    return 3;
}

QDateTime ReadDate(const QString& text) {
    int values[3];
    // Text after the third number is not looked at, so "2024-05-01 x" still reads as 1 May 2024. A
    // day that does not exist, such as 2023-02-30, gives an invalid date, which CongregationFields
    // writes as an empty field.
    if (ReadDateNumbers(text, values) < 3) return QDateTime();
    const QDate date(values[0], values[1], values[2]);
    return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
}
} // namespace

QString CCongregationsTabFile::BuildExportHeader(const QString& title, const QStringList& labels) {
    // The titles end in a line feed, which has to go before labels can follow on the same line.
    QString line = TrimmedRight(title);
    for (const QString& label : labels)
        line += QLatin1Char('\t') + label;
    return line + QLatin1Char('\n');
}

bool CCongregationsTabFile::Write(const QString& path, const QList<const CCongregationRecord*>& congregations,
                                  const Labels& labels) {
    CTabDelimitedWriter file(path);
    if (!file.IsOpen()) return false;
    // The labels must come in the order in which CongregationFields appends the memos. With no
    // congregations both headers are left out and the separator is the only line written.
    if (!congregations.isEmpty())
        file.WriteHeader(BuildExportHeader(
            CongregationTitle(), labels.CongMemos + QStringList{labels.CoordNotes} + labels.CoordMemos));
    // The list must hold no null pointers, as each one is dereferenced here and again for the
    // speakers.
    for (const CCongregationRecord* congregation : congregations)
        file.WriteFields(CongregationFields(*congregation));
    // The import changes to the speaker section when a line equals exactly this text, so it is
    // written even if no speaker follows.
    file.WriteFields({Separator()});
    if (!congregations.isEmpty()) file.WriteHeader(BuildExportHeader(SpeakerTitle(), labels.SpeakerMemos));
    for (const CCongregationRecord* congregation : congregations)
        for (const auto& speaker : congregation->Speakers)
            if (speaker) file.WriteFields(SpeakerFields(congregation->Congregation, *speaker));
    return file.Close();
}

QStringList CCongregationsTabFile::CongregationFields(const CCongregationRecord& cong) {
    QStringList fields{cong.Congregation,
                       cong.Coordinator,
                       cong.LastInvited.isValid() ? cong.LastInvited.toString(QStringLiteral("yyyy-MM-dd"))
                                                  : QString(),
                       cong.Time,
                       cong.Notes,
                       cong.TimeChanges};
    // value(i) gives an empty string for a missing memo, so a short list cannot shift the fields
    // after it.
    for (int i = 0; i < MemoCount; ++i)
        fields << cong.Memos.value(i);
    fields << cong.CoordinatorNotes;
    for (int i = 0; i < MemoCount; ++i)
        fields << cong.CoordinatorMemos.value(i);
    return fields;
}

QStringList CCongregationsTabFile::SpeakerFields(const QString& congregation,
                                                 const CCongregationSpeakerRecord& speaker) {
    QStringList talks;
    for (qsizetype i = 0; i < speaker.Talks.size(); ++i) {
        // Favourites runs parallel to Talks, and a missing entry counts as "0". Talks 12 and 34
        // with the flags "0" and "-1" become "12,#34".
        const bool favourite = speaker.Favourites.value(i, QStringLiteral("0")) != QLatin1String("0");
        talks << (favourite ? QStringLiteral("#") : QString()) + speaker.Talks[i];
    }
    QStringList fields{congregation, speaker.Speaker,
                       speaker.MinisterialServant ? QStringLiteral("Y") : QStringLiteral("N"),
                       talks.join(QLatin1Char(',')), speaker.Notes};
    for (int i = 0; i < MemoCount; ++i)
        fields << speaker.Memos.value(i);
    return fields;
}

bool CCongregationsTabFile::ReadCongregation(const QStringList& fields, CCongregationRecord& cong) {
    // AddStatements writes a congregation row only for records with this mark.
    cong.NewCongregation = 1;
    cong.Congregation = StoredName(fields.value(0));
    cong.Coordinator = fields.value(1);
    cong.LastInvited = ReadDate(fields.value(2));
    cong.Time = fields.value(3);
    cong.Notes = fields.value(4);
    cong.TimeChanges = TrimmedRight(fields.value(5));
    cong.Memos = fields.mid(6, MemoCount);
    cong.CoordinatorNotes = fields.value(11);
    cong.CoordinatorMemos = fields.mid(12, MemoCount);
    TimeChangesRecord changes;
    // The changes are parsed only to check them; the record keeps the text. By now it is filled in
    // completely, so the caller can use its name even when the result is false.
    return cong.TimeChanges.isEmpty() || ParseTimeChanges(cong.TimeChanges, changes);
}

bool CCongregationsTabFile::ReadSpeaker(const QStringList& fields, const QSet<QString>& knownTalks,
                                        CCongregationSpeakerRecord& speaker, int& badNumber) {
    // Field 0, the congregation's name, is left to the caller, which needs it to find the record
    // the speaker belongs to.
    speaker.Speaker = StoredName(fields.value(1));
    speaker.MinisterialServant = fields.value(2) == QLatin1String("Y") ? 1 : 0;
    speaker.Notes = fields.value(4);
    speaker.Memos = fields.mid(5, MemoCount);
    speaker.Talks.clear();
    speaker.Favourites.clear();
    const QString talks = TrimmedLeft(fields.value(3));
    if (talks.isEmpty()) return true;
    CLumevoApp::SplitFields(talks, -1, speaker.Talks, QLatin1Char(','));
    return ParseImportedTalks(speaker.Talks, speaker.Favourites, badNumber, knownTalks);
}

bool CCongregationsTabFile::ParseImportedTalks(QStringList& talks, QStringList& favourites, int& badNumber,
                                               const QSet<QString>& knownTalks) {
    favourites.clear();
    for (QString& talk : talks) {
        // One leading "#" makes a favourite and further ones are dropped too, so "##12" becomes
        // "12" with the flag "-1".
        const bool favourite = talk.startsWith(QLatin1Char('#'));
        qsizetype hashes = 0;
        while (hashes < talk.size() && talk[hashes] == QLatin1Char('#'))
            ++hashes;
        talk.remove(0, hashes);
        favourites << (favourite ? QStringLiteral("-1") : QStringLiteral("0"));
        // The comparison is by text, not by value: "012" is unknown when the set holds "12". The
        // flag of the failing item has already been added at this point.
        if (!knownTalks.contains(talk)) {
            badNumber = WideAtoi(talk);
            return false;
        }
    }
    return true;
}

QString CCongregationsTabFile::SqlDate(const QString& field) {
    int values[3];
    // The count is not needed, since missing numbers are 0: "2024-5-1" gives "#2024 05 01#" and an
    // empty field "#0000 00 00#".
    ReadDateNumbers(field, values);
    return QStringLiteral("#%1 %2 %3#")
        .arg(values[0], 4, 10, QLatin1Char('0'))
        .arg(values[1], 2, 10, QLatin1Char('0'))
        .arg(values[2], 2, 10, QLatin1Char('0'));
}

QString CCongregationsTabFile::StoredName(const QString& name) {
    return CSortedList::StoredName(name);
}
