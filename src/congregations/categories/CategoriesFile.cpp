/*
 * Writes the header and one line per pair, and reports failure if the file cannot be opened or if
 * closing the writer fails.
 */
#include "CategoriesFile.h"

#include "LumevoApp.h"
#include "TabDelimitedWriter.h"

namespace {
constexpr int HeaderId = 321014;
}

bool CCategoriesFile::Export(const QString& path, const QList<QPair<QString, QString>>& categories) {
    CTabDelimitedWriter writer(path);
    if (!writer.IsOpen()) return false;
    writer.WriteHeader(AfxGetApp()->LoadString(HeaderId));
    for (const auto& [description, code] : categories)
        writer.WriteFields({description, code});
    return writer.Close();
}
