#pragma once

#include "core/device/device_credentials.h"
#include "core/platform/http/http_client.h"

#include <QByteArray>
#include <QString>

namespace zappit {

// What pairing needs of a device: its REST service, this program's identity there, and the credentials
// held for it with the rule of where they may go. The device session is one. Pairing depends on this
// rather than on the session, so that the session can renew a refused cookie by pairing again without
// the two depending on each other.
class RestEndpoint {
public:
    virtual ~RestEndpoint() = default;

    virtual bool hasRest() const = 0;
    // The REST service's base URL, without a trailing "/".
    virtual QString restBase() const = 0;
    // A JSON-RPC call to one service of the REST API; any answer is returned, only a request that cannot
    // be made or answered throws Error.
    virtual HttpResponse restPost(const QString& service, const QByteArray& json,
                                  const HttpHeaders& extra = {}) const = 0;
    // Whether a credential (a PIN too) may go to `url`.
    virtual bool mayReceiveCredentials(const QString& url) const = 0;
    // The X-CERS-DEVICE-ID and X-CERS-DEVICE-INFO this program registers with.
    virtual QString restClientId() const = 0;
    virtual QString restClientName() const = 0;
    virtual DeviceCredentials& heldCredentials() = 0;

protected:
    RestEndpoint() = default;
    RestEndpoint(const RestEndpoint&) = default;
    RestEndpoint& operator=(const RestEndpoint&) = default;
};

} // namespace zappit
