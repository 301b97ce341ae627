/*
 * Checks the helpers that keep list widgets and combo boxes sorted without regard to case and that
 * search them by whole text or by beginning. Adding texts one at a time is the reference, and
 * adding many at once has to give the same order and the same item data.
 */
#include "SortedList.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

QStringList Texts(const QListWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

} // namespace

TEST(SortedListTest, AddsInCaseInsensitiveOrderAfterEqualTexts) {
    QListWidget list;
    for (const char* name : {"beta", "Alpha", "alpha", "Gamma", "BETA"})
        CSortedList::AddString(&list, QString::fromLatin1(name), QString::fromLatin1(name).size());
    // Equal texts stay in the order they were added, so "Alpha" precedes "alpha" and "beta"
    // precedes "BETA".
    EXPECT_EQ(Texts(list), (QStringList{"Alpha", "alpha", "beta", "BETA", "Gamma"}));
    // The data travels with its text: Gamma was added fourth, ends in row 4 and still carries its
    // length, 5.
    EXPECT_EQ(list.item(4)->data(Qt::UserRole).toInt(), 5);

    QComboBox combo;
    for (const char* name : {"zeta", "Eta", "theta"})
        CSortedList::AddString(&combo, QString::fromLatin1(name));
    EXPECT_EQ(combo.itemText(0), "Eta");
    EXPECT_EQ(combo.itemText(2), "zeta");
}

TEST(SortedListTest, SearchesIgnoreCaseAndWrapFromTheStartPosition) {
    QListWidget list;
    for (const char* name : {"North", "Northfield", "South", "St. John's"})
        CSortedList::AddString(&list, QString::fromLatin1(name));
    EXPECT_EQ(CSortedList::FindStringExact(&list, "NORTH"), 0);
    EXPECT_EQ(CSortedList::FindStringExact(&list, "nort"), -1);
    EXPECT_EQ(CSortedList::FindString(&list, "nort"), 0);
    // The search begins after the given row, so 0 finds Northfield in row 1. Starting after row 1
    // it passes South and St. John's, wraps round and finds North in row 0.
    EXPECT_EQ(CSortedList::FindString(&list, "nort", 0), 1);
    EXPECT_EQ(CSortedList::FindString(&list, "nort", 1), 0);
    EXPECT_EQ(CSortedList::FindString(&list, "st. j"), 3);
    EXPECT_EQ(CSortedList::FindString(&list, "x"), -1);
    QListWidget empty;
    EXPECT_EQ(CSortedList::FindStringExact(&empty, "x"), -1);
}

TEST(SortedListTest, AddsManyTextsAsOneAfterAnotherWould) {
    const QStringList orders[] = {
        {"beta", "Alpha", "alpha", "Gamma", "BETA", "Éclair", "eclair", "Zed"},
        {"Alpha", "alpha", "beta", "BETA", "Éclair", "eclair", "Gamma", "Zed"},
        // Several ascending runs, equal texts in different runs, an odd count of runs.
        {"Émile", "Zoë", "emile", "Øre", "ÉMILE", "Ådne", "adne", "Zoe", "zoë", "Åse", "Ole", "øre", "EMILE",
         "d", "c"},
        {"z", "y", "x", "w", "v", "ü", "u", "T", "t", "s"},
        {"solo"},
        {}};
    for (const QStringList& texts : orders) {
        // Each text carries its index in the input, which makes it visible if two equal texts
        // change places.
        QList<QVariant> data;
        for (qsizetype i = 0; i < texts.size(); ++i)
            data << QVariant(int(i));
        QListWidget oneByOne;
        for (qsizetype i = 0; i < texts.size(); ++i)
            CSortedList::AddString(&oneByOne, texts[i], data[i]);
        QListWidget atOnce;
        QSignalSpy inserts(atOnce.model(), &QAbstractItemModel::rowsInserted);
        CSortedList::AddStrings(&atOnce, texts, data);
        EXPECT_EQ(Texts(atOnce), Texts(oneByOne));
        for (int row = 0; row < oneByOne.count(); ++row)
            EXPECT_EQ(atOnce.item(row)->data(Qt::UserRole), oneByOne.item(row)->data(Qt::UserRole)) << row;
        // The whole batch may announce itself to the model's listeners once at most; the empty
        // batch need not do so at all.
        EXPECT_LE(inserts.count(), 1);
        // A list with items takes further texts in their places.
        CSortedList::AddStrings(&atOnce, {"delta", "Aardvark"}, {QVariant(100), QVariant()});
        CSortedList::AddString(&oneByOne, "delta", 100);
        CSortedList::AddString(&oneByOne, "Aardvark");
        EXPECT_EQ(Texts(atOnce), Texts(oneByOne));
        // Only Aardvark was added without a value, so invalid data in row 0 shows that it was
        // sorted to the front and did not take over another item's data.
        EXPECT_FALSE(atOnce.item(0)->data(Qt::UserRole).isValid());
    }
}
