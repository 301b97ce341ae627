/*
 * Makes the desktop open "*.zvd" files with this program, and undoes it. On Windows, Register and
 * Unregister write and remove keys under the current user's classes. Elsewhere they handle two
 * files below the data folder, a desktop entry and a MIME package, tied together by the MIME
 * type's name. There Register compares the files with the wanted text first, so a repeated call
 * with nothing new writes nothing and starts no tool.
 */
#include "ShellFileTypes.h"

#include "Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace {
// MimeType() spells the same name out in its XML; if the two differ, the desktop entry no longer
// applies to the files.
const QString kMimeTypeName = QStringLiteral("application/x-tessary-report");

// Writes the file when its text differs; true when it holds the text afterwards.
bool WriteIfChanged(const QString& path, const QByteArray& text, bool& changed) {
    // Stays false on failure as well, so a file that could not be written causes no refresh of a
    // cache.
    changed = false;
    QFile current(path);
    // A file that is missing or cannot be read counts as different and is written.
    if (current.open(QIODevice::ReadOnly) && current.readAll() == text) return true;
    current.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    // The text goes to a temporary file that takes the real one's place only at commit, so a
    // failed write leaves the earlier entry whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) return false;
    changed = true;
    return true;
}

// The desktop's caches learn of the change when their tools are installed.
void RefreshCache(const char* tool, const QString& folder) {
    // Empty when the tool is not installed; then nothing is started. The tool is not waited for,
    // and its outcome does not affect what Register or Unregister returns.
    const QString program = QStandardPaths::findExecutable(QLatin1String(tool));
    if (!program.isEmpty()) CServices::launcher().startDetached(program, {folder});
}
} // namespace

CShellFileTypes::CShellFileTypes(QString dataFolder) : m_dataFolder(std::move(dataFolder)) {
    if (m_dataFolder.isEmpty())
        m_dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString CShellFileTypes::DesktopEntryPath() const {
    return QDir(m_dataFolder).filePath(QStringLiteral("applications/tessary.desktop"));
}

QString CShellFileTypes::MimeTypePath() const {
    return QDir(m_dataFolder).filePath(QStringLiteral("mime/packages/tessary-report.xml"));
}

// For example, /opt/a$b 50% becomes "/opt/a\$b 50%%", the quotes included.
QString CShellFileTypes::QuoteExecArgument(const QString& argument) {
    // Inside the quotes, the characters desktop entries reserve
    // are escaped, and a percent sign is doubled so it is no field code.
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        quoted += c;
        if (c == u'%') quoted += u'%';
    }
    return u'"' + quoted + u'"';
}

// The path is made absolute, then quoted, then its backslashes are doubled. This order matters: a
// dollar sign becomes \$ by the quoting and \\$ in the file, and a reader undoes the two layers in
// reverse.
QByteArray CShellFileTypes::DesktopEntry(const QString& programPath) {
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=Tessary\n");
    text += QStringLiteral("Comment=Talk coordinator of a congregation\n");
    // The key's value escapes a backslash once more, as every string value does.
    text += QStringLiteral("Exec=%1 %f\n")
                .arg(QuoteExecArgument(QFileInfo(programPath).absoluteFilePath())
                         .replace(QStringLiteral("\\"), QStringLiteral("\\\\")));
    text += QStringLiteral("MimeType=%1;\n").arg(kMimeTypeName);
    text += QStringLiteral("Terminal=false\n");
    // Keeps the entry out of the menus while it still serves the file type.
    text += QStringLiteral("NoDisplay=true\n");
    text += QStringLiteral("Categories=Office;\n");
    return text.toUtf8();
}

QByteArray CShellFileTypes::MimeType() {
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                             "  <mime-type type=\"application/x-tessary-report\">\n"
                             "    <comment>Tessary report</comment>\n"
                             "    <glob pattern=\"*.zvd\"/>\n"
                             "  </mime-type>\n"
                             "</mime-info>\n");
}

bool CShellFileTypes::Register(const QString& programPath) const {
#ifdef Q_OS_WIN
    Q_UNUSED(m_dataFolder);
    QSettings classes(QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes"), QSettings::NativeFormat);
    const QString program = QDir::toNativeSeparators(QFileInfo(programPath).absoluteFilePath());
    // QSettings takes the name "Default" for a registry key's default value. The extension only
    // names the class Tessary.Document, under which the icon and the commands stand.
    classes.setValue(QStringLiteral(".zvd/Default"), QStringLiteral("Tessary.Document"));
    classes.setValue(QStringLiteral("Tessary.Document/Default"), QStringLiteral("Tessary report"));
    classes.setValue(QStringLiteral("Tessary.Document/DefaultIcon/Default"),
                     QStringLiteral("\"%1\",1").arg(program));
    // Both arguments are filled in at one go, so the inserted "%1" is not taken for a placeholder
    // again. It stays in the command, where the shell puts the file's path; the quotes keep a path
    // with blanks in one piece.
    classes.setValue(QStringLiteral("Tessary.Document/shell/open/command/Default"),
                     QStringLiteral("\"%1\" \"%2\"").arg(program, QStringLiteral("%1")));
    classes.setValue(QStringLiteral("Tessary.Document/shell/print/command/Default"),
                     QStringLiteral("\"%1\" /p \"%2\"").arg(program, QStringLiteral("%1")));
    // For printto the shell passes the file, the printer, the driver and the port as %1 to %4.
    classes.setValue(QStringLiteral("Tessary.Document/shell/printto/command/Default"),
                     QStringLiteral("\"%1\" /pt \"%2\" \"%3\" \"%4\" \"%5\"")
                         .arg(program, QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("%3"),
                              QStringLiteral("%4")));
    // setValue reports nothing, so a failed write shows only in the status after this.
    classes.sync();
    return classes.status() == QSettings::NoError;
#else
    bool desktopChanged = false;
    bool mimeChanged = false;
    // When the desktop entry cannot be written, the MIME package is not tried. A cache is still
    // refreshed for a file that did change.
    const bool written = WriteIfChanged(DesktopEntryPath(), DesktopEntry(programPath), desktopChanged) &&
                         WriteIfChanged(MimeTypePath(), MimeType(), mimeChanged);
    if (mimeChanged)
        RefreshCache("update-mime-database", QDir(m_dataFolder).filePath(QStringLiteral("mime")));
    if (desktopChanged)
        RefreshCache("update-desktop-database", QDir(m_dataFolder).filePath(QStringLiteral("applications")));
    return written;
#endif
}

bool CShellFileTypes::Unregister() const {
#ifdef Q_OS_WIN
    QSettings classes(QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes"), QSettings::NativeFormat);
    // Removes the key with everything below it.
    classes.remove(QStringLiteral(".zvd"));
    classes.remove(QStringLiteral("Tessary.Document"));
    classes.sync();
    return classes.status() == QSettings::NoError;
#else
    bool removed = true;
    // A file that is not there counts as removed. The removal stands before the && so that the
    // second file is also tried when the first one stays.
    for (const QString& path : {DesktopEntryPath(), MimeTypePath()})
        if (QFileInfo::exists(path)) removed = QFile::remove(path) && removed;
    // Refreshed in any case, even when no file was there to remove.
    RefreshCache("update-mime-database", QDir(m_dataFolder).filePath(QStringLiteral("mime")));
    RefreshCache("update-desktop-database", QDir(m_dataFolder).filePath(QStringLiteral("applications")));
    return removed;
#endif
}
