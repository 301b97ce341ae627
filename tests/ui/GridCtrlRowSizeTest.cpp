/*
 * Checks that AutoSizeRows gives rows the heights Qt's own resizeRowsToContents would give them,
 * and that it gets there without measuring cell after cell. The fill functions build grids full of
 * awkward texts, fonts, images and widths. A test fills two grids alike, sizes one by the grid and
 * one by the view, and compares the two lists of heights. Separate grids are needed because either
 * sizing overwrites the row heights. The counting styles stand between the grid and Fusion, and
 * their counters are set to zero after the filling, so that they show the cost of the sizing
 * alone.
 */
#include "GridCtrl.h"

#include <QDate>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QPixmap>
#include <QProxyStyle>
#include <QString>
#include <QStyle>
#include <QStyleFactory>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <vector>

namespace {
// Counts the cells the style is asked to measure.
class CountingStyle : public QProxyStyle {
public:
    CountingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (type == CT_ItemViewItem) ++measured;
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    // Changed from within a const override, hence mutable.
    mutable int measured = 0;
};

// One row of the table of cases: the settings are applied first, then fill writes the cells. The
// name goes into the trace of a failing comparison.
struct RowSizeCase {
    const char* name;
    bool wordBreak;
    CGridCtrl::GridLines lines;
    std::function<void(CGridCtrl&)> fill;
};

QFont SizedFont(int pixels, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// An image of a known side, transparent since its size is what matters for a row's height.
QPixmap Square(int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void FillMixed(CGridCtrl& grid) {
    grid.SetColumnCount(4);
    grid.SetRowCount(12);
    grid.SetImageList({Square(12), Square(30)});
    const QString texts[] = {
        QStringLiteral("Plain text"),
        QStringLiteral("Two\nlines"),
        QString(),
        QStringLiteral("Ünïcödé Ŧext"),
        QStringLiteral("日本語のテキスト"),
        QStringLiteral("A long text that runs on well past the width of its narrow column"),
        QStringLiteral("          "),
        QStringLiteral("Three\nshort\nlines")};
    for (int row = 0; row < 12; ++row)
        for (int column = 0; column < 4; ++column) {
            // Leaves holes such as row 1, column 3 and row 4, column 0, so that cells without any
            // data are sized too.
            if ((row + column) % 5 == 4) continue; // a cell never written
            grid.SetItemText(row, column, texts[(row * 3 + column) % 8]);
            // Rows 1, 4, 7 and 10 mix sizes within one row: 10, 14, 18 and 22 pixels from column 0
            // to 3, bold in columns 1 and 3.
            if (row % 3 == 1) grid.SetItemFont(row, column, SizedFont(10 + 4 * column, column % 2 == 1));
            // The image of 30 pixels goes to a cell with the text "Two\nlines", as (5 * 3 + 2) % 8
            // is 1, so image and text compete for the height.
            if (row == 5 && column == 2) grid.SetItemImage(row, column, 1);
            if (row == 7 && column == 0) grid.SetItemImage(row, column, 0);
        }
    grid.SetItemFont(9, 3, SizedFont(26));
    // This cell was given three lines in the loop, (10 * 3 + 1) % 8 being 7. Emptied again, it
    // must no longer count as three lines.
    grid.SetItemText(10, 1, QString());
    grid.SetColumnWidth(0, 60);
    grid.SetColumnWidth(1, 120);
    grid.SetColumnWidth(2, 90);
    // A column of width 0 that still holds texts and, in row 9, the largest font. The grid has to
    // treat it just as the view does.
    grid.SetColumnWidth(3, 0);
}

// A few texts, each kept once and written into cells of several fonts and widths.
void FillShared(CGridCtrl& grid) {
    grid.SetColumnCount(5);
    grid.SetRowCount(24);
    grid.SetImageList({Square(12)});
    const QString texts[] = {QStringLiteral("Sep 28 (2)"), QStringLiteral("Office fifty"),
                             QStringLiteral("W. Avery"), QStringLiteral("Ärger über")};
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 5; ++column) {
            grid.SetItemText(row, column, texts[(row + column) % 4]);
            // Rows divisible by 3 keep the grid's font. The others get 11 or 13 pixels, each in
            // both weights: row 1 has 11 regular and row 4 has 11 bold, so one text is met in
            // several fonts.
            if (row % 3 != 0) grid.SetItemFont(row, column, SizedFont(9 + 2 * (row % 3), row % 2 == 0));
            if (row % 5 == 2) grid.SetItemImage(row, column, 0);
        }
    // Widths run from 44 to 80 in steps of 9, so a text that fits in one column may have to break
    // in another.
    for (int column = 0; column < 5; ++column)
        grid.SetColumnWidth(column, 44 + 9 * column);
}

// The heights the view gives every row from its own measure of every cell, at least a line.
std::vector<int> MeasuredByTheView(CGridCtrl& grid) {
    grid.resizeRowsToContents();
    // The least height is one line of the grid's own font plus the style's margin above and below.
    // The view's measure can fall under it, for instance in a row of small fonts, so it is raised
    // here before the comparison.
    const int lineHeight = grid.fontMetrics().height() +
                           2 * grid.style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, &grid);
    std::vector<int> heights;
    for (int row = 0; row < grid.rowCount(); ++row)
        heights.push_back(std::max(grid.rowHeight(row), lineHeight));
    return heights;
}

// Texts whose characters, with and without a glyph of the font, come back in later
// texts after characters already known.
void FillCharactersMetAgain(CGridCtrl& grid) {
    const QString texts[] = {QStringLiteral("tab\there"),       QStringLiteral("Plain"),
                             QStringLiteral("more\ttabs"),      QStringLiteral("soft\u00ADhyphen"),
                             QStringLiteral("Plain\u0085next"), QStringLiteral("hyphen\u00ADagain"),
                             QStringLiteral("next\u0085again")};
    grid.SetColumnCount(2);
    // Twice as many rows as texts, so that each of the 7 texts occurs twice in a column. Column 1
    // runs one text ahead of column 0.
    grid.SetRowCount(int(std::size(texts)) * 2);
    // Narrow enough to put the texts under pressure to break when word break is on; column 0 keeps
    // its default width.
    grid.SetColumnWidth(1, 40);
    for (int row = 0; row < grid.rowCount(); ++row)
        for (int column = 0; column < 2; ++column)
            grid.SetItemText(row, column, texts[size_t(row + column) % std::size(texts)]);
}

std::vector<int> SizedByTheGrid(CGridCtrl& grid) {
    grid.AutoSizeRows();
    std::vector<int> heights;
    for (int row = 0; row < grid.rowCount(); ++row)
        heights.push_back(grid.rowHeight(row));
    return heights;
}

TEST(GridCtrlRowSizeTest, RowsAreAsHighAsTheViewMeasuresThem) {
    const RowSizeCase cases[] = {
        {"one line", false, CGridCtrl::GVL_NONE, FillMixed},
        {"one line with grid", false, CGridCtrl::GVL_BOTH, FillMixed},
        {"word break", true, CGridCtrl::GVL_NONE, FillMixed},
        {"word break with grid", true, CGridCtrl::GVL_BOTH, FillMixed},
        {"word break in wide columns", true, CGridCtrl::GVL_HORZ,
         [](CGridCtrl& grid) {
             // The same cells with room for the long text, so that word break is on but extra
             // lines come mainly from the line breaks written in the texts. Column 3 keeps its
             // width of 0.
             FillMixed(grid);
             for (int column = 0; column < 3; ++column)
                 grid.SetColumnWidth(column, 900);
         }},
        {"characters met again", false, CGridCtrl::GVL_NONE, FillCharactersMetAgain},
        {"characters met again breaking", true, CGridCtrl::GVL_BOTH, FillCharactersMetAgain},
        {"shared texts", false, CGridCtrl::GVL_NONE, FillShared},
        {"shared texts breaking", true, CGridCtrl::GVL_BOTH, FillShared},
    };
    for (const RowSizeCase& sizeCase : cases) {
        SCOPED_TRACE(sizeCase.name);
        CGridCtrl sized;
        CGridCtrl measured;
        // Settings and cells go to both grids in the same order. A new pair for each case keeps
        // anything a grid remembers from reaching the next one.
        for (CGridCtrl* grid : {&sized, &measured}) {
            grid->SetWordBreak(sizeCase.wordBreak);
            grid->SetGridLines(sizeCase.lines);
            sizeCase.fill(*grid);
        }
        EXPECT_EQ(SizedByTheGrid(sized), MeasuredByTheView(measured));
    }
}

TEST(GridCtrlRowSizeTest, RowsOfOneLineAreNotLaidOutOneByOne) {
    const auto style = std::make_unique<CountingStyle>();
    CGridCtrl grid;
    grid.setStyle(style.get());
    grid.SetColumnCount(3);
    grid.SetRowCount(400);
    const QFont bold = SizedFont(12, true);
    for (int row = 0; row < 400; ++row) {
        grid.SetItemText(row, 0, QStringLiteral("Row %1").arg(row));
        grid.SetItemText(row, 1, QStringLiteral("Speaker %1").arg(row * 7));
        grid.SetItemFont(row, 2, bold);
        // Column 2 alternates between an empty cell and a text with a letter outside ASCII, both
        // under the bold font.
        grid.SetItemText(row, 2, row % 2 ? QString() : QStringLiteral("Congrégation"));
    }
    // The one row that needs more than a line. It has to be noticed among 400 that look alike, and
    // come out higher than its neighbour.
    grid.SetItemText(200, 1, QStringLiteral("Two\nlines"));
    style->measured = 0;
    grid.AutoSizeRows();
    // The grid has 1200 cells, so a limit of 20 rules out measuring by cell and by row.
    EXPECT_LT(style->measured, 20);
    EXPECT_GT(grid.rowHeight(199), 0);
    EXPECT_GT(grid.rowHeight(200), grid.rowHeight(199));
    // The unique_ptr owns the style, not the grid, so the grid lets go of it before the two are
    // destroyed.
    grid.setStyle(nullptr);
}

// Counts the times the heading's least section size is worked out from the style.
class HeaderMarginStyle : public QProxyStyle {
public:
    HeaderMarginStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        // QHeaderView asks for this metric when it derives its least section size from its font,
        // which makes the calls a count of those derivations.
        if (metric == PM_HeaderMargin) ++asked;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    mutable int asked = 0;
};

// The rows' least size is worked out once for the sizing, and afterwards follows the
// heading's font again; a least size set by the caller stays.
TEST(GridCtrlRowSizeTest, TheLeastRowSizeIsWorkedOutOncePerSizing) {
    const auto style = std::make_unique<HeaderMarginStyle>();
    CGridCtrl grid;
    grid.setStyle(style.get());
    // A style set on a widget does not pass to its children, so the heading needs it set
    // separately; otherwise its requests would bypass the counter.
    grid.verticalHeader()->setStyle(style.get());
    grid.SetColumnCount(2);
    grid.SetRowCount(300);
    for (int row = 0; row < 300; ++row)
        grid.SetItemText(row, row % 2, QStringLiteral("Row %1").arg(row));
    // The texts of odd rows are in column 1, so this cell has a large font and no text.
    grid.SetItemFont(7, 0, SizedFont(30));
    style->asked = 0;
    grid.AutoSizeRows();
    EXPECT_LT(style->asked, 10);
    QHeaderView& header = *grid.verticalHeader();
    const int before = header.minimumSectionSize();
    // A larger font must raise the least size again. If the sizing left behind a fixed value, the
    // heading would stop following its font and the size would stay at before.
    header.setFont(SizedFont(40));
    EXPECT_GT(header.minimumSectionSize(), before);
    header.setMinimumSectionSize(3);
    grid.AutoSizeRows();
    EXPECT_EQ(header.minimumSectionSize(), 3);
    grid.setStyle(nullptr);
    header.setStyle(nullptr);
}

// Column 0 as wide as its texts, so that none of them sits well inside it; the other
// columns wide, each cell of its own text.
void FillTightFirstColumn(CGridCtrl& grid, int rows) {
    grid.SetColumnCount(12);
    grid.SetRowCount(rows);
    // Every tenth row reads "Numbers 100", "Numbers 110" and so on, and the rest "Number 101" and
    // the like. The longer ones set the width, leaving the others just short of it, and both have
    // a space to break at.
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < 12; ++column)
            grid.SetItemText(row, column,
                             column == 0
                                 ? QString::fromLatin1(row % 10 ? "Number %1" : "Numbers %1").arg(100 + row)
                                 : QStringLiteral("Cell %1-%2").arg(row).arg(column));
    // Comes after the texts, since it takes the width of column 0 from them. The widths of the
    // other columns are then replaced.
    grid.AutoSizeColumns();
    for (int column = 1; column < 12; ++column)
        grid.SetColumnWidth(column, 200);
}

