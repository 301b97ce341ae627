/*
 * Holds the Google Calendar page's values as one record and sends the request that revokes a
 * calendar token. Read collects the values through CGoogleCalendarSettings, while Save writes them
 * straight to the "Preferences" section; the memo lists change between signed and unsigned numbers
 * on the way. Revoke checks the address, builds the request from it and the token, sends it, and
 * turns the HTTP status into an outcome.
 */
#include "GoogleCalendarPageSettings.h"

#include "GoogleCalendarSettings.h"
#include "HttpClient.h"
#include "LumevoApp.h"
#include "PreferencesSection.h"

#include <QUrl>

namespace {
constexpr int ConnectSeconds = 30;
constexpr int StallSeconds = 60;

// Keeps order and length. A negative number wraps, so -1 becomes 4294967295, and Signed turns that
// back into -1; a list survives the round trip unchanged.
QList<uint> Unsigned(const QList<int>& numbers) {
    QList<uint> result;
    for (int number : numbers)
        result << uint(number);
    return result;
}

QList<int> Signed(const QList<uint>& numbers) {
    QList<int> result;
    for (uint number : numbers)
        result << int(number);
    return result;
}

// An address without a scheme counts as not https.
bool IsHttps(const QUrl& url) {
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}
} // namespace

CGoogleCalendarPageValues CGoogleCalendarPageValues::Read() {
    CGoogleCalendarPageValues values;
    values.calendar = CGoogleCalendarSettings::GetGoogleCalendar();
    values.sync = CGoogleCalendarSettings::GetGoogleCalendarSync();
    values.privateSensitivity = CGoogleCalendarSettings::GetGooglePrivateSensitivity();
    values.homeReminder = CGoogleCalendarSettings::GetGoogleSetHomeReminder();
    values.awayReminder = CGoogleCalendarSettings::GetGoogleSetAwayReminder();
    values.homeReminderIndex = CGoogleCalendarSettings::GetGoogleReminderHomeMins();
    values.awayReminderIndex = CGoogleCalendarSettings::GetGoogleReminderAwayMins();
    values.speakerPhone = CGoogleCalendarSettings::GetGoogleSpeakerPhoneIndex();
    values.coordinatorPhone = CGoogleCalendarSettings::GetGoogleCoordinatorPhoneIndex();
    values.congregationPhone = CGoogleCalendarSettings::GetGoogleCongregationPhoneIndex();
    values.includeMemo = CGoogleCalendarSettings::GetGoogleIncludeMemoForWhere();
    // ReadMemoLists fills lists of int, so they are read into locals and converted for the record.
    QList<int> order;
    QList<int> visible;
    CGoogleCalendarSettings::ReadMemoLists(order, visible);
    values.memoOrder = Unsigned(order);
    values.memoVisible = Unsigned(visible);
    return values;
}

void CGoogleCalendarPageValues::Save(CLumevoApp& app, const QString* calendarId) const {
    app.SetStringSetting(kPreferences, QStringLiteral("GoogleCalendar"), calendar);
    // A null pointer leaves the stored ID as it is, whereas a pointer to an empty string
    // overwrites it.
    if (calendarId) app.SetStringSetting(kPreferences, QStringLiteral("GoogleCalendarID"), *calendarId);
    app.SetNumberSetting(kPreferences, QStringLiteral("GoogleCalendarSync"), sync);
    app.SetNumberSetting(kPreferences, QStringLiteral("GoogleReminderHomeMins"), homeReminderIndex);
    app.SetNumberSetting(kPreferences, QStringLiteral("GoogleReminderAwayMins"), awayReminderIndex);
    app.SetNumberSetting(kPreferences, QStringLiteral("GoogleSetHomeReminder"), homeReminder);
    app.SetNumberSetting(kPreferences, QStringLiteral("GoogleSetAwayReminder"), awayReminder);
    app.SetNumberSetting(kPreferences, QStringLiteral("GooglePrivateSensitivity"), privateSensitivity);
    app.SetNumberSetting(kPreferences, QStringLiteral("GoogleSpeakerPhoneIndex"), speakerPhone);
    app.SetNumberSetting(kPreferences, QStringLiteral("GoogleCoordinatorPhoneIndex"), coordinatorPhone);
    app.SetNumberSetting(kPreferences, QStringLiteral("GoogleCongregationPhoneIndex"), congregationPhone);
    app.WriteNumberListSetting(kPreferences, QStringLiteral("GoogleMemoOrder"), Signed(memoOrder));
    app.WriteNumberListSetting(kPreferences, QStringLiteral("GoogleMemoVisible"), Signed(memoVisible));
    app.SetNumberSetting(kPreferences, QStringLiteral("GoogleIncludeMemoForWhere"), includeMemo);
}

