/*
 * Takes the tip dialog from its text file to its stored settings. The fixture writes a small
 * UTF-16 tips file into the program folder before each test; a dialog then picks its tip from the
 * stored position, and the tests compare the position saved afterwards with StartOf(). Other tests
 * cover the start-up choice, which is stored inverted: 0 shows the dialog and 1 does not. The
 * TipsTextTest cases use CTipsText directly, without the dialog or the fixture.
 */
#include "AppStartupUi.h"
#include "TestEnvironment.h"
#include "TipDlg.h"
#include "TipsText.h"

#include <QApplication>
#include <QCheckBox>
#include <QChildEvent>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
// The first line starts with the byte order mark, so its semicolon is the second character. A
// reader that looks for a semicolon at the very start would take this line for a tip.
const QString kHeader = QStringLiteral("\uFEFF;Test tips");
const QStringList kLines = {kHeader, QStringLiteral("First tip"), QStringLiteral("; a comment"), QString(),
                            QStringLiteral("Second & last tip")};

QByteArray Utf16(const QString& text) {
    QByteArray bytes;
    for (QChar c : text) {
        // Low byte first: "A" becomes 41 00, and the mark U+FEFF becomes FF FE.
        bytes.append(char(c.unicode() & 0xff));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

class TipOfTheDayTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        WriteTips(kLines);
    }
    void WriteTips(const QStringList& lines) {
        // The last line gets its line break too, as join() puts breaks only between lines.
        writeAll(TipsFile(), Utf16(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }
    QString TipsFile() const { return QDir(programDir()).filePath(QStringLiteral("LumevoENG.tips")); }
    // The fallback -99 is no value these tests store or expect, so a missing entry cannot pass for
    // a saved one.
    int Setting(const char* entry, int fallback = -99) {
        return app().GetNumberSetting(QStringLiteral("Tip"), QLatin1String(entry), fallback);
    }
    void SetSetting(const char* entry, int value) {
        app().SetNumberSetting(QStringLiteral("Tip"), QLatin1String(entry), value);
    }
    // Where the line starts in the text as written.
    static int StartOf(int line) {
        // Counts characters, not bytes, and includes the mark. The added 2 is the line break:
        // StartOf(2) is 11 + 2 for the header and 9 + 2 for the first tip, 24 in all.
        int position = 0;
        for (int i = 0; i < line; ++i)
            position += int(kLines[i].size()) + 2;
        return position;
    }
    // Runs the dialog and lets the step close it.
    static int RunAndClose(CTipDlg& dialog, std::function<void(CTipDlg&)> step) {
        // Queued before DoModal() starts its event loop, so the step runs once the dialog is up.
        // With the dialog as context, the call is dropped if the dialog is gone first.
        QTimer::singleShot(0, &dialog, [&dialog, step] { step(dialog); });
        return dialog.DoModal();
    }
};
} // namespace

TEST_F(TipOfTheDayTest, FirstRunShowsTheFirstTipAndSavesThePosition) {
    {
        CTipDlg dialog;
        EXPECT_EQ(dialog.Tip(), QStringLiteral("First tip"));
        EXPECT_TRUE(dialog.ShowAtStartup());
    }
    // The dialog has been destroyed by now. The position is 24, right behind the first tip and at
    // the start of the comment line.
    EXPECT_EQ(Setting("FilePos"), StartOf(2));
    // The stored name ends in .DLL although the tips were read from LumevoENG.tips; the tests
    // below must store it in this form for a position to count.
    EXPECT_EQ(app().GetStringSetting(QStringLiteral("Tip"), QStringLiteral("LastTipsFile"), QString()),
              QStringLiteral("LumevoENG.DLL"));

    // The next showing goes on past the comment and the empty line.
    CTipDlg next;
    EXPECT_EQ(next.Tip(), QStringLiteral("Second & last tip"));
}

TEST_F(TipOfTheDayTest, AnotherLanguagesTipsStartFromTheBeginning) {
    app().SetStringSetting(QStringLiteral("Tip"), QStringLiteral("LastTipsFile"),
                           QStringLiteral("LumevoESP.DLL"));
    // Position 39 would give the second tip if the stored name matched, so getting the first one
    // shows that the name was compared.
    SetSetting("FilePos", StartOf(4));
    CTipDlg dialog;
    EXPECT_EQ(dialog.Tip(), QStringLiteral("First tip"));
}

TEST_F(TipOfTheDayTest, TheEndWrapsPastTheHeader) {
    app().SetStringSetting(QStringLiteral("Tip"), QStringLiteral("LastTipsFile"),
                           QStringLiteral("LumevoENG.DLL"));
    SetSetting("FilePos", StartOf(4));
    CTipDlg dialog;
    EXPECT_EQ(dialog.Tip(), QStringLiteral("Second & last tip"));
    dialog.findChild<QPushButton*>(QStringLiteral("nextTip"))->click();
    EXPECT_EQ(dialog.Tip(), QStringLiteral("First tip"));
    // After wrapping, the position is the same as after a first run, so the header was passed over
    // and not shown.
    EXPECT_EQ(dialog.ReadPosition(), StartOf(2));
}

TEST_F(TipOfTheDayTest, StoredPositionBeyondTheTextStartsAgain) {
    app().SetStringSetting(QStringLiteral("Tip"), QStringLiteral("LastTipsFile"),
                           QStringLiteral("LumevoENG.DLL"));
    // The text is 58 characters long, so one position lies far behind its end and the other before
    // its start.
    for (int position : {100000, -5}) {
        SetSetting("FilePos", position);
        CTipDlg dialog;
        EXPECT_EQ(dialog.Tip(), QStringLiteral("First tip")) << position;
    }
}

TEST_F(TipOfTheDayTest, CloseBoxKeepsStartUpButSavesThePosition) {
    SetSetting("StartUp", 0);
    {
        CTipDlg dialog;
        dialog.findChild<QCheckBox*>(QStringLiteral("showTipsOnStartup"))->setChecked(false);
        // Closing by the box gives IDCANCEL. The unticked check box would have stored 1, so the 0
        // below shows that the choice was dropped.
        EXPECT_EQ(RunAndClose(dialog, [](CTipDlg& shown) { shown.close(); }), IDCANCEL);
    }
    EXPECT_EQ(Setting("StartUp"), 0);
    EXPECT_EQ(Setting("FilePos"), StartOf(2));
}

TEST_F(TipOfTheDayTest, OkStoresTheStartUpChoice) {
    struct Case {
        bool ticked;
        int stored;
    };
    // A ticked box stores 0 and an unticked one 1.
    for (const Case& c : {Case{false, 1}, Case{true, 0}}) {
        CTipDlg dialog;
        dialog.findChild<QCheckBox*>(QStringLiteral("showTipsOnStartup"))->setChecked(c.ticked);
        EXPECT_EQ(
            RunAndClose(dialog,
                        [](CTipDlg& shown) { shown.findChild<QPushButton*>(QStringLiteral("ok"))->click(); }),
            IDOK);
        EXPECT_EQ(Setting("StartUp"), c.stored) << c.ticked;
    }
}

TEST_F(TipOfTheDayTest, MissingTipsShowTheMessageAndKeepThePosition) {
    ASSERT_TRUE(QFile::remove(TipsFile()));
    // With no text read there is no new position, so this number must come through unchanged, even
    // after a click on the next button.
    SetSetting("FilePos", 77);
    {
        CTipDlg dialog;
        EXPECT_EQ(dialog.Tip(), QStringLiteral("Tips file does not exist in the specified directory"));
        dialog.findChild<QPushButton*>(QStringLiteral("nextTip"))->click();
        EXPECT_EQ(dialog.Tip(), QStringLiteral("Tips file does not exist in the specified directory"));
    }
    EXPECT_EQ(Setting("FilePos"), 77);
}

TEST_F(TipOfTheDayTest, WithoutAnyTipTheDialogIsNotShown) {
    // With no tip in the whole text, the search must end with an empty tip and not go round for
    // ever.
    WriteTips({kHeader, QStringLiteral("; only comments")});
    CTipDlg dialog;
    EXPECT_TRUE(dialog.Tip().isEmpty());
    bool shown = false;
    QTimer::singleShot(0, [&] { shown = QApplication::activeModalWidget() != nullptr; });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // If DoModal() returned without an event loop, the timer is still waiting. It has to fire
    // here, while the variable it refers to exists.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("nextTip"))->isEnabled());
}

TEST_F(TipOfTheDayTest, StartUpShowsTheDialogOnlyWhenWanted) {
    CAppStartupUi ui;
    for (int startUp : {1, 0}) {
        SetSetting("StartUp", startUp);
        QString shown;
        QTimer::singleShot(0, [&] {
            // With StartUp at 1 there is no modal window and the name stays empty. With 0 the
            // dialog has to be rejected here, or ShowTipAtStartup() would not return.
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown = dialog->objectName();
                dialog->reject();
            }
        });
        ui.ShowTipAtStartup();
        QCoreApplication::processEvents();
        EXPECT_EQ(shown, startUp == 0 ? QStringLiteral("TipDlg") : QString()) << startUp;
    }
}

