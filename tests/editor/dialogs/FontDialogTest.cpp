/*
 * Checks how font, colour and alignment choices become script commands, first in the
 * FontCommandTexts builders, then through the widgets of CControlPanelFontDlg, and last by
 * re-editing lines of a pasted script. The rule throughout is that a command carries only what
 * differs from the state before it. When nothing differs, a builder returns the bare keyword with
 * a trailing blank and no line end. The dialog tests set the current state first, change widgets,
 * accept, and only then ask for the command texts.
 */
#include "ControlPanelFontDlg.h"
#include "FontCommandTexts.h"
#include "InsertFixture.h"
#include "MyMFCColorButton.h"
#include "Screenshot.h"
#include "ScriptCommand.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace {
// The lookup goes by object name and widget type together, so renaming a child in the dialog or
// changing its class fails here with the name printed.
template <class Widget> Widget& fontChild(QWidget& dialog, const char* name) {
    auto* found = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return *found;
}
// Sets face and height only. Weight, italic and underline keep the CLogFont defaults, which the
// builders must treat as no style at all.
CLogFont plainFont(const char* face) {
    CLogFont font;
    font.lfFaceName = QString::fromLatin1(face);
    font.lfHeight = 12;
    return font;
}
// Picks the entry as the user would; the font list gets the family when it lacks it.
void chooseEntry(QComboBox& combo, const QString& text) {
    int index = combo.findText(text);
    if (index < 0) {
        // The item data holds a pitch and family value, so an added family carries data as well as
        // its text.
        combo.addItem(text, int(CLogFont::DefaultPitchAndFamily));
        index = combo.count() - 1;
    }
    combo.setCurrentIndex(index);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
    // emitted by hand.
    Q_EMIT combo.activated(index);
}
} // namespace

using FontDialogTest = InsertTest;
using FontCommandTexts::FontChoice;

TEST_F(FontDialogTest, BuildersWriteOnlyWhatDiffers) {
    const CLogFont times = plainFont("Times New Roman");
    // Current state is Times New Roman, 12, no styles. The first row differs in face, size and
    // weight and writes all three; the second differs in nothing. An empty fontText leaves the
    // name out, so the third writes just ITALIC. In the last, "(Custom)" suppresses both name and
    // size although Arial and 30 do differ.
    const struct {
        const char* face;
        const char* fontText;
        const char* sizeText;
        int size;
        int weight;
        bool italic;
        const char* writes;
    } cases[] = {
        {"Arial", "Arial", "14", 14, 700, false, "FONT Arial, 14, BOLD\r\n"},
        {"Times New Roman", "Times New Roman", "12", 12, 400, false, "FONT "},
        {"Times New Roman", "", "12", 12, 400, true, "FONT ITALIC\r\n"},
        {"Arial", "(Custom)", "(Custom)", 30, 400, false, "FONT "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writes);
        FontChoice choice;
        choice.font = plainFont(c.face);
        choice.font.lfWeight = c.weight;
        choice.font.lfItalic = c.italic;
        choice.fontText = QString::fromLatin1(c.fontText);
        choice.sizeText = QString::fromLatin1(c.sizeText);
        choice.size = c.size;
        EXPECT_EQ(FontCommandTexts::FontCommand(choice, QStringLiteral("(Custom)"), times, 12),
                  QString::fromLatin1(c.writes));
    }
    // The opposite direction: the current font has the styles and the choice lacks them, so each
    // must be switched off by its NO form. Face and size agree and are left out.
    CLogFont styled = times;
    styled.lfWeight = 700;
    styled.lfItalic = true;
    styled.lfUnderline = true;
    FontChoice plain;
    plain.font = times;
    plain.fontText = times.lfFaceName;
    plain.sizeText = QStringLiteral("12");
    EXPECT_EQ(FontCommandTexts::FontCommand(plain, QStringLiteral("(Custom)"), styled, 12),
              QStringLiteral("FONT NOBOLD, NOITALIC, NOULINE\r\n"));

    // The lowest byte is red, then green, then blue. 0x020080FF has red FF, green 80 and blue 00:
    // 255/255 is 100%, 128/255 rounds to 50%, and 0 is 0%.
    const struct {
        quint32 colour;
        quint32 current;
        const char* writes;
    } colours[] = {
        {0x020080FF, 0x02000000, "COLOUR 100%, 50%, 0%\r\n"},
        {0x02000000, 0x02000000, "COLOUR "},
    };
    for (const auto& c : colours) {
        SCOPED_TRACE(c.writes);
        EXPECT_EQ(FontCommandTexts::ColourCommand(QStringLiteral("COLOUR "), c.colour, c.current),
                  QString::fromLatin1(c.writes));
    }
    EXPECT_EQ(FontCommandTexts::ColourCommand(QStringLiteral("COLOUR "), 0x02000080, 0x02000000),
              QStringLiteral("COLOUR DARK_RED\r\n"));
    // The same colour with a different top byte still gets its name, so that byte does not take
    // part in finding it.
    EXPECT_EQ(FontCommandTexts::ColourCommand(QStringLiteral("BANNER "), 0x00000080, 0x02FFFFFF),
              QStringLiteral("BANNER DARK_RED\r\n"));
    EXPECT_EQ(FontCommandTexts::ColourCommand(QStringLiteral("HIGHLIGHT "), 0x020080FF, 0x02FFFFFF),
              QStringLiteral("HIGHLIGHT 100%, 50%, 0%\r\n"));
    // The choice counts from 0 and the current alignment from 1, so they agree when the current
    // value is one higher: 0 with 1 and 1 with 2 write nothing, while 2 with 1 writes RIGHT.
    EXPECT_EQ(FontCommandTexts::AlignCommand(0, 1), QStringLiteral("ALIGN "));
    EXPECT_EQ(FontCommandTexts::AlignCommand(1, 2), QStringLiteral("ALIGN "));
    EXPECT_EQ(FontCommandTexts::AlignCommand(2, 1), QStringLiteral("ALIGN RIGHT\r\n"));
    EXPECT_EQ(FontCommandTexts::AlignCommand(0, 4), QStringLiteral("ALIGN LEFT\r\n"));
}

