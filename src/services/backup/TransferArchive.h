#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class CLumevoApp;
class IArchiveProgress;

// The whole data set in one ZIP file for another computer: the database, the
// report scripts and their index, the settings ("Registry.BIN"), the default
// labels and the talk request list's style sheets.
//
// Reading an archive checks it whole before anything changes: every entry
// name must stay inside the data folder, the entries are extracted into a
// staging folder and the database is checked there; only then do the files
// take their places, and the replaced ones go to the trash. A failure at any
// point leaves the data folder as it was. Replaced files the trash does not
// take are kept in a dated folder inside the data folder.
class CTransferArchive {
public:
    static const QString kComment;      // written
    static const QString kOlderComment; // "2.00"
    static const QString kOldestComment;
    // What an import unpacks at most, by the sizes the archive declares.
    static constexpr qint64 kMaxEntries = 10000;
    static constexpr qint64 kMaxTotalSize = qint64(4) << 30;

    enum class Format { Current, Older, Oldest, Unknown };
    enum class ImportResult { Refused, Failed, Imported };

    explicit CTransferArchive(CLumevoApp& app);

    void SetProgress(IArchiveProgress* progress) { m_progress = progress; }
    // The first entry's comment; by default the program's version text.
    void SetVersionText(const QString& text) { m_versionText = text; }

    // Writes the archive to the path; a file there is replaced only by a
    // complete archive. The error is emptied on success.
    bool BuildTransferArchive(const QString& path, QString& error);

    // Reads the archive into the data folder and its settings into the
    // program's. Refused: not a transfer archive, nothing touched, the database
    // open. Failed: the data folder and the database as they were. Imported:
    // the database connection stays closed for the restart.
    ImportResult ImportTransferArchive(const QString& path, QString& error);
    // After an import: the folder that keeps the replaced files the trash
    // refused, or empty when it took them all.
    QString GetKeptFolder() const { return m_keptFolder; }

    // Tests stand in for the trash and for the free space of the data folder's disk.
    void SetTrash(std::function<bool(const QString&)> trash) { m_trash = std::move(trash); }
    void SetFreeSpace(std::function<qint64(const QString&)> freeSpace) { m_freeSpace = std::move(freeSpace); }

    static Format FormatOfComment(const QString& comment);
    // The path an entry name takes inside the data folder: "/" separators, the
    // script folder, the style-sheet folder and the database name in this
    // program's spelling. Empty for a name that would leave the folder
    // (absolute, drive letter, "..") or is empty.
    QString MapEntryName(const QString& name) const;
    // The entry names the archive would have, in order, for the current data folder.
    QStringList EntryNames() const;

    // --- The frame's commands ---------------------------------------------------
    bool ChooseTransferFile(bool open, QString& path);
    void OnTransferToAnotherPc();
    // True when the program must now restart (the frame then restarts it).
    bool OnTransferFromAnotherPc();

private:
    struct Entry {
        QString file;
        QString name;
    };
    QList<Entry> CollectEntries(const QString& databaseCopy, const QString& registryFile) const;
    QString EntryNameOf(const QString& file) const;

    CLumevoApp& m_app;
    IArchiveProgress* m_progress = nullptr;
    QString m_versionText;
    QString m_keptFolder;
    std::function<bool(const QString&)> m_trash;
    std::function<qint64(const QString&)> m_freeSpace;
};
