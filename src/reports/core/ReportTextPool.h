#pragma once
#include "Recordset.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

// The names of a schedule recur week after week (chairmen, readers, congregations): a
// loader keeps each text once per load and its rows share it, instead of a copy per
// row. A text is found by its stored bytes, so a repeated one is never made again.
class CReportTextPool {
public:
    explicit CReportTextPool(const CRecordset& recordset) : m_recordset(recordset) {}

    // The current row's value as GetFieldValue gives it; null for NULL.
    QString read(short column) {
        QByteArrayView bytes;
        if (!m_recordset.GetFieldUtf8(column, bytes)) {
            if (m_recordset.IsFieldNull(column)) return QString();
            m_recordset.GetFieldValue(column, m_buffer);
            return QString(m_buffer.constData(), m_buffer.size());
        }
        const auto known = m_texts.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
        if (known != m_texts.cend()) return *known;
        m_recordset.GetFieldValue(column, m_buffer);
        const QString text(m_buffer.constData(), m_buffer.size());
        m_texts.insert(bytes.toByteArray(), text);
        return text;
    }

private:
    const CRecordset& m_recordset;
    QString m_buffer;
    QHash<QByteArray, QString> m_texts;
};
