/*
 * Reads a text file line by line, skips comments and splits the rest into a fixed number of
 * fields. ReadFields fetches its lines through ReadLine, so both share one position and one line
 * count.
 */
#include "TabDelimitedReader.h"

#include "LumevoApp.h"

#include <QFile>

CTabDelimitedReader::CTabDelimitedReader(const QString& path, int databaseLanguage) : m_file(path) {
    if (!m_file.IsOpen()) {
        // The reader keeps no reason; a second try gives the system's.
        QFile probe(path);
        // The probe may succeed where the first try failed, and then there is no system text to
        // give.
        m_openError = probe.open(QIODevice::ReadOnly) ? QStringLiteral("Unknown error") : probe.errorString();
        return;
    }
    if (m_file.GetEncoding() == CTextFileBase::Ansi && databaseLanguage == RussianLanguage)
        m_file.SetCodePage(1251);
}

CTabDelimitedReader::Line CTabDelimitedReader::ReadFields(int fieldCount, QStringList& fields) {
    QString line;
    while (ReadLine(line)) {
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        // A malformed line is already consumed, so the next call goes on with the line after it.
        return CLumevoApp::SplitFields(line, fieldCount, fields, QLatin1Char('\t')) ? Line::Fields
                                                                                    : Line::Malformed;
    }
    return Line::End;
}

bool CTabDelimitedReader::ReadLine(QString& line) {
    if (!m_file.ReadLine(line)) return false;
    // Counted only after a successful read, so at the end the number stays that of the last line.
    ++m_line;
    return true;
}
