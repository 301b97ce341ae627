/*
 * Drives a CGridCtrl through its own calls and through the Qt view beneath it, and checks that
 * both agree on texts, colours, fonts, widths and edit signals. The fixture shows an editable
 * grid, since the clicks need cells that are laid out; the later tests build grids of their own.
 * Rows passed to the grid's calls count the heading row while rows of the model leave it out, so
 * grid row 1 is model row 0. The width tests hold AutoSizeColumns against Qt's
 * resizeColumnsToContents, and a counting style tells how much measuring the sizing asked for.
 */
#include "GridCtrl.h"
#include "UiTestHelpers.h"

#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyleFactory>
#include <gtest/gtest.h>

namespace {
// Three columns, a heading and two rows, the first cell of row 1 a combo cell.
class GridCtrlCellsTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.SetColumnCount(3);
        grid.SetFixedRowCount(1);
        grid.SetRowCount(3);
        grid.SetEditable(true);
        for (int column = 0; column < 3; ++column)
            grid.SetItemText(0, column, QStringLiteral("Heading %1").arg(column));
        grid.SetItemText(1, 0, QStringLiteral("One"));
        grid.SetCellCombo(1, 0, {QStringLiteral("One"), QStringLiteral("Two")});
        grid.SetItemText(2, 0, QStringLiteral("Plain"));
        // Makes this a cell that refuses editing although the grid as a whole is editable, the
        // counterpart of the combo cell in the row above.
        grid.SetItemReadOnly(2, 0, true);
        grid.resize(400, 200);
        grid.show();
    }
    CGridCtrl grid;
};

TEST_F(GridCtrlCellsTest, AClickOpensTheListAndAChoiceIsStored) {
    QSignalSpy begun(&grid, &CGridCtrl::CellBeginEdit);
    QSignalSpy ended(&grid, &CGridCtrl::CellEndEdit);
    click(grid.viewport(), grid.visualRect(grid.model()->index(0, 0)).center());
    auto* list = qobject_cast<QComboBox*>(grid.indexWidget(grid.model()->index(0, 0)));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isEditable());
    EXPECT_EQ(list->currentText(), QStringLiteral("One"));
    ASSERT_EQ(begun.size(), 1);
    EXPECT_EQ(begun[0][0].toInt(), 1);
    // Changing the index from code does not make a QComboBox emit activated, which it keeps for a
    // choice by the user. The test therefore emits it by hand to play that choice.
    list->setCurrentIndex(1);
    Q_EMIT list->activated(1);
    EXPECT_EQ(grid.GetItemText(1, 0), QStringLiteral("Two"));
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended[0][0].toInt(), 1);
    // A read-only cell does not edit.
    click(grid.viewport(), grid.visualRect(grid.model()->index(1, 0)).center());
    // Asks for the editor from code as well, so that both ways in are tried: the count of begun
    // edits must still be the 1 left by the combo cell.
    grid.edit(grid.model()->index(1, 0));
    EXPECT_EQ(begun.size(), 1);
}

TEST_F(GridCtrlCellsTest, ColoursGoBackToTheDefault) {
    grid.SetItemBkColour(1, 1, Qt::blue);
    grid.SetItemFgColour(2, 2, Qt::white);
    EXPECT_EQ(grid.GetItemBkColour(1, 1), QColor(Qt::blue));
    EXPECT_EQ(grid.GetItemFgColour(2, 2), QColor(Qt::white));
    // A colour that is not set reads back as an invalid QColor, so that is what both cells must
    // return once their own colours are gone.
    grid.ResetItemColours();
    EXPECT_FALSE(grid.GetItemBkColour(1, 1).isValid());
    EXPECT_FALSE(grid.GetItemFgColour(2, 2).isValid());
}

TEST_F(GridCtrlCellsTest, AZeroWidthColumnStaysHidden) {
    grid.SetColumnWidth(1, 0);
    EXPECT_EQ(grid.GetColumnWidth(1), 0);
    // Resizes through the header, past the grid's own SetColumnWidth. The column must stay at 0
    // here, and come back when SetColumnWidth gives it a width again.
    grid.horizontalHeader()->resizeSection(1, 80);
    EXPECT_EQ(grid.GetColumnWidth(1), 0);
    grid.SetColumnWidth(1, 70);
    EXPECT_EQ(grid.GetColumnWidth(1), 70);
}
} // namespace

