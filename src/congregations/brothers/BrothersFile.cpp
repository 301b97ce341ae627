/*
 * Turns brother records into a tab-delimited text file, one header and then a line per brother.
 * Export drives the other steps: HeaderText fetches the titles and puts in the names from
 * CustomDutyLabels, and LineFields gives each row in the column order that CBrothersFileReader
 * relies on.
 */
#include "BrothersFile.h"

#include "LabelSettings.h"
#include "LumevoApp.h"
#include "TabDelimitedWriter.h"

namespace {
constexpr int HeaderId = 321006;
// Paired by index with the setting names in CustomDutyLabels.
constexpr int CustomDefaultIds[] = {5085, 4, 5142};

QString yesNo(bool value) {
    return value ? QStringLiteral("Y") : QStringLiteral("N");
}
} // namespace

QStringList CBrothersFile::CustomDutyLabels() {
    const QString names[] = {QStringLiteral("CustomBrotherAssignment"),
                             QStringLiteral("CustomBrotherAssignment2"),
                             QStringLiteral("CustomBrotherAssignment3")};
    QStringList labels;
    for (int i = 0; i < 3; ++i)
        labels << GetOtherLabel(names[i], CustomDefaultIds[i], false);
    return labels;
}

QString CBrothersFile::HeaderText() {
    const CLumevoApp* app = AfxGetApp();
    QString header = app ? app->LoadString(HeaderId) : QString();
    const QStringList labels = CustomDutyLabels();
    // Placeholders count from 1 and labels from 0, so labels[0] takes the place of
    // CustomBrotherAssignment1.
    for (int i = 0; i < 3; ++i)
        header.replace(QStringLiteral("CustomBrotherAssignment%1").arg(i + 1), labels[i]);
    return header;
}

// The order differs from the record's: host and co-host come before the custom duties. The reader
// finds duties by position, so host has to remain duty 5.
QStringList CBrothersFile::LineFields(const CBrotherRecord& b) {
    return {b.strBrotherName,        yesNo(b.bChairman),       yesNo(b.bReader),        yesNo(b.bConductorWT),
            yesNo(b.bInterpreter),   yesNo(b.bHospitality),    yesNo(b.bHost),          yesNo(b.bCoHost),
            yesNo(b.bMiscellaneous), yesNo(b.bMiscellaneous2), yesNo(b.bMiscellaneous3)};
}

bool CBrothersFile::Export(const QString& path, const QList<const CBrotherRecord*>& brothers) {
    CTabDelimitedWriter writer(path);
    if (!writer.IsOpen()) return false;
    writer.WriteHeader(HeaderText());
    for (const CBrotherRecord* brother : brothers)
        writer.WriteFields(LineFields(*brother));
    return writer.Close();
}
