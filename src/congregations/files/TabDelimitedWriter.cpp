/*
 * Writes one line of text per call, in call order, so WriteHeader has to come before the first
 * WriteFields.
 */
#include "TabDelimitedWriter.h"

CTabDelimitedWriter::CTabDelimitedWriter(const QString& path)
    : m_file(path, CTextFileBase::Utf16LittleEndian) {}

void CTabDelimitedWriter::WriteHeader(const QString& header) {
    m_file.Write(QString(QLatin1Char(';') + header));
    m_file.WriteEndl();
}

void CTabDelimitedWriter::WriteFields(const QStringList& values) {
    for (qsizetype i = 0; i < values.size(); ++i) {
        // Tabs stand between values only: three values give two tabs, an empty list an empty line.
        if (i > 0) m_file.Write(u"\t");
        m_file.Write(CleanValue(values[i]));
    }
    m_file.WriteEndl();
}

QString CTabDelimitedWriter::CleanValue(QString value) {
    for (QChar& c : value) {
        if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
    }
    return value;
}