namespace {
// Cells written while the grid does not redraw reach the view in one change, and
// every cell keeps what it was given.
TEST(GridCtrlFillTest, CellsWrittenWithoutRedrawTellTheViewOnce) {
    CGridCtrl grid;
    grid.SetColumnCount(3);
    grid.SetFixedRowCount(1);
    grid.SetRowCount(41);
    QFont bold = grid.font();
    bold.setBold(true);
    QSignalSpy changes(grid.model(), &QAbstractItemModel::dataChanged);
    grid.SetRedraw(false);
    // 40 rows of 3 cells make 120 writes, none of which may signal until redraw is on again. Odd
    // rows get a yellow background and even rows an invalid colour, so row 7 reads back yellow and
    // row 8 as having none.
    for (int row = 1; row < 41; ++row)
        for (int column = 0; column < 3; ++column)
            grid.SetItemCell(row, column, QStringLiteral("%1/%2").arg(row).arg(column), bold, Qt::red,
                             row % 2 ? QColor(Qt::yellow) : QColor());
    EXPECT_EQ(changes.size(), 0);
    grid.SetRedraw(true);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(grid.GetItemText(40, 2), QStringLiteral("40/2"));
    EXPECT_TRUE(grid.GetItemFont(7, 1).bold());
    EXPECT_EQ(grid.GetItemFgColour(7, 1), QColor(Qt::red));
    EXPECT_EQ(grid.GetItemBkColour(7, 1), QColor(Qt::yellow));
    EXPECT_FALSE(grid.GetItemBkColour(8, 1).isValid());
    // With redraw on, each cell tells the view of itself.
    grid.SetItemText(3, 0, QStringLiteral("changed"));
    // The spy keeps counting: one change for the whole fill and one for this cell.
    EXPECT_EQ(changes.size(), 2);
}
} // namespace

