/*
 * Covers the list of recent files and the check for unsaved reports, both reached through the
 * application. The list keeps the newest file first and is mirrored in the settings as File1
 * onwards. The save check is passed on to the registered report documents, unless asking is
 * switched off or there are none.
 */
#include "TestEnvironment.h"

#include "RecentFileList.h"

using RecentFileListTest = AppTest;

TEST_F(RecentFileListTest, NewestFirstTenAtMostEachOnce) {
    CRecentFileList& list = app().GetRecentFileList();
    EXPECT_TRUE(list.Files().isEmpty());
    // Twelve files for ten places: r1 and r2 drop out, which leaves r12 first and r3 last.
    for (int i = 1; i <= 12; ++i)
        list.Add(QStringLiteral("/reports/r%1.zvd").arg(i));
    QStringList files = list.Files();
    ASSERT_EQ(files.size(), CRecentFileList::kSize);
    EXPECT_EQ(files.first(), QStringLiteral("/reports/r12.zvd"));
    EXPECT_EQ(files.last(), QStringLiteral("/reports/r3.zvd"));

    list.Add(QStringLiteral("/reports/./r5.zvd")); // the same file again moves up
    files = list.Files();
    EXPECT_EQ(files.first(), QStringLiteral("/reports/r5.zvd"));
    EXPECT_EQ(files.count(QStringLiteral("/reports/r5.zvd")), 1);
    EXPECT_EQ(files.size(), CRecentFileList::kSize);

    list.Remove(QStringLiteral("/reports/r12.zvd"));
    EXPECT_FALSE(list.Files().contains(QStringLiteral("/reports/r12.zvd")));
    EXPECT_EQ(list.Files().size(), CRecentFileList::kSize - 1);
    // Kept where the framework keeps it.
    EXPECT_EQ(app().GetStringSetting(QStringLiteral("Recent File List"), QStringLiteral("File1"), QString()),
              QStringLiteral("/reports/r5.zvd"));
    // Nine files remain after the removal, so the tenth entry must be deleted from the settings
    // rather than keep its old path.
    EXPECT_FALSE(app().Settings().Contains(QStringLiteral("Recent File List"), QStringLiteral("File10")));
}

TEST_F(RecentFileListTest, SaveAllModifiedAsksOnlyWhileAskingIsOn) {
    // No report documents: nothing to ask.
    EXPECT_TRUE(app().SaveAllModified());
    // Stands for one modified document whose saving is always declined, and counts how often it
    // was asked.
    struct Documents : IReportDocuments {
        int GetDocumentCount() const override { return 1; }
        bool IsAnyModified() const override { return true; }
        void ClearModified() override {}
        bool SaveAllModified() override {
            ++asked;
            return false;
        }
        void RefreshReports() override {}
        void UpdateAllViews() override {}
        void OnFileNew() override {}
        void OnFileOpen() override {}
        bool OpenDocumentFile(const QString&) override { return false; }
        int asked = 0;
    };
    auto documents = std::make_unique<Documents>();
    // Kept so that the counter can still be read after the application has taken ownership.
    Documents* docs = documents.get();
    app().SetReportDocuments(std::move(documents));
    EXPECT_FALSE(app().SaveAllModified());
    app().SetAskBeforeSave(false);
    EXPECT_TRUE(app().SaveAllModified());
    // Still one: with asking switched off, the second call returned true without reaching the
    // documents.
    EXPECT_EQ(docs->asked, 1);
}
