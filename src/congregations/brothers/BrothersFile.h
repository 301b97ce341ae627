#pragma once
#include "BrotherRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

// The export side of the brothers file and the names of the three custom duties
// that head its columns and caption the page's check boxes.
class CBrothersFile {
public:
    // The user's names of the custom duties, else "Miscellaneous #1" to "#3".
    static QStringList CustomDutyLabels();
    // The column titles with the custom duty names in place of their placeholders.
    static QString HeaderText();
    // The eleven fields of a brother's line, duties as "Y" or "N".
    static QStringList LineFields(const CBrotherRecord& brother);
    // False when the file could not be written whole.
    static bool Export(const QString& path, const QList<const CBrotherRecord*>& brothers);
};
