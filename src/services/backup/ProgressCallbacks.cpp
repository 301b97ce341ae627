/*
 * Reports long-running work in the status bar through two independent reporters. The archive one
 * turns byte counts into a percentage and a text for each call; the FTP one shows a finished
 * percentage and then lets the event loop run briefly.
 */
#include "ProgressCallbacks.h"

#include "LumevoApp.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <limits>

namespace {
constexpr int kIdleMessage = 57345;
}

int CMyActionCallback::Percent(quint64 done, quint64 total) {
    if (total == 0) return 0;
    // A count that overshoots its total still reads 100. Below that the fraction is cut off: 3 of
    // 8 gives 300 / 8 = 37.
    if (done >= total) return 100;
    // done < total, so done / (total / 100) needs no wider type; exact for small totals.
    if (total <= std::numeric_limits<quint64>::max() / 100) return int(done * 100 / total);
    return int(done / (total / 100));
}

bool CMyActionCallback::Callback(unsigned action, const QString& name, quint64 done, quint64 total) {
    int id = 0;
    // An action with both bits counts as adding; one with neither leaves the text alone.
    if (action & Adding)
        id = 12183;
    else if (action & Extracting)
        id = 12184;
    if (id) m_app.SetStatusBarText(m_app.FormatString(id, {name, Percent(done, total)}));
    return true;
}

void CMyActionCallback::CallbackEnd(unsigned action) {
    if (action & (Extracting | Saving)) m_app.SetProgress(kIdleMessage, -1);
}

CMyFtpTransferZipProgress::CMyFtpTransferZipProgress(QObject* owner, const QString& fileName, bool download)
    : m_owner(owner), m_fileName(fileName), m_download(download) {}

QString CMyFtpTransferZipProgress::Text(int percent) const {
    const CLumevoApp* app = AfxGetApp();
    const int id = m_download ? 5110 : 5089;
    return app ? app->FormatString(id, {m_fileName, percent}) : QString();
}

void CMyFtpTransferZipProgress::PercentDone(int percent) {
    CLumevoApp* app = AfxGetApp();
    // Without a main window the percentage is dropped, yet events are still processed.
    if (app && app->GetMainWindowHost()) {
        app->GetMainWindowHost()->SetStatusPaneText(Text(percent));
        app->GetMainWindowHost()->SetStatusProgress(percent);
    }
    // Input and painting only: no timers or sockets run inside the transfer.
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
}
