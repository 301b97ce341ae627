#pragma once
#include "TextFileRead.h"

#include <QString>
#include <QStringList>

// Reads the lines of a tab-delimited import file. The encoding comes from the
// byte-order mark; a file without one is 8-bit text, in code page 1251 when the
// database language is Russian, else in the system code page. Empty lines and
// lines beginning with ";" are comments; every other line must split into the
// file's number of fields. Line numbers count every line of the file from 1.
// Needs nothing but the platform and the application's field splitting, so the
// fuzz target can build it.
class CTabDelimitedReader {
public:
    enum class Line { Fields, Malformed, End };
    static constexpr int RussianLanguage = 9;

    CTabDelimitedReader(const QString& path, int databaseLanguage);

    bool IsOpen() const { return m_file.IsOpen(); }
    // Why the file could not be opened, in the system's words.
    QString GetOpenError() const { return m_openError; }
    // The next line that is no comment, split at tabs into fieldCount fields, an
    // empty field as one blank; Malformed when it has fewer or more.
    Line ReadFields(int fieldCount, QStringList& fields);
    // The next line as it stands, comments included; false at the end. For
    // files whose lines differ in their number of fields.
    bool ReadLine(QString& line);
    // The number of the line read last.
    int GetLineNumber() const { return m_line; }
    void Close() { m_file.Close(); }

private:
    CTextFileRead m_file;
    QString m_openError;
    int m_line = 0;
};
