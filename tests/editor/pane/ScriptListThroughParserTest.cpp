/*
 * Takes one script the whole way: saved, loaded, split into lines, parsed by the view and shown in
 * a list beside its real commands. Where the other list tests build commands by hand, here the
 * parser decides which lines are comments, which are rejected and which carry errors. The list's
 * colours and underlines are then checked against those results, and the view's copied text shows
 * that the valid line was rendered.
 */
#include "LogFont.h"
#include "PrinterSettingsFile.h"
#include "Screenshot.h"
#include "Script.h"
#include "ScriptCommand.h"
#include "ScriptFile.h"
#include "ScriptLines.h"
#include "ScriptListBox.h"
#include "ScriptParseViewWindow.h"
#include "ScriptParser.h"
#include "ScriptRenderCore.h"
#include "ScriptRenderView.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QImage>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace {
// How many pixels of the item's picture have that colour.
int ItemPixels(CScriptListBox& list, int index, const QColor& colour) {
    const QImage image = list.viewport()->grab(list.visualItemRect(list.item(index))).toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb()) ++count;
    return count;
}
} // namespace

class ScriptListThroughParserTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        for (const char* entry : {"PrintHeader", "PrintFooter"})
            app().SetNumberSetting(QStringLiteral("Preferences"), QString::fromLatin1(entry), 0);
        CPrinterSetup setup;
        setup.pageSize = QPageSize(QPageSize::A4);
        // The print settings and page are stored before the view is created, so that it starts out
        // with them.
        app().SetPrinterSetup(setup);
        m_view = std::make_unique<CScriptParseView>();
        m_view->SetEditorMode(true);
        m_view->resize(900, 700);
    }
    void TearDown() override {
        // The view is destroyed while the application set up by AppTest still stands.
        m_view.reset();
        AppTest::TearDown();
    }
    std::unique_ptr<CScriptParseView> m_view;
};

TEST_F(ScriptListThroughParserTest, SavedScriptIsListedWithItsParsedCommands) {
    // The lines are chosen by outcome: a comment, a LOOP that is rejected for its unquoted SQL,
    // two plain commands, and a call of an unknown function that leaves a recorded error.
    const QString script = QStringLiteral("// The congregations\r\n"
                                          "LOOP SQL SELECT Name FROM Congregations\r\n"
                                          "TEXT \"Welcome to the meeting\"\r\n"
                                          "EOL\r\n"
                                          "TEXT {NOSUCHFUNCTION(1)}\r\n");
    ASSERT_TRUE(SaveScriptFile(QStringLiteral("Listed"), script));
    QString text;
    ASSERT_TRUE(LoadScriptFile(QStringLiteral("Listed"), text));
    // The text must come back unchanged, line ends included, before anything is concluded from its
    // lines.
    ASSERT_EQ(text, script);
    QStringList lines;
    while (!text.isEmpty()) {
        QString line;
        // Each call takes the first line off the text, so the loop ends once nothing is left.
        lines.append(ExtractFirstLine(line, text));
    }
    // A copy is kept so that the checks below do not depend on what InsertScriptLines does with
    // the list it is handed.
    const QStringList shown = lines;
    CScriptCommand* first = nullptr;
    // Zero is expected even though two of the lines are faulty: bad lines do not stop the
    // insertion.
    ASSERT_EQ(m_view->InsertScriptLines(lines, nullptr, &first, false), 0);
    ASSERT_NE(first, nullptr);
    const CScript* parsed = first->GetOwnerScript();
    ASSERT_NE(parsed, nullptr);
    // Each line must have its own command, as the loop below pairs line i with command i.
    ASSERT_EQ(parsed->GetCount(), shown.size());

    // The items only point to commands of the parsed script. The list is local, so it is gone
    // before TearDown destroys the view.
    CScriptListBox list;
    list.resize(600, 300);
    for (int i = 0; i < shown.size(); ++i) {
        auto* item = new QListWidgetItem(shown[i]);
        CScriptListBox::SetItemCommand(item, parsed->GetAt(i));
        list.addItem(item);
    }
    list.show();
    QApplication::processEvents();

    EXPECT_EQ(list.GetLineColour(0), ColorFromStored(0x02008000));
    EXPECT_EQ(list.GetLineColour(1), ColorFromStored(0x02FF0000));
    EXPECT_EQ(list.GetLineColour(2), ColorFromStored(0x02000000));
    EXPECT_GT(ItemPixels(list, 0, ColorFromStored(0x02008000)), 0);
    EXPECT_GT(ItemPixels(list, 1, ColorFromStored(0x02FF0000)), 0);
    EXPECT_EQ(ItemPixels(list, 2, QColor(255, 0, 0)), 0);
    // The recorded error is confirmed first, so a missing underline below can be blamed on the
    // drawing and not on the parser.
    ASSERT_FALSE(CScriptParser::GetCommandErrors(parsed->GetAt(4)).empty());
    EXPECT_GT(ItemPixels(list, 4, QColor(255, 0, 0)), 10);
    SaveScreenshot(list, QStringLiteral("ScriptListParsed.png"));
    EXPECT_TRUE(
        m_view->GetRenderView()->Core().GetCopyText().contains(QStringLiteral("Welcome to the meeting")));
}
