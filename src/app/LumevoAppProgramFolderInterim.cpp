// Stand-in for the program folder until the folder code lands; drop this file
// when GetProgramFolder is defined with the folders.
#include "LumevoApp.h"

#include <QCoreApplication>
#include <QDir>

QString CLumevoApp::GetProgramFolder(bool /*shortForm*/) const {
    QString folder = qEnvironmentVariable("TESSARY_PROGRAM_DIR");
    if (folder.isEmpty() && QCoreApplication::instance()) folder = QCoreApplication::applicationDirPath();
    return QDir(folder).absolutePath() + QLatin1Char('/');
}
