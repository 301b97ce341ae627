/*
 * Copies the settings into a list of typed records, writes that list as a binary stream, and
 * brings it back the same way. A backup gathers the records and then saves them; a restore loads
 * them, passes each through IsRestorable and writes the accepted ones. Both directions share the
 * one record list, which is emptied at the start of each gathering or loading. Save and Load on a
 * device define the format and must change together, while their file name versions add opening,
 * messages and, for saving, replacement of the old file.
 */
#include "RegBackup.h"

#include "Archive.h"
#include "PreferencesSection.h"
#include "Services.h"
#include "SettingsStore.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace {
const QString kPasswordEntry = QStringLiteral("JET Connection Info");

void ShowFileError(const QFileDevice& file) {
    CServices::message(file.errorString().left(260), MsgIcon::Error);
}
} // namespace

void CRegBackup::AddStringValue(const QString& section, const QString& entry, const QString& text) {
    CRegistryValueRecord record{section, entry, String, text, 0, {}};
    m_records.push_back(std::move(record));
}

void CRegBackup::AddNumberValue(const QString& section, const QString& entry, quint32 number) {
    CRegistryValueRecord record{section, entry, Number, {}, number, {}};
    m_records.push_back(std::move(record));
}

void CRegBackup::AddBinaryValue(const QString& section, const QString& entry, const QByteArray& data) {
    CRegistryValueRecord record{section, entry, Binary, {}, 0, data};
    m_records.push_back(std::move(record));
}

// An entry whose kind is not known is saved as text. The kind decides which getter is used, and it
// travels with the record so that a restore can write the value back with the same kind.
void CRegBackup::AddProfileValue(const CSettingsStore& settings, const QString& section,
                                 const QString& entry) {
    switch (settings.GetKind(section, entry).value_or(CSettingsStore::Kind::Text)) {
    case CSettingsStore::Kind::Number:
        // The cast keeps the bits of a negative number: -1 is stored as 4294967295, and the cast
        // to int in RestoreRegistry makes it -1 again.
        AddNumberValue(section, entry, quint32(settings.GetNumber(section, entry, 0)));
        break;
    case CSettingsStore::Kind::Binary:
        AddBinaryValue(section, entry, settings.GetBinary(section, entry).value_or(QByteArray()));
        break;
    case CSettingsStore::Kind::Text:
        AddStringValue(section, entry, settings.GetString(section, entry, QString()));
        break;
    }
}

// The pointer leads into the list itself, so it holds only until records are added, loaded or
// removed.
const CRegistryValueRecord* CRegBackup::GetRecord(int index) const {
    if (index < 0 || index >= m_records.size()) return nullptr;
    return &m_records[index];
}

bool CRegBackup::BackupRegistry(const CSettingsStore& settings, const QString& fileName) {
    RemoveAll();
    // Direct sections only, as deeper ones (window layouts) belong to this computer.
    for (const QString& section : settings.Sections()) {
        if (section.contains(QLatin1Char('\\'))) continue;
        for (const QString& entry : settings.Entries(section))
            AddProfileValue(settings, section, entry);
    }
    // The empty section name stands for the program's key itself, whose values belong to no
    // section.
    for (const QString& entry : settings.Entries(QString()))
        AddProfileValue(settings, QString(), entry);
    // Without a file name the records remain gathered for GetRecord, though the result is false.
    if (fileName.isEmpty()) return false;
    return Save(fileName);
}

// Layout: version, number of slots, then for each slot the flag 1, section, entry, type and a
// value whose form depends on the type. Load reads the fields in exactly this order.
void CRegBackup::Save(QIODevice& device) const {
    CArchive ar(&device, CArchive::store);
    ar.WriteDword(kVersion);
    ar.WriteDword(quint32(m_records.size()));
    for (const CRegistryValueRecord& record : m_records) {
        ar.WriteDword(1);
        ar.WriteString(record.section);
        ar.WriteString(record.entry);
        ar.WriteDword(record.type);
        switch (record.type) {
        case String:
            ar.WriteString(record.text);
            break;
        case Number:
            ar.WriteDword(record.number);
            break;
        case Binary:
            // The length goes first, since Load needs it to know how many bytes to read.
            ar.WriteDword(quint32(record.data.size()));
            ar.WriteBytes(record.data);
            break;
        default:
            break;
        }
    }
}

bool CRegBackup::Save(const QString& fileName) {
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed save leaves
    // an earlier file of that name as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        ShowFileError(file);
        return false;
    }
    try {
        Save(file);
    } catch (const CArchiveException& e) {
        file.cancelWriting();
        CServices::message(e.GetErrorMessage(), MsgIcon::Error);
        return false;
    }
    if (!file.commit()) {
        ShowFileError(file);
        return false;
    }
    return true;
}

