#pragma once
#include <QString>
#include <QStringList>

class CSettingsStore;

// The most recently opened report files, newest first, kept in the settings
// section "Recent File List" as "File1" to "File10".
class CRecentFileList {
public:
    static constexpr int kSize = 10;

    explicit CRecentFileList(CSettingsStore& settings) : m_settings(settings) {}

    QStringList Files() const;
    // Puts the file first; the same file named again moves up, and the oldest falls off.
    void Add(const QString& path);
    void Remove(const QString& path);

private:
    void Write(const QStringList& files);

    CSettingsStore& m_settings;
};
