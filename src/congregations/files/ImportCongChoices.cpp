/*
 * Splits speaker names into insert, update and delete lists and builds the text of the memo tool
 * tips. Names are matched by their exact text, while CSortedList::Compare only decides the order
 * of each finished list.
 */
#include "ImportCongChoices.h"

#include "SortedList.h"

#include <algorithm>

namespace {
void SortNames(QStringList& names) {
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return CSortedList::Compare(a, b) < 0; });
}
} // namespace

void CImportCongChoices::ClassifySpeakers(const QStringList& fileNames, const QStringList& existingNames,
                                          QStringList& insert, QStringList& update, QStringList& remove) {
    insert.clear();
    update.clear();
    remove.clear();
    const QSet<QString> existing(existingNames.begin(), existingNames.end());
    const QSet<QString> inFile(fileNames.begin(), fileNames.end());
    // In the order given, so that names the sort calls equal keep it.
    QSet<QString> seen;
    const auto firstTime = [&seen](const QString& name) {
        if (seen.contains(name)) return false;
        seen.insert(name);
        return true;
    };
    // Repeated names are taken once. File names A, B, B against existing names B, C give insert A,
    // update B and remove C.
    for (const QString& name : fileNames)
        if (firstTime(name)) (existing.contains(name) ? update : insert).push_back(name);
    for (const QString& name : existingNames)
        if (!inFile.contains(name) && firstTime(name)) remove.push_back(name);
    SortNames(insert);
    SortNames(update);
    SortNames(remove);
}

QString CImportCongChoices::MemoToolTipText(const QStringList& labels, const QStringList& values) {
    QStringList lines;
    for (int i = 0; i < MemoCount; ++i) {
        QString label = labels.value(i);
        // The colon is added again below, so "Notes: " and "Notes" both end up as "Notes: " before
        // the value.
        while (!label.isEmpty() && (label.back() == QLatin1Char(':') || label.back() == QLatin1Char(' ')))
            label.chop(1);
        lines.push_back(label + QStringLiteral(": ") + values.value(i));
    }
    return lines.join(QStringLiteral("\r\n"));
}
