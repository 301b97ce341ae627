/*
 * Gives tests an application whose own database is a newly built default file in the temporary
 * directory; the build must succeed before the path is set and the database opened.
 */
#pragma once
#include "Database.h"
#include "DefaultDatabaseBuilder.h"
#include "TestEnvironment.h"

#include <QDir>

// An application with a new default database open as its own.
class DefaultDatabaseTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        const QString path = QDir(tempDir()).filePath(QStringLiteral("Tessary.mdb"));
        QString error;
        ASSERT_TRUE(CDefaultDatabaseBuilder::Build(app(), path, 0, error)) << error.toStdString();
        app().SetDatabasePath(path);
        ASSERT_TRUE(app().OpenDatabase());
    }
    void exec(const QString& sql, const QVariantList& parameters = {}) { db().ExecuteSQL(sql, parameters); }
};
