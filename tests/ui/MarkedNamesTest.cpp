/*
 * Checks how entries of CMyComboBox and CMyListBox are marked with a colour, and that the delegate
 * of their view really paints it. MarkingOf gives the colour chosen for a row, or nullopt for an
 * unmarked one. drawEntry then lets the same view's delegate paint the row into an image, which
 * hasColour searches, so the choice and the drawing are tested apart.
 */
#include "MarkedItemDelegate.h"
#include "MyComboBox.h"
#include "MyListBox.h"

#include <QAbstractItemView>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {
// No test sets Blue: it is what the combo box uses by itself for the second name list and for
// flagged records.
const QColor Red(255, 0, 0), Blue(0, 0, 255), Green(0, 128, 0), Purple(128, 0, 128);

// An entry drawn by the view's delegate, to look at its pixels.
QImage drawEntry(QAbstractItemView* view, int row, bool selected) {
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = QRect(0, 0, 200, 24);
    option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
    QImage image(option.rect.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    view->itemDelegate()->paint(&painter, option, view->model()->index(row, 0));
    return image;
}

// Compares exactly, so blended pixels at the edges of letters do not count; at least one pixel
// must carry the full colour.
bool hasColour(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) return true;
    return false;
}
} // namespace

TEST(MarkedNamesTest, ComboMarksByNameLists) {
    CMyComboBox combo;
    combo.addItems(
        {QStringLiteral("Smith"), QStringLiteral("Jones"), QStringLiteral("Brown"), QStringLiteral("smith")});
    // "Smith" is in both lists on purpose, to show which one decides.
    combo.SetMarkedNames({QStringLiteral("Smith")}, {QStringLiteral("Jones"), QStringLiteral("Smith")});
    combo.SetFirstListColour(Green);
    EXPECT_EQ(combo.MarkingOf(0), Green) << "the first list wins";
    EXPECT_EQ(combo.MarkingOf(1), Blue);
    EXPECT_EQ(combo.MarkingOf(2), std::nullopt);
    EXPECT_EQ(combo.MarkingOf(3), std::nullopt) << "names match exactly";
    EXPECT_TRUE(combo.IsInFirstList(QStringLiteral("Smith")));
    EXPECT_FALSE(combo.IsInSecondList(QStringLiteral("Brown")));

    const QImage marked = drawEntry(combo.view(), 0, false);
    EXPECT_TRUE(hasColour(marked, Green));
    EXPECT_FALSE(hasColour(drawEntry(combo.view(), 2, false), Green));
    // Selected, a marked entry keeps its bold font but takes the highlight colours.
    const QImage selected = drawEntry(combo.view(), 0, true);
    EXPECT_FALSE(hasColour(selected, Green));
    EXPECT_TRUE(hasColour(selected, combo.palette().color(QPalette::Highlight)));
}

TEST(MarkedNamesTest, ComboMarksByRecordIdAndFlag) {
    CMyComboBox combo;
    combo.addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    // The arguments are row, record id and flag. Row 0 has id 7, which is in the id list, and is
    // flagged too, so its purple marking shows that the list goes before the flag.
    combo.SetItemRecord(0, 7, 1); // in the list and flagged
    combo.SetItemRecord(1, 9, 1); // flagged
    combo.SetItemRecord(2, 8, 0); // neither
    combo.SetUseIdList(true);
    // No entry has the id 12; an id without an entry changes nothing.
    combo.SetIdList({7, 12});
    combo.SetIdListColour(Purple);
    // "C" is row 2, whose id 8 is not listed and whose flag is 0. It stays unmarked, because the
    // id list mode ignores the names.
    combo.SetMarkedNames({QStringLiteral("C")}, {}); // names do not count now
    EXPECT_EQ(combo.MarkingOf(0), Purple);
    EXPECT_EQ(combo.MarkingOf(1), Blue);
    EXPECT_EQ(combo.MarkingOf(2), std::nullopt);
    EXPECT_EQ(combo.MarkingOf(3), std::nullopt) << "an entry without a record";
    EXPECT_TRUE(combo.IsItemInIdList(0));
    EXPECT_FALSE(combo.IsItemInIdList(3));
    // Row -1, the combo box's value for no selection, is answered with false.
    EXPECT_FALSE(combo.IsItemInIdList(-1));
    EXPECT_TRUE(hasColour(drawEntry(combo.view(), 0, false), Purple));
    EXPECT_TRUE(hasColour(drawEntry(combo.view(), 1, false), Blue));
}

TEST(MarkedNamesTest, ListMarksNamesAndShowsItsSelection) {
    CMyListBox list;
    list.addItems({QStringLiteral("12"), QStringLiteral("45"), QStringLiteral("100")});
    EXPECT_EQ(list.MarkingOf(0), std::nullopt) << "nothing marked yet";
    list.SetMarkedNames({QStringLiteral("45")});
    list.SetMarkedColour(Green);
    EXPECT_EQ(list.MarkingOf(1), Green);
    EXPECT_EQ(list.MarkingOf(0), std::nullopt);
    EXPECT_TRUE(hasColour(drawEntry(&list, 1, false), Green));
    // Row 0 is not marked, so the highlight must come from the selection alone.
    EXPECT_TRUE(hasColour(drawEntry(&list, 0, true), list.palette().color(QPalette::Highlight)));
}

TEST(MarkedNamesTest, EntriesAreAsHighAsTheBoldNumber) {
    CMyComboBox combo;
    combo.addItems({QStringLiteral("Éowyn Þórsdóttir"), QStringLiteral("x")});
    CMyListBox list;
    list.addItem(QStringLiteral("1"));
    // The cast is needed because all elements of the braced list must have one type for the loop
    // to deduce it.
    for (QAbstractItemView* view : {combo.view(), static_cast<QAbstractItemView*>(&list)}) {
        QStyleOptionViewItem option;
        option.initFrom(view);
        // The bold font sets the height even though no entry is marked here, so marking an entry
        // later does not change the height of its row.
        const int height = QFontMetrics(CMarkedItemDelegate::BoldFont(option.font)).height();
        EXPECT_EQ(view->itemDelegate()->sizeHint(option, view->model()->index(0, 0)).height(), height);
    }
}