void CRegBackup::Load(QIODevice& device) {
    RemoveAll();
    CArchive ar(&device, CArchive::load);
    ar.ReadDword(); // any version reads alike
    // With 40 bytes left, at most 10 slots can follow; a count of 11 would need 44 and is refused.
    // The product is formed in 64 bits so that a huge count cannot wrap round and pass.
    const quint32 count = ar.ReadDword();
    // Every slot takes at least its flag: a count beyond that is a damaged file,
    // refused before anything is reserved for it.
    if (quint64(count) * 4 > quint64(device.bytesAvailable()))
        throw CArchiveException(CArchiveException::endOfFile,
                                QStringLiteral("The settings file claims more values than it holds."));
    // Collected apart from m_records and moved there only at the end, so an exception halfway
    // leaves the object empty instead of partly filled.
    QList<CRegistryValueRecord> records;
    for (quint32 slot = 0; slot < count; ++slot) {
        // A slot with another flag consists of that flag alone, so the next read is already the
        // next slot.
        if (ar.ReadDword() != 1) continue;
        CRegistryValueRecord record;
        record.section = ar.ReadString();
        record.entry = ar.ReadString();
        record.type = ar.ReadDword();
        switch (record.type) {
        case String:
            record.text = ar.ReadString();
            break;
        case Number:
            record.number = ar.ReadDword();
            break;
        case Binary:
            record.data = ar.ReadBytes(ar.ReadDword());
            break;
        default:
            continue; // read up to its type and not kept
        }
        records.push_back(std::move(record));
    }
    m_records = std::move(records);
}

// A file that cannot be opened is reported here and gives false. A damaged one throws out of this
// method, and the caller has to catch it, as RestoreRegistry does.
bool CRegBackup::Load(const QString& fileName) {
    RemoveAll();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowFileError(file);
        return false;
    }
    Load(file);
    return true;
}

bool CRegBackup::IsRestorable(const CRegistryValueRecord& record) {
    // Back slashes are refused because they lead to deeper sections, which BackupRegistry does not
    // gather either. The section may be empty, meaning the key itself, but the entry may not.
    static const QRegularExpression plainName(QStringLiteral("^[^\\\\/\\x00-\\x1f]*$"));
    if (record.entry.isEmpty() || !plainName.match(record.section).hasMatch() ||
        !plainName.match(record.entry).hasMatch())
        return false;
    if (record.type != String && record.type != Number && record.type != Binary) return false;
    // Addresses of this installation (help, update site and the like) stay this computer's.
    static const QRegularExpression addressEntry(QStringLiteral("(Address|Site|Url|Link)$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    // Only the end of the name counts, in either case: "HelpUrl" is refused, while "UrlCount" goes
    // on to the next test.
    if (addressEntry.match(record.entry).hasMatch()) return false;
    static const QRegularExpression address(QStringLiteral("^\\s*([a-z][a-z0-9+.-]*://|mailto:)"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (record.type == String && address.match(record.text).hasMatch()) return false;
    // Where this computer sends its backups stays its own: another computer's
    // destination would receive this database at every close.
    static const QStringList destination{
        QStringLiteral("BackupAtShutdownTo"),         QStringLiteral("BackupAtShutdownLocalPath"),
        QStringLiteral("BackupAtShutdownRemotePath"), QStringLiteral("BackupAtShutdownHostname"),
        QStringLiteral("BackupAtShutdownUsername"),   QStringLiteral("BackupAtShutdownPassword")};
    // Both names are compared without regard to case, so a different spelling in the file does not
    // slip past the list.
    if (record.section.compare(kPreferences, Qt::CaseInsensitive) == 0 &&
        destination.contains(record.entry, Qt::CaseInsensitive))
        return false;
    return true;
}

// The file is read completely before the first setting is touched, so an unreadable one changes
// nothing. The stored password is blanked before the loop, never after it, or a password from the
// file would be lost.
bool CRegBackup::RestoreRegistry(CSettingsStore& settings, const QString& fileName) {
    if (fileName.isEmpty()) return false;
    try {
        if (!Load(fileName)) return false;
    } catch (const CArchiveException& e) {
        CServices::message(e.GetErrorMessage(), MsgIcon::Error);
        return false;
    }
    // Another computer's stored password does not travel unless the file holds one.
    settings.SetString(kPreferences, kPasswordEntry, QString());
    for (const CRegistryValueRecord& record : std::as_const(m_records)) {
        if (!IsRestorable(record)) continue;
        switch (record.type) {
        case Number:
            settings.SetNumber(record.section, record.entry, int(record.number));
            break;
        case String:
            settings.SetString(record.section, record.entry, record.text);
            break;
        case Binary:
            settings.SetBinary(record.section, record.entry, record.data);
            break;
        }
    }
    return true;
}
