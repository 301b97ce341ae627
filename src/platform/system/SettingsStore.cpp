/*
 * Keeps typed values in the user's QSettings store, with a record of each value's kind in a
 * separate group. Section and entry become one slash-separated key; each setter writes the value,
 * then its kind, and ends in a sync that a batch can postpone. The number and text setters first
 * compare with what is stored and skip an unchanged write. Readers judge the value itself and
 * return a default or nullopt when it does not suit; the kind record serves GetKind and that
 * comparison.
 */
#include "SettingsStore.h"

namespace {
const QString kKindsGroup = QStringLiteral("_Kinds");

QString kindName(CSettingsStore::Kind kind) {
    switch (kind) {
    case CSettingsStore::Kind::Number:
        return QStringLiteral("number");
    case CSettingsStore::Kind::Binary:
        return QStringLiteral("binary");
    case CSettingsStore::Kind::Text:
        break;
    }
    return QStringLiteral("text");
}

// A registry number is 32 bits; a value written elsewhere as an unsigned
// 32-bit number reads back as the signed one (all bits set gives -1).
std::optional<int> toNumber(const QVariant& value) {
    if (!value.isValid()) return std::nullopt;
    bool ok = false;
    // Going through text accepts both a real integer and the string an INI file gives back.
    const qlonglong number = value.toString().trimmed().toLongLong(&ok);
    if (!ok || number < INT32_MIN || number > UINT32_MAX) return std::nullopt;
    // 4294967254 becomes -42, and -42 stays -42; 4294967296 was already refused above.
    return static_cast<int>(static_cast<quint32>(number));
}

// Whether the value is stored already as the given text, with its kind recorded:
// writing it again would rewrite the whole file for nothing.
bool holds(const QSettings& settings, const QString& key, const QString& kindKey, const QString& text,
           CSettingsStore::Kind kind) {
    const QVariant value = settings.value(key);
    // As read from the file, or as written since.
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::Int) return false;
    // The kind must match too: the text "5" over the number 5 has the same characters but still
    // needs writing.
    return value.toString() == text && settings.value(kindKey).toString() == kindName(kind);
}
} // namespace

CSettingsStore::CSettingsStore()
    : m_user(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                         QStringLiteral("Lumevo"), QStringLiteral("Tessary"))),
      m_machine(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::SystemScope,
                                            QStringLiteral("Lumevo"), QStringLiteral("Tessary"))) {
    // Only the entries that ask for it look at the machine-wide store.
    m_user->setFallbacksEnabled(false);
    // Here it stops the organisation-wide settings from answering for an absent value.
    m_machine->setFallbacksEnabled(false);
}

CSettingsStore::~CSettingsStore() = default;

QString CSettingsStore::kindKey(const QString& section, const QString& entry) {
    // Slashes become bars so that all records stay flat in one group: "Workspace\ENG" with entry
    // "Foo" is recorded under "_Kinds/Workspace|ENG|Foo".
    return kKindsGroup + QLatin1Char('/') + keyOf(section, entry).replace(QLatin1Char('/'), QLatin1Char('|'));
}

QString CSettingsStore::keyOf(const QString& section, const QString& entry) {
    // Only the section is converted; the entry is appended as it stands.
    QString path = section;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path + QLatin1Char('/') + entry;
}

int CSettingsStore::GetNumber(const QString& section, const QString& entry, int defaultValue) const {
    return toNumber(m_user->value(keyOf(section, entry))).value_or(defaultValue);
}

void CSettingsStore::SetNumber(const QString& section, const QString& entry, int value) {
    if (holds(*m_user, keyOf(section, entry), kindKey(section, entry), QString::number(value), Kind::Number))
        return;
    m_user->setValue(keyOf(section, entry), value);
    setKind(section, entry, Kind::Number);
}

QString CSettingsStore::GetString(const QString& section, const QString& entry,
                                  const QString& defaultValue) const {
    const QVariant value = m_user->value(keyOf(section, entry));
    // Binary data gives the default instead of its bytes read as text, while a number comes back
    // as its digits.
    if (!value.isValid() || value.typeId() == QMetaType::QByteArray) return defaultValue;
    return value.toString();
}