namespace {
// Columns sized by the grid are as wide as the view's own measure of every cell makes them.
TEST(GridCtrlFillTest, ColumnsAreAsWideAsTheViewMeasuresThem) {
    const QStringList texts = {QStringLiteral("AVAVAV"),       QStringLiteral("WWWW"),
                               QStringLiteral("Ty To Tr Yo"),  QStringLiteral("11/11/1111"),
                               QStringLiteral("08/08/2008"),   QStringLiteral("office fifty"),
                               QStringLiteral("L'T. W. V."),   QStringLiteral("Ärger über Öl"),
                               QStringLiteral("iiiiiiiiiiii"), QStringLiteral("  lead"),
                               QStringLiteral("trail  "),      QStringLiteral("two\nlines"),
                               QStringLiteral("Ωμέγα"),        QStringLiteral(""),
                               QStringLiteral("mmmmm")};
    // Two wrap settings, two weights and four sizes make 16 rounds, each with a fresh pair of
    // grids so that no width carries over from the round before.
    for (const bool wrap : {false, true})
        for (const bool bold : {false, true})
            for (const int pixels : {9, 10, 13, 17}) {
                CGridCtrl sized, measured;
                for (CGridCtrl* grid : {&sized, &measured}) {
                    grid->SetWordBreak(wrap);
                    QFont cellFont(QStringLiteral("Arial"));
                    cellFont.setPixelSize(pixels);
                    cellFont.setBold(bold);
                    grid->SetImageList(CGridCtrl::CheckBoxImages(*grid));
                    grid->SetColumnCount(3);
                    // Three rows for each of the 15 texts give 45 rows, enough for column 2 to
                    // meet its image indexes -1, 0 and 1.
                    grid->SetRowCount(int(texts.size()) * 3);
                    for (int row = 0; row < grid->GetRowCount(); ++row) {
                        // The multipliers vary the pairing. In row 2, column 0 joins text 2 with
                        // text 14 (2 * 7 % 15), and column 2 takes text 10 (2 * 5 % 15) with image
                        // 1.
                        const QString& text = texts[row % texts.size()];
                        // Column 0 by itself, column 1 in the cell font, column 2 with images too.
                        grid->SetItemText(row, 0, text + texts[(row * 7) % texts.size()]);
                        grid->SetItemCell(row, 1, text, cellFont, Qt::black);
                        grid->SetItemCell(row, 2, texts[(row * 5) % texts.size()], cellFont, Qt::black);
                        grid->SetItemImage(row, 2, row % 3 - 1);
                    }
                }
                // Both grids hold the same cells; one is sized by the grid's own routine and the
                // other by QTableView, whose result is the yardstick.
                sized.AutoSizeColumns();
                measured.resizeColumnsToContents();
                for (int column = 0; column < 3; ++column)
                    EXPECT_EQ(sized.GetColumnWidth(column), measured.GetColumnWidth(column))
                        << "column " << column << ", " << pixels << "px" << (bold ? " bold" : "")
                        << (wrap ? " wrapped" : "");
            }
}

// Counts the cells the style is asked to measure.
class CellMeasureStyle : public QProxyStyle {
public:
    // Names Fusion as the base so that the margins do not depend on the platform's style.
    // QProxyStyle owns the style it is given.
    CellMeasureStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (type == CT_ItemViewItem) ++measured;
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    // Mutable because sizeFromContents is const. A test sets it to zero just before the call it
    // wants to count.
    mutable int measured = 0;
};

// Dates of one width fill a column; the style measures one cell in full for the
// column's margins, and the other texts are laid out alone.
TEST(GridCtrlFillTest, AColumnOfTextsAlikeHasOneCellMeasuredByTheStyle) {
    // Declared before the grid so that it is destroyed after it: setStyle does not take ownership,
    // and the grid must not outlive its style.
    CellMeasureStyle style;
    CGridCtrl grid;
    grid.setStyle(&style);
    grid.SetWordBreak(true);
    grid.SetColumnCount(1);
    grid.SetRowCount(40);
    QFont cellFont(QStringLiteral("Arial"));
    cellFont.setPixelSize(13);
    // Runs from "Sep 10 (1)" to "Sep 49 (4)". The texts differ but have the same number of
    // characters, with only digits changing.
    for (int row = 0; row < 40; ++row)
        grid.SetItemCell(row, 0, QStringLiteral("Sep %1 (%2)").arg(10 + row).arg(row % 9 + 1), cellFont,
                         Qt::black);
    style.measured = 0;
    grid.AutoSizeColumns();
    EXPECT_LE(style.measured, 2);
    // Kept in a variable because resizeColumnsToContents overwrites the width of the same column
    // on the next line.
    const int width = grid.GetColumnWidth(0);
    grid.resizeColumnsToContents();
    EXPECT_EQ(width, grid.GetColumnWidth(0));
}
} // namespace

namespace {
// Refills pass fonts made anew each time, equal to kept ones or not, interleaved.
TEST(GridCtrlFillTest, CellsRefilledWithNewFontsKeepTheFontsPassed) {
    CGridCtrl grid;
    grid.SetColumnCount(2);
    grid.SetRowCount(4);
    // Builds a new QFont on every call, so two fonts of the same settings are equal in value
    // without being copies of one another.
    const auto makeFont = [](bool bold, int pixels) {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(pixels);
        font.setBold(bold);
        return font;
    };
    // The order matters: the same font again, a change of weight, a return to the first font, then
    // a change of weight and size together. A font remembered from an earlier fill would show up
    // as a mismatch.
    const struct {
        bool bold;
        int pixels;
    } fills[] = {{false, 12}, {false, 12}, {true, 12}, {false, 12}, {true, 15}};
    for (const auto& fill : fills) {
        const QFont first = makeFont(fill.bold, fill.pixels);
        // Differs from first in both weight and size; for the fill {true, 12} it is a regular font
        // of 13 pixels. Column 1 alternates the two by row, while column 0 takes first throughout.
        const QFont other = makeFont(!fill.bold, fill.pixels + 1);
        for (int row = 0; row < 4; ++row) {
            grid.SetItemCell(row, 0, QStringLiteral("a"), first, Qt::black);
            grid.SetItemCell(row, 1, QStringLiteral("b"), row % 2 ? other : first, Qt::black);
        }
        // Read back after each fill, because the next one writes over the same cells.
        for (int row = 0; row < 4; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(grid.GetItemFont(row, 0), first);
            EXPECT_EQ(grid.GetItemFont(row, 1), row % 2 ? other : first);
        }
    }
}
} // namespace
