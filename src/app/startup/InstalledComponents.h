#pragma once
#include <QMap>
#include <QString>

// What this build offers in place of the Office programs, OLE DB providers and
// database drivers of a desktop installation. Filled once, read afterwards.
// Our own database engine takes the Access and database-engine slots, and our
// document writer the Word slot; Outlook and Excel are not offered.
class CInstalledComponents {
public:
    enum Key {
        Outlook = 0,
        OutlookInterop = 1,
        Word = 2,
        Excel = 3,
        Access = 4,
        JetOleDb40 = 5,
        JetOleDb35 = 6,
        WindowsBitness = 7,
        MdbDriver = 8,
        AccdbDriver = 9,
    };

    CInstalledComponents();

    int Value(int key) const { return m_values.value(key, 0); }
    int ProbeProgId(int key, const QString& progId, bool twoPartVersion);
    bool ProbeOdbcDrivers(const QString& pattern) const;
    static bool IsProgIdRegistered(const QString& progId);

    // The name of our database engine where a driver name is asked for.
    static QString EngineDriverName();
    // The driver list as the engine reports it.
    static QStringList InstalledDrivers();

    static const CInstalledComponents& Instance();

private:
    QMap<int, int> m_values;
};
