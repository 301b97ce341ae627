#pragma once
#include "CongregationsFixture.h"
#include "EditDlg.h"
#include "MFCPropertyPage.h"
#include "MFCPropertySheet.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTimer>
#include <memory>
#include <sqlite3.h>

// A maintenance page hosted in a property sheet beside a second page, so that it
// can be left and entered again, on a new default database.
class MaintPageTest : public DefaultDatabaseTest {
protected:
    void TearDown() override {
        m_sheet.reset();
        DefaultDatabaseTest::TearDown();
    }
    // Shows the sheet, which enters the page.
    void host(CMFCPropertyPage* page) {
        m_sheet = std::make_unique<CMFCPropertySheet>(QStringLiteral("Maintain Databases"));
        m_sheet->AddPage(page);
        m_sheet->AddPage(new CMFCPropertyPage(QStringLiteral("Other")));
        m_sheet->show();
    }
    void leaveAndReturn() {
        ASSERT_TRUE(m_sheet->SetActivePage(1));
        ASSERT_TRUE(m_sheet->SetActivePage(0));
    }
    template <typename T> T* child(const char* name) {
        T* widget = m_sheet->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // The texts of the message boxes shown since the last call.
    QStringList shown() {
        const QStringList texts = MessageTexts(messages());
        messages().clear();
        return texts;
    }
    // Fills in the next edit dialog and presses OK.
    void answerEditDialog(const QString& value, const QString& second = QString()) {
        QTimer::singleShot(0, [value, second] {
            auto* dialog = qobject_cast<CEditDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QLineEdit*>(QStringLiteral("value"))->setText(value);
            dialog->findChild<QLineEdit*>(QStringLiteral("secondValue"))->setText(second);
            dialog->accept();
        });
    }
    // SQL the program would never run, straight to the engine (triggers that make statements fail).
    void rawSql(const char* sql) {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(db().GetHandle(), sql, nullptr, nullptr, &error), SQLITE_OK) << error;
    }
    QString scratchFile(const char* name) const {
        return QDir(tempDir()).filePath(QString::fromLatin1(name));
    }
    // A file in UTF-16 little-endian with its byte-order mark, as the exports write.
    QString writeUtf16File(const char* name, const QString& text) {
        QByteArray bytes("\xFF\xFE");
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        const QString path = scratchFile(name);
        writeAll(path, bytes);
        return path;
    }
    static QString readUtf16File(const QString& path) {
        const QByteArray bytes = readAll(path);
        if (!bytes.startsWith("\xFF\xFE")) return QStringLiteral("<no mark>");
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2);
    }
    // Imports the file through the page's button, answering the replace question.
    void importFile(QWidget* button, const QString& path, bool replace) {
        fileDialogs().pushAnswer(path);
        messages().pushAnswer(replace ? IDYES : IDNO);
        clickButton(button);
    }
    static void clickButton(QWidget* button);

    std::unique_ptr<CMFCPropertySheet> m_sheet;
};

inline void MaintPageTest::clickButton(QWidget* button) {
    ASSERT_TRUE(button->isEnabled());
    QMetaObject::invokeMethod(button, "click");
}
