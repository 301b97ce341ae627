/*
 * Checks in which folder the program's real file dialogs open. Each call blocks until its dialog
 * closes, so whenDialogOpens is called first to queue a step that notes the folder and name, then
 * picks a file or cancels. One CUiFileDialog serves the whole test, because the folder last used
 * is carried from call to call, and the order of the calls matters.
 */
#include "TestEnvironment.h"
#include "UiFileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <string>

namespace {
// Where the real dialog opened and the name it proposed.
struct Opened {
    std::string folder;
    std::string name;
};

// Notes where the dialog that runs next opened; picks the file when one is given, else cancels.
void whenDialogOpens(Opened& opened, const QString& pick = QString()) {
    // The zero timer fires in the dialog's own event loop, once it is running. opened is held by
    // reference and must outlive the dialog; pick is copied.
    QTimer::singleShot(0, [&opened, pick] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        opened.folder = QDir::cleanPath(dialog->directory().absolutePath()).toStdString();
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            opened.name = edit->text().toStdString();
        if (pick.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(pick);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}
} // namespace

using FileDialogStartTest = AppTest;

TEST_F(FileDialogStartTest, DialogsStartInTheDataFolderThenInTheFolderLastUsed) {
    const std::string data = QDir::cleanPath(app().GetWorkingFolder()).toStdString();
    const QString other = QDir(tempDir()).filePath(QStringLiteral("exports"));
    ASSERT_TRUE(QDir().mkpath(other));
    const QString picked = QDir(other).filePath(QStringLiteral("list.txt"));
    QFile file(picked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString elsewhere = QDir(tempDir()).filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));

    CUiFileDialog dialogs;
    const QString filter = QStringLiteral("Text Files (*.txt)");
    Opened opened;
    whenDialogOpens(opened);
    EXPECT_TRUE(dialogs.getSaveFileName(QStringLiteral("Save As"), QStringLiteral("Home Talks.zvd"), filter)
                    .isEmpty());
    EXPECT_EQ(opened.folder, data);
    EXPECT_EQ(opened.name, "Home Talks.zvd");

    whenDialogOpens(opened, picked);
    EXPECT_EQ(dialogs.getOpenFileName(QStringLiteral("Open"), QString(), filter).toStdString(),
              picked.toStdString());
    // This dialog still opened in the data folder; the file picked in it only affects the later
    // ones.
    EXPECT_EQ(opened.folder, data);

    // A cancelled dialog leaves the folder last used as it was.
    for (int round = 0; round < 2; ++round) {
        whenDialogOpens(opened);
        // The folder was set by an open dialog and is used by a save dialog, so both kinds share
        // it.
        EXPECT_TRUE(dialogs.getSaveFileName(QStringLiteral("Export"), QString(), filter).isEmpty());
        EXPECT_EQ(opened.folder, QDir::cleanPath(other).toStdString()) << round;
    }

    // A folder the caller names is where the dialog opens.
    whenDialogOpens(opened);
    // The named folder wins over "exports", the folder last used.
    EXPECT_TRUE(dialogs.getOpenFileName(QStringLiteral("Open"), elsewhere, filter).isEmpty());
    EXPECT_EQ(opened.folder, QDir::cleanPath(elsewhere).toStdString());
}
