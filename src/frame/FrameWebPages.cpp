/*
 * Maps a Help command to a web address and passes it to the application to open. Address finds the
 * command's row in a constant table and joins its path to a site read from the settings at each
 * call. Open takes an empty result as "nothing to show", checks the rest as a URL and puts up a
 * message when that fails.
 */
#include "FrameWebPages.h"

#include "CommandIds.h"
#include "FrameStrings.h"
#include "LumevoApp.h"
#include "PreferencesSection.h"
#include "Services.h"

#include <QUrl>

using namespace Cmd;

namespace {
struct Page {
    int id;
    bool remoteSupport; // on the remote-support program's site, else on the maker's
    const char* path;
};
constexpr Page kPages[] = {
    {ID_HELP_CURRENT_NEWS, false, "/feed/"},          {ID_HELP_REPORTABUG, false, "/mantisbt"},
    {ID_HELP_ANYDESK, true, "/en/downloads/windows"}, {ID_HELP_NEWSLETTER, false, "/newsletter-signup/"},
    {ID_HELP_USER_REVIEW, false, "/user-reviews/"},
};
} // namespace

QString CFrameWebPages::Address(const CLumevoApp& app, int commandId) {
    for (const Page& page : kPages) {
        if (page.id != commandId) continue;
        // The sites are settings; the defaults are placeholders, never guessed addresses.
        QString site = page.remoteSupport
                           ? app.GetStringSetting(kPreferences, QStringLiteral("RemoteSupportSite"),
                                                  QStringLiteral("https://remote-support.example"))
                           : app.GetStringSetting(kPreferences, QStringLiteral("WebSite"),
                                                  QStringLiteral("https://tessary.example"));
        site = site.trimmed();
        // Each path in the table starts with a slash, so the site must not end in one: "host//" is
        // cut to "host" and gives "host/feed/". A setting of blanks or slashes alone ends up empty
        // and counts as not set.
        while (site.endsWith(u'/'))
            site.chop(1);
        if (site.isEmpty()) return {};
        return site + QLatin1String(page.path);
    }
    return {};
}

void CFrameWebPages::Open(CLumevoApp& app, int commandId) {
    const QString address = Address(app, commandId);
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A site entered without its scheme parses as a relative address with an empty scheme, so it
    // gets the message too.
    if (address.isEmpty() || !url.isValid() ||
        (scheme != QStringLiteral("https") && scheme != QStringLiteral("http"))) {
        CServices::message(app.LoadString(FrameText::WebAddressUnset), MsgIcon::Information);
        return;
    }
    app.OpenOrSayWhere(url);
}
