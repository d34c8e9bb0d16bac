/*
 * Picks the credential header for a request: the pre-shared key comes before the cookie, and no
 * header is sent at all when the request's host differs from the device's.
 */
#include "device/device_credentials.h"

#include <QUrl>

namespace zappit {

bool DeviceCredentials::cookieLastsBeyond(const QDateTime& moment) const {
    return !cookie.isEmpty() && cookieExpiry.isValid() && cookieExpiry > moment;
}

HttpHeaders DeviceCredentials::headersFor(const QString& url, const QString& deviceUrl) const {
    if (empty())
        return {};
    const QUrl target(url);
    const QUrl device(deviceUrl);
    // Hosts are compared case-insensitively; ports are not compared.
    if (!target.isValid() || !device.isValid() || target.host().isEmpty() ||
        target.host().compare(device.host(), Qt::CaseInsensitive) != 0)
        return {};
    if (!psk.isEmpty())
        return {{QByteArrayLiteral("X-Auth-PSK"), psk.toUtf8()}};
    return {{QByteArrayLiteral("Cookie"), cookie.toUtf8()}};
}

} // namespace zappit
