#include "SortedList.h"

#include <QCollator>
#include <QComboBox>
#include <QListWidget>

#include <QSignalBlocker>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

namespace {

const QCollator& Collator() {
    thread_local const QCollator collator = [] {
        QCollator c{QLocale()};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(false);
        return c;
    }();
    return collator;
}

// Upper bound by the collation, so that equal texts keep the order they were added in.
int InsertPosition(int count, const std::function<QString(int)>& textAt, const QString& text) {
    // A list filled from rows read in order takes each text at its end.
    if (count > 0 && CSortedList::Compare(textAt(count - 1), text) <= 0) return count;
    int low = 0;
    int high = count;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (CSortedList::Compare(textAt(middle), text) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

int Search(int count, const std::function<QString(int)>& textAt, int startAfter,
           const std::function<bool(const QString&)>& matches) {
    if (count <= 0) return -1;
    const int first = (startAfter < -1 || startAfter >= count) ? 0 : startAfter + 1;
    for (int step = 0; step < count; ++step) {
        const int index = (first + step) % count;
        if (matches(textAt(index))) return index;
    }
    return -1;
}

} // namespace

int CSortedList::Compare(const QString& a, const QString& b) {
    const int result = Collator().compare(a, b);
    if (result != 0) return result;
    // The collation can call texts equal that differ by more than letter case.
    return QString::compare(a, b, Qt::CaseInsensitive);
}

bool CSortedList::Equal(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

bool CSortedList::StartsWith(const QString& text, const QString& prefix) {
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

QString CSortedList::StoredName(const QString& name) {
    return name == QLatin1String(" ") ? name : name.trimmed();
}

int CSortedList::AddString(QListWidget* list, const QString& text, const QVariant& data) {
    const int row = InsertPosition(
        list->count(), [list](int i) { return list->item(i)->text(); }, text);
    auto* item = new QListWidgetItem(text);
    if (data.isValid()) item->setData(Qt::UserRole, data);
    list->insertItem(row, item);
    return row;
}

void CSortedList::AddStrings(QListWidget* list, const QStringList& texts, const QList<QVariant>& data) {
    if (list->count() > 0) {
        for (qsizetype i = 0; i < texts.size(); ++i)
            AddString(list, texts[i], data.value(i));
        return;
    }
    // Adding one after another puts each text after those equal to it: a stable sort.
    // Rows read in the database's order fall into a few ascending runs, so the runs are
    // merged rather than sorted from scratch, with far fewer comparisons.
    const size_t count = size_t(texts.size());
    std::vector<qsizetype> order(count);
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::vector<size_t> bounds{0};
    for (size_t i = 1; i < count; ++i)
        if (Compare(texts[qsizetype(i - 1)], texts[qsizetype(i)]) > 0) bounds.push_back(i);
    bounds.push_back(count);
    const auto before = [&texts](qsizetype a, qsizetype b) { return Compare(texts[a], texts[b]) < 0; };
    std::vector<qsizetype> merged(count);
    while (bounds.size() > 2) {
        std::vector<size_t> next{0};
        for (size_t run = 0; run + 1 < bounds.size(); run += 2) {
            const size_t middle = bounds[run + 1];
            const size_t last = run + 2 < bounds.size() ? bounds[run + 2] : middle;
            // Equal texts keep the earlier run's first.
            std::merge(order.begin() + qsizetype(bounds[run]), order.begin() + qsizetype(middle),
                       order.begin() + qsizetype(middle), order.begin() + qsizetype(last),
                       merged.begin() + qsizetype(bounds[run]), before);
            next.push_back(last);
        }
        order.swap(merged);
        bounds.swap(next);
    }
    QStringList sorted;
    sorted.reserve(texts.size());
    for (const qsizetype i : order)
        sorted << texts[i];
    list->addItems(sorted);
    // The items are new and the view lays them out anyway; the data is nothing it shows.
    const QSignalBlocker quiet(list->model());
    for (int row = 0; row < int(order.size()); ++row) {
        const QVariant& value = data.value(order[size_t(row)]);
        if (value.isValid()) list->item(row)->setData(Qt::UserRole, value);
    }
}

int CSortedList::AddString(QComboBox* combo, const QString& text, const QVariant& data) {
    const int row = InsertPosition(
        combo->count(), [combo](int i) { return combo->itemText(i); }, text);
    combo->insertItem(row, text, data);
    return row;
}

int CSortedList::FindStringExact(const QListWidget* list, const QString& text, int startAfter) {
    return Search(
        list->count(), [list](int i) { return list->item(i)->text(); }, startAfter,
        [&text](const QString& item) { return Equal(item, text); });
}

int CSortedList::FindStringExact(const QComboBox* combo, const QString& text, int startAfter) {
    return Search(
        combo->count(), [combo](int i) { return combo->itemText(i); }, startAfter,
        [&text](const QString& item) { return Equal(item, text); });
}

int CSortedList::FindString(const QListWidget* list, const QString& prefix, int startAfter) {
    return Search(
        list->count(), [list](int i) { return list->item(i)->text(); }, startAfter,
        [&prefix](const QString& item) { return StartsWith(item, prefix); });
}

int CSortedList::FindString(const QComboBox* combo, const QString& prefix, int startAfter) {
    return Search(
        combo->count(), [combo](int i) { return combo->itemText(i); }, startAfter,
        [&prefix](const QString& item) { return StartsWith(item, prefix); });
}
