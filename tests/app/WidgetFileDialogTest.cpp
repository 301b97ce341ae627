#include "AppWindowServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

TEST(WidgetFileDialogTest, TheSuffixComesFromTheChosenFilter) {
    const struct {
        const char* filter;
        const char* suffix;
    } cases[] = {
        {"Word Documents (*.DOC)", "DOC"},
        {"Tab Delimited Text (*.TXT;*.CSV)", "TXT"},
        {"Microsoft Access Database (*.ACCDB)", "ACCDB"},
        {"All Files (*.*)", ""},
        {"Everything (*)", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaveDialogSuffix(QString::fromLatin1(c.filter)), QString::fromLatin1(c.suffix)) << c.filter;
}

namespace {
struct SaveAnswer {
    QString path;
    QString question; // the replace question, when one was asked
};

// Types name into the real save dialog and accepts it, answering Yes to a replace question.
SaveAnswer typeIntoSaveDialog(const QString& folder, const QString& name) {
    SaveAnswer answer;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
        // Bound to the dialog: when no question comes, the click must not outlive it
        // and land on a later test's message box.
        QTimer::singleShot(0, dialog, [&answer] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                answer.question = box->text();
                box->button(QMessageBox::Yes)->click();
            }
        });
        QMetaObject::invokeMethod(dialog, "accept");
    });
    WidgetFileDialog service;
    answer.path = service.getSaveFileName(QStringLiteral("Specify Export File"), folder,
                                          QStringLiteral("Word Documents (*.DOC)"));
    return answer;
}
} // namespace

// A name typed without an extension is asked about as the file that will be written.
TEST(WidgetFileDialogTest, ReplacingTheFileWithTheAddedSuffixIsAskedFirst) {
    QTemporaryDir folder;
    QFile existing(QDir(folder.path()).filePath(QStringLiteral("report.DOC")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    const SaveAnswer replaced = typeIntoSaveDialog(folder.path(), QStringLiteral("report"));
    EXPECT_EQ(QFileInfo(replaced.path).fileName(), QStringLiteral("report.DOC"));
    EXPECT_TRUE(replaced.question.contains(QStringLiteral("report.DOC"))) << replaced.question.toStdString();

    const SaveAnswer fresh = typeIntoSaveDialog(folder.path(), QStringLiteral("fresh"));
    EXPECT_EQ(QFileInfo(fresh.path).fileName(), QStringLiteral("fresh.DOC"));
    EXPECT_TRUE(fresh.question.isEmpty());
}
