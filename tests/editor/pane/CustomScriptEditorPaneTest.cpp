/*
 * Checks how the script pane keeps its list, the script index, the script files and its buttons in
 * step while scripts are created, copied, renamed, saved and deleted. Failures are brought about
 * with damaged files and a folder that cannot be written, and the state left behind is compared
 * with the files. The last tests follow the date range from stored settings through edits, apply
 * and cancel back to the settings.
 */
#include "PaneFixture.h"
#include "UnwritableFolder.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>

TEST_F(PaneTest, WithoutScriptsOnlyNewIsEnabled) {
    pane();
    EXPECT_TRUE(button("new").isEnabled());
    for (const char* name : {"edit", "copy", "rename", "delete", "saveScript", "closeScript"})
        EXPECT_FALSE(button(name).isEnabled()) << name;
    EXPECT_FALSE(scripts().isEnabled());
    EXPECT_FALSE(lines().isEnabled());
}

TEST_F(PaneTest, NewScriptClosedUnsavedLeavesTheListAndIndexWithoutAFile) {
    newScript(QStringLiteral("A"));
    EXPECT_EQ(listed(), QStringList{"A"});
    EXPECT_EQ(indexNames(), QStringList{"A"});
    EXPECT_EQ(m_window.shown, QStringList{"A"});
    EXPECT_FALSE(button("new").isEnabled());
    EXPECT_TRUE(button("closeScript").isEnabled());

    // The new script is in the list and the index from the start, but no file is written before a
    // save. Closing it unchanged therefore just takes the entry out again and asks nothing.
    dlg().CloseScript();
    EXPECT_FALSE(dlg().IsScriptOpen());
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(indexNames().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(scriptPath("A")));
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(PaneTest, ANameInAnotherCaseIsRefusedForNewAndRename) {
    saveScripts({{"A", "TEXT \"a\"\r\n"}});
    answerName(QStringLiteral("a"));
    dlg().NewScript();
    EXPECT_FALSE(dlg().IsScriptOpen());
    scripts().setCurrentRow(0);
    answerName(QStringLiteral("a"));
    EXPECT_FALSE(dlg().RenameScript());
    // One refusal for the new script and one for the rename. The rename fails even though the only
    // script with that name is the one being renamed.
    EXPECT_EQ(messageIds(), (QList<int>{12268, 12268}));
    EXPECT_EQ(listed(), QStringList{"A"});
    EXPECT_TRUE(QFileInfo::exists(scriptPath("A")));
}

TEST_F(PaneTest, CopySavedWritesTheCopyAndLeavesTheSourceAlone) {
    const QString text = QStringLiteral("TEXT \"Kept\"\r\nEOL\r\n");
    saveScripts({{"Source", text}});
    const QByteArray before = readAll(scriptPath("Source"));
    scripts().setCurrentRow(0);
    answerName(QStringLiteral("Duplicate"));
    dlg().CopyScript();
    ASSERT_TRUE(dlg().IsScriptOpen());
    // The copy opens as modified although nobody has edited it: until SaveScript its text is in
    // the editor and not in a file.
    EXPECT_TRUE(dlg().IsScriptModified());
    EXPECT_EQ(dlg().GetScriptText(), text);
    EXPECT_EQ(listed(), (QStringList{"Duplicate", "Source"}));
    EXPECT_FALSE(QFileInfo::exists(scriptPath("Duplicate")));

    dlg().SaveScript();
    EXPECT_FALSE(dlg().IsScriptModified());
    QString saved;
    ASSERT_TRUE(LoadScriptFile(QStringLiteral("Duplicate"), saved));
    EXPECT_EQ(saved, text);
    EXPECT_EQ(readAll(scriptPath("Source")), before);
    EXPECT_EQ(indexNames(), (QStringList{"Duplicate", "Source"}));
}

TEST_F(PaneTest, EditOfAnUnreadableScriptDropsItOnlyWhenItsFileIsGone) {
    const struct {
        const char* what;
        bool removeFile;
        bool listedAfter;
    } cases[] = {{"missing file", true, false}, {"truncated file", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        saveScripts({{"Broken", "TEXT \"a long enough line\"\r\n"}});
        // Without its file the entry is dropped from the list and the index. A file cut to its
        // first 5 bytes cannot be opened either, but it still exists, so its entry stays.
        if (c.removeFile)
            QFile::remove(scriptPath("Broken"));
        else
            writeAll(scriptPath("Broken"), readAll(scriptPath("Broken")).left(5));
        pane();
        messages().clear();
        scripts().setCurrentRow(0);
        dlg().EditScript();
        EXPECT_FALSE(dlg().IsScriptOpen());
        ASSERT_EQ(messages().requests().size(), 1);
        EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
        EXPECT_EQ(listed().contains("Broken"), c.listedAfter);
        EXPECT_EQ(indexNames().contains("Broken"), c.listedAfter);
        closePane();
    }
}

TEST_F(PaneTest, ATrashThatFailsKeepsTheScriptWhileItsFileIsThere) {
    saveScripts({{"Stays", "TEXT \"x\"\r\n"}});
    scripts().setCurrentRow(0);
    {
        // The block keeps the lock to the delete alone, so it ends before the checks. If the
        // folder could still be written, the expected failure would not arise, so the test stops
        // there.
        UnwritableFolder locked(scriptsDir());
        ASSERT_TRUE(locked.Holds()) << "the folder cannot be made unwritable here";
        dlg().DeleteScript();
    }
    ASSERT_EQ(messageIds(), (QList<int>{12267, 13040}));
    EXPECT_TRUE(messages().requests()[1].text.startsWith(
        "Failed to send custom report script to the recycle bin.\n"));
    EXPECT_FALSE(messages().requests()[1].text.endsWith(": 0"));
    EXPECT_EQ(listed(), QStringList{"Stays"});
    EXPECT_EQ(indexNames(), QStringList{"Stays"});
    EXPECT_TRUE(QFileInfo::exists(scriptPath("Stays")));
}

TEST_F(PaneTest, DeleteOfTheLastEntrySelectsTheNewLast) {
    saveScripts({{"One", "EOL\r\n"}, {"Two", "EOL\r\n"}});
    scripts().setCurrentRow(1);
    dlg().DeleteScript();
    EXPECT_EQ(listed(), QStringList{"One"});
    // Row 1 no longer exists, so the selection moves back to row 0 instead of being lost.
    EXPECT_EQ(scripts().currentRow(), 0);
    EXPECT_FALSE(QFileInfo::exists(scriptPath("Two")));
}

TEST_F(PaneTest, ASaveThatCannotWriteKeepsTheScriptModifiedAndTheOldFile) {
    saveScripts({{"Kept", "TEXT \"first\"\r\n"}});
    const QByteArray before = readAll(scriptPath("Kept"));
    scripts().setCurrentRow(0);
    dlg().EditScript();
    ASSERT_TRUE(dlg().IsScriptOpen());
    EXPECT_FALSE(dlg().IsScriptModified());
    dlg().InsertSpacer();
    ASSERT_TRUE(dlg().IsScriptModified());
    {
        UnwritableFolder locked(scriptsDir());
        ASSERT_TRUE(locked.Holds()) << "the folder cannot be made unwritable here";
        dlg().SaveScript();
    }
    EXPECT_TRUE(dlg().IsScriptModified());
    EXPECT_TRUE(button("saveScript").isEnabled());
    EXPECT_EQ(button("closeScript").text(), QStringLiteral("Cancel Changes"));
    // Comparing the bytes shows that a failed save neither cuts short nor partly replaces the old
    // file.
    EXPECT_EQ(readAll(scriptPath("Kept")), before);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
}

TEST_F(PaneTest, ChangedDatesKeepTheStartBeforeTheEnd) {
    app().SetNumberSetting(QStringLiteral("CustomReports"), QStringLiteral("AllEntries"), 0);
    auto* start = dlg().findChild<QDateEdit*>(QStringLiteral("startDate"));
    auto* end = dlg().findChild<QDateEdit*>(QStringLiteral("endDate"));
    end->setDate(QDate(2026, 3, 10));
    // The date set last wins and the other follows. A start on the 20th pulls the end from the
    // 10th to the 20th, then an end on the 1st pulls the start back to the 1st. Equal dates are
    // allowed.
    start->setDate(QDate(2026, 3, 20));
    EXPECT_EQ(end->date(), QDate(2026, 3, 20));
    end->setDate(QDate(2026, 3, 1));
    EXPECT_EQ(start->date(), QDate(2026, 3, 1));
}

TEST_F(PaneTest, AStoredEndBeforeTheStartLoadsAsTheDayAfterTheStart) {
    // Stored before the test first uses the dialog, so that the dialog loads them. The start is
    // kept and the end becomes 10 + 1 = 11 May, whereas an edit makes both dates equal.
    app().SetDateSetting(QStringLiteral("CustomReports"), QStringLiteral("StartDate"), QDate(2026, 5, 10));
    app().SetDateSetting(QStringLiteral("CustomReports"), QStringLiteral("EndDate"), QDate(2026, 5, 1));
    EXPECT_EQ(dlg().findChild<QDateEdit*>(QStringLiteral("startDate"))->date(), QDate(2026, 5, 10));
    EXPECT_EQ(dlg().findChild<QDateEdit*>(QStringLiteral("endDate"))->date(), QDate(2026, 5, 11));
}

TEST_F(PaneTest, CancelReturnsToTheRangeAppliedLastAndTheRangeIsKeptWhenThePaneGoes) {
    app().SetNumberSetting(QStringLiteral("CustomReports"), QStringLiteral("AllEntries"), 0);
    newScript(QStringLiteral("Dates"));
    auto* start = dlg().findChild<QDateEdit*>(QStringLiteral("startDate"));
    auto* end = dlg().findChild<QDateEdit*>(QStringLiteral("endDate"));
    start->setDate(QDate(2026, 1, 1));
    end->setDate(QDate(2026, 1, 31));
    EXPECT_TRUE(button("applyDates").isEnabled());
    button("applyDates").click();
    EXPECT_FALSE(button("applyDates").isEnabled());
    // This second range is never applied, so cancelling must bring back 1 to 31 January, the range
    // of the last click on applyDates.
    end->setDate(QDate(2026, 6, 30));
    start->setDate(QDate(2026, 2, 1));
    button("cancelDates").click();
    EXPECT_EQ(start->date(), QDate(2026, 1, 1));
    EXPECT_EQ(end->date(), QDate(2026, 1, 31));

    dlg().findChild<QCheckBox*>(QStringLiteral("allEntries"))->click();
    dlg().SetScaleView(false);
    closePane();
    const QString section = QStringLiteral("CustomReports");
    // The defaults, an invalid date and -1, differ from the expected values, so a setting that was
    // not written fails the check.
    EXPECT_EQ(app().GetDateSetting(section, QStringLiteral("StartDate"), QDate()), QDate(2026, 1, 1));
    EXPECT_EQ(app().GetDateSetting(section, QStringLiteral("EndDate"), QDate()), QDate(2026, 1, 31));
    EXPECT_EQ(app().GetNumberSetting(section, QStringLiteral("AllEntries"), -1), 1);
    EXPECT_EQ(app().GetNumberSetting(section, QStringLiteral("ScaleView"), -1), 0);
}
