/*
 * Checks both directions of the congregation file, an INI text with one section for the
 * congregation and a numbered one for each speaker. The writer is tested by decoding its bytes
 * into lines, the reader by feeding it files or plain byte arrays made by hand, and both together
 * by writing a file and loading it again. The cases centre on what a hand-edited or damaged file
 * may hold: counts that do not match the sections, odd numbers, quotes, overlong values and line
 * breaks inside values.
 */
#include "CongregationFileReader.h"
#include "CongregationFileWriter.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

namespace {

// Encodes text as little-endian UTF-16 behind the byte order mark FF FE, low byte first: "N"
// becomes 4E 00. It goes by code units, so a character beyond the basic plane comes out as its two
// surrogates.
QByteArray Utf16(const QString& text) {
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// Gives five values counted from 1, so "CL" yields CL1 to CL5, one for each memo slot.
QStringList Numbered(const QString& prefix) {
    QStringList values;
    for (int i = 1; i <= 5; ++i)
        values << prefix + QString::number(i);
    return values;
}

// Derives the text fields from the name, so that a value written into the wrong speaker's section
// is visible at once. The flags are left for the test to set.
CCongregationSpeakerRecord Speaker(const QString& name, const QStringList& talks,
                                   const QStringList& favourites) {
    CCongregationSpeakerRecord speaker;
    speaker.Speaker = name;
    speaker.Notes = name + QStringLiteral(" notes");
    speaker.Link = QStringLiteral("http://x.example/") + name;
    speaker.Memos = Numbered(name + QStringLiteral(" m"));
    speaker.Talks = talks;
    speaker.Favourites = favourites;
    return speaker;
}

// Provides a filled congregation, distinct labels for the memo descriptions, and helpers for a
// path in the temporary folder and for decoding a written file.
class CongregationFileTest : public TessaryTest {
protected:
    void SetUp() override {
        TessaryTest::SetUp();
        m_cong.Congregation = QStringLiteral("North");
        m_cong.Coordinator = QStringLiteral("Jo Coordinator");
        m_cong.Notes = QStringLiteral("notes");
        // The empty second memo shows that a key is written even when it has no value.
        m_cong.Memos = QStringList{QStringLiteral("m1"), QString(), QStringLiteral("m3"),
                                   QStringLiteral("m4"), QStringLiteral("m5")};
        m_cong.Time = QStringLiteral("7:30 PM");
        m_cong.TimeChanges = QString();
        m_cong.Link = QStringLiteral("http://north.example");
        m_cong.CoordinatorNotes = QStringLiteral("cn");
        m_cong.CoordinatorMemos = Numbered(QStringLiteral("c"));
        // The three lists belong, in this order, to the descriptions of the congregation, speaker
        // and coordinator memos. Their different prefixes would expose a mix-up in the expected
        // lines.
        m_labels = {Numbered(QStringLiteral("CL")), Numbered(QStringLiteral("SL")),
                    Numbered(QStringLiteral("OL"))};
    }
    QString path(const char* name = "North.INI") const {
        return QDir(tempDir()).filePath(QString::fromLatin1(name));
    }
    // Decodes a written file into its lines, checking on the way that it begins with the byte
    // order mark and ends with a line break.
    QStringList lines(const QString& file) {
        const QByteArray bytes = readAll(file);
        EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
        // Skips the two bytes of the mark and halves the remaining length, since two bytes make
        // one UTF-16 unit.
        QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                          (bytes.size() - 2) / 2);
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
        // Without this cut, split() would add an empty string after the last line break, and the
        // line counts would be one too high.
        text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }
    CCongregationRecord m_cong;
    CCongregationFileWriter::MemoLabels m_labels;
};

TEST_F(CongregationFileTest, WritesTheKeysInOrderAsUtf16WithCrLf) {
    CCongregationSpeakerRecord ann =
        Speaker(QStringLiteral("Ann"), {QStringLiteral("12"), QStringLiteral("34")},
                {QStringLiteral("0"), QStringLiteral("1")});
    // Set for Ann and not for Bob, so that both values of each flag appear in the file.
    ann.NotAvailable = 1;
    ann.MinisterialServant = 1;
    const CCongregationSpeakerRecord bob = Speaker(QStringLiteral("Bob"), {}, {});
    ASSERT_TRUE(CCongregationFileWriter::Write(path(), m_cong, {&ann, &bob}, m_labels));

    // The order of the keys is part of the format being checked. Bob has no talks, so
    // NumberTalks=0 is followed directly by his flags, with no TalkNum or TalkFav keys in between.
    const QStringList expected = {"[Congregation]",
                                  "Name=North",
                                  "Coordinator=Jo Coordinator",
                                  "Notes=notes",
                                  "Memo1=m1",
                                  "Memo2=",
                                  "Memo3=m3",
                                  "Memo4=m4",
                                  "Memo5=m5",
                                  "Time=7:30 PM",
                                  "TimeChanges=",
                                  "Link=http://north.example",
                                  "CongMemoDesc1=CL1",
                                  "CongMemoDesc2=CL2",
                                  "CongMemoDesc3=CL3",
                                  "CongMemoDesc4=CL4",
                                  "CongMemoDesc5=CL5",
                                  "SpeakerMemoDesc1=SL1",
                                  "SpeakerMemoDesc2=SL2",
                                  "SpeakerMemoDesc3=SL3",
                                  "SpeakerMemoDesc4=SL4",
                                  "SpeakerMemoDesc5=SL5",
                                  "CoordNotes=cn",
                                  "CoordMemo1=c1",
                                  "CoordMemo2=c2",
                                  "CoordMemo3=c3",
                                  "CoordMemo4=c4",
                                  "CoordMemo5=c5",
                                  "CoordMemoDesc1=OL1",
                                  "CoordMemoDesc2=OL2",
                                  "CoordMemoDesc3=OL3",
                                  "CoordMemoDesc4=OL4",
                                  "CoordMemoDesc5=OL5",
                                  "NumberSpeakers=2",
                                  "[Speaker1]",
                                  "Name=Ann",
                                  "Notes=Ann notes",
                                  "Memo1=Ann m1",
                                  "Memo2=Ann m2",
                                  "Memo3=Ann m3",
                                  "Memo4=Ann m4",
                                  "Memo5=Ann m5",
                                  "Link=http://x.example/Ann",
                                  "NumberTalks=2",
                                  "TalkNum1=12",
                                  "TalkFav1=0",
                                  "TalkNum2=34",
                                  "TalkFav2=1",
                                  "NotAvailable=1",
                                  "MinisterialServant=1",
                                  "[Speaker2]",
                                  "Name=Bob",
                                  "Notes=Bob notes",
                                  "Memo1=Bob m1",
                                  "Memo2=Bob m2",
                                  "Memo3=Bob m3",
                                  "Memo4=Bob m4",
                                  "Memo5=Bob m5",
                                  "Link=http://x.example/Bob",
                                  "NumberTalks=0",
                                  "NotAvailable=0",
                                  "MinisterialServant=0"};
    EXPECT_EQ(lines(path()), expected);
}

TEST_F(CongregationFileTest, ASecondExportReplacesTheFirstWhole) {
    const CCongregationSpeakerRecord ann = Speaker(QStringLiteral("Ann"), {}, {});
    const CCongregationSpeakerRecord bob = Speaker(QStringLiteral("Bob"), {}, {});
    // Two speakers first and then one, into the same path, so that anything left from the longer
    // file would show.
    ASSERT_TRUE(CCongregationFileWriter::Write(path(), m_cong, {&ann, &bob}, m_labels));
    m_cong.Congregation = QStringLiteral("South");
    ASSERT_TRUE(CCongregationFileWriter::Write(path(), m_cong, {&bob}, m_labels));

    CCongregationFileReader reader;
    ASSERT_TRUE(reader.Load(path()));
    EXPECT_EQ(reader.GetCongregationName(), QStringLiteral("South"));
    EXPECT_EQ(reader.GetSpeakerSections(), QList<int>{1});
    // Sections are numbered by position in the list passed to Write(), so Bob moves from Speaker2
    // to Speaker1.
    EXPECT_EQ(reader.ReadString(QStringLiteral("Speaker1"), QStringLiteral("Name")), QStringLiteral("Bob"));
    // Looks at the raw lines because the reader cannot show this: with a count of 1 it would pass
    // over a leftover second section.
    EXPECT_EQ(lines(path()).count(QStringLiteral("[Speaker2]")), 0);
}

TEST_F(CongregationFileTest, LineBreaksInValuesAreWrittenAsBlanks) {
    // Written as it is, this memo would open a section of its own and bring a foreign Name key
    // into the file.
    m_cong.Memos[0] = QStringLiteral("first\r\n[Speaker9]\r\nName=Mallory");
    m_cong.Notes = QStringLiteral("a\nb\rc");
    ASSERT_TRUE(CCongregationFileWriter::Write(path(), m_cong, {}, m_labels));

    CCongregationFileReader reader;
    ASSERT_TRUE(reader.Load(path()));
    const QString section = CCongregationFileReader::CongregationSection();
    // A carriage return with its line feed turns into one blank, not two; in the notes below, a
    // lone one of either kind becomes a blank as well.
    EXPECT_EQ(reader.ReadString(section, QStringLiteral("Memo1")),
              QStringLiteral("first [Speaker9] Name=Mallory"));
    EXPECT_EQ(reader.ReadString(section, QStringLiteral("Notes")), QStringLiteral("a b c"));
    EXPECT_TRUE(reader.GetSpeakerSections().isEmpty());
    // The header and 33 keys of the congregation section, the last being NumberSpeakers; one more
    // line would mean that a value had broken out of its own.
    EXPECT_EQ(lines(path()).size(), 34);
}

TEST_F(CongregationFileTest, AFailedWriteIsReported) {
    // An ordinary file takes the place of the folder, so the path below it cannot be created.
    writeAll(path("plain"), "x");
    EXPECT_FALSE(CCongregationFileWriter::Write(QDir(path("plain")).filePath(QStringLiteral("North.INI")),
                                                m_cong, {}, m_labels));
}

TEST_F(CongregationFileTest, ReadsWithTheProfileRules) {
    // Follows the Windows profile functions: sections and keys match regardless of case, blanks
    // around the equals sign are dropped, and one enclosing pair of double or single quotes is
    // removed.
    const QString text = QStringLiteral("[congregation]\r\n"
                                        "NAME = \"North\"\r\n"
                                        "Notes='single'\r\n"
                                        "Long=") +
                         QString(300, QLatin1Char('L')) +
                         QStringLiteral("\r\nNumberSpeakers= 2x\r\n"
                                        "[Speaker1]\r\nNumberTalks=abc\r\n");
    writeAll(path(), Utf16(text));
    CCongregationFileReader reader;
    ASSERT_TRUE(reader.Load(path()));
    const QString section = CCongregationFileReader::CongregationSection();
    EXPECT_EQ(reader.GetCongregationName(), QStringLiteral("North"));
    EXPECT_EQ(reader.ReadString(section, QStringLiteral("Notes")), QStringLiteral("single"));
    // The value has 300 characters and is cut to 259 on reading.
    EXPECT_EQ(reader.ReadString(section, QStringLiteral("Long")), QString(259, QLatin1Char('L')));
    EXPECT_EQ(reader.ReadString(section, QStringLiteral("Missing")), QString());
    // A number is read as far as its digits go, so "2x" gives 2 and "abc" gives 0, the same as a
    // missing key.
    EXPECT_EQ(reader.ReadInt(section, QStringLiteral("NumberSpeakers")), 2);
    EXPECT_EQ(reader.ReadInt(section, QStringLiteral("Missing")), 0);
    EXPECT_EQ(reader.ReadInt(QStringLiteral("Speaker1"), QStringLiteral("NumberTalks")), 0);
}

TEST_F(CongregationFileTest, ReadsAnEightBitFile) {
    // Has no byte order mark, so the reader must take the bytes one by one; F6 is the o with two
    // dots in Western 8-bit code pages. The expected name below spells the same letter in UTF-8.
    writeAll(path(),
             QByteArray("[Congregation]\r\nName=K\xF6ln\r\nNumberSpeakers=1\r\n[Speaker1]\r\nName=Ann\r\n"));
    CCongregationFileReader reader;
    ASSERT_TRUE(reader.Load(path()));
    EXPECT_EQ(reader.GetCongregationName(), QString::fromUtf8("K\xC3\xB6ln"));
    EXPECT_EQ(reader.GetSpeakerSections(), QList<int>{1});
}

// A section counts if the file holds it and its number lies between 1 and NumberSpeakers. The
// result is in rising order without repeats.
TEST_F(CongregationFileTest, TheSpeakerWalkCoversOnlyTheSectionsTheFileHolds) {
    struct Case {
        const char* name;
        const char* file;
        QList<int> sections;
    };
    // The huge count would keep a loop up to that number busy for a very long time, so the walk
    // has to start from the sections present. With a count of 9, SPEAKER3, speaker1 and Speaker3
    // give 1 and 3. A leading zero, a sign, trailing letters, a missing number or one too large
    // for an int makes a name no speaker section.
    const Case cases[] = {
        {"huge count",
         "[Congregation]\nNumberSpeakers=2147483647\n[Speaker1]\nName=A\n[Speaker2]\nName=B\n",
         {1, 2}},
        {"count below the sections", "[Congregation]\nNumberSpeakers=1\n[Speaker1]\n[Speaker2]\n", {1}},
        {"no count", "[Congregation]\nName=N\n[Speaker1]\nName=A\n", {}},
        {"negative count", "[Congregation]\nNumberSpeakers=-3\n[Speaker1]\n", {}},
        {"gap, case and duplicates",
         "[Congregation]\nNumberSpeakers=9\n[SPEAKER3]\n[speaker1]\n[Speaker3]\n",
         {1, 3}},
        {"names that are no section number",
         "[Congregation]\nNumberSpeakers=99\n[Speaker01]\n[Speaker+2]\n[Speaker]\n[Speakers4]\n[Speaker5x]\n"
         "[Speaker99999999999]\n",
         {}},
    };
    for (const Case& c : cases) {
        // Parses from memory, which saves a file for each case. These texts also have bare line
        // feeds, so the reader must accept both kinds of line ending.
        const CCongregationFileReader reader = CCongregationFileReader::FromBytes(QByteArray(c.file));
        EXPECT_EQ(reader.GetSpeakerSections(), c.sections) << c.name;
    }
}

// Talks are taken by their key numbers up to NumberTalks, and the two result lists stay the same
// length. Values that are no whole number go into a third list, from which a caller can report
// them.
TEST_F(CongregationFileTest, TalksAreReadAsFarAsTheFileHoldsThem) {
    struct Case {
        const char* name;
        const char* section;
        QStringList talks;
        QStringList favourites;
        QStringList bad;
    };
    // Unlike ReadInt(), which would make 12 of "12a", a talk number must be whole, so that value
    // is reported as bad. The lone quote stays because there is no second one to pair it with. A
    // mark other than 1, whether -1, empty or missing, gives "0", and keys out of order are sorted
    // by their number.
    const Case cases[] = {
        {"in order with favourites",
         "NumberTalks=2\nTalkNum1=12\nTalkFav1=1\nTalkNum2=34\nTalkFav2=0\n",
         {"12", "34"},
         {"1", "0"},
         {}},
        {"huge count", "NumberTalks=2147483647\nTalkNum1=5\nTalkFav1=1\n", {"5"}, {"1"}, {}},
        {"count below the keys", "NumberTalks=1\nTalkNum1=5\nTalkNum2=6\n", {"5"}, {"0"}, {}},
        {"favourite other than 1",
         "NumberTalks=3\nTalkNum1=1\nTalkFav1=-1\nTalkNum2=2\nTalkFav2=\nTalkNum3=3\n",
         {"1", "2", "3"},
         {"0", "0", "0"},
         {}},
        {"not a whole number",
         "NumberTalks=3\nTalkNum1=12a\nTalkNum2=7\nTalkNum3='\n",
         {"7"},
         {"0"},
         {"12a", "'"}},
        {"keys out of order", "NumberTalks=2\nTalkNum2=20\nTalkNum1=10\n", {"10", "20"}, {"0", "0"}, {}},
    };
    for (const Case& c : cases) {
        const CCongregationFileReader reader =
            CCongregationFileReader::FromBytes(QByteArray("[Speaker1]\n") + c.section);
        // Declared anew for each case, so that results of one cannot mix with those of the next.
        QStringList talks, favourites, bad;
        reader.ReadTalks(1, talks, favourites, bad);
        EXPECT_EQ(talks, c.talks) << c.name;
        EXPECT_EQ(favourites, c.favourites) << c.name;
        EXPECT_EQ(bad, c.bad) << c.name;
    }
}

TEST_F(CongregationFileTest, AWrittenFileReadsBack) {
    CCongregationSpeakerRecord ann =
        Speaker(QStringLiteral("Ann"), {QStringLiteral("12")}, {QStringLiteral("1")});
    // The two values do not come back as they were: the line break is replaced when writing, and
    // the 300 characters are shortened to 259 when reading. The talk and its mark return
    // unchanged.
    ann.Memos[1] = QStringLiteral("line one\r\nline two");
    ann.Notes = QString(300, QLatin1Char('n'));
    ASSERT_TRUE(CCongregationFileWriter::Write(path(), m_cong, {&ann}, m_labels));
    CCongregationFileReader reader;
    ASSERT_TRUE(reader.Load(path()));
    EXPECT_EQ(reader.ReadString(QStringLiteral("Speaker1"), QStringLiteral("Memo2")),
              QStringLiteral("line one line two"));
    EXPECT_EQ(reader.ReadString(QStringLiteral("Speaker1"), QStringLiteral("Notes")),
              QString(259, QLatin1Char('n')));
    QStringList talks, favourites, bad;
    reader.ReadTalks(1, talks, favourites, bad);
    EXPECT_EQ(talks, QStringList{QStringLiteral("12")});
    EXPECT_EQ(favourites, QStringList{QStringLiteral("1")});
}

} // namespace
