#pragma once
#include "Recordset.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstring>
#include <vector>

// The names of a schedule recur week after week (chairmen, readers, congregations): a
// loader keeps each text once per load and its rows share it, instead of a copy per
// row. A text is found by its stored bytes, so a repeated one is never made again.
class CReportTextPool {
public:
    explicit CReportTextPool(const CRecordset& recordset) : m_recordset(&recordset) {}
    // For stored bytes read straight from the engine.
    CReportTextPool() = default;

    // The current row's value as GetFieldValue gives it; null for NULL.
    QString read(short column) {
        QByteArrayView bytes;
        if (!m_recordset->GetFieldUtf8(column, bytes)) {
            if (m_recordset->IsFieldNull(column)) return QString();
            m_recordset->GetFieldValue(column, m_buffer);
            return QString(m_buffer.constData(), m_buffer.size());
        }
        Slot& slot = find(bytes);
        if (slot.used) return slot.text;
        m_recordset->GetFieldValue(column, m_buffer);
        return keep(slot, bytes);
    }

    // A stored text's UTF-8 bytes as the record set gives them.
    QString text(QByteArrayView bytes) {
        Slot& slot = find(bytes);
        if (slot.used) return slot.text;
        m_buffer = QString::fromUtf8(bytes);
        return keep(slot, bytes);
    }

private:
    // Open addressing on a hash of the bytes: a name is a few words, hashed and
    // compared without a key object per look-up.
    struct Slot {
        quint64 hash = 0;
        QByteArray bytes;
        QString text;
        bool used = false;
    };

    static quint64 hashOf(QByteArrayView bytes) {
        quint64 h = 0x9e3779b97f4a7c15ULL ^ quint64(bytes.size());
        const char* p = bytes.data();
        const qsizetype n = bytes.size();
        quint64 word = 0;
        if (n < 8) {
            // Put together in a register: a word stored bytewise and read whole stalls.
            for (qsizetype i = 0; i < n; ++i)
                word |= quint64(uchar(p[i])) << (8 * i);
            h = (h ^ word) * 0xc4ceb9fe1a85ec53ULL;
            return h ^ (h >> 29);
        }
        for (qsizetype at = 0; at + 8 <= n; at += 8) {
            std::memcpy(&word, p + at, sizeof word);
            h = (h ^ word) * 0xff51afd7ed558ccdULL;
            h ^= h >> 32;
        }
        // The last eight bytes, overlapping the words before, take in any left over.
        std::memcpy(&word, p + n - 8, sizeof word);
        h = (h ^ word) * 0xc4ceb9fe1a85ec53ULL;
        return h ^ (h >> 29);
    }

    Slot& find(QByteArrayView bytes) {
        if (2 * (m_used + 1) > m_slots.size()) grow();
        const quint64 hash = hashOf(bytes);
        const size_t mask = m_slots.size() - 1;
        for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (!slot.used) {
                slot.hash = hash;
                return slot;
            }
            if (slot.hash == hash && slot.bytes.size() == bytes.size() &&
                std::memcmp(slot.bytes.constData(), bytes.data(), size_t(bytes.size())) == 0)
                return slot;
        }
    }

    QString keep(Slot& slot, QByteArrayView bytes) {
        slot.text = QString(m_buffer.constData(), m_buffer.size());
        slot.bytes = bytes.toByteArray();
        slot.used = true;
        ++m_used;
        return slot.text;
    }

    void grow() {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(old.empty() ? 64 : old.size() * 2, Slot());
        const size_t mask = m_slots.size() - 1;
        for (Slot& slot : old) {
            if (!slot.used) continue;
            size_t i = size_t(slot.hash) & mask;
            while (m_slots[i].used)
                i = (i + 1) & mask;
            m_slots[i] = std::move(slot);
        }
    }

    const CRecordset* m_recordset = nullptr;
    QString m_buffer;
    std::vector<Slot> m_slots;
    size_t m_used = 0;
};
