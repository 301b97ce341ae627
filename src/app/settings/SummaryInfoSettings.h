#pragma once
#include <QList>

class CLumevoApp;

// The items of the selected date's summary on the Away/Home Talks page, in the
// order the user chose, and which of them show. The Summary Info page of the
// preferences edits the same two lists.
struct CSummaryInfoSettings {
    static constexpr int ItemCount = 19;

    // Item ids in display order.
    QList<int> order;
    // Per item id: non-zero shows the item.
    QList<int> visible;

    // Order 0 to 18, all shown.
    static CSummaryInfoSettings Defaults();
    // "SummeryInfoOrder" and "SummeryInfoVisible" of "Preferences". Both come back
    // as the defaults unless the order holds each id exactly once and the visible
    // list holds a flag for every id: a restored or hand-edited store cannot make
    // the page read past its items or hide one behind a repeated id.
    static CSummaryInfoSettings Read(const CLumevoApp& app);
    // Whether the lists are whole, as Read requires.
    bool IsValid() const;
};
