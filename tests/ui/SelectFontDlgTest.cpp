/*
 * Checks a font dialog from both ends: a font and colour are put in with SetInitialFont and read
 * back with GetSelectedFont, before and after choices in its lists. What the user leaves alone
 * must come back unchanged, even a size the list cannot show. Further tests look at the painted
 * sample, the help page and the labels in two languages. The last two need the application
 * fixture, since they use its launcher and language resources.
 */
#include "SelectFontDlg.h"
#include "TestEnvironment.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// The lists are found by object name, so the names in the dialog must stay as they are.
QComboBox* faces(CSelectFontDlg& dialog) {
    return dialog.findChild<QComboBox*>(QStringLiteral("faceList"));
}
QComboBox* sizes(CSelectFontDlg& dialog) {
    return dialog.findChild<QComboBox*>(QStringLiteral("sizeList"));
}
} // namespace

TEST(SelectFontDlgTest, InitialSelection) {
    CSelectFontDlg probe;
    // Item 1 serves as the installed face and item 0 as the replacement, so two faces are needed
    // to tell them apart.
    ASSERT_GE(faces(probe)->count(), 2) << "fonts-dejavu-core gives three scalable families";
    const QString installed = faces(probe)->itemText(1);
    const QString first = faces(probe)->itemText(0);
    // Each face carries its pitch and family value as item data.
    const int firstPitch = faces(probe)->itemData(0).toInt();

    struct Case {
        const char* what;
        QString face;
        int height;
        QString expectedFace;
        QString expectedSize; // empty: no size selected
    };
    // Heights are negative and sizes positive, so -9 selects 9. The 13 of the last case is not
    // listed: nothing is selected, yet the height must still come back as -13.
    const std::vector<Case> cases = {
        {"installed face and listed size", installed, -9, installed, QStringLiteral("9")},
        {"face not installed", QStringLiteral("No Such Face 123"), -72, first, QStringLiteral("72")},
        {"size not in the list", installed, -13, installed, QString()},
    };
    for (const Case& c : cases) {
        CSelectFontDlg dialog;
        CLogFont font;
        font.lfFaceName = c.face;
        font.lfHeight = c.height;
        font.lfPitchAndFamily = 0x77;
        font.lfWeight = 700;
        dialog.SetInitialFont(font, QColor(1, 2, 3));
        EXPECT_EQ(faces(dialog)->currentText(), c.expectedFace) << c.what;
        // Without a selection the size is taken as empty, which matches the empty expected size.
        EXPECT_EQ(sizes(dialog)->currentIndex() < 0 ? QString() : sizes(dialog)->currentText(),
                  c.expectedSize)
            << c.what;

        // OK without changes hands back what came in, the replaced face aside.
        QTimer::singleShot(0, &dialog, &QDialog::accept);
        // The accept queued above runs once exec() starts its loop, so the dialog closes without
        // any change.
        ASSERT_EQ(dialog.exec(), QDialog::Accepted);
        // Starts as a copy of the input, so a field that the dialog does not write keeps its
        // value, as the weight check relies on.
        CLogFont out = font;
        QColor colour;
        dialog.GetSelectedFont(out, colour);
        EXPECT_EQ(out.lfHeight, c.height) << c.what;
        EXPECT_EQ(out.lfFaceName, c.expectedFace) << c.what;
        // A replaced face brings its own pitch and family, while a face that was found keeps the
        // value passed in.
        EXPECT_EQ(out.lfPitchAndFamily, c.face == installed ? 0x77 : firstPitch) << c.what;
        EXPECT_EQ(out.lfWeight, 700) << c.what; // left alone
        EXPECT_EQ(colour, QColor(1, 2, 3));
    }
}