// Sizes the rows of a word-breaking grid with lines, filled by fill, under a counting
// style, and beside it the same rows as the view itself measures them.
struct SizedRows {
    int measures = 0;
    std::vector<int> heights;
    std::vector<int> byTheView;
};
// Calls fill twice, on separate grids, so fill must write the same cells each time it runs.
template <class Fill> SizedRows SizeRowsAndCompare(const Fill& fill) {
    SizedRows sized;
    const auto style = std::make_unique<CountingStyle>();
    CGridCtrl grid;
    grid.setStyle(style.get());
    grid.SetWordBreak(true);
    grid.SetGridLines(CGridCtrl::GVL_BOTH);
    fill(grid);
    // fill may size columns and so ask the style to measure; those calls are dropped here.
    style->measured = 0;
    grid.AutoSizeRows();
    sized.measures = style->measured;
    grid.setStyle(nullptr);

    CGridCtrl measured;
    measured.SetWordBreak(true);
    measured.SetGridLines(CGridCtrl::GVL_BOTH);
    fill(measured);
    for (int row = 0; row < grid.rowCount(); ++row)
        sized.heights.push_back(grid.rowHeight(row));
    sized.byTheView = MeasuredByTheView(measured);
    return sized;
}

TEST(GridCtrlRowSizeTest, ACellThatMayBreakIsLaidOutWithoutTheRestOfItsRow) {
    const SizedRows sized = SizeRowsAndCompare([](CGridCtrl& grid) { FillTightFirstColumn(grid, 300); });
    // Less than one measure for every three rows, although column 0 has 300 texts close to its
    // width.
    EXPECT_LT(sized.measures, 100);
    EXPECT_EQ(sized.heights, sized.byTheView);
}

