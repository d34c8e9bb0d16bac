#pragma once

#include "platform/http_client.h"

#include <QDateTime>
#include <QString>

namespace zappit {

// How the connected device knows this program: the pairing cookie it handed out, or the key the user
// set on it. They go to the device's own host only; never logged, never shown.
struct DeviceCredentials {
    QString cookie;         // "auth=<token>"; empty when not paired
    QDateTime cookieExpiry; // UTC; invalid when unknown
    QString psk;            // pre-shared key; empty when none is set

    bool empty() const { return cookie.isEmpty() && psk.isEmpty(); }
    // False when the cookie runs out before `moment`, or its end is unknown.
    bool cookieLastsBeyond(const QDateTime& moment) const;
    // The headers for a request to `url`, given the URL of the device's description: the key when one
    // is set, else the cookie, and nothing for another host than the device's.
    HttpHeaders headersFor(const QString& url, const QString& deviceUrl) const;

    bool operator==(const DeviceCredentials&) const = default;
};

} // namespace zappit
