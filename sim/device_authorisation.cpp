/*
 * Decides which requests a simulated device carries out, and runs its pairing. In None mode
 * everything is allowed, and in Psk mode the X-Auth-PSK header must equal the configured key. In
 * Pin mode, pair shows a PIN; a request whose Authorization carries that PIN pairs the client, and
 * a REST registration then hands out a cookie whose expiry cookieValid checks. Paired clients, the
 * PIN on screen and the cookies share one mutex, because the server calls in from its threads.
 */
#include "device_authorisation.h"

#include <QRandomGenerator>

#include <cstdio>

namespace zappit::sim {

namespace {

// 16 random bytes written as 32 lower-case hex characters, used as the cookie value.
QString newToken() {
    QByteArray bytes(16, '\0');
    for (auto& b : bytes)
        b = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(bytes.toHex());
}

// "auth=<token>" among the pairs of a Cookie header; empty when absent.
QString authToken(const QString& cookieHeader) {
    // Example: "lang=en; auth=ab12" gives ab12; the first auth pair wins.
    for (const auto& pair : cookieHeader.split(';')) {
        const QString trimmed = pair.trimmed();
        if (trimmed.startsWith("auth="))
            return trimmed.mid(5);
    }
    return {};
}

} // namespace

DeviceAuthorisation::DeviceAuthorisation(AuthMode mode, QString fixedPin, QString psk, int cookieSeconds)
    : mode_(mode), fixedPin_(std::move(fixedPin)), psk_(std::move(psk)), cookieSeconds_(cookieSeconds) {}

bool DeviceAuthorisation::allows(const Credentials& credentials) const {
    switch (mode_) {
    case AuthMode::None:
        return true;
    case AuthMode::Psk:
        // An empty configured key allows nothing, whatever the request sends.
        return !psk_.isEmpty() && credentials.psk == psk_;
    case AuthMode::Pin:
        // Pin mode here looks only at the cookie; being paired does not by itself allow a call.
        return cookieValid(credentials.cookie);
    }
    return false;
}

DeviceAuthorisation::Registration DeviceAuthorisation::registerRestClient(const QString& clientId,
                                                                          const Credentials& credentials) {
    // PSK devices do not pair: registration succeeds or fails by the key alone and hands out no
    // cookie.
    if (mode_ == AuthMode::Psk)
        return {allows(credentials) ? 200 : 403, {}, false};
    Registration result = pair(clientId, credentials);
    // A new pairing, or a known client renewing, gets a fresh cookie that lasts cookieSeconds_
    // from now. Older tokens stay valid until their own expiry.
    if (result.status == 200) {
        const QString token = newToken();
        std::lock_guard lock(mutex_);
        cookies_.insert(token, std::chrono::steady_clock::now() + std::chrono::seconds(cookieSeconds_));
        result.setCookie =
            QString("auth=%1; path=/sony/; max-age=%2").arg(token).arg(cookieSeconds_).toLatin1();
    }
    return result;
}

DeviceAuthorisation::Registration DeviceAuthorisation::registerXcersClient(const QString& name,
                                                                           const Credentials& credentials) {
    if (mode_ == AuthMode::Psk)
        return {allows(credentials) ? 200 : 403, {}, false};
    // X-CERS pairing hands out no cookie; the client learns the result from the status alone.
    return pair(name, credentials);
}

DeviceAuthorisation::Registration DeviceAuthorisation::pair(const QString& client,
                                                            const Credentials& credentials) {
    // The rules apply in order. None mode or the right PIN pairs the client and clears the screen.
    // A known client that sends no Authorization passes without a PIN. Everything else gets 401.
    std::lock_guard lock(mutex_);
    if (mode_ == AuthMode::None || pinMatches(credentials.authorization)) {
        clients_.insert(client);
        pinOnScreen_.reset();
        return {};
    }
    if (credentials.authorization.isEmpty() && clients_.contains(client))
        return {};
    // A wrong PIN leaves the one on screen for the user to read again.
    const bool show = !pinOnScreen_ || credentials.authorization.isEmpty();
    // A new PIN appears when none is shown or when the request sent no PIN at all; a wrong PIN
    // keeps the current one.
    if (show)
        pinOnScreen_ = showPin();
    return {401, {}, show};
}

bool DeviceAuthorisation::pinMatches(const QString& authorization) const {
    if (!pinOnScreen_ || !authorization.startsWith("Basic "))
        return false;
    // Expects Basic with an empty user name and the PIN as password: PIN 1234 arrives as Basic
    // OjEyMzQ=, which decodes to :1234.
    return QByteArray::fromBase64(authorization.mid(6).trimmed().toLatin1()) ==
           ":" + pinOnScreen_->toLatin1();
}

bool DeviceAuthorisation::cookieValid(const QString& cookieHeader) const {
    const QString token = authToken(cookieHeader);
    std::lock_guard lock(mutex_);
    const auto it = cookies_.constFind(token);
    // Expired tokens stay in the table but fail this comparison.
    return it != cookies_.cend() && std::chrono::steady_clock::now() < *it;
}

QString DeviceAuthorisation::showPin() {
    // A fixed PIN is reused every time. Otherwise a random number below 10000 is padded to four
    // digits, so 42 becomes 0042.
    const QString pin = !fixedPin_.isEmpty() ? fixedPin_
                                             : QString("%1").arg(QRandomGenerator::system()->bounded(10000),
                                                                 4, 10, QChar('0'));
    // What the user would read off the screen; whoever runs the simulator by hand needs it.
    std::fprintf(stderr, "zappit-devicesim: PIN %s on screen\n", qPrintable(pin));
    return pin;
}

bool DeviceAuthorisation::hasPairedClient() const {
    std::lock_guard lock(mutex_);
    return !clients_.isEmpty();
}

std::optional<QString> DeviceAuthorisation::pinOnScreen() const {
    std::lock_guard lock(mutex_);
    return pinOnScreen_;
}

void DeviceAuthorisation::expireCookies() {
    std::lock_guard lock(mutex_);
    // Clients stay paired, so a known REST client can still renew without a PIN.
    cookies_.clear();
}

void DeviceAuthorisation::forgetClients() {
    std::lock_guard lock(mutex_);
    // The PIN on screen, if any, is kept.
    clients_.clear();
    cookies_.clear();
}

} // namespace zappit::sim