namespace {
// Counts the windows made as its children.
class TipParentWidget : public QWidget {
public:
    int widgetsAdded = 0;

protected:
    void childEvent(QChildEvent* event) override {
        // The child may still be under construction when this event comes, so nothing but its
        // widget flag is looked at.
        if (event->added() && event->child()->isWidgetType()) ++widgetsAdded;
        QWidget::childEvent(event);
    }
};
} // namespace

TEST_F(TipOfTheDayTest, SwitchedOffStartUpBuildsNoDialogButReadsOn) {
    SetSetting("StartUp", 1);
    TipParentWidget parent;
    CTipDlg::ShowTipAtStartup(&parent);
    EXPECT_EQ(parent.widgetsAdded, 0);
    // The tip passed over counts as read, as before.
    EXPECT_EQ(Setting("FilePos"), StartOf(2));
    EXPECT_EQ(app().GetStringSetting(QStringLiteral("Tip"), QStringLiteral("LastTipsFile"), QString()),
              QStringLiteral("LumevoENG.DLL"));
    EXPECT_EQ(Setting("StartUp"), 1);
}

TEST(TipsTextTest, ShippedTipsAreInTheirFormatAndBesideTheProgram) {
    const QString source = QStringLiteral(TESSARY_SOURCE_DIR "/resources/program/LumevoENG.tips");
    CTipsText tips;
    ASSERT_TRUE(tips.Load(source));
    const QString text = tips.Text();
    ASSERT_TRUE(text.startsWith(QStringLiteral("\uFEFF;")));
    ASSERT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    // Equal counts mean that no line feed stands without its carriage return.
    EXPECT_EQ(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n")));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_GE(lines.size(), 6);
    // Leaves out the header and the empty piece behind the last line break: of 6 pieces, mid(1, 4)
    // takes the four between.
    for (const QString& line : lines.mid(1, lines.size() - 2)) {
        EXPECT_FALSE(line.isEmpty());
        EXPECT_LE(line.size(), CTipsText::MaxTipLength);
    }
    // ReadNextTip() is to start behind the header, so the first tip must equal lines[1].
    tips.SkipLine();
    EXPECT_EQ(tips.ReadNextTip(), lines[1]);

    // The build puts it beside the program.
    auto bytes = [](const QString& path) {
        QFile file(path);
        // A file that does not open gives no bytes, which cannot equal the source that was just
        // shown to hold text, so a missing copy fails the test.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QDir built = QFileInfo(QStringLiteral(TESSARY_EXECUTABLE)).dir();
    EXPECT_EQ(bytes(built.filePath(QStringLiteral("LumevoENG.tips"))), bytes(source));
}

TEST(TipsTextTest, LongTipIsCutAndTheNextLineFollows) {
    CTipsText tips;
    tips.SetText(QStringLiteral("\uFEFF;h\r\n") + QString(1200, QLatin1Char('a')) +
                 QStringLiteral("\r\nnext\r\n"));
    tips.SkipLine();
    // Of the 1200 letters 999 are kept. The other 201 must be dropped and not come back as the
    // next tip.
    EXPECT_EQ(tips.ReadNextTip(), QString(999, QLatin1Char('a')));
    EXPECT_EQ(tips.ReadNextTip(), QStringLiteral("next"));
}
