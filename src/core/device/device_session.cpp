/*
 * Keeps the state of the connected device and sends every IRCC code and REST call on its behalf.
 * chooseDevice clears the derived URLs, addresses and idle timer, but drops credentials only when
 * the UDN really changes; release drops the UPnP objects. sendIrccCode may first send an empty
 * wake code after a quiet spell, then sendNow invokes X_SendIRCC, retrying once after RestPairing
 * renews a refused cookie, and stamps lastSend_ on every exit. Every request takes
 * credentialHeaders, which defers to the credentials with documentUrl, typedLocation and the
 * platform's local-address test.
 */
#include "core/device/device_session.h"

#include "core/device/rest_answers.h"
#include "core/device/rest_pairing.h"

#include <QCoreApplication>

namespace zappit {

void DeviceSession::chooseDevice(const QString& udn) {
    // Choosing the same UDN again keeps its credentials; only a switch to another device clears
    // them.
    if (udn != deviceUdn)
        credentials = {};
    // With lastSend_ empty, the next sendIrccCode counts as the first, so the empty wake code goes
    // before it unless idleWake is zero.
    lastSend_.reset();
    deviceUdn = udn;
    restBaseUrl.clear();
    baseUrl.clear();
    documentUrl.clear();
    macAddress.clear();
    wolMac.clear();
    location.clear();
    typedLocation.clear();
}

void DeviceSession::release() {
    irccService.reset();
    deviceServices.clear();
    device.reset();
    finder.reset();
}

void DeviceSession::sendIrccCode(const QString& code) {
    if (!irccService)
        throw Error(QCoreApplication::translate("zappit::DeviceSession", "No device is connected."));
    const auto now = clock_();
    // Example: with idleWake 60 s, a last send 75 s ago gives 75 ≥ 60 and the wake code goes
    // first; one 30 s ago skips it.
    if (idleWake > std::chrono::seconds::zero() && (!lastSend_ || now - *lastSend_ >= idleWake))
        wakeFromIdle();
    sendNow(code);
}

void DeviceSession::sendIrccRepeat(const QString& code) {
    if (!irccService)
        throw Error(QCoreApplication::translate("zappit::DeviceSession", "No device is connected."));
    sendNow(code);
}

void DeviceSession::wakeFromIdle() {
    try {
        irccService->invokeActionWithin(QStringLiteral("X_SendIRCC"),
                                        {{QStringLiteral("IRCCCode"), QString()}},
                                        credentialHeaders(irccService->controlUrl()), kWakeCodeDeadline);
    } catch (const Error&) {
        // Devices answer the empty code with a fault, or not at all: only the code after it counts.
    }
}

void DeviceSession::sendNow(const QString& code) {
    // Whatever the outcome, the device has just heard from this program.
    struct MarkSent {
        DeviceSession& session;
        // The destructor runs on a normal return and on every throw, including the rethrown
        // RefusedError, so lastSend_ advances either way.
        ~MarkSent() { session.lastSend_ = session.clock_(); }
    } markSent{*this};
    const auto send = [&] {
        irccService->invokeAction(QStringLiteral("X_SendIRCC"), {{QStringLiteral("IRCCCode"), code}},
                                  credentialHeaders(irccService->controlUrl()));
    };
    // Only the device's failures are UpnpError; anything else is a fault of the program and leaves
    // as it is, never as a device that did not answer.
    try {
        send();
    } catch (const RefusedError&) {
        // A cookie that ran out, or that the device dropped, is renewed without asking; the code goes
        // again once.
        if (!RestPairing(*this).renew())
            throw;
        send();
    }
}

HttpHeaders DeviceSession::credentialHeaders(const QString& url) const {
    // Locality of an address is the platform's decision, reached through this captured session.
    return credentials.headersFor(url, documentUrl, typedLocation, [this](const QHostAddress& address) {
        return platform_.isLocalAddress(address);
    });
}

bool DeviceSession::mayReceiveCredentials(const QString& url) const {
    return DeviceCredentials::mayGoTo(url, documentUrl, typedLocation, [this](const QHostAddress& address) {
        return platform_.isLocalAddress(address);
    });
}

HttpResponse DeviceSession::xcersGet(const QString& url) const {
    const HttpHeaders headers{{QByteArrayLiteral("X-CERS-DEVICE-ID"), clientId.toUtf8()},
                              {QByteArrayLiteral("X-CERS-DEVICE-INFO"), clientName.toUtf8()}};
    return platform_.httpGet(url, headers + credentialHeaders(url));
}

HttpResponse DeviceSession::restPost(const QString& service, const QByteArray& json,
                                     const HttpHeaders& extra) const {
    if (restBaseUrl.isEmpty())
        throw Error(QCoreApplication::translate("zappit::DeviceSession", "The device has no REST service."));
    // A base B and the service "system" give B/system.
    const QString url = restBaseUrl + QLatin1Char('/') + service;
    // Extra headers follow the credential headers.
    return platform_.httpPost(url, json, credentialHeaders(url) + extra);
}

HttpResponse DeviceSession::restPostWithin(const QString& service, const QByteArray& json,
                                           std::chrono::milliseconds timeLimit) const {
    if (restBaseUrl.isEmpty())
        throw Error(QCoreApplication::translate("zappit::DeviceSession", "The device has no REST service."));
    const QString url = restBaseUrl + QLatin1Char('/') + service;
    // Unlike restPost, this variant takes no extra headers.
    return platform_.httpPostWithin(url, json, credentialHeaders(url), timeLimit);
}

HttpResponse DeviceSession::restCommandList() const {
    // Request id 1 with empty params.
    return restPost(QStringLiteral("system"),
                    RestAnswers::request(QStringLiteral("getRemoteControllerInfo"), 1));
}

} // namespace zappit
