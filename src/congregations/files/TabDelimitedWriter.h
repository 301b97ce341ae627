#pragma once
#include "TextFileWrite.h"

#include <QString>
#include <QStringList>

// Writes a tab-delimited export file: UTF-16 little-endian with byte-order mark,
// CR LF after every line, the first line ";" and the header text. A tab, CR or LF
// inside a value is written as a blank, so every line reads back as its fields.
// The file is written under a temporary name and takes the real name only when
// Close succeeds; an old file of that name stays whole until then.
class CTabDelimitedWriter {
public:
    explicit CTabDelimitedWriter(const QString& path);

    bool IsOpen() const { return m_file.IsOpen(); }
    // The string-table headers end in a line feed of their own, so a reader sees
    // an empty line after the header.
    void WriteHeader(const QString& header);
    void WriteFields(const QStringList& values);
    // False when the file could not be written whole.
    bool Close() { return m_file.Close(); }
    QString GetErrorText() const { return m_file.GetErrorText(); }

    static QString CleanValue(QString value);

private:
    CTextFileWrite m_file;
};
