/*
 * Checks the talk update file from its address to the list of talks offered in the dialog. Some
 * tests hand XML straight to CTalkUpdateFile::Read, with a date parser and a callback that
 * collects the talks. The others run the dialog against a local server, which records the requests
 * it gets. In both ways only updates with an index above the last applied one are read, and
 * malformed entries are skipped one by one. Failed downloads must end in one message and a
 * cancelled dialog.
 */
#include "TalkUpdateFile.h"
#include "UpdateTalksFixture.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <tinyxml2.h>

namespace {
// A database language number and the file name that must be requested for it.
struct LanguageCase {
    const char* name;
    int language;
    const char* file;
};

class TalkUpdateAddressTest : public UpdateTalksTest, public ::testing::WithParamInterface<LanguageCase> {};

// The address the dialog fetches, as the server saw it.
TEST_P(TalkUpdateAddressTest, FetchesTheFileOfTheDatabaseLanguageWithTheClockAsTimestamp) {
    app().SetDatabaseLanguage(GetParam().language);
    run();
    // The timestamp is day, month, year, then hours, minutes and seconds: 15 January 2024,
    // 09:30:05 gives 15012024-093005. The blank at the end is the one after the address in the
    // request line, so anything added to the address would fail the comparison.
    const QString expected =
        QStringLiteral("GET /%1?timestamp=15012024-093005 ").arg(QLatin1String(GetParam().file));
    ASSERT_EQ(m_server.requests().size(), 1);
    EXPECT_TRUE(m_server.requests().first().startsWith(expected))
        << m_server.requests().first().toStdString();
}

// Language 30 still has a file of its own; 31 and -1 lie outside the range and fall back to the
// English file.
INSTANTIATE_TEST_SUITE_P(Languages, TalkUpdateAddressTest,
                         ::testing::Values(LanguageCase{"English", 0, "TalkUpdate_English.xml"},
                                           LanguageCase{"PastTheLastLanguage", 31, "TalkUpdate_English.xml"},
                                           LanguageCase{"Negative", -1, "TalkUpdate_English.xml"},
                                           LanguageCase{"German", 2, "TalkUpdate_German.xml"},
                                           LanguageCase{"Russian", 9, "TalkUpdate_Russian.xml"},
                                           LanguageCase{"Lingala", 30, "TalkUpdate_Lingala.xml"}),
                         [](const auto& p) { return std::string(p.param.name); });

// Single digits are padded: 4 March 2025, 17:05:09 becomes 04032025-170509. Without the zeros the
// fields would run together.
TEST(TalkUpdateFileTest, AddressIsSiteFileNameAndTimestampWithTwoDigitFields) {
    EXPECT_EQ(
        CTalkUpdateFile::BuildAddress(QStringLiteral("https://site.example/u/"), 12,
                                      QDateTime(QDate(2025, 3, 4), QTime(17, 5, 9))),
        QStringLiteral("https://site.example/u/TalkUpdate_ChineseSimplified.xml?timestamp=04032025-170509"));
}

// Read straight from a document: which attribute values count as digital media.
struct MediaCase {
    const char* name;
    const char* attribute; // null: no attribute
    bool expected;
};

class TalkUpdateMediaTest : public ::testing::TestWithParam<MediaCase> {};

TEST_P(TalkUpdateMediaTest, HasDigitalMedia) {
    QByteArray xml =
        "<TalkOutlines UpdatesCount='1'><Update Index='1'><Talk Number='3' Type='0' Date='2024-01-01'";
    if (GetParam().attribute) xml += QByteArray(" HasDigitalMedia='") + GetParam().attribute + "'";
    xml += ">Theme</Talk></Update></TalkOutlines>";
    // Whitespace is kept, so blanks in a theme reach the reader instead of being trimmed by the
    // parser.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    document.Parse(xml.constData(), size_t(xml.size()));
    QList<TalkUpdateEntry> talks;
    int count = 0;
    // The 0 is the last applied update, so Index 1 is read. The date parser and the receiver of
    // the talks are passed in, which lets the test run without a dialog or a database.
    ASSERT_TRUE(CTalkUpdateFile::Read(
        document, 0, [](const QString& text) { return QDateTime::fromString(text, Qt::ISODate); },
        [&talks](const TalkUpdateEntry& entry) { talks << entry; }, count));
    ASSERT_EQ(talks.size(), 1);
    EXPECT_EQ(talks[0].HasDigitalMedia, GetParam().expected);
}

// A whole number other than zero counts as yes, and so does "true" in lower case. "True" does not,
// and a missing attribute means no.
INSTANTIATE_TEST_SUITE_P(Values, TalkUpdateMediaTest,
                         ::testing::Values(MediaCase{"One", "1", true}, MediaCase{"LowerTrue", "true", true},
                                           MediaCase{"Two", "2", true}, MediaCase{"Zero", "0", false},
                                           MediaCase{"CapitalTrue", "True", false},
                                           MediaCase{"LowerFalse", "false", false},
                                           MediaCase{"Missing", nullptr, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// A faulty talk is skipped without failing the file. Only talk 6 has a number, a type and a
// readable date; its number is written " +6", so a leading blank and a plus sign are accepted.
// Updates with no index or a non-numeric one are passed over as well.
TEST(TalkUpdateFileTest, TalksWithoutNumberTypeOrReadableDateAreLeftOut) {
    const QByteArray xml = "<TalkOutlines UpdatesCount='2'><Update Index='1'>"
                           "<Talk Type='0' Date='2024-01-01'>no number</Talk>"
                           "<Talk Number='2' Date='2024-01-01'>no type</Talk>"
                           "<Talk Number='3' Type='x' Date='2024-01-01'>bad type</Talk>"
                           "<Talk Number='4' Type='0'>no date</Talk>"
                           "<Talk Number='5' Type='0' Date='soon'>bad date</Talk>"
                           "<Talk Number=' +6' Type='2' Date='2024-01-01'>kept</Talk>"
                           "</Update><Update>no index</Update><Update Index='many'/></TalkOutlines>";
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    document.Parse(xml.constData(), size_t(xml.size()));
    QList<TalkUpdateEntry> talks;
    int count = 0;
    ASSERT_TRUE(CTalkUpdateFile::Read(
        document, 0, [](const QString& text) { return QDateTime::fromString(text, Qt::ISODate); },
        [&talks](const TalkUpdateEntry& entry) { talks << entry; }, count));
    // The count is the UpdatesCount attribute, not the number of Update elements, of which there
    // are three here.
    EXPECT_EQ(count, 2);
    ASSERT_EQ(talks.size(), 1);
    EXPECT_EQ(talks[0].Number, 6);
    EXPECT_EQ(talks[0].Type, 2);
    EXPECT_EQ(talks[0].Theme, QStringLiteral("kept"));
}

// The limit is tested on both sides: 0 and -7 are dropped, 1 is kept.
TEST(TalkUpdateFileTest, NumbersBelowOneAreLeftOut) {
    const QByteArray xml = "<TalkOutlines UpdatesCount='1'><Update Index='1'>"
                           "<Talk Number='0' Type='0' Date='2024-01-01'>zero</Talk>"
                           "<Talk Number='-7' Type='0' Date='2024-01-01'>minus seven</Talk>"
                           "<Talk Number='1' Type='0' Date='2024-01-01'>one</Talk>"
                           "</Update></TalkOutlines>";
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    document.Parse(xml.constData(), size_t(xml.size()));
    QList<int> numbers;
    int count = 0;
    ASSERT_TRUE(CTalkUpdateFile::Read(
        document, 0, [](const QString& text) { return QDateTime::fromString(text, Qt::ISODate); },
        [&numbers](const TalkUpdateEntry& entry) { numbers << entry.Number; }, count));
    EXPECT_EQ(numbers, QList<int>{1});
}

// Five talks share two date texts, so the parser must be called twice. The memory lasts across
// updates and includes failures: "soon" in the second update is not tried again, and talks 2 and 4
// are both left out.
TEST(TalkUpdateFileTest, EachDateTextIsParsedOnce) {
    const QByteArray xml = "<TalkOutlines UpdatesCount='2'><Update Index='1'>"
                           "<Talk Number='1' Type='0' Date='2024-01-01'>a</Talk>"
                           "<Talk Number='2' Type='0' Date='soon'>b</Talk>"
                           "<Talk Number='3' Type='0' Date='2024-01-01'>c</Talk>"
                           "</Update><Update Index='2'>"
                           "<Talk Number='4' Type='0' Date='soon'>d</Talk>"
                           "<Talk Number='5' Type='0' Date='2024-01-01'>e</Talk>"
                           "</Update></TalkOutlines>";
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    document.Parse(xml.constData(), size_t(xml.size()));
    QStringList parsed;
    QList<int> numbers;
    int count = 0;
    ASSERT_TRUE(CTalkUpdateFile::Read(
        document, 0,
        [&parsed](const QString& text) {
            // Records each call, so a repeated text would appear twice in the list.
            parsed << text;
            return QDateTime::fromString(text, Qt::ISODate);
        },
        [&numbers](const TalkUpdateEntry& entry) { numbers << entry.Number; }, count));
    EXPECT_EQ(parsed, (QStringList{"2024-01-01", "soon"}));
    EXPECT_EQ(numbers, (QList<int>{1, 3, 5}));
}

TEST(TalkUpdateFileTest, NoTalkOutlinesOrNoIntegerUpdatesCountReadsNothing) {
    for (const char* xml : {"<Other UpdatesCount='3'/>", "<TalkOutlines/>",
                            "<TalkOutlines UpdatesCount='x'/>", "not xml at all"}) {
        tinyxml2::XMLDocument document;
        document.Parse(xml);
        // Starts at -1 to show that a failed read leaves the caller's count untouched and does not
        // set it to 0.
        int count = -1;
        EXPECT_FALSE(CTalkUpdateFile::Read(
            document, 0, [](const QString&) { return QDateTime(); }, [](const TalkUpdateEntry&) {}, count))
            << xml;
        EXPECT_EQ(count, -1) << xml;
    }
}

// --- Against the local server, through the dialog ------------------------------

TEST_F(UpdateTalksTest, OnlyUpdatesAfterTheLastAppliedOneAreOffered) {
    // With 5 as the last applied update, update 5 itself is already done, so reading begins at 6.
    app().SetLastTalkNumberUpdate(5);
    serve(7, update(4, talk(4, "Four")) + update(5, talk(5, "Five")) + update(6, talk(6, "Six")) +
                 update(7, talk(7, "Seven") + talk(71, "Seventy-one")));
    QList<int> offered;
    run([&](CUpdatePublicTalksDlg& d) {
        offered = offeredNumbers(d);
        // The count is the total given in the file and is not reduced to the updates offered.
        EXPECT_EQ(d.GetUpdatesCount(), 7);
    });
    EXPECT_EQ(offered, (QList<int>{6, 7, 71}));
}

// An empty setting works like 0: index 0 is not above it and -1 is below it, so only updates 1 and
// 2 are read.
TEST_F(UpdateTalksTest, AnEmptyLastUpdateReadsEveryPositiveIndex) {
    exec(QStringLiteral("UPDATE [Settings] SET [LastTalkNumberUpdate]=''"));
    serve(2, update(-1, talk(9, "Minus")) + update(0, talk(8, "Zero")) + update(1, talk(1, "One")) +
                 update(2, talk(2, "Two")));
    QList<int> offered;
    run([&](CUpdatePublicTalksDlg& d) { offered = offeredNumbers(d); });
    EXPECT_EQ(offered, (QList<int>{1, 2}));
}

TEST_F(UpdateTalksTest, DigitalMediaFlagsAndAUtf8ThemeArriveAsWritten) {
    const QString theme = QStringLiteral("Ἀγάπη — «Любовь» never fails");
    // Talk 4 is built without a media value and so must arrive without the flag. Its theme mixes
    // Greek, Cyrillic and typographic characters, so a wrong decoding at any step would change it.
    serve(1, update(1, talk(1, "One", 0, "2024-01-01", "1") + talk(2, "Two", 0, "2024-01-01", "true") +
                           talk(3, "Three", 0, "2024-01-01", "True") + talk(4, theme)));
    QList<TalkUpdateEntry> talks;
    run([&](CUpdatePublicTalksDlg& d) { talks = d.GetOfferedTalks(); });
    ASSERT_EQ(talks.size(), 4);
    EXPECT_TRUE(talks[0].HasDigitalMedia);
    EXPECT_TRUE(talks[1].HasDigitalMedia);
    EXPECT_FALSE(talks[2].HasDigitalMedia);
    EXPECT_FALSE(talks[3].HasDigitalMedia);
    EXPECT_EQ(talks[3].Theme, theme);
    EXPECT_EQ(talks[3].Date, QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
}

TEST_F(UpdateTalksTest, AMissingFileShowsTheStatusAndTheDialogNeverShows) {
    // Starts as true, so the check below passes only if run really reports that the dialog was not
    // shown.
    bool shown = true;
    // No file was served for this test, so the server answers 404.
    EXPECT_EQ(run({}, &shown), IDCANCEL);
    EXPECT_FALSE(shown);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].text,
              QStringLiteral("Unable to download the new talk information "
                             "file!\nStatus code: 404\n\nContact software author."));
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
}

// A file past the bound, an update that would be offered were it read.
struct BoundCase {
    const char* name;
    // Chooses how the server sends the file, with or without announcing its length.
    const char* site; // a path of the test server
};

class TalkUpdateBoundTest : public UpdateTalksTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(TalkUpdateBoundTest, AFileOverTwentyMegabytesIsRefusedWithAMessage) {
    setSite(m_server.url(QString::fromLatin1(GetParam().site)));
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TalkOutlines UpdatesCount=\"1\">"
                     "<Update Index=\"1\"><Talk Number=\"1\" Type=\"0\" Date=\"2024-01-01\">One</Talk>"
                     "</Update></TalkOutlines>\n";
    // Pads the file to 20 * 1024 * 1024 + 1 = 20971521 bytes, one past the limit. Blanks after the
    // root element keep the XML valid, so its size is the only reason to refuse it.
    xml += QByteArray(20 * 1024 * 1024 + 1 - xml.size(), ' ');
    writeAll(QDir(m_root).filePath(QStringLiteral("TalkUpdate_English.xml")), xml);
    CUpdatePublicTalksDlg dialog;
    // Closes the dialog if it did appear, so that a wrongly accepted file fails the test instead
    // of leaving DoModal waiting.
    QTimer::singleShot(0, &dialog, [&dialog] {
        if (dialog.isVisible()) dialog.reject();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].text,
              QStringLiteral("The new talk information file is larger than 20 MB and was not downloaded."));
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
    // Accepts either outcome: no download file was made, or it was deleted again.
    EXPECT_TRUE(dialog.GetDownloadPath().isEmpty() || !QFile::exists(dialog.GetDownloadPath()));
}

// With a length the size can be known before the body arrives; without one it shows only as the
// bytes are counted, so both ways need a case.
INSTANTIATE_TEST_SUITE_P(Downloads, TalkUpdateBoundTest,
                         ::testing::Values(BoundCase{"WithItsLength", "/"},
                                           BoundCase{"WithoutALength", "/nolength/"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(UpdateTalksTest, AServerThatNeverAnswersTimesOut) {
    QTcpServer silent; // the system accepts the connection; nobody ever answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // The system picks a free port when listen is given none, so the address is built afterwards.
    setSite(QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort()));
    QElapsedTimer timer;
    timer.start();
    bool shown = true;
    EXPECT_EQ(run({}, &shown, 1), IDCANCEL);
    // A wide margin in milliseconds: it proves that the wait ends without tying the test to an
    // exact time.
    EXPECT_LT(timer.elapsed(), 20000);
    EXPECT_FALSE(shown);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
    EXPECT_FALSE(messages().requests()[0].text.isEmpty());
}

TEST_F(UpdateTalksTest, WithoutAnUpdateSiteTheCommandSaysSo) {
    setSite(QString());
    bool shown = true;
    EXPECT_EQ(run({}, &shown), IDCANCEL);
    EXPECT_FALSE(shown);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("No address is set for the update site.")});
    // The missing address is noticed before any request goes out.
    EXPECT_TRUE(m_server.requests().isEmpty());
}

TEST_F(UpdateTalksTest, AFileWithNothingNewSaysSoAndDeletesTheDownload) {
    // The file says 3 updates and the last applied one is 3, so its only update, number 1, is old.
    serve(3, update(1, talk(1, "One")));
    app().SetLastTalkNumberUpdate(3);
    // The dialog is made here and not through run, because its download path is read after it has
    // closed.
    CUpdatePublicTalksDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("There are no new talks to add to the database.")});
    // Checked first because an empty path would not exist either, and the next check would then
    // prove nothing about the deletion.
    ASSERT_FALSE(dialog.GetDownloadPath().isEmpty());
    EXPECT_FALSE(QFile::exists(dialog.GetDownloadPath()));
}
} // namespace
