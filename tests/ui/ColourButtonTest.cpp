/*
 * Checks the colour button's names and palette on their own, then picks a colour from its menu
 * inside the font dialog and reads it back from the dialog.
 */
#include "MyMFCColorButton.h"
#include "SelectFontDlg.h"
#include "TestEnvironment.h"

#include <QMenu>
#include <gtest/gtest.h>

TEST(ColourButtonTest, OffersTheSeventeenScriptColoursByNameAndOther) {
    CMyMFCColorButton button;
    const QStringList expected{"Black",      "Yellow",    "White",       "Dark red",   "Dark green",
                               "Brown",      "Dark blue", "Dark purple", "Dark cyan",  "Dark grey",
                               "Light grey", "Light red", "Light green", "Light blue", "Light purple",
                               "Light cyan", "Orange",    "Other"};
    EXPECT_EQ(button.OfferedNames(), expected);

    const QList<QColor> palette = CMyMFCColorButton::CreateStandardPalette();
    // There are 17 colours for 18 names, because "Other" stands for no fixed colour. A wrong size
    // ends the test here, before entries 3 and 10 are read.
    ASSERT_EQ(palette.size(), 17);
    EXPECT_EQ(palette.first(), QColor(0, 0, 0));
    EXPECT_EQ(palette[3], QColor(128, 0, 0));
    EXPECT_EQ(palette[10], QColor(192, 192, 192));
    EXPECT_EQ(palette.last(), QColor(255, 192, 0));
    EXPECT_EQ(CMyMFCColorButton::ColourName(QColor(0, 128, 128)), QStringLiteral("Dark cyan"));
    // A colour outside the palette has an empty name; it is not given the name of the nearest one.
    EXPECT_EQ(CMyMFCColorButton::ColourName(QColor(1, 2, 3)), QString());
}

TEST(ColourButtonTest, FontDialogTakesTheChosenColour) {
    CSelectFontDlg dialog;
    dialog.SetInitialFont(CLogFont(), QColor(0, 0, 0));
    auto* button = dialog.findChild<CMyMFCColorButton*>(QStringLiteral("colourButton"));
    ASSERT_NE(button, nullptr);
    QMenu* menu = button->menu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    ASSERT_GT(actions.size(), 16);
    // Entry 16 is the seventeenth, Orange, as in the list of names above. trigger() runs the
    // action without opening the menu.
    actions[16]->trigger(); // Orange

    CLogFont font;
    QColor colour;
    dialog.GetSelectedFont(font, colour);
    EXPECT_EQ(colour, QColor(255, 192, 0));
    EXPECT_EQ(dialog.SampleColour(), QColor(255, 192, 0));
    EXPECT_EQ(button->GetColor(), QColor(255, 192, 0));
}
