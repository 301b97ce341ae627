#pragma once
#include "DefaultLabels.h"

// A private-profile file on disk, read and written through CIniFile's profile
// functions: every call reads the file afresh and a write keeps its encoding.
class CIniProfileFile : public IProfileFile {
public:
    // bufferSize is the reader's buffer with its terminator, as the profile functions take it.
    CIniProfileFile(const QString& path, int bufferSize);

    QString GetString(const QString& section, const QString& key, const QString& defaultValue) const override;
    bool WriteString(const QString& section, const QString& key, const QString& value) override;

private:
    QString m_strPath;
    int m_nBufferSize;
};
