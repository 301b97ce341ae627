/*
 * Runs LibreOffice and the poppler tools as child processes and hands back what they produce.
 * ConvertToPdf comes first, and the path it returns is what the other readers take. They share one
 * blocking helper that reports no error of its own, so a failure shows as empty text, an empty
 * path or a page count of -1.
 */
#include "OfficeReadBack.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace {
// Returns standard output only; the exit code is not looked at. A program that cannot be started
// also ends the wait with false and gives an empty string.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A guard against a hung converter, not a speed goal.
    if (!process.waitForFinished(180000)) {
        process.kill();
        // Waits for the killed process to end, so that the QProcess is not destroyed while it
        // still runs.
        process.waitForFinished();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}
} // namespace

bool OfficeReadBack::Available() {
    return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

QString OfficeReadBack::ConvertToPdf(const QString& document, const QString& outFolder) {
    // A profile of its own, so that conversions running side by side do not meet.
    const QString profile = QDir(outFolder).filePath(QStringLiteral("office-profile"));
    run(QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
         QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
         QStringLiteral("--outdir"), outFolder, document});
    // completeBaseName drops only the last suffix: "report.v2.odt" gives "report.v2.pdf". The
    // file's existence is the only sign of success, so outFolder must not already hold a PDF of
    // that name.
    const QString pdf =
        QDir(outFolder).filePath(QFileInfo(document).completeBaseName() + QStringLiteral(".pdf"));
    return QFileInfo::exists(pdf) ? pdf : QString();
}

QString OfficeReadBack::PdfText(const QString& pdf) {
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

QString OfficeReadBack::PdfPageText(const QString& pdf, int page) {
    const QString number = QString::number(page);
    // The same number as first and last page limits the output to that page, and the final "-"
    // sends it to standard output.
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), number,
                                             QStringLiteral("-l"), number, pdf, QStringLiteral("-")});
}

QString OfficeReadBack::PdfInfo(const QString& pdf) {
    return run(QStringLiteral("pdfinfo"), {pdf});
}

int OfficeReadBack::PdfPages(const QString& pdf) {
    // A line such as "Pages:   12" gives 12; empty output from a failed run has no match.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(PdfInfo(pdf));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}
