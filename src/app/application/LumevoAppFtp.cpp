#include "FtpClient.h"
#include "LumevoApp.h"

bool CLumevoApp::ConnectToFtpServer(CFtpClient& ftp, const QString& host, const QString& user,
                                    const QString& password, QString& error) {
    // Port, time-out and the like stay as the caller set them.
    ftp.SetHostname(host);
    ftp.SetUsername(user);
    ftp.SetPassword(password);
    if (ftp.Connect()) return true;
    error = ftp.LastErrorText();
    return false;
}
