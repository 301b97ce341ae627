/*
 * Runs one download on a worker thread while the dialog's thread keeps the window responsive.
 * exec() settles the overwrite question, starts the worker and enters the modal loop; the engine's
 * notifications then arrive on the worker and reach the widgets as calls queued to the dialog's
 * thread. The last call the worker queues is OnFinished(), which joins the thread and only then
 * reads the error text and picks the result. Until that point Cancel and the close box merely
 * raise the abort flag, because the worker is still using this object. The login prompt is the one
 * notification that makes the worker wait for an answer.
 */
#include "HTTPDownloadDlg.h"

#include "LumevoApp.h"
#include "Services.h"
#include "StringTable.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString text(const char* pattern, std::initializer_list<CTextInsert> inserts) {
    return CStringTable::Format(QString::fromUtf8(pattern), inserts);
}

// The login asked for after the server or the proxy refused one.
bool askForLogin(QWidget* parent, bool proxy, QString& user, QString& password) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("LoginDlg"));
    dialog.setWindowTitle(proxy ? QStringLiteral("Proxy Login") : QStringLiteral("Server Login"));
    auto* form = new QFormLayout(&dialog);
    auto* userEdit = new QLineEdit(user, &dialog);
    userEdit->setObjectName(QStringLiteral("userName"));
    auto* passwordEdit = new QLineEdit(&dialog);
    passwordEdit->setObjectName(QStringLiteral("password"));
    passwordEdit->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("User name:"), userEdit);
    form->addRow(QStringLiteral("Password:"), passwordEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Cancel leaves the caller's user name and password as they were; they are overwritten only
    // after OK.
    if (dialog.exec() != QDialog::Accepted) return false;
    user = userEdit->text();
    password = passwordEdit->text();
    return true;
}
} // namespace

