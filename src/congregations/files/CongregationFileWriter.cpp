/*
 * Builds an exchange file in memory from a congregation, a list of speakers and the sender's memo
 * labels, then saves it. Build fills the congregation section first and then one numbered section
 * per speaker, with a SectionWriter tying each group of keys to its section. The section names
 * come from CCongregationFileReader, so writing and reading agree on them.
 */
#include "CongregationFileWriter.h"

#include "CongregationFileReader.h"

namespace {

// Holds the file by reference, so it must not outlive the CIniFile it was made for.
class SectionWriter {
public:
    SectionWriter(CIniFile& file, QString section) : m_file(file), m_section(std::move(section)) {}
    void operator()(const QString& key, const QString& value) { m_file.SetValue(m_section, key, value); }
    void operator()(const QString& key, int value) {
        m_file.SetValue(m_section, key, QString::number(value));
    }
    // key1 to key5 from the list; a short list gives empty values.
    void numbered(const QString& key, const QStringList& values) {
        // Keys count from 1 and the list from 0: for "Memo", values[0] becomes Memo1.
        for (int i = 0; i < CCongregationFileReader::MemoCount; ++i)
            (*this)(key + QString::number(i + 1), values.value(i));
    }

private:
    CIniFile& m_file;
    QString m_section;
};

} // namespace

CIniFile CCongregationFileWriter::Build(const CCongregationRecord& congregation,
                                        const QList<const CCongregationSpeakerRecord*>& speakers,
                                        const MemoLabels& labels) {
    CIniFile file;
    SectionWriter write(file, CCongregationFileReader::CongregationSection());
    write(QStringLiteral("Name"), congregation.Congregation);
    write(QStringLiteral("Coordinator"), congregation.Coordinator);
    write(QStringLiteral("Notes"), congregation.Notes);
    write.numbered(QStringLiteral("Memo"), congregation.Memos);
    write(QStringLiteral("Time"), congregation.Time);
    write(QStringLiteral("TimeChanges"), congregation.TimeChanges);
    write(QStringLiteral("Link"), congregation.Link);
    write.numbered(QStringLiteral("CongMemoDesc"), labels.Congregation);
    write.numbered(QStringLiteral("SpeakerMemoDesc"), labels.Speaker);
    write(QStringLiteral("CoordNotes"), congregation.CoordinatorNotes);
    write.numbered(QStringLiteral("CoordMemo"), congregation.CoordinatorMemos);
    write.numbered(QStringLiteral("CoordMemoDesc"), labels.Coordinator);
    // The reader ignores speaker sections numbered above this count, so it must equal the number
    // of sections written below.
    write(QStringLiteral("NumberSpeakers"), static_cast<int>(speakers.size()));

    int number = 0;
    for (const CCongregationSpeakerRecord* speaker : speakers) {
        // Counting up before use makes the first section Speaker1, the lowest number the reader
        // accepts. The pointers are used without a check, so the list must hold no null.
        SectionWriter out(file, CCongregationFileReader::SpeakerSection(++number));
        out(QStringLiteral("Name"), speaker->Speaker);
        out(QStringLiteral("Notes"), speaker->Notes);
        out.numbered(QStringLiteral("Memo"), speaker->Memos);
        out(QStringLiteral("Link"), speaker->Link);
        out(QStringLiteral("NumberTalks"), static_cast<int>(speaker->Talks.size()));
        for (qsizetype i = 0; i < speaker->Talks.size(); ++i) {
            out(QStringLiteral("TalkNum%1").arg(i + 1), speaker->Talks[i]);
            // A talk without a flag in the list is written as "0", so each TalkNum key gets its
            // TalkFav.
            out(QStringLiteral("TalkFav%1").arg(i + 1), speaker->Favourites.value(i, QStringLiteral("0")));
        }
        out(QStringLiteral("NotAvailable"), speaker->NotAvailable);
        out(QStringLiteral("MinisterialServant"), speaker->MinisterialServant);
    }
    return file;
}

bool CCongregationFileWriter::Write(const QString& path, const CCongregationRecord& congregation,
                                    const QList<const CCongregationSpeakerRecord*>& speakers,
                                    const MemoLabels& labels) {
    return Build(congregation, speakers, labels).Save(path);
}
