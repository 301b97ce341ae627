#pragma once
#include <QString>

// The report files' type in the desktop: on Linux a desktop entry that opens
// them with the program and a MIME type for "*.zvd" in the user's XDG data
// folders; on Windows the file type in the user's registry classes.
class CShellFileTypes {
public:
    // The folder the entries go into; by default the user's XDG data folder.
    explicit CShellFileTypes(QString dataFolder = QString());

    // Writes the entries for the program, leaving entries that are already right
    // alone; false when one could not be written.
    bool Register(const QString& programPath) const;
    // Removes them; false when one stays.
    bool Unregister() const;

    QString DesktopEntryPath() const;
    QString MimeTypePath() const;
    // The entries' text for the program.
    static QByteArray DesktopEntry(const QString& programPath);
    static QByteArray MimeType();
    // A path as one argument of a desktop entry's Exec key.
    static QString QuoteExecArgument(const QString& argument);

private:
    QString m_dataFolder;
};
