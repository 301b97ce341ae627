/*
 * Gives the tests of the preferences sheet a running application with a freshly built database and
 * an open sheet. SetUp builds and opens the database and registers CountingDocuments in place of
 * real reports, so a test can tell from two counters whether a page asked for a refresh. A test
 * calls openSheet() before page(), control() or box(), which all go through m_sheet. The
 * preference readers look at the stored settings and not at the widgets.
 */
#pragma once
#include "TestEnvironment.h"
#include "WhenModal.h"

#include "DefaultDatabaseBuilder.h"
#include "OptionsGeneralPage.h"
#include "OptionsSheet.h"
#include "ReportDocuments.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <memory>

// Open reports that only count what the page asks of them.
class CountingDocuments : public IReportDocuments {
public:
    // Two open documents with nothing modified: there is something to refresh, but no reason to
    // ask about saving.
    int GetDocumentCount() const override { return 2; }
    bool IsAnyModified() const override { return false; }
    void ClearModified() override {}
    bool SaveAllModified() override { return true; }
    void RefreshReports() override { ++refreshes; }
    void UpdateAllViews() override { ++viewUpdates; }
    void OnFileNew() override {}
    void OnFileOpen() override {}
    bool OpenDocumentFile(const QString&) override { return false; }
    int refreshes = 0;
    int viewUpdates = 0;
};

// The preferences sheet, shown but not modal, over a default database.
class GeneralPageTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        const QString path = QDir(tempDir()).filePath(QStringLiteral("Tessary.mdb"));
        QString error;
        // The ASSERT macros leave SetUp at once, and GoogleTest then skips the test body, so no
        // test runs without a database.
        ASSERT_TRUE(CDefaultDatabaseBuilder::Build(app(), path, 0, error)) << error.toStdString();
        app().SetDatabasePath(path);
        ASSERT_TRUE(app().OpenDatabase());
        auto documents = std::make_unique<CountingDocuments>();
        // The application owns the documents after the move. The pointer serves for reading the
        // counters and is valid until TearDown takes the documents away.
        m_documents = documents.get();
        app().SetReportDocuments(std::move(documents));
    }
    void TearDown() override {
        // The sheet was built on app(), so it is destroyed before the documents and the database
        // are taken from it.
        m_sheet.reset();
        app().SetReportDocuments(nullptr);
        app().CloseDatabase();
        AppTest::TearDown();
    }

    COptionsSheet& openSheet() {
        m_sheet = std::make_unique<COptionsSheet>(app(), QStringLiteral("Preferences"));
        // show() returns at once where exec() would wait, so the test can go on to work the
        // controls itself.
        m_sheet->show();
        return *m_sheet;
    }
    COptionsGeneralPage& page() { return *m_sheet->GeneralPage(); }
    template <class Widget> Widget* control(const QString& name) {
        auto* widget = page().findChild<Widget*>(name);
        // A wrong name is recorded as a failure, but the null pointer is still returned, so
        // callers that use it directly depend on the name being right.
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    QCheckBox* box(const QString& name) { return control<QCheckBox>(name); }
    // The fallback of -1 lets a test tell a preference that was never stored from one stored as 0.
    int preference(const QString& name, int fallback = -1) {
        return app().GetNumberSetting(QStringLiteral("Preferences"), name, fallback);
    }
    QString textPreference(const QString& name) {
        return app().GetStringSetting(QStringLiteral("Preferences"), name, QStringLiteral("<none>"));
    }

    std::unique_ptr<COptionsSheet> m_sheet;
    CountingDocuments* m_documents = nullptr;
};
