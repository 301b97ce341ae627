#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

class CSettingsStore;
class QIODevice;

// One saved setting of "Registry.BIN".
struct CRegistryValueRecord {
    QString section; // empty for a value of the program's key itself
    QString entry;
    quint32 type = 0; // CRegBackup::Type
    QString text;
    quint32 number = 0;
    QByteArray data;
};

// The program's settings saved to "Registry.BIN" and written back from it,
// each value with its kind. The file travels inside the transfer archive.
class CRegBackup {
public:
    enum Type : quint32 { String = 1, Binary = 3, Number = 4 };
    static constexpr quint32 kVersion = 100;

    // Gathers every value of the top-level sections and of the key itself and,
    // with a file name, saves them; true only when the file was written.
    bool BackupRegistry(const CSettingsStore& settings, const QString& fileName);
    // Loads the file and writes its records into the settings; false for an
    // empty name or a file that cannot be read. Values missing from the file
    // stay as they are, and so do the ones an archive must not change.
    bool RestoreRegistry(CSettingsStore& settings, const QString& fileName);

    bool Save(const QString& fileName);
    bool Load(const QString& fileName);
    // The format itself; Load throws CArchiveException for a damaged stream and
    // keeps nothing of it.
    void Save(QIODevice& device) const;
    void Load(QIODevice& device);

    void AddProfileValue(const CSettingsStore& settings, const QString& section, const QString& entry);
    void AddStringValue(const QString& section, const QString& entry, const QString& text);
    void AddNumberValue(const QString& section, const QString& entry, quint32 number);
    void AddBinaryValue(const QString& section, const QString& entry, const QByteArray& data);

    int GetCount() const { return int(m_records.size()); }
    const CRegistryValueRecord* GetRecord(int index) const;
    void RemoveAll() { m_records.clear(); }

    // Whether a restore may write the record: plain section and entry names,
    // never a web address and never the backup destination, so an archive
    // from elsewhere cannot point the program at another site or server.
    static bool IsRestorable(const CRegistryValueRecord& record);

private:
    QList<CRegistryValueRecord> m_records;
};