// Runs the dialog without a script. The font it starts with is also the one its commands are later
// compared against.
TEST_F(FontDialogTest, TheDialogShowsTheCurrentFontAndRefusesTheCustomEntry) {
    CControlPanelFontDlg dialog;
    const CLogFont times = plainFont("Times New Roman");
    dialog.SetCurrentFont(times, 12, 1, 0x02000000, 0x02FFFFFF, 0x02FFFFFF);
    dialog.SetUpdateMode(false);
    dialog.show();
    auto& fonts = fontChild<QComboBox>(dialog, "fonts");
    auto& sizes = fontChild<QComboBox>(dialog, "sizes");
    // The test machine has no such family: nothing is selected.
    ASSERT_EQ(fonts.findText(QStringLiteral("Times New Roman")), -1);
    EXPECT_EQ(fonts.currentIndex(), -1);
    EXPECT_EQ(sizes.currentText(), QStringLiteral("12"));
    EXPECT_EQ(fontChild<QPushButton>(dialog, "ok").text(), QStringLiteral("Insert"));
    EXPECT_GT(fonts.count(), 1);
    EXPECT_EQ(fonts.findText(QStringLiteral("(Custom)")), 0);

    // 14 is picked first so that the refused "(Custom)" has a value other than the initial 12 to
    // fall back to.
    chooseEntry(sizes, QStringLiteral("14"));
    chooseEntry(sizes, QStringLiteral("(Custom)"));
    EXPECT_EQ(sizes.currentText(), QStringLiteral("14"));
    chooseEntry(fonts, QStringLiteral("DejaVu Sans"));
    chooseEntry(fonts, QStringLiteral("(Custom)"));
    EXPECT_EQ(fonts.currentText(), QStringLiteral("DejaVu Sans"));
    fontChild<QCheckBox>(dialog, "bold").setChecked(true);
    fontChild<QRadioButton>(dialog, "centre").click();
    SaveScreenshot(dialog, QStringLiteral("ChangeFontDialog.png"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), int(IDOK));
    QString text;
    // Compared with Times New Roman at 12, the face, the size and the weight have all changed, so
    // all three appear.
    dialog.GetFontCommand(text, times, 12);
    EXPECT_EQ(text, QStringLiteral("FONT DejaVu Sans, 14, BOLD\r\n"));
    // The same string is passed to each getter, and each replaces its content instead of appending
    // to it.
    dialog.GetAlignCommand(text, 1);
    EXPECT_EQ(text, QStringLiteral("ALIGN CENTRE\r\n"));
    dialog.GetColourCommand(text, 0x02000000);
    EXPECT_EQ(text, QStringLiteral("COLOUR "));

    // A face the list lacks writes no name, whatever else changes.
    CControlPanelFontDlg missing;
    missing.SetCurrentFont(times, 12, 1, 0x02000000, 0x02FFFFFF, 0x02FFFFFF);
    missing.show();
    fontChild<QCheckBox>(missing, "italic").setChecked(true);
    missing.accept();
    // Courier differs from the dialog's Times New Roman, so a name would be written if the face
    // alone decided it. Size 12 agrees, which leaves only the italic.
    missing.GetFontCommand(text, plainFont("Courier"), 12);
    EXPECT_EQ(text, QStringLiteral("FONT ITALIC\r\n"));
}

TEST_F(FontDialogTest, AReEditedFontLineKeepsWhatDiffersFromTheLinesBefore) {
    newScript(QStringLiteral("Fonts"));
    const QString block = QStringLiteral("FONT 10\r\nFONT 14\r\nTEXT \"x\"\r\n");
    paste(block + block + block);
    // From the bottom up, so that a case's extra line moves none of the others.
    const struct {
        int line;
        const char* size; // null: unchanged
        bool recolour;
    } cases[] = {{7, "16", true}, {4, "10", false}, {1, nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The handler is registered before the edit starts, because OnEditScriptCommand is what
        // brings up the dialog.
        onDialog<CControlPanelFontDlg>([&c](CControlPanelFontDlg& dialog) {
            EXPECT_EQ(fontChild<QComboBox>(dialog, "sizes").currentText(), QStringLiteral("14"));
            EXPECT_EQ(fontChild<QPushButton>(dialog, "ok").text(), QStringLiteral("Update"));
            if (c.size) chooseEntry(fontChild<QComboBox>(dialog, "sizes"), QString::fromLatin1(c.size));
            if (c.recolour) {
                auto& button = fontChild<CMyMFCColorButton>(dialog, "textColour");
                // This is the value for which the builder test expects DARK_RED.
                button.SetColor(ColorFromStored(0x02000080));
                Q_EMIT button.ColorChanged(button.GetColor());
            }
            dialog.accept();
        });
        dlg().SelectLines({c.line});
        insert().OnEditScriptCommand(dlg().LineCommand(c.line));
    }
    EXPECT_EQ(lineTexts(), (QStringList{"FONT 10", "FONT 14", "TEXT \"x\"", "FONT 10", "//", "TEXT \"x\"",
                                        "FONT 10", "FONT 16", "COLOUR DARK_RED", "TEXT \"x\"", ""}));
}
