#include "LumevoApp.h"
#include "PreferencesSection.h"
#include "Services.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>
#include <cerrno>
#include <cstring>

namespace {
const QString kDownloadHelp = QStringLiteral("DownloadHelpDocumentation");
constexpr int kNotOpened = 330100;

// True when path (an existing file or folder) lies inside folder, after links
// and ".." are resolved.
bool isInside(const QString& path, const QString& folder) {
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalPath = QFileInfo(path).canonicalFilePath();
    if (canonicalFolder.isEmpty() || canonicalPath.isEmpty()) return false;
    return canonicalPath == canonicalFolder ||
           canonicalPath.startsWith(canonicalFolder.endsWith(QLatin1Char('/'))
                                        ? canonicalFolder
                                        : canonicalFolder + QLatin1Char('/'));
}

// A text with a scheme of two or more letters is an address; "C:\..." is a path.
bool looksLikeAddress(const QString& text) {
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 2) return false;
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = text[i];
        if (!(c.isLetterOrNumber() || c == QLatin1Char('+') || c == QLatin1Char('-') ||
              c == QLatin1Char('.')))
            return false;
    }
    return text[0].isLetter();
}
} // namespace

QString CLumevoApp::GetOnlineHelpAddress() const {
    // The maker's site is configurable; the default is a placeholder, never a guessed address.
    QString address = GetStringSetting(kPreferences, QStringLiteral("OnlineHelpAddress"),
                                       QStringLiteral("https://tessary.example/help-zvq/"));
    if (!address.endsWith(QLatin1Char('/'))) address += QLatin1Char('/');
    return address;
}

QString CLumevoApp::GetLocalHelpFolder() const {
    return QDir(GetProgramFolder()).filePath(QStringLiteral("help"));
}

void CLumevoApp::ShowHelpTopic(const QString& topic) {
    // "page.html#anchor": the anchor is no part of the page's name, and goes to
    // the address as its fragment.
    const qsizetype hash = topic.indexOf(QLatin1Char('#'));
    // Topic names are plain page names; nothing in them may lead elsewhere.
    QString page = QFileInfo(topic.left(hash)).fileName();
    if (page.isEmpty()) return;
    QUrl url;
    if (GetDownloadHelpDocumentation()) {
        // The installed pages are named ".htm".
        if (page.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive)) page.chop(1);
        url = QUrl::fromLocalFile(QDir(GetLocalHelpFolder()).filePath(page));
    } else {
        url = QUrl(GetOnlineHelpAddress());
        url.setPath(url.path() + page);
    }
    if (hash >= 0) url.setFragment(topic.mid(hash + 1));
    OpenOrSayWhere(url);
}

bool CLumevoApp::OpenOrSayWhere(const QUrl& url) {
    if (CServices::launcher().openUrl(url)) return true;
    // Without a browser or viewer the user can still open it by hand.
    const QString where = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
    CServices::message(FormatString(kNotOpened, {where}), MsgIcon::Warning, MsgButtons::Ok, kNotOpened);
    return false;
}

bool CLumevoApp::GetDownloadHelpDocumentation() const {
    const int value = GetNumberSetting(kPreferences, kDownloadHelp, -999);
    if (value != -999) return value != 0;
    return GetMachineSetting(kPreferences, kDownloadHelp) != 0;
}

void CLumevoApp::SetDownloadHelpDocumentation(bool installed) {
    SetNumberSetting(kPreferences, kDownloadHelp, installed ? 1 : 0);
}

bool CLumevoApp::OpenInShell(const QString& pathOrAddress, bool madeByProgram) {
    const QString target = pathOrAddress.trimmed();
    if (target.isEmpty()) return false;

    QUrl url;
    bool trusted = false;
    if (looksLikeAddress(target)) {
        url = QUrl(target, QUrl::StrictMode);
        if (!url.isValid()) return false;
        const QString scheme = url.scheme().toLower();
        trusted = scheme == QStringLiteral("http") || scheme == QStringLiteral("https") ||
                  scheme == QStringLiteral("mailto");
    } else {
        const QFileInfo info(target);
        url = QUrl::fromLocalFile(info.absoluteFilePath());
        trusted = info.exists() &&
                  (madeByProgram || isInside(target, GetWorkingFolder()) ||
                   isInside(target, GetLocalHelpFolder()) || isInside(target, GetCommonDataFolder()));
    }

    if (!trusted) {
        // Links stored in the database or brought in by an import could start anything.
        const QString question =
            QStringLiteral("Tessary did not create this item:\n\n%1\n\nOpening it may start another program. "
                           "Do you want to open it?")
                .arg(target);
        if (CServices::message(question, MsgIcon::Warning, MsgButtons::YesNo) != IDYES) return false;
    }
    return CServices::launcher().openUrl(url);
}

bool CLumevoApp::RunAndWait(const QString& program, const QStringList& parameters) {
    int exitCode = 0;
    return CServices::launcher().runAndWait(program, parameters, &exitCode);
}

void CLumevoApp::ShowWindowsError(DWORD code, int titleId, const QString& first, const QString& second) {
    QString systemText = GetErrorText(code);
    while (!systemText.isEmpty() && systemText.back().isSpace())
        systemText.chop(1);
    const QString content = first.isEmpty() || second.isEmpty()
                                ? FormatString(310, {systemText, QDir::toNativeSeparators(first)})
                                : FormatString(311, {systemText, QDir::toNativeSeparators(first),
                                                     QDir::toNativeSeparators(second)});
    ShowTaskDialog(titleId, content, MsgIcon::Error, true);
}

void CLumevoApp::ShowTaskDialog(int instructionId, const QString& content, MsgIcon icon, bool wide) {
    MessageRequest request;
    request.isTaskDialog = true;
    request.caption = LoadString(57344);
    request.stringId = instructionId;
    request.mainInstruction = LoadString(instructionId);
    request.text = content;
    request.icon = icon;
    request.buttons = MsgButtons::Ok;
    request.footer = LoadString(314);
    request.wide = wide;
    CServices::messageBox().show(request);
}

QString CLumevoApp::GetErrorText(DWORD code) {
    if (code == 0 || code > INT32_MAX) return {};
#if defined(__GLIBC__)
    // The English text, or none for a number the system does not know.
    const char* text = strerrordesc_np(static_cast<int>(code));
    return text ? QString::fromLocal8Bit(text) : QString();
#else
    return QString::fromLocal8Bit(std::strerror(static_cast<int>(code)));
#endif
}

QString CLumevoApp::GetLastErrorText() {
    return GetErrorText(static_cast<DWORD>(errno));
}

void CLumevoApp::ShowLastError() {
    CServices::message(GetLastErrorText(), MsgIcon::Error);
}

void CLumevoApp::FindSiblingProduct() {
    m_strSiblingAppPath.clear();
    // Installed only when its own machine-wide settings name a program that is there.
    QSettings sibling(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Halvering"),
                      QStringLiteral("Halvering"));
    sibling.setFallbacksEnabled(false);
    const QString path = sibling.value(QStringLiteral("AppPath")).toString();
    if (!path.isEmpty() && QFileInfo(path).isFile()) m_strSiblingAppPath = path;
}
