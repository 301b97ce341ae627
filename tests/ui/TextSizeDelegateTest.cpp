/*
 * Compares the item sizes CTextSizeDelegate gives with those of a plain QStyledItemDelegate, and
 * counts how often the style is asked to measure. The first test asks both delegates for the same
 * items in two font sizes. The second lets a real list lay itself out through a counting proxy
 * style, then refills it to see which sizes were remembered.
 */
#include "TextSizeDelegate.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QListWidget>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionViewItem>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts the style's measures of view items.
class MeasureCountingStyle : public QProxyStyle {
public:
    // The proxy takes ownership of the wrapped style.
    MeasureCountingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (type == CT_ItemViewItem) ++measures;
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    // Mutable because the style measures through a const method.
    mutable int measures = 0;
};

// Each item's size through the delegate and through the style's own path.
void ExpectStyleSizes(QListWidget& list, const CTextSizeDelegate& delegate) {
    QStyledItemDelegate plain;
    QStyleOptionViewItem option;
    option.initFrom(&list);
    // initFrom() sets the palette and font metrics but not the view item's own font, so the font
    // is copied by hand.
    option.font = list.font();
    option.widget = &list;
    option.features = QStyleOptionViewItem::None;
    for (int row = 0; row < list.count(); ++row) {
        const QModelIndex index = list.model()->index(row, 0);
        // Twice: the remembered size must be the measured one.
        for (int pass = 0; pass < 2; ++pass)
            EXPECT_EQ(delegate.sizeHint(option, index), plain.sizeHint(option, index))
                << list.item(row)->text().toStdString() << " pass " << pass;
    }
}

QListWidgetItem* AddItem(QListWidget& list, const QString& text) {
    auto* item = new QListWidgetItem(text);
    list.addItem(item);
    return item;
}

} // namespace

TEST(TextSizeDelegateTest, GivesTheStyleSizeOfEveryKindOfItem) {
    QListWidget list;
    for (const char* text : {"", "A", "Jürgen Müller 12", "Ľubomír Šťastný", "Zoë Brontë (ZB)", "AVATAR Tea",
                             "李小龍 Lee", "Søren Ødegaard with a name far longer than any list is wide",
                             "Two\nlines", "Trailing blank ", " "})
        AddItem(list, QString::fromUtf8(text));
    // From here on the items carry more than text: a font, a check box, an icon or a size hint of
    // their own, which a size remembered by text alone would miss.
    QFont bold = list.font();
    bold.setBold(true);
    AddItem(list, QStringLiteral("Bold Brother"))->setFont(bold);
    AddItem(list, QStringLiteral("Checked Brother"))->setCheckState(Qt::Checked);
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    AddItem(list, QStringLiteral("Brother with an icon"))->setIcon(QIcon(pixmap));
    AddItem(list, QStringLiteral("Tall Brother"))->setSizeHint(QSize(40, 60));

    CTextSizeDelegate delegate;
    ExpectStyleSizes(list, delegate);
    // A larger font measures again.
    QFont large = list.font();
    large.setPointSize(large.pointSize() * 2);
    list.setFont(large);
    ExpectStyleSizes(list, delegate);
}

TEST(TextSizeDelegateTest, ALaidOutListMeasuresItsPlainTextsOnce) {
    // Declared before the list so that it outlives it, since setStyle() takes no ownership.
    MeasureCountingStyle style;
    QListWidget list;
    list.setStyle(&style);
    list.setItemDelegate(new CTextSizeDelegate(&list));
    for (const char* text : {"Ana Núñez", "John Smith", "Peter Brown"})
        AddItem(list, QString::fromUtf8(text));
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::blue);
    AddItem(list, QStringLiteral("Zoë Brontë"))->setIcon(QIcon(pixmap));
    list.resize(200, 200);
    list.show();
    // Asking for an item's rectangle makes the view finish its pending layout, so the measures are
    // in before the count is read.
    list.visualItemRect(list.item(0));
    const int first = style.measures;
    // Four items need at least one measure each; the view may ask more than once for the one with
    // the icon.
    EXPECT_GE(first, 4);

    // Refilled with the same texts, only the item with an icon is measured again.
    const QStringList texts{"Ana Núñez", "John Smith", "Peter Brown"};
    list.clear();
    for (const QString& text : texts)
        AddItem(list, text);
    AddItem(list, QStringLiteral("Zoë Brontë"))->setIcon(QIcon(pixmap));
    list.visualItemRect(list.item(0));
    // The three plain texts add nothing and the icon item adds one.
    EXPECT_EQ(style.measures - first, 1);
    list.setStyle(nullptr);
}
