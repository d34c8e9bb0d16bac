#include "core/device/rest_pairing.h"

#include "core/device/rest_answers.h"
#include "core/platform/error.h"

#include <QCoreApplication>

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
    failure_.clear();
    // Every way of pairing hands a credential over (the key, the cookie, the PIN); a REST service
    // that may not have one (another host than the description's, or one off this computer's
    // networks) is not paired with at all.
    if (!device_.mayReceiveCredentials(accessControlUrl())) {
        failure_ = QStringLiteral("%1 is not the device's own host on this computer's networks.")
                       .arg(accessControlUrl());
        return Result::Failed;
    }
    if (!device_.heldCredentials().psk.isEmpty())
        return Result::KeySet;
    if (device_.heldCredentials().cookieLastsBeyond(now.addDays(1)))
        return Result::Paired;
    long status = 0;
    try {
        status = actRegister({}).status;
    } catch (const Error& e) {
        failure_ = e.text();
        return Result::Failed;
    }
    if (status == kOk)
        return Result::Paired;
    if (status != kUnauthorized) {
        failure_ = QCoreApplication::translate("zappit::RestPairing",
                                               "The device answered the pairing with HTTP %1.")
                       .arg(status);
        return Result::Failed;
    }
    if (!prompt)
        return Result::NoPrompt;
    long lastStatus = 0;
    const auto attempt = [this, &lastStatus](const QByteArray& authorization) {
        try {
            return lastStatus = actRegister(authorization).status;
        } catch (const Error& e) {
            failure_ = e.text();
            throw;
        }
    };
    switch (tryPins(prompt, attempt)) {
    case PinOutcome::Accepted:
        return Result::Paired;
    case PinOutcome::Cancelled:
    case PinOutcome::Rejected:
        return Result::Cancelled;
    case PinOutcome::Failed:
        break;
    }
    if (failure_.isEmpty())
        failure_ =
            QCoreApplication::translate("zappit::RestPairing", "The device answered the PIN with HTTP %1.")
                .arg(lastStatus);
    return Result::Failed;
}

bool RestPairing::renew() {
    failure_.clear();
    if (!device_.hasRest() || !device_.heldCredentials().psk.isEmpty() ||
        !device_.mayReceiveCredentials(accessControlUrl()))
        return false;
    try {
        // A 200 without a new cookie renews nothing: the held one is what the device just refused.
        const Answer answer = actRegister({});
        return answer.status == kOk && answer.newCookie;
    } catch (const Error& e) {
        failure_ = e.text();
        return false;
    }
}

QString RestPairing::accessControlUrl() const {
    return device_.restBase() + QStringLiteral("/accessControl");
}

RestPairing::Answer RestPairing::actRegister(const QByteArray& authorization) {
    // The old cookie goes along: the device may take it as proof of the earlier pairing.
    HttpHeaders extra;
    if (!authorization.isEmpty())
        extra.append({QByteArrayLiteral("Authorization"), authorization});
    const HttpResponse answer = device_.restPost(
        QStringLiteral("accessControl"),
        RestAnswers::actRegisterRequest(device_.restClientId(), device_.restClientName()), extra);
    if (answer.status != kOk)
        return {answer.status, false};
    // HTTP 200 says only that the request arrived; the JSON-RPC answer says whether it paired.
    if (const std::optional<RestError> error = RestAnswers::error(answer.body))
        throw Error(
            QCoreApplication::translate("zappit::RestPairing", "The device refused the pairing: error %1 %2")
                .arg(QString::number(error->code), error->message)
                .trimmed());
    // A cookie counts only from the device's own host, not from wherever a redirect led. A 200
    // without one keeps the cookie held: the device did not say it wants none.
    const QString answeredBy = answer.finalUrl.isEmpty() ? accessControlUrl() : answer.finalUrl;
    const std::optional<AuthCookie> cookie = RestAnswers::authCookie(answer.setCookies);
    if (!cookie || !device_.mayReceiveCredentials(answeredBy))
        return {answer.status, false};
    device_.heldCredentials().cookie = cookie->value;
    device_.heldCredentials().cookieExpiry = cookie->expiry;
    return {answer.status, true};
}

} // namespace zappit
