#pragma once

#include "core/platform/http/http_client.h"

#include <QDateTime>
#include <QHostAddress>
#include <QString>

#include <functional>

namespace zappit {

// How the connected device knows this program: the pairing cookie it handed out, or the key the user
// set on it. They go to the device's own host only; never logged, never shown.
struct DeviceCredentials {
    // Whether an address is on this computer's own networks (LocalNetworks::contains).
    using LocalRule = std::function<bool(const QHostAddress&)>;

    QString cookie;         // "auth=<token>"; empty when not paired
    QDateTime cookieExpiry; // UTC; invalid when unknown
    QString psk;            // pre-shared key; empty when none is set

    bool empty() const { return cookie.isEmpty() && psk.isEmpty(); }
    // False when the cookie runs out before `moment`, or its end is unknown.
    bool cookieLastsBeyond(const QDateTime& moment) const;

    // The one rule for every credential (cookie, key, PIN): it may go to `url` only when that URL's
    // host is the host of the device's description `deviceUrl` (any port), and that host is either
    // the host of `typedUrl`, the address the user gave in "Address...", or a literal address that
    // `isLocal` finds on this computer's networks. A device that answers from anywhere else (a
    // search answered from outside, a description naming another host) gets nothing.
    static bool mayGoTo(const QString& url, const QString& deviceUrl, const QString& typedUrl,
                        const LocalRule& isLocal);
    // The headers for a request to `url` under that rule: the key when one is set, else the cookie.
    HttpHeaders headersFor(const QString& url, const QString& deviceUrl, const QString& typedUrl,
                           const LocalRule& isLocal) const;

    bool operator==(const DeviceCredentials&) const = default;
};

} // namespace zappit