// Dates and numbers as wide as their columns, and a third column a little narrower
// than its widest dates, so that some of them break.
void FillNearWidthTexts(CGridCtrl& grid, int rows) {
    grid.SetColumnCount(3);
    grid.SetRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        // Uses the C locale so that month names, and with them the widths, do not vary with the
        // machine's language. Row 0 gives "Jan 01".
        const auto date = [](int day) {
            return QLocale::c().toString(QDate(2024, 1, 1).addDays(day), QStringLiteral("MMM dd"));
        };
        grid.SetItemText(row, 0, date(row));
        grid.SetItemText(row, 1, QString::number(100 + row));
        // Steps through the year in 24 dates 15 days apart, then starts over: row 23 is 345 days
        // on, "Dec 11", and row 24 is "Jan 01" again.
        grid.SetItemText(row, 2, date(row % 24 * 15));
    }
    grid.AutoSizeColumns();
    // Must follow AutoSizeColumns, which fits the column to its widest date; taking 3 pixels off
    // that makes the widest dates too wide.
    grid.SetColumnWidth(2, grid.GetColumnWidth(2) - 3);
}

TEST(GridCtrlRowSizeTest, TextsNearTheirColumnsWidthAreNotMeasuredOneByOne) {
    const SizedRows sized = SizeRowsAndCompare([](CGridCtrl& grid) { FillNearWidthTexts(grid, 300); });
    EXPECT_LT(sized.measures, 60);
    EXPECT_EQ(sized.heights, sized.byTheView);
    // Some dates of the narrowed column take two lines.
    EXPECT_GT(*std::max_element(sized.heights.begin(), sized.heights.end()), sized.heights.front());
}

