/*
 * Builds small archives for the import tests directly through libzip, so a test can give a comment
 * or entry names that the program itself would not write.
 */
#pragma once

#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include <gtest/gtest.h>
#include <list>
#include <zip.h>

// Writes an archive of the given names and contents, as another program might.
inline void writeZip(const QString& path, const QString& comment,
                     const QList<QPair<QString, QByteArray>>& entries) {
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    const QByteArray text = comment.toUtf8();
    zip_set_archive_comment(archive, text.constData(), zip_uint16_t(text.size()));
    // libzip reads the buffers only in zip_close, so the bytes must live until then; a list never
    // moves its elements as it grows.
    std::list<QByteArray> keep;
    for (const auto& [name, bytes] : entries) {
        keep.push_back(bytes);
        zip_source_t* source =
            zip_source_buffer(archive, keep.back().constData(), zip_uint64_t(bytes.size()), 0);
        zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_RAW);
    }
    ASSERT_EQ(zip_close(archive), 0);
}
