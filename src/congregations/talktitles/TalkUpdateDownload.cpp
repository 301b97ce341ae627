/*
 * Downloads a file in one blocking call and reports failures to the user. The two handlers run
 * during Perform: the first judges the response and creates the temporary file, the second counts
 * and writes the body. Either stops the transfer by returning false and notes the reason in a
 * local flag. After the transfer the flags are turned into at most one message.
 */
#include "TalkUpdateDownload.h"

#include "HttpClient.h"
#include "LumevoApp.h"
#include "Services.h"
#include "StringTable.h"
#include "UiText.h"
#include "WaitCursor.h"

#include <QFile>
#include <QUrl>

namespace {
constexpr int TooLargeId = 330250;
} // namespace

bool CTalkUpdateDownload::Download(const QString& address, QString& path) {
    WaitCursor wait;
    CHttpRequest request;
    request.url = QUrl(address);
    request.noCache = true;
    request.connectTimeoutSeconds = m_connectSeconds;
    request.stallTimeoutSeconds = m_stallSeconds;

    QFile file;
    int badStatus = 0;
    bool fileFailed = false;
    bool tooLarge = false;
    qint64 received = 0;
    CHttpClient::Handler handler;
    handler.onResponse = [&](const CHttpClient::Response& response) {
        // Integer division keeps the hundreds: 204 gives 2 and goes on, 404 gives 4 and stops.
        if (response.status / 100 != 2) {
            badStatus = response.status;
            return false;
        }
        // Without an announced length this check is skipped and the count in onData sets the
        // limit. Exactly kMaxBytes, 20,971,520 bytes, is still accepted.
        if (response.contentLength && *response.contentLength > kMaxBytes) {
            tooLarge = true;
            return false;
        }
        // Made after the checks above, so a refused response creates no file and leaves path as
        // the caller passed it.
        path = CLumevoApp::MakeTempFilePath();
        file.setFileName(path);
        if (path.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            fileFailed = true;
            return false;
        }
        return true;
    };
    handler.onData = [&](const char* data, qint64 size) {
        // A server that sends no length, or more than it announced, is stopped here.
        received += size;
        // Tested before the write, so the file itself does not grow past the limit.
        if (received > kMaxBytes) {
            tooLarge = true;
            return false;
        }
        if (file.write(data, size) == size) return true;
        fileFailed = true;
        return false;
    };

    CHttpClient client;
    const CHttpClient::Result result = client.Perform(request, handler);
    // Asked before close(), after which it would be false; the fileFailed branch needs it to tell
    // a failed opening from a failed write.
    const bool opened = file.isOpen();
    if (opened) file.close();
    // The handlers' own reasons come before the transfer's result, which could not name them.
    if (badStatus) {
        CServices::message(CStringTable::Format(QStringLiteral("Unable to download the new talk information "
                                                               "file!\nStatus code: %d\n\nContact software "
                                                               "author."),
                                                {badStatus}),
                           MsgIcon::Error);
        return false;
    }
    if (tooLarge) {
        CServices::message(CStringTable::Format(LoadUiString(TooLargeId), {kMaxMegabytes}), MsgIcon::Error);
        return false;
    }
    if (fileFailed) {
        // A temporary file that cannot be made is not reported; one that fails while
        // being written is, with the file's own reason.
        if (opened) CServices::message(file.errorString(), MsgIcon::Error);
        return false;
    }
    if (result != CHttpClient::Result::Completed) {
        CServices::message(client.ErrorText(), MsgIcon::Error);
        return false;
    }
    return true;
}
