#pragma once
#include <QColor>
#include <QString>

// The visual styles of the Styles menu (command ids 33093 to 33103) as a Qt
// style and a palette.
struct CApplicationLook {
    unsigned id = 0;
    QString name;      // as the Styles menu shows it
    QString styleName; // the Qt style that draws it
    QColor window;     // window and button background
    QColor highlight;  // selection
    bool dark = false; // light text on the background

    // The look of that id; an unknown id gives the default look (33097).
    static CApplicationLook ForId(unsigned id);
    // Puts the look on the running application.
    static void Apply(unsigned id);
};
