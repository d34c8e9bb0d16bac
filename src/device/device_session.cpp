/*
 * Holds the connected device's state. It resets derived values when another device is chosen,
 * releases the UPnP objects, sends IRCC codes through the IRCC service, and makes GETs with the
 * X-CERS identity headers.
 */
#include "device/device_session.h"

namespace zappit {

void DeviceSession::chooseDevice(const QString& udn) {
    deviceUdn = udn;
    // deviceUdn, broadcastAddress, clientId and clientName are kept.
    baseUrl.clear();
    documentUrl.clear();
    macAddress.clear();
    wolMac.clear();
    location.clear();
}

void DeviceSession::release() {
    irccService.reset();
    deviceServices.clear();
    device.reset();
    finder.reset();
}

void DeviceSession::sendIrccCode(const QString& code) const {
    if (!irccService)
        throw Error(QStringLiteral("No device is connected."));
    try {
        irccService->invokeAction(QStringLiteral("X_SendIRCC"), {{QStringLiteral("IRCCCode"), code}});
    } catch (const Error&) {
        throw;
    } catch (const std::exception& e) {
        throw UpnpError(0, QString::fromLocal8Bit(e.what()));
    }
}

HttpResponse DeviceSession::xcersGet(const QString& url) const {
    const HttpHeaders headers{{QByteArrayLiteral("X-CERS-DEVICE-ID"), clientId.toUtf8()},
                              {QByteArrayLiteral("X-CERS-DEVICE-INFO"), clientName.toUtf8()}};
    return platform_.httpGet(url, headers);
}

} // namespace zappit
