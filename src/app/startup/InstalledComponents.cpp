/*
 * Answers which programs, providers and drivers are available from fixed tables, without asking
 * the system. The constructor probes each key once and stores a number for it in m_values: a
 * version for a program or provider, a word size for a driver, and 0 for an absent one. Instance
 * hands out one shared constant object, so its values stay the same for the whole run.
 */
#include "InstalledComponents.h"

#include <QSysInfo>

namespace {
struct Registered {
    const char* classProgId;   // what a caller asks for
    const char* currentProgId; // the versioned name the class answers with
};

// The classes this build stands in for, with the version each one reports.
constexpr Registered kRegistered[] = {
    {"Access.Application", "Access.Application.16"},
    {"Access.Application.16", "Access.Application.16"},
    {"Word.Application", "Word.Application.16"},
    {"Word.Application.16", "Word.Application.16"},
    {"Microsoft.Jet.OLEDB.4.0", "Microsoft.Jet.OLEDB.4.0"},
    {"Outlook.Application", "Outlook.Application.16"},
    {"Outlook.Application.16", "Outlook.Application.16"},
};

// The result points into the constant table, so it stays valid and is not to be deleted; null
// means the name is not listed.
const Registered* find(const QString& progId) {
    for (const auto& entry : kRegistered)
        if (progId.compare(QLatin1String(entry.classProgId), Qt::CaseInsensitive) == 0) return &entry;
    return nullptr;
}

// The version text read with the full stop as decimal separator and truncated.
int versionNumber(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Text that is no number gives 0, the same value as an absent component.
    return ok ? static_cast<int>(value) : 0;
}
} // namespace

CInstalledComponents::CInstalledComponents() {
    ProbeProgId(Outlook, QStringLiteral("Outlook.Application"), false);
    ProbeProgId(OutlookInterop, QStringLiteral("Microsoft.Office.Interop.Outlook.Application"), false);
    ProbeProgId(Word, QStringLiteral("Word.Application"), false);
    ProbeProgId(Excel, QStringLiteral("Excel.Application"), false);
    ProbeProgId(Access, QStringLiteral("Access.Application"), false);
    ProbeProgId(JetOleDb40, QStringLiteral("Microsoft.Jet.OLEDB.4.0"), true);
    ProbeProgId(JetOleDb35, QStringLiteral("Microsoft.Jet.OLEDB.3.5"), true);
    // Stored before the driver entries, which read it back from the map: in a 64-bit build a
    // driver that is found gets 64.
    m_values[WindowsBitness] = QSysInfo::WordSize;
    m_values[AccdbDriver] = ProbeOdbcDrivers(QStringLiteral("*.ACCDB")) ? m_values[WindowsBitness] : 0;
    m_values[MdbDriver] = ProbeOdbcDrivers(QStringLiteral("*.MDB")) ? m_values[WindowsBitness] : 0;
}

int CInstalledComponents::ProbeProgId(int key, const QString& progId, bool twoPartVersion) {
    const Registered* entry = find(progId);
    int value = 0;
    if (entry) {
        // "Word.Application.16" splits into three parts, and the last gives 16. For
        // "Microsoft.Jet.OLEDB.4.0" the last part alone is "0" and would look absent, so
        // twoPartVersion joins the last two to "4.0", which gives 4.
        const QStringList parts = QString::fromLatin1(entry->currentProgId).split(QLatin1Char('.'));
        QString version = parts.last();
        if (twoPartVersion && parts.size() >= 2)
            version = parts[parts.size() - 2] + QLatin1Char('.') + parts.last();
        value = versionNumber(version);
    }
    m_values[key] = value;
    return value;
}

bool CInstalledComponents::ProbeOdbcDrivers(const QString& pattern) const {
    // The pattern is searched for as plain text, asterisk included, not as a wildcard: "*.ACCDB"
    // is found in the upper-cased "(*.MDB, *.ACCDB)".
    for (const QString& name : InstalledDrivers())
        if (name.toUpper().contains(pattern.toUpper())) return true;
    return false;
}

bool CInstalledComponents::IsProgIdRegistered(const QString& progId) {
    return find(progId) != nullptr;
}

QString CInstalledComponents::EngineDriverName() {
    return QStringLiteral("SQLCipher Database Engine (*.mdb, *.accdb)");
}

QStringList CInstalledComponents::InstalledDrivers() {
    return {EngineDriverName()};
}

const CInstalledComponents& CInstalledComponents::Instance() {
    // Built on the first call, which C++ guards against concurrent initialisation. Being const, it
    // cannot be changed through ProbeProgId.
    static const CInstalledComponents components;
    return components;
}