QString CCalendarTokenRevocation::DefaultAddress() {
    // A placeholder: the real service's address is the user's to set.
    return QStringLiteral("https://tessary.example/oauth2/revoke");
}

// A stored value of nothing but spaces is trimmed to an empty string, which Revoke answers with
// NoAddress.
QString CCalendarTokenRevocation::Address(const CLumevoApp& app) {
    return app.GetStringSetting(kPreferences, QStringLiteral("CalendarRevokeAddress"), DefaultAddress())
        .trimmed();
}

// Returns an empty string for an address that is malformed, has no host or is not https; Revoke
// reports that as BadAddress.
QString CCalendarTokenRevocation::BuildRequestAddress(const QString& address, const QString& token) {
    QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !IsHttps(url)) return QString();
    // Encoded, so that a "+", "&" or "#" in the token cannot change the request.
    QString query = url.query(QUrl::FullyEncoded);
    // A query already in the address is kept: "x=1" with the token "a+b" becomes
    // "x=1&token=a%2Bb".
    if (!query.isEmpty()) query += QLatin1Char('&');
    query += QStringLiteral("token=") + QString::fromLatin1(QUrl::toPercentEncoding(token));
    url.setQuery(query, QUrl::StrictMode);
    // A null string removes the fragment together with its "#"; an empty one would leave the "#"
    // behind.
    url.setFragment(QString());
    return url.toString(QUrl::FullyEncoded);
}

CCalendarTokenRevocation::Outcome CCalendarTokenRevocation::Revoke(const QString& address,
                                                                   const QString& token) {
    // Cleared first, so that an early return does not leave the status or error text of an earlier
    // call.
    m_status = 0;
    m_error.clear();
    if (address.isEmpty()) return Outcome::NoAddress;
    const QUrl plain(address);
    // Singles out a valid address with another scheme, such as http, as NotSecure. One with no
    // scheme passes this test and ends as BadAddress below.
    if (plain.isValid() && !plain.scheme().isEmpty() && !IsHttps(plain)) return Outcome::NotSecure;
    const QString target = BuildRequestAddress(address, token);
    if (target.isEmpty()) return Outcome::BadAddress;

    CHttpRequest request;
    request.url = QUrl(target, QUrl::StrictMode);
    request.noCache = true;
    request.caFile = m_caFile;
    request.connectTimeoutSeconds = ConnectSeconds;
    request.stallTimeoutSeconds = StallSeconds;
    CHttpClient client;
    CHttpClient::Handler handler;
    // The reply's body is discarded, since the outcome depends on the status alone.
    handler.onData = [](const char*, qint64) { return true; };
    const CHttpClient::Result result = client.Perform(request, handler);
    if (result == CHttpClient::Result::Failed) {
        m_error = client.ErrorText();
        return Outcome::Failed;
    }
    m_status = client.LastResponse().status;
    // A request that did not fail can still end without a status, which is kept apart from a
    // refusal.
    if (m_status == 0) return Outcome::NoStatus;
    // Only 200 counts as revoked; any other status, even 204, gives Refused.
    return m_status == 200 ? Outcome::Revoked : Outcome::Refused;
}
