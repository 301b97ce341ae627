#include "TipsText.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>

bool CTipsText::Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    // The byte-order mark stays in as the text's first character.
    QString text(int(bytes.size() / 2), Qt::Uninitialized);
    for (int i = 0; i < text.size(); ++i)
        text[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + 2 * i));
    SetText(text);
    return true;
}

void CTipsText::SetText(const QString& text) {
    m_text = text;
    m_position = 0;
    m_loaded = true;
}

void CTipsText::SetPosition(int position) {
    m_position = std::clamp(position, 0, int(m_text.size()));
}

void CTipsText::SkipLine() {
    QString line;
    ReadLine(line);
}

bool CTipsText::ReadLine(QString& line) {
    if (m_position >= m_text.size()) return false;
    int end = m_position;
    while (end < m_text.size() && m_text[end] != QLatin1Char('\r') && m_text[end] != QLatin1Char('\n'))
        ++end;
    line = m_text.mid(m_position, end - m_position);
    // Past the line's own end, CR LF as the format has it or a lone LF or CR.
    if (end < m_text.size()) {
        const bool crlf = m_text[end] == QLatin1Char('\r') && end + 1 < m_text.size() &&
                          m_text[end + 1] == QLatin1Char('\n');
        end += crlf ? 2 : 1;
    }
    m_position = end;
    return true;
}

bool CTipsText::IsSkipped(const QString& line) {
    if (line.isEmpty()) return true;
    // Comments, indented lines and the header, which begins with the byte-order mark.
    const QChar first = line.front();
    return first == QLatin1Char(';') || first == QLatin1Char(' ') || first == QLatin1Char('\t') ||
           first == QChar(0xFEFF);
}

QString CTipsText::ReadNextTip() {
    bool wrapped = false;
    QString line;
    for (;;) {
        if (!ReadLine(line)) {
            if (wrapped) return {};
            wrapped = true;
            m_position = 0;
            continue;
        }
        if (!IsSkipped(line)) return line.left(MaxTipLength);
    }
}