TEST(SelectFontDlgTest, ChoicesChangeTheFontAndTheSampleDraws) {
    CSelectFontDlg dialog;
    ASSERT_GE(faces(dialog)->count(), 1) << "fonts-dejavu-core gives three scalable families";
    sizes(dialog)->setCurrentIndex(sizes(dialog)->findText(QStringLiteral("24")));
    faces(dialog)->setCurrentIndex(faces(dialog)->count() - 1);
    CLogFont font;
    QColor colour;
    dialog.GetSelectedFont(font, colour);
    // Choosing 24 in the list gives a height of -24.
    EXPECT_EQ(font.lfHeight, -24);
    EXPECT_EQ(font.lfFaceName, faces(dialog)->itemText(faces(dialog)->count() - 1));
    EXPECT_EQ(CSelectFontDlg::Sizes().size(), 16);
    EXPECT_EQ(sizes(dialog)->count(), 16);

    // The sample paints its text in the colour.
    dialog.SetInitialFont(font, QColor(255, 0, 0));
    QWidget* sample = dialog.findChild<QWidget*>(QStringLiteral("sample"));
    ASSERT_NE(sample, nullptr);
    sample->resize(300, 100);
    // grab() paints the widget into an image even though the dialog is never shown.
    const QImage image = sample->grab().toImage();
    bool red = false;
    // Stops at the first pixel that is clearly red. The limit on green rules out a white
    // background, whose red is high as well.
    for (int y = 0; y < image.height() && !red; ++y)
        for (int x = 0; x < image.width() && !red; ++x)
            red = QColor(image.pixel(x, y)).red() > 200 && QColor(image.pixel(x, y)).green() < 100;
    EXPECT_TRUE(red);
}

class SelectFontDlgAppTest : public AppTest {};

TEST_F(SelectFontDlgAppTest, HelpOpensItsPage) {
    CSelectFontDlg dialog;
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help)->click();
    // One click must cause exactly one launch.
    ASSERT_EQ(launcher().launches().size(), 1);
    EXPECT_TRUE(launcher().launches().back().target.endsWith(QStringLiteral("zvq-font-selection.html")))
        << launcher().launches().back().target.toStdString();
}

TEST_F(SelectFontDlgAppTest, CaptionAndLabelsFollowTheLanguage) {
    // The file has to be there before language 2 is loaded. The literal is split before the e
    // because a hex escape takes in every hex digit that follows. Entries 1131 and 12309 differ
    // only by the colon, so the expected title shows which one the group uses.
    writeAll(QDir(programDir()).filePath(QStringLiteral("LumevoDEU.tsv")),
             "id\ttext\n172\tSchrift w\xC3\xA4hlen\n1132\t&Schriftart:\n1133\t&Gr\xC3\xB6\xC3\x9F"
             "e:\n6142\t&Farbe:\n1131\tMuster:\n12309\tMuster\n");
    struct Case {
        int language;
        QStringList expected; // caption, face, size and colour labels, sample group
    };
    const Case cases[] = {
        {0, {"Select Font", "&Font:", "&Size:", "&Colour:", "Sample:"}},
        {2,
         {QString::fromUtf8("Schrift w\xC3\xA4hlen"), "&Schriftart:",
          QString::fromUtf8("&Gr\xC3\xB6\xC3\x9F"
                            "e:"),
          "&Farbe:", "Muster:"}},
    };
    for (const Case& c : cases) {
        // Loaded before the dialog is made, so that it is built with the texts of that language.
        app().LoadLanguageResources(c.language);
        CSelectFontDlg dialog;
        const auto* form = dialog.findChild<QFormLayout*>();
        ASSERT_NE(form, nullptr);
        // A missing label gives an empty string, so the comparison fails instead of the test
        // crashing on a null pointer.
        const auto label = [form](QWidget* field) {
            const auto* widget = qobject_cast<QLabel*>(form->labelForField(field));
            return widget ? widget->text() : QString();
        };
        const QStringList texts{dialog.windowTitle(), label(faces(dialog)), label(sizes(dialog)),
                                label(dialog.findChild<QPushButton*>(QStringLiteral("colourButton"))),
                                dialog.findChild<QGroupBox*>()->title()};
        // Joined into one string, so that a failure prints all five texts side by side.
        EXPECT_EQ(texts.join(u'|').toStdString(), c.expected.join(u'|').toStdString()) << c.language;
    }
}
