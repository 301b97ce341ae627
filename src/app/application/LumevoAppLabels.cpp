/*
 * Reads and stores default label texts by group and key, in the language of the open database,
 * with a user file in the working folder and a master file in the program folder.
 */
#include "DefaultLabels.h"
#include "IniProfileFile.h"
#include "LumevoApp.h"

#include <QDir>

namespace {
const QString LabelsFileName = QStringLiteral("DefaultLabels.INI");
constexpr int LabelBufferSize = int(CDefaultLabels::MaxLabelLength) + 1;
} // namespace

QString CLumevoApp::GetDefaultLabelsPath() const {
    return QDir(GetWorkingFolder()).filePath(LabelsFileName);
}

QString CLumevoApp::GetDefaultLabel(const QString& labelGroup, const QString& key) const {
    // Both files are opened anew on each call, so no label state is kept here between calls.
    CIniProfileFile user(GetDefaultLabelsPath(), LabelBufferSize);
    const CIniProfileFile master(QDir(GetProgramFolder()).filePath(LabelsFileName), LabelBufferSize);
    return CDefaultLabels(user, &master).GetDefaultLabel(labelGroup, key, GetDatabaseLanguage());
}

void CLumevoApp::SetDefaultLabel(const QString& labelGroup, const QString& key, const QString& text) {
    // The master copy in the program folder is never written.
    CIniProfileFile user(GetDefaultLabelsPath(), LabelBufferSize);
    // The null master keeps the program folder's file out of the write.
    CDefaultLabels(user, nullptr).SetDefaultLabel(labelGroup, key, text, GetDatabaseLanguage());
}
