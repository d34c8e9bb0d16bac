/*
 * Decides whether a credential may go to a URL, and builds the authentication header for a request
 * that passes that test.
 */
#include "core/device/device_credentials.h"

#include <QUrl>

namespace zappit {

namespace {

// A URL without a host never matches, not even another URL without one. Hosts compare without
// regard to case.
bool sameHost(const QUrl& a, const QUrl& b) {
    return !a.host().isEmpty() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0;
}

} // namespace

bool DeviceCredentials::cookieLastsBeyond(const QDateTime& moment) const {
    return !cookie.isEmpty() && cookieExpiry.isValid() && cookieExpiry > moment;
}

bool DeviceCredentials::mayGoTo(const QString& url, const QString& deviceUrl, const QString& typedUrl,
                                const LocalRule& isLocal) {
    const QUrl target(url);
    const QUrl device(deviceUrl);
    if (!target.isValid() || !device.isValid() || !sameHost(target, device))
        return false;
    // A typed host wins outright. It may be a name, which the literal-address test below would
    // turn down.
    if (!typedUrl.isEmpty() && sameHost(target, QUrl(typedUrl)))
        return true;
    // A host name is trusted only as the user typed it: nothing is looked up to decide.
    const QHostAddress address(target.host());
    // A name such as a .local host parses as a null address and is refused. So is any address when
    // no isLocal is given.
    return !address.isNull() && isLocal && isLocal(address);
}

HttpHeaders DeviceCredentials::headersFor(const QString& url, const QString& deviceUrl,
                                          const QString& typedUrl, const LocalRule& isLocal) const {
    if (empty() || !mayGoTo(url, deviceUrl, typedUrl, isLocal))
        return {};
    // The pre-shared key takes the place of the cookie whenever both are set.
    if (!psk.isEmpty())
        return {{QByteArrayLiteral("X-Auth-PSK"), psk.toUtf8()}};
    return {{QByteArrayLiteral("Cookie"), cookie.toUtf8()}};
}

} // namespace zappit
