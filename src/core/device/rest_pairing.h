#pragma once

#include "core/device/rest_endpoint.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace zappit {

// Asks the user for the PIN the device shows; empty when the user cancelled.
using PinPrompt = std::function<std::optional<QString>()>;

// How a round of PIN entry ended.
enum class PinOutcome { Accepted, Cancelled, Rejected, Failed };

// Runs the PIN window up to three times: `attempt` sends the request with the Authorization header it
// is given and answers the device's HTTP status; 401 asks again, 200 is accepted, anything else (or an
// Error) is a failure.
PinOutcome tryPins(const PinPrompt& prompt,
                   const std::function<long(const QByteArray& authorization)>& attempt);
// "Basic " + base64(":" + PIN): the empty user name is what the devices expect.
QByteArray pinAuthorization(const QString& pin);

// Pairs this program with a device over its REST service (actRegister), keeping the cookie it hands out
// in the session.
class RestPairing {
public:
    static constexpr int kPinTries = 3;

    enum class Result {
        Paired,    // a cookie is held, or the device wants none
        KeySet,    // the pre-shared key authorises; no pairing
        Cancelled, // the user closed the PIN window, or PINs were wrong three times
        NoPrompt,  // the device wants a PIN and nobody may be asked
        Failed,    // no answer, or an answer that is not a pairing
    };

    explicit RestPairing(RestEndpoint& device) : device_(device) {}

    // At start: nothing when a key is set or the cookie lasts more than a day beyond `now`; otherwise
    // a renewal, and the PIN only when that fails. An empty prompt never asks. Failed, without
    // traffic, when the REST service may not be given credentials (RestEndpoint::mayReceiveCredentials).
    Result pair(const PinPrompt& prompt, const QDateTime& now);
    // actRegister with the same client id and no PIN; true when the device answered with a cookie.
    // False, without traffic, for a device without REST, with a pre-shared key, or whose REST service
    // may not be given credentials.
    bool renew();
    // Why the last pairing or renewal failed, for a log or a caller; empty when it did not.
    const QString& failure() const { return failure_; }

private:
    struct Answer {
        long status = 0;
        bool newCookie = false;
    };
    // The device's HTTP status. A 200 stores the cookie it came with and keeps the one held when it
    // brought none; a 200 carrying a JSON-RPC error throws Error with the error's code.
    Answer actRegister(const QByteArray& authorization);
    QString accessControlUrl() const;

    RestEndpoint& device_;
    QString failure_;
};

} // namespace zappit
