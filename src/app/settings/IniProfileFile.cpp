/*
 * Serves the profile interface from a file on disk by keeping its path and passing it to CIniFile
 * with each call; the buffer size goes along on reads only.
 */
#include "IniProfileFile.h"

#include "IniFile.h"

CIniProfileFile::CIniProfileFile(const QString& path, int bufferSize)
    : m_strPath(path), m_nBufferSize(bufferSize) {}

QString CIniProfileFile::GetString(const QString& section, const QString& key,
                                   const QString& defaultValue) const {
    return CIniFile::GetPrivateProfileString(section, key, defaultValue, m_nBufferSize, m_strPath);
}

bool CIniProfileFile::WriteString(const QString& section, const QString& key, const QString& value) {
    return CIniFile::WritePrivateProfileString(section, key, value, m_strPath);
}
