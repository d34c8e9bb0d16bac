#pragma once

#include "device/device_platform.h"

#include <QString>

#include <memory>
#include <vector>

namespace zappit {

// The one record of the connected device, owned by the main window and handed to whoever sends
// commands or asks the device for something. Connect device fills it, the device selection window
// picks its device, the main window's close releases it.
class DeviceSession {
public:
    static inline const QString irccServiceId = QStringLiteral("urn:schemas-sony-com:serviceId:IRCC");

    explicit DeviceSession(DevicePlatform& platform) : platform_(platform) {}
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    DevicePlatform& platform() const { return platform_; }

    // The user picked another device: what was derived for the previous one is derived again.
    void chooseDevice(const QString& udn);
    // Lets go of the UPnP objects; commands can no longer be sent. The texts stay for saving.
    void release();

    bool hasIrccService() const { return irccService != nullptr; }
    // Hands one IRCC code, unchanged, to the device's X_SendIRCC action and blocks until it answered.
    // Throws Error at once, without any traffic, when no IRCC service is connected; a refused or
    // failed invocation throws UpnpError with the device's code and text.
    void sendIrccCode(const QString& code) const;
    // A GET that identifies this program by the X-CERS-DEVICE-ID (client id) and X-CERS-DEVICE-INFO
    // (client name) headers. Any answer, whatever its status, is returned; only a request that
    // cannot be made or answered throws Error.
    HttpResponse xcersGet(const QString& url) const;

    // Set from the settings and by the device selection window.
    QString deviceUdn;
    std::shared_ptr<IUpnpDeviceFinder> finder;
    std::shared_ptr<IUpnpDevice> device;
    std::vector<std::shared_ptr<IUpnpService>> deviceServices;
    std::shared_ptr<IUpnpService> irccService;
    QString documentUrl;
    // Prefix of the device's X-CERS actions, without a trailing "/"; empty until derived.
    QString baseUrl;
    // This computer's adapter address, 00-1a-2b-3c-4d-5e; empty until looked up.
    QString macAddress;
    QString clientId;
    QString clientName;
    // The device's own MAC (30-52-cb-cc-16-ee), learned from the device; empty until then.
    QString wolMac;
    // Another address the wake-up packet goes to, set by the user in the settings.
    QString broadcastAddress;
    // Description URL of a device the user entered by address: asked when the search finds nothing.
    QString location;

private:
    DevicePlatform& platform_;
};

} // namespace zappit