void CSettingsStore::SetString(const QString& section, const QString& entry, const QString& value) {
    if (holds(*m_user, keyOf(section, entry), kindKey(section, entry), value, Kind::Text)) return;
    m_user->setValue(keyOf(section, entry), value);
    setKind(section, entry, Kind::Text);
}

std::optional<QByteArray> CSettingsStore::GetBinary(const QString& section, const QString& entry) const {
    const QVariant value = m_user->value(keyOf(section, entry));
    if (!value.isValid() || value.typeId() != QMetaType::QByteArray) return std::nullopt;
    return value.toByteArray();
}

void CSettingsStore::SetBinary(const QString& section, const QString& entry, const QByteArray& value) {
    // Written without comparing, since holds() accepts only text and integers.
    m_user->setValue(keyOf(section, entry), value);
    setKind(section, entry, Kind::Binary);
}

bool CSettingsStore::Contains(const QString& section, const QString& entry) const {
    return m_user->contains(keyOf(section, entry));
}

std::optional<CSettingsStore::Kind> CSettingsStore::GetKind(const QString& section,
                                                            const QString& entry) const {
    // Checked first, so a leftover kind record cannot make an absent value seem present.
    if (!Contains(section, entry)) return std::nullopt;
    const QString recorded = m_user->value(kindKey(section, entry)).toString();
    if (recorded == QLatin1String("number")) return Kind::Number;
    if (recorded == QLatin1String("binary")) return Kind::Binary;
    if (recorded == QLatin1String("text")) return Kind::Text;
    // Written by someone else: judge by the value.
    const QVariant value = m_user->value(keyOf(section, entry));
    if (value.typeId() == QMetaType::QByteArray) return Kind::Binary;
    // Text that parses as a number, such as "12", counts as a number here.
    return toNumber(value) ? Kind::Number : Kind::Text;
}

// Call it after the value is set, so that the one sync covers both.
void CSettingsStore::setKind(const QString& section, const QString& entry, Kind kind) {
    m_user->setValue(kindKey(section, entry), kindName(kind));
    syncUser();
}

void CSettingsStore::syncUser() {
    if (m_batchDepth > 0)
        m_syncPending = true;
    else
        m_user->sync();
}

void CSettingsStore::endBatch() {
    // With two nested batches the inner end takes the depth from 2 to 1 and returns; the outer
    // reaches 0 and syncs, but only if something was written.
    if (--m_batchDepth > 0 || !m_syncPending) return;
    m_syncPending = false;
    m_user->sync();
}

void CSettingsStore::Remove(const QString& section, const QString& entry) {
    m_user->remove(keyOf(section, entry));
    // Otherwise a value written later by another program would be judged by the old kind.
    m_user->remove(kindKey(section, entry));
    syncUser();
}

QStringList CSettingsStore::Sections() const {
    QStringList sections;
    for (const QString& key : m_user->allKeys()) {
        if (key.startsWith(kKindsGroup + QLatin1Char('/'))) continue;
        // The last slash parts section from entry: "Workspace/ENG/Foo" gives "Workspace/ENG",
        // returned as "Workspace\ENG". Keys outside a section are skipped.
        const int slash = key.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0) continue;
        QString section = key.left(slash);
        section.replace(QLatin1Char('/'), QLatin1Char('\\'));
        if (!sections.contains(section)) sections.push_back(section);
    }
    return sections;
}

QStringList CSettingsStore::Entries(const QString& section) const {
    QString path = section;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The group prefixes every key used on m_user until endGroup(), so the two must stay paired.
    // childKeys() leaves out entries of nested sections.
    m_user->beginGroup(path);
    const QStringList entries = m_user->childKeys();
    m_user->endGroup();
    return entries;
}

std::optional<int> CSettingsStore::GetMachineNumber(const QString& section, const QString& entry) const {
    // Rereads the store, so a change made by another process while this one runs is seen.
    m_machine->sync();
    return toNumber(m_machine->value(keyOf(section, entry)));
}

QString CSettingsStore::FileName() const {
    return m_user->fileName();
}
