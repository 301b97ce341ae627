/*
 * Checks the download dialog: how it formats sizes, times and rates, and how a whole download run
 * ends. Each run gives the dialog an address on a local test server and a target file, then calls
 * exec, which returns when the dialog closes. The result code, the target file, the message boxes
 * recorded by the test environment and the requests seen by the server together tell what
 * happened. Anything that has to act during the run, such as a cancel or an answer, is set up
 * before exec.
 */
#include "HTTPDownloadDlg.h"
#include "HttpTestServer.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

TEST(HTTPDownloadDlgFormat, BytesTimeAndRateReadAsTheUserExpects) {
    // The limits are the point of these rows: 1023 is still bytes and 1024 becomes KB. 120 seconds
    // drops the seconds part, while 125 keeps it. The rate of 524.288 is 5242880 bytes over 10000
    // milliseconds, shown without decimals. A rate of 0.5 is below one KB and shows as 0.5 * 1024
    // = 512 bytes.
    struct Case {
        const char* name;
        QString shown;
        QString expected;
    } cases[] = {
        {"1023 bytes", CHTTPDownloadDlg::FormatBytes(1023), QStringLiteral("1023 Bytes")},
        {"1024 bytes", CHTTPDownloadDlg::FormatBytes(1024), QStringLiteral("1.0 KB")},
        {"one megabyte", CHTTPDownloadDlg::FormatBytes(1048576), QStringLiteral("1.00 MB")},
        {"59 seconds", CHTTPDownloadDlg::FormatTimeLeft(59, 10, 1023),
         QStringLiteral("59 sec (10 Bytes of 1023 Bytes copied)")},
        {"120 seconds", CHTTPDownloadDlg::FormatTimeLeft(120, 1024, 1048576),
         QStringLiteral("2 min (1.0 KB of 1.00 MB copied)")},
        {"125 seconds", CHTTPDownloadDlg::FormatTimeLeft(125, 0, 0),
         QStringLiteral("2 min 5 sec (0 Bytes of 0 Bytes copied)")},
        {"5 MB in 10 s", CHTTPDownloadDlg::FormatTransferRate(524.288), QStringLiteral("524 KB/Sec")},
        {"below 10", CHTTPDownloadDlg::FormatTransferRate(2.5), QStringLiteral("2.50 KB/Sec")},
        {"half a byte per ms", CHTTPDownloadDlg::FormatTransferRate(0.5), QStringLiteral("512 Bytes/Sec")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.shown, c.expected);
    }
}

// Serves one file from a folder of its own. The target has the same file name but lies one level
// higher, so the download cannot overwrite its source.
class HTTPDownloadDlgTest : public TessaryTest {
protected:
    void SetUp() override {
        // The base class is set up first, before tempDir() is used for the served folder and the
        // target.
        TessaryTest::SetUp();
        m_root = QDir(tempDir()).filePath(QStringLiteral("served"));
        ASSERT_TRUE(QDir().mkpath(m_root));
        m_content = QByteArray(60000, 'd');
        writeAll(QDir(m_root).filePath(QStringLiteral("setup.exe")), m_content);
        m_target = QDir(tempDir()).filePath(QStringLiteral("setup.exe"));
        QString message;
        ASSERT_TRUE(m_server.start(m_root, tempDir(), false, message)) << message.toStdString();
    }

    QString m_root;
    QString m_target;
    QByteArray m_content;
    HttpTestServer m_server;
};

// Without a length in the answer the dialog shows no transfer rate, but the download still counts
// as complete when the data ends.
TEST_F(HTTPDownloadDlgTest, ADownloadWithoutLengthStillEndsWithOk) {
    CHTTPDownloadDlg dialog;
    dialog.SetURLToDownload(m_server.url(QStringLiteral("/nolength/setup.exe")));
    dialog.SetFileToDownloadInto(m_target);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(readAll(m_target), m_content);
    // Just the file name and the host are shown, without the port or the path of the address.
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("fileLine"))->text(),
              QStringLiteral("setup.exe from 127.0.0.1"));
    EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("transferRate"))->text().isEmpty());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("File Download"));
    EXPECT_TRUE(messages().requests().isEmpty());
}

TEST_F(HTTPDownloadDlgTest, AnErrorIsShownOnceAtTheEnd) {
    CHTTPDownloadDlg dialog;
    dialog.SetURLToDownload(m_server.url(QStringLiteral("/status/500")));
    dialog.SetFileToDownloadInto(m_target);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    // Exactly one message: the error must not be reported a second time while the dialog closes.
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].text,
              QStringLiteral("Failed to receive a valid HTTP response from the server, Response Code:500"));
    EXPECT_FALSE(QFile::exists(m_target));
}

TEST_F(HTTPDownloadDlgTest, CancelAbortsQuietlyAndWaitsForTheTransfer) {
    CHTTPDownloadDlg dialog;
    dialog.SetURLToDownload(m_server.url(QStringLiteral("/slow/setup.exe")));
    dialog.SetFileToDownloadInto(m_target);
    auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("cancel"));
    QString statusAfterCancel;
    // The timer fires inside the event loop of exec, 300 ms into the slow transfer. The click does
    // not close the dialog at once: the button is disabled and the dialog stays visible until the
    // transfer has ended.
    QTimer::singleShot(300, &dialog, [&] {
        cancel->click();
        // The text is copied here, because this is the moment right after the click and the label
        // may change before exec returns.
        statusAfterCancel = dialog.findChild<QLabel*>(QStringLiteral("status"))->text();
        EXPECT_FALSE(cancel->isEnabled());
        EXPECT_TRUE(dialog.isVisible());
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(statusAfterCancel, QStringLiteral("Aborting transfer"));
    // A cancel by the user is not an error, so no message appears, and the partly loaded target is
    // gone.
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_FALSE(QFile::exists(m_target));
}

TEST_F(HTTPDownloadDlgTest, ARefusedOverwriteEndsBeforeAnyRequest) {
    writeAll(m_target, "kept");
    // The answer is queued before exec, as the question about the existing file comes up while
    // exec runs.
    messages().pushAnswer(IDNO);
    CHTTPDownloadDlg dialog;
    dialog.SetURLToDownload(m_server.url(QStringLiteral("/setup.exe")));
    dialog.SetFileToDownloadInto(m_target);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].stringId, 1474);
    // The server saw no request, so the question is asked before the network is used, and the
    // existing file keeps its contents.
    EXPECT_TRUE(m_server.requests().isEmpty());
    EXPECT_EQ(readAll(m_target), QByteArray("kept"));
}

TEST_F(HTTPDownloadDlgTest, ARefusedLoginAsksThroughTheLoginPrompt) {
    int asked = 0;
    CHTTPDownloadDlg dialog;
    dialog.SetURLToDownload(m_server.url(QStringLiteral("/auth/setup.exe")));
    dialog.SetFileToDownloadInto(m_target);
    // The dialog calls this when the server refuses access. The user and password are handed back
    // through the references, and true means try again with them.
    dialog.SetLoginPrompt([&](QWidget*, bool proxy, QString& user, QString& password) {
        ++asked;
        EXPECT_FALSE(proxy);
        user = QStringLiteral("tester");
        password = QStringLiteral("secret");
        return true;
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // One question is enough: the second attempt carries the login and succeeds.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(readAll(m_target), m_content);
}
