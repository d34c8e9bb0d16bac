#pragma once

#include "device_profile.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <chrono>
#include <mutex>
#include <optional>

namespace zappit::sim {

// The credentials a request carried, as the device reads them from its headers.
struct Credentials {
    QString cookie;        // the Cookie header
    QString authorization; // the Authorization header
    QString psk;           // the X-Auth-PSK header
};

// Who the device lets in: the PIN it shows, the clients it paired, the cookies it handed out and the
// pre-shared key. Called from the server's threads.
class DeviceAuthorisation {
public:
    struct Registration {
        int status = 200;      // 200, 401 (a PIN is on screen) or 403
        QByteArray setCookie;  // the Set-Cookie value on a REST registration that succeeded
        bool pinShown = false; // the request made the device show a PIN
    };

    DeviceAuthorisation(AuthMode mode, QString fixedPin, QString psk, int cookieSeconds);

    AuthMode mode() const { return mode_; }
    // Whether a command or REST call with these credentials is carried out.
    bool allows(const Credentials& credentials) const;
    // REST actRegister: a known client renews its cookie without a PIN; a new one needs the PIN.
    Registration registerRestClient(const QString& clientId, const Credentials& credentials);
    // X-CERS register mode 3: a new client needs the PIN; no cookie.
    Registration registerXcersClient(const QString& name, const Credentials& credentials);
    bool hasPairedClient() const;
    std::optional<QString> pinOnScreen() const;

    // For tests: every cookie handed out stops working / the device forgets its clients.
    void expireCookies();
    void forgetClients();

private:
    Registration pair(const QString& client, const Credentials& credentials);
    bool pinMatches(const QString& authorization) const;
    bool cookieValid(const QString& cookieHeader) const;
    QString showPin();

    const AuthMode mode_;
    const QString fixedPin_;
    const QString psk_;
    const int cookieSeconds_;
    mutable std::mutex mutex_;
    std::optional<QString> pinOnScreen_;
    QSet<QString> clients_;
    QHash<QString, std::chrono::steady_clock::time_point> cookies_; // token -> end of its life
};

} // namespace zappit::sim
