#pragma once
#include <QList>
#include <QPair>
#include <QString>

// The export side of the categories file: the header and one line per
// category, description and code.
class CCategoriesFile {
public:
    // (description, code) in list order; false when the file could not be
    // written whole.
    static bool Export(const QString& path, const QList<QPair<QString, QString>>& categories);
};
