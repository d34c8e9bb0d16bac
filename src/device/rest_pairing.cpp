#include "device/rest_pairing.h"

#include "device/rest_answers.h"
#include "platform/error.h"

namespace zappit {

namespace {

constexpr long kOk = 200;
constexpr long kUnauthorized = 401;

} // namespace

QByteArray pinAuthorization(const QString& pin) {
    return QByteArrayLiteral("Basic ") + (QByteArrayLiteral(":") + pin.toUtf8()).toBase64();
}

PinOutcome tryPins(const PinPrompt& prompt, const std::function<long(const QByteArray&)>& attempt) {
    if (!prompt)
        return PinOutcome::Cancelled;
    for (int i = 0; i < RestPairing::kPinTries; ++i) {
        const std::optional<QString> pin = prompt();
        if (!pin)
            return PinOutcome::Cancelled;
        long status = 0;
        try {
            status = attempt(pinAuthorization(*pin));
        } catch (const Error&) {
            return PinOutcome::Failed;
        }
        if (status == kOk)
            return PinOutcome::Accepted;
        if (status != kUnauthorized)
            return PinOutcome::Failed;
    }
    return PinOutcome::Rejected;
}

RestPairing::Result RestPairing::pair(const PinPrompt& prompt, const QDateTime& now) {
    // Every way of pairing hands a credential over (the key, the cookie, the PIN); a REST service
    // that may not have one (another host than the description's, or one off this computer's
    // networks) is not paired with at all.
    if (!session_.mayReceiveCredentials(accessControlUrl()))
        return Result::Failed;
    if (!session_.credentials.psk.isEmpty())
        return Result::KeySet;
    if (session_.credentials.cookieLastsBeyond(now.addDays(1)))
        return Result::Paired;
    long status = 0;
    try {
        status = actRegister({});
    } catch (const Error&) {
        return Result::Failed;
    }
    if (status == kOk)
        return Result::Paired;
    if (status != kUnauthorized)
        return Result::Failed;
    if (!prompt)
        return Result::NoPrompt;
    switch (tryPins(prompt, [this](const QByteArray& authorization) { return actRegister(authorization); })) {
    case PinOutcome::Accepted:
        return Result::Paired;
    case PinOutcome::Cancelled:
    case PinOutcome::Rejected:
        return Result::Cancelled;
    case PinOutcome::Failed:
        break;
    }
    return Result::Failed;
}

bool RestPairing::renew() {
    if (!session_.hasRest() || !session_.credentials.psk.isEmpty() ||
        !session_.mayReceiveCredentials(accessControlUrl()))
        return false;
    try {
        return actRegister({}) == kOk && !session_.credentials.cookie.isEmpty();
    } catch (const Error&) {
        return false;
    }
}

QString RestPairing::accessControlUrl() const {
    return session_.restBaseUrl + QStringLiteral("/accessControl");
}

long RestPairing::actRegister(const QByteArray& authorization) {
    // The old cookie goes along: the device may take it as proof of the earlier pairing.
    HttpHeaders extra;
    if (!authorization.isEmpty())
        extra.append({QByteArrayLiteral("Authorization"), authorization});
    const HttpResponse answer =
        session_.restPost(QStringLiteral("accessControl"),
                          RestAnswers::actRegisterRequest(session_.clientId, session_.clientName), extra);
    // A cookie counts only from the device's own host, not from wherever a redirect led.
    const QString answeredBy = answer.finalUrl.isEmpty() ? accessControlUrl() : answer.finalUrl;
    if (answer.status == kOk && session_.mayReceiveCredentials(answeredBy)) {
        if (const std::optional<AuthCookie> cookie = RestAnswers::authCookie(answer.setCookies)) {
            session_.credentials.cookie = cookie->value;
            session_.credentials.cookieExpiry = cookie->expiry;
        } else {
            // A device that pairs without handing out a cookie wants none.
            session_.credentials.cookie.clear();
            session_.credentials.cookieExpiry = {};
        }
    }
    return answer.status;
}

} // namespace zappit