CHTTPDownloadDlg::CHTTPDownloadDlg(QWidget* parent) : QDialog(parent), m_loginPrompt(&askForLogin) {
    setObjectName(QStringLiteral("HTTPDownloadDlg"));
    setWindowTitle(QStringLiteral("File Download"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_fileLine = new QLabel(this);
    m_fileLine->setObjectName(QStringLiteral("fileLine"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setTextVisible(false);
    m_timeLeft = new QLabel(this);
    m_timeLeft->setObjectName(QStringLiteral("timeLeft"));
    m_transferRate = new QLabel(this);
    m_transferRate->setObjectName(QStringLiteral("transferRate"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    // Cancel goes through the overridden reject(), so during a transfer it requests an abort
    // instead of closing the window.
    connect(m_cancel, &QPushButton::clicked, this, &CHTTPDownloadDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fileLine);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Estimated time left:"), this), 0, 0);
    grid->addWidget(m_timeLeft, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Transfer rate:"), this), 1, 0);
    grid->addWidget(m_transferRate, 1, 1);
    layout->addLayout(grid);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    setMinimumWidth(400);
}

CHTTPDownloadDlg::~CHTTPDownloadDlg() {
    // Never reached with a transfer running; an abort makes sure of it.
    Abort();
    // The join has to come before the members are destroyed: the worker uses them, and destroying
    // a std::thread that is still joinable terminates the program.
    WaitForWorker();
}

// Clears what an earlier run left behind, then starts the worker before the modal loop. This order
// works because the worker's calls are queued: even a download that fails at once cannot deliver
// OnFinished() until QDialog::exec() processes events.
int CHTTPDownloadDlg::exec() {
    m_sError.clear();
    m_nLastPercent = -1;
    m_nLastBytes = 0;
    m_bSafeToClose = false;

    const QString target = GetFileToDownloadInto();
    // Only a download from position 0 replaces the file, so a resumed one is not asked about. Any
    // answer but Yes ends here, before the worker starts and with the file untouched.
    if (!target.isEmpty() && QFileInfo::exists(target) && GetStartPos() == 0 && GetPromptFileOverwrite()) {
        const QString question =
            AfxGetApp() ? AfxGetApp()->FormatString(1474, {QDir::toNativeSeparators(target)})
                        : CStringTable::Format(CStringTable().Load(1474), {QDir::toNativeSeparators(target)});
        if (CServices::message(question, MsgIcon::Question, MsgButtons::YesNo, 1474) != IDYES)
            return Rejected;
    }

    // Parsed here for the file and server line and to refuse an unusable address early; Transfer()
    // parses the address again for the request itself.
    const QUrl url = ParseAddress(GetURLToDownload());
    if (!url.isValid()) return Rejected;
    const QString path = url.path();
    // The name is what follows the last slash: "/files/setup.exe" gives "setup.exe". A bare "/" or
    // an empty path is shown as it is.
    m_sFilename = path.size() < 2 ? path : path.section(QLatin1Char('/'), -1);
    m_fileLine->setText(text("%1 from %2", {m_sFilename, url.host()}));

    if (!Start()) return Rejected;
    return QDialog::exec();
}

// False means that the system could not create a thread; no OnFinished() will come then, so exec()
// must not enter the modal loop.
bool CHTTPDownloadDlg::Start() {
    try {
        m_worker = std::make_unique<std::thread>([this] {
            Download();
            Post([this] { OnFinished(); });
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

// Queued calls run in the order they were posted, so OnFinished() comes after the worker's last
// status and progress updates. Lambdas passed here must capture values, since the worker's locals
// may be gone when they run.
void CHTTPDownloadDlg::Post(std::function<void()> f) {
    QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}

// Can be called repeatedly: once the worker has been joined and released, a further call does
// nothing.
void CHTTPDownloadDlg::WaitForWorker() {
    if (m_worker && m_worker->joinable()) m_worker->join();
    m_worker.reset();
}

// Runs on the dialog's thread as the worker's final act, so the join is short. Reading m_sError
// after the join needs no lock. The abort is tested before the error, which keeps a cancelled
// download silent even if an error text was recorded on the way.
void CHTTPDownloadDlg::OnFinished() {
    m_bSafeToClose = true;
    WaitForWorker();
    if (IsAborted()) {
        done(Rejected);
    } else if (m_sError.isEmpty()) {
        done(Accepted);
    } else {
        CServices::message(m_sError, MsgIcon::None);
        done(Rejected);
    }
}

// Also reached by the Escape key, which QDialog turns into reject(). During a transfer it only
// sets the abort flag; the window closes later, when OnFinished() calls done().
void CHTTPDownloadDlg::reject() {
    if (m_bSafeToClose) {
        QDialog::reject();
        return;
    }
    // The dialog stays until the worker has wound up.
    Abort();
    m_cancel->setEnabled(false);
    m_status->setText(QString::fromUtf8(kAbortingTransfer));
}

// Ignoring the event keeps the window open; closing it then counts as pressing Cancel.
void CHTTPDownloadDlg::closeEvent(QCloseEvent* event) {
    if (m_bSafeToClose) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
    reject();
}

void CHTTPDownloadDlg::OnStatusCallback(CHttpClient::Event event, const QString& detail) {
    const char* pattern = nullptr;
    switch (event) {
    case CHttpClient::Event::ResolvingName:
        pattern = "Resolving name: %1";
        break;
    case CHttpClient::Event::NameResolved:
        pattern = "Resolved name to %1";
        break;
    case CHttpClient::Event::ConnectingToServer:
        pattern = "Connecting to %1";
        break;
    case CHttpClient::Event::ConnectedToServer:
        pattern = "Connected to %1";
        break;
    case CHttpClient::Event::Redirect:
        pattern = "Redirecting to %1";
        break;
    }
    OnStatusText(text(pattern, {detail}));
}

// Called on the worker, so the text is only stored here; OnFinished() shows it once the worker has
// ended.
void CHTTPDownloadDlg::OnError(const QString& errorText) {
    m_sError = errorText;
}

void CHTTPDownloadDlg::OnHttpError(const QString& errorText) {
    m_sError = errorText;
}

// The worker blocks until the prompt has been answered on the dialog's thread. That makes
// capturing locals by reference valid and lets the new login be stored without a lock, as
// Transfer() reads it only after this returns. It must not be called on the dialog's own thread,
// where the blocking call would deadlock.
bool CHTTPDownloadDlg::OnAuthenticationFailed(bool proxy, int* resultCode) {
    bool retry = false;
    QMetaObject::invokeMethod(
        this,
        [&] {
            QString user = proxy ? QString() : GetUserName();
            QString password;
            if (m_loginPrompt && m_loginPrompt(this, proxy, user, password)) {
                if (proxy)
                    SetProxyLogin(user, password);
                else
                    SetLogin(user, password);
                retry = true;
            }
        },
        Qt::BlockingQueuedConnection);
    // Giving up counts as a cancel, so OnFinished() ends without a message. The result code of 0
    // likewise keeps the engine from reporting an error.
    if (!retry) Abort();
    if (resultCode) *resultCode = 0;
    return retry;
}

void CHTTPDownloadDlg::OnStatusText(const QString& statusText) {
    Post([this, statusText] { m_status->setText(statusText); });
}

void CHTTPDownloadDlg::OnContentLength(quint64) {
    Post([this] { m_progress->setRange(0, 100); });
}

// Runs on the worker for each block of data and posts only what changed or is due, so that fast
// transfers don't flood the dialog's event queue. The clocks and last values belong to the worker
// while it runs.
void CHTTPDownloadDlg::OnProgress(quint64 bytesReceived, bool totalKnown, quint64 total) {
    if (m_nLastPercent == -1) {
        m_startTime.start();
        m_lastUpdate.start();
    }
    const quint64 start = GetStartPos();
    if (totalKnown && total != 0) {
        // Bytes kept from an earlier download count as done: start 500, 250 received and a total
        // of 1000 give 75. The division rounds down, so 100 appears only when everything has
        // arrived.
        const int percent = static_cast<int>((start + bytesReceived) * 100 / total);
        if (percent != m_nLastPercent) {
            m_nLastPercent = percent;
            Post([this, percent] { SetPercent(percent); });
        }
    }
    const qint64 elapsed = m_lastUpdate.elapsed();
    if (elapsed >= 1001) {
        // The rate covers only the time since the last update: 512000 bytes in 1250 ms are 409.6
        // bytes per ms. The threshold above also rules out a division by zero.
        const double rate = static_cast<double>(bytesReceived - m_nLastBytes) / static_cast<double>(elapsed);
        Post([this, rate] { SetTransferRate(rate); });
        m_lastUpdate.start();
        m_nLastBytes = bytesReceived;
        // The numbers are unsigned, so a total below the bytes already present would turn the
        // remainder into a huge value; this test prevents that.
        if (totalKnown && bytesReceived != 0 && total >= start + bytesReceived) {
            // The estimate uses the average since the clock started, which is steadier than the
            // latest rate, and leaves out the resumed bytes. With 1000000 bytes in 10000 ms, each
            // byte takes 0.01 ms, so 2000000 remaining bytes give 20 seconds.
            const double msPerByte =
                static_cast<double>(m_startTime.elapsed()) / static_cast<double>(bytesReceived);
            const auto seconds =
                static_cast<quint64>(msPerByte * static_cast<double>(total - start - bytesReceived) / 1000.0);
            const quint64 copied = start + bytesReceived;
            Post([this, seconds, copied, total] { SetTimeLeft(seconds, copied, total); });
        }
    }
}

void CHTTPDownloadDlg::SetPercent(int percent) {
    m_progress->setValue(percent);
    setWindowTitle(text("%1% of %2 Completed", {percent, m_sFilename}));
}

void CHTTPDownloadDlg::SetTimeLeft(quint64 seconds, quint64 bytesCopied, quint64 total) {
    m_timeLeft->setText(FormatTimeLeft(seconds, bytesCopied, total));
}

void CHTTPDownloadDlg::SetTransferRate(double bytesPerMs) {
    m_transferRate->setText(FormatTransferRate(bytesPerMs));
}

QString CHTTPDownloadDlg::FormatBytes(quint64 bytes) {
    if (bytes < 1024) return text("%1 Bytes", {bytes});
    if (bytes >= 1048576)
        return text("%1 MB", {QString::asprintf("%0.2f", static_cast<double>(bytes) / 1048576.0)});
    return text("%1 KB", {QString::asprintf("%0.1f", static_cast<double>(bytes) / 1024.0)});
}

// Seconds are left out for full minutes: 45 gives "45 sec", 120 gives "2 min" and 90 gives "1 min
// 30 sec". There is no hour step, so 7200 gives "120 min".
QString CHTTPDownloadDlg::FormatTimeLeft(quint64 seconds, quint64 bytesCopied, quint64 total) {
    QString time;
    if (seconds < 60)
        time = text("%1 sec", {seconds});
    else if (seconds % 60 == 0)
        time = text("%1 min", {seconds / 60});
    else
        time = text("%1 min %2 sec", {seconds / 60, seconds % 60});
    return text("%1 (%2 copied)", {time, text("%1 of %2", {FormatBytes(bytesCopied), FormatBytes(total)})});
}

QString CHTTPDownloadDlg::FormatTransferRate(double bytesPerMs) {
    if (bytesPerMs >= 1.0)
        return text("%1 KB/Sec", {QString::asprintf(bytesPerMs < 10.0 ? "%0.2f" : "%0.0f", bytesPerMs)});
    return text("%1 Bytes/Sec", {QString::asprintf("%0.0f", bytesPerMs * 1024.0)});
}
