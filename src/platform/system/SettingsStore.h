#pragma once
#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// The program's settings: the user's store under "Lumevo"/"Tessary", sections
// and entries as the program names them ("Workspace\ENG" is a nested section).
// The kind of every value (number, text, binary) is recorded beside it, since an
// INI store cannot tell "5" the text from 5 the number and the settings backup
// must write each value with its kind. The machine-wide store is only read.
class CSettingsStore {
public:
    enum class Kind { Number, Text, Binary };

    CSettingsStore();
    ~CSettingsStore();

    int GetNumber(const QString& section, const QString& entry, int defaultValue) const;
    void SetNumber(const QString& section, const QString& entry, int value);
    QString GetString(const QString& section, const QString& entry, const QString& defaultValue) const;
    void SetString(const QString& section, const QString& entry, const QString& value);
    std::optional<QByteArray> GetBinary(const QString& section, const QString& entry) const;
    void SetBinary(const QString& section, const QString& entry, const QByteArray& value);

    bool Contains(const QString& section, const QString& entry) const;
    std::optional<Kind> GetKind(const QString& section, const QString& entry) const;
    void Remove(const QString& section, const QString& entry);
    QStringList Sections() const; // every section holding a value, nested ones as "A\B"
    QStringList Entries(const QString& section) const;

    // The machine-wide number; nullopt when the section or the value is absent.
    std::optional<int> GetMachineNumber(const QString& section, const QString& entry) const;

    // Where the user's store lives (for messages and the backup).
    QString FileName() const;

    // Each write reaches the file at once, except within a batch: there the
    // file is written once, when the outermost batch ends. For a run of
    // writes with nothing reading the file between them.
    class Batch {
    public:
        explicit Batch(CSettingsStore& store) : m_store(store) { ++m_store.m_batchDepth; }
        ~Batch() { m_store.endBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        CSettingsStore& m_store;
    };

private:
    static QString keyOf(const QString& section, const QString& entry);
    static QString kindKey(const QString& section, const QString& entry);
    void setKind(const QString& section, const QString& entry, Kind kind);
    void syncUser();
    void endBatch();

    std::unique_ptr<QSettings> m_user;
    std::unique_ptr<QSettings> m_machine;
    int m_batchDepth = 0;
    bool m_syncPending = false;
};
