/*
 * Builds the path of the default labels file without checking that it exists.
 */
#include "LumevoApp.h"

#include <QDir>

QString CLumevoApp::GetDefaultLabelsPath() const {
    return QDir(GetWorkingFolder()).filePath(QStringLiteral("DefaultLabels.INI"));
}
