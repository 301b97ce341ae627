#pragma once
#include <QIcon>
#include <QString>

// The pictures of the ribbon's buttons: the style's own picture where it has
// one that fits the command, else a tile with the label's initial.
class CRibbonIcons {
public:
    static QIcon Icon(int commandId, const QString& label, int size);
    // A picture that is not empty but draws nothing, for a button not yet shown.
    static QIcon Placeholder();
    // A long label of a large button in two lines, broken at the blank nearest its middle.
    static QString TwoLines(const QString& label);
};
