/*
 * Tests the application's text helpers: splitting a delimited line, rounding, the clipboard,
 * loading XML from a file and passing on the text of a registered script editor. Splitting and
 * rounding run through tables of cases without a fixture. The other tests use the AppTest fixture,
 * which gives them the application object, a temporary folder and the list of messages the code
 * asked to show.
 */
#include "LumevoApp.h"
#include "TestEnvironment.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <tinyxml2.h>

// A count of -1 takes every field, 0 takes none, and a positive count must match the line exactly.
// On a mismatch the call returns false and keeps only the fields before the point of failure:
// "a\tb\tc" with a count of 4 leaves "a" and "b", and with a count of 2 leaves just "a".
TEST(TextUtilitiesTest, SplitFields) {
    struct Case {
        QString line;
        int count;
        QChar delimiter;
        bool result;
        QStringList fields;
    };
    const QChar tab = QLatin1Char('\t');
    // An empty field is expected back as one blank, so "a\t\tc" gives "a", " ", "c", and an empty
    // line gives a single blank field.
    const QString b = QStringLiteral(" ");
    const QList<Case> cases = {
        {QStringLiteral("a\tb\tc"), 3, tab, true, {"a", "b", "c"}},
        {QStringLiteral("a\tb\tc"), 2, tab, false, {"a"}},
        {QStringLiteral("a\tb\tc"), 4, tab, false, {"a", "b"}},
        {QStringLiteral("a\tb\t"), 3, tab, true, {"a", "b", b}},
        {QStringLiteral("a\t\tc"), 3, tab, true, {"a", b, "c"}},
        {QStringLiteral("a\t"), 3, tab, false, {"a"}},
        {QString(), -1, tab, true, {b}},
        {QStringLiteral("x\ty"), 0, tab, true, {}},
        {QStringLiteral(" a \t b"), 2, tab, true, {" a ", " b"}},
        {QStringLiteral("red,green,,blue"), -1, QLatin1Char(','), true, {"red", "green", b, "blue"}},
        {QStringLiteral("one\ntwo\n"), -1, QLatin1Char('\n'), true, {"one", "two", b}},
    };
    for (const Case& c : cases) {
        // The list starts out filled, so a case passes only if the call clears old content, even
        // when no field is added.
        QStringList fields{QStringLiteral("stale")};
        EXPECT_EQ(CLumevoApp::SplitFields(c.line, c.count, fields, c.delimiter), c.result)
            << c.line.toStdString();
        EXPECT_EQ(fields, c.fields) << c.line.toStdString() << " / " << c.count;
    }
}

// Halves round away from zero on both sides (2.5 to 3, -2.5 to -3), and negative decimals act like
// 0. The double nearest to 2.675 lies just below it, yet 2.68 is expected.
TEST(TextUtilitiesTest, RoundToDecimals) {
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    const Case cases[] = {
        {12.3456, 2, 12.35}, {-12.3456, 2, -12.35}, {2.675, 2, 2.68}, {7.8, 0, 8.0},   {7.8, -1, 8.0},
        {2.5, 0, 3.0},       {-2.5, 0, -3.0},       {2.4, 0, 2.0},    {-2.4, 0, -2.0}, {3.14, 2, 3.14},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundToDecimals(c.value, c.decimals), c.expected) << c.value << " " << c.decimals;
}

using TextAppTest = AppTest;

TEST_F(TextAppTest, ClipboardRoundTrip) {
    // A line break of two characters, letters beyond ASCII, a character that needs a UTF-16
    // surrogate pair and a tab would each show a conversion on the way.
    const QString text = QStringLiteral("Zeile 1\r\nÄ€ \U0001F600\tend");
    CLumevoApp::CopyTextToClipboard(text);
    EXPECT_EQ(CLumevoApp::GetClipboardText(), text);

    // Something that is not text reads as nothing.
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("application/x-tessary-test"), "x");
    // The clipboard takes ownership of the data, hence the release().
    QGuiApplication::clipboard()->setMimeData(data.release());
    EXPECT_TRUE(CLumevoApp::GetClipboardText().isEmpty());
}

TEST_F(TextAppTest, LoadXmlFile) {
    const QString good = QDir(tempDir()).filePath(QStringLiteral("TalkUpdate_German.xml"));
    writeAll(good, "<?xml version=\"1.0\"?><Talks><Talk Number=\"1\">Title</Talk></Talks>");
    tinyxml2::XMLDocument document;
    ASSERT_TRUE(app().LoadXmlFile(good, document));
    ASSERT_NE(document.RootElement(), nullptr);
    EXPECT_STREQ(document.RootElement()->FirstChildElement("Talk")->Attribute("Number"), "1");

    // A parse error is left in the document for the caller.
    const QString broken = QDir(tempDir()).filePath(QStringLiteral("broken.xml"));
    writeAll(broken, "<Talks><Talk>");
    tinyxml2::XMLDocument brokenDocument;
    // The unclosed elements make parsing fail, yet the call returns true and shows no message, so
    // a caller has to check Error() as well as the result.
    EXPECT_TRUE(app().LoadXmlFile(broken, brokenDocument));
    EXPECT_TRUE(brokenDocument.Error());
    EXPECT_TRUE(messages().requests().isEmpty());

    // The "%s" in the name would be altered if the path were ever used as a format string; the
    // message must hold it unchanged.
    const QString missing = QDir(tempDir()).filePath(QStringLiteral("%s missing.xml"));
    tinyxml2::XMLDocument missingDocument;
    EXPECT_FALSE(app().LoadXmlFile(missing, missingDocument));
    ASSERT_EQ(messages().requests().size(), 1);
    const MessageRequest& request = messages().requests().front();
    EXPECT_EQ(request.icon, MsgIcon::Information);
    EXPECT_TRUE(request.text.startsWith(QStringLiteral("Error: ") + missing + QStringLiteral(" (")));
    EXPECT_TRUE(request.text.endsWith(QStringLiteral(" - 2)"))) << request.text.toStdString();
}

namespace {
// Appends to the names it is given instead of replacing them, which lets the test see that earlier
// entries survive.
class FakeEditor : public IScriptEditorSource {
public:
    QString GetEditorScriptText() const override { return QStringLiteral("LOOP Talks\nENDLOOP"); }
    void GetEditorVariableNames(QStringList& names) const override { names << QStringLiteral("$Count"); }
};
} // namespace

TEST_F(TextAppTest, ScriptEditorTextOnlyWhileAnEditorIsRegistered) {
    QStringList names{QStringLiteral("kept")};
    EXPECT_TRUE(app().GetCurrentScriptText().isEmpty());
    app().GetScriptVariableNames(names);
    EXPECT_EQ(names, QStringList{QStringLiteral("kept")});

    FakeEditor editor;
    app().SetScriptEditorSource(&editor);
    EXPECT_EQ(app().GetCurrentScriptText(), QStringLiteral("LOOP Talks\nENDLOOP"));
    app().GetScriptVariableNames(names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("kept"), QStringLiteral("$Count")}));
    // The editor is a local object, so it is unregistered before it goes out of scope.
    app().SetScriptEditorSource(nullptr);
    EXPECT_TRUE(app().GetCurrentScriptText().isEmpty());
}