// Texts near their column's width sized again after the column narrows, widens back or
// takes another font: the heights follow the view's each time.
TEST(GridCtrlRowSizeTest, RowsSizedAgainFollowTheirColumnsAndFont) {
    // The steps add up. Column 2 starts 3 pixels under its fitted width, goes to 9 under, then
    // back to the fitted width exactly; after that column 0 narrows by 4 and column 2 gets a
    // larger bold font.
    const std::function<void(CGridCtrl&)> changes[] = {
        [](CGridCtrl& grid) { grid.SetColumnWidth(2, grid.GetColumnWidth(2) - 6); },
        [](CGridCtrl& grid) { grid.SetColumnWidth(2, grid.GetColumnWidth(2) + 9); },
        [](CGridCtrl& grid) { grid.SetColumnWidth(0, grid.GetColumnWidth(0) - 4); },
        [](CGridCtrl& grid) {
            for (int row = 0; row < grid.rowCount(); ++row)
                grid.SetItemFont(row, 2, SizedFont(15, true));
        },
    };
    CGridCtrl sized;
    CGridCtrl measured;
    for (CGridCtrl* grid : {&sized, &measured}) {
        grid->SetWordBreak(true);
        grid->SetGridLines(CGridCtrl::GVL_BOTH);
        FillNearWidthTexts(*grid, 120);
    }
    // Sizes once before any change, so that the steps below meet grids that already hold heights
    // and whatever was worked out for them.
    EXPECT_EQ(SizedByTheGrid(sized), MeasuredByTheView(measured));
    int step = 0;
    for (const auto& change : changes) {
        SCOPED_TRACE(++step);
        change(sized);
        change(measured);
        EXPECT_EQ(SizedByTheGrid(sized), MeasuredByTheView(measured));
    }
}
} // namespace
