#pragma once

#include "core/device/device_credentials.h"
#include "core/device/device_platform.h"
#include "core/device/rest_endpoint.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zappit {

// The one record of the connected device, owned by the main window and handed to whoever sends
// commands or asks the device for something. Connect device fills it, the device selection window
// picks its device, the main window's close releases it.
class DeviceSession : public RestEndpoint {
public:
    static inline const QString irccServiceId = QStringLiteral("urn:schemas-sony-com:serviceId:IRCC");

    explicit DeviceSession(DevicePlatform& platform) : platform_(platform) {}
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    DevicePlatform& platform() const { return platform_; }

    // The user picked another device: what was derived for the previous one is derived again, and
    // another device's credentials are forgotten.
    void chooseDevice(const QString& udn);
    // Lets go of the UPnP objects; commands can no longer be sent. The texts stay for saving.
    void release();

    bool hasIrccService() const { return irccService != nullptr; }
    // Hands one IRCC code, unchanged, to the device's X_SendIRCC action and blocks until it answered.
    // Throws Error at once, without any traffic, when no IRCC service is connected; a refused or
    // failed invocation throws UpnpError with the device's code and text. A paired device that refuses
    // gets its cookie renewed once and the code again; RefusedError when it still refuses. Anything
    // else that leaves is a fault of the program, not of the device.
    // Some TVs take the first code after a quiet spell, answer success and do nothing: when the last
    // code went to this device at least `idleWake` ago, or none has gone yet, an empty code goes first
    // (its answer, within kWakeCodeDeadline, is ignored). Every press, key and automation call comes
    // here.
    void sendIrccCode(const QString& code);
    // A held button's resend: the press before it has just gone, so no empty code goes first.
    void sendIrccRepeat(const QString& code);
    static constexpr std::chrono::seconds kDefaultIdleWake{60};
    static constexpr std::chrono::milliseconds kWakeCodeDeadline{1000};
    // 0 switches the empty code off.
    std::chrono::seconds idleWake = kDefaultIdleWake;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // The steady clock unless replaced (tests).
    void setClock(Clock clock) { clock_ = std::move(clock); }
    // A GET that identifies this program by the X-CERS-DEVICE-ID (client id) and X-CERS-DEVICE-INFO
    // (client name) headers. Any answer, whatever its status, is returned; only a request that
    // cannot be made or answered throws Error.
    HttpResponse xcersGet(const QString& url) const;
    // A JSON-RPC call to one service of the device's REST API ("system", "accessControl"). Any answer
    // is returned; only a request that cannot be made or answered throws Error.
    HttpResponse restPost(const QString& service, const QByteArray& json,
                          const HttpHeaders& extra = {}) const override;
    // The same within `timeLimit` at most: for calls a person or a menu waits on.
    HttpResponse restPostWithin(const QString& service, const QByteArray& json,
                                std::chrono::milliseconds timeLimit) const;
    bool hasRest() const override { return !restBaseUrl.isEmpty(); }
    QString restBase() const override { return restBaseUrl; }
    // A device without X-CERS tells its commands over REST (getRemoteControllerInfo).
    bool hasRestCommandList() const { return baseUrl.isEmpty() && hasRest(); }
    HttpResponse restCommandList() const;
    QString restCommandListUrl() const { return restBaseUrl + QStringLiteral("/system"); }
    // The credentials this device wants on a request to `url`: none for another host than the
    // description's, nor for one outside this computer's networks that the user did not type.
    HttpHeaders credentialHeaders(const QString& url) const;
    // Whether a credential (a PIN too) may go to `url`, by the same rule.
    bool mayReceiveCredentials(const QString& url) const override;
    QString restClientId() const override { return clientId; }
    QString restClientName() const override { return clientName; }
    DeviceCredentials& heldCredentials() override { return credentials; }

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
    // The REST service's base URL from the description, without a trailing "/"; empty when none.
    QString restBaseUrl;
    DeviceCredentials credentials;
    // The device's own MAC (30-52-cb-cc-16-ee), learned from the device; empty until then.
    QString wolMac;
    // Another address the wake-up packet goes to, set by the user in the settings.
    QString broadcastAddress;
    // Description URL of the device, learned at every connection or entered by address: fetched at
    // start beside the search.
    QString location;
    // The description URL as the user typed it in "Address...": its host gets credentials wherever it
    // is. `location`, learned at every connection, does not: a host is not trusted for having answered.
    QString typedLocation;

private:
    void sendNow(const QString& code);
    void wakeFromIdle();

    DevicePlatform& platform_;
    Clock clock_ = [] { return std::chrono::steady_clock::now(); };
    // When the last code went to this device; none yet in this run.
    std::optional<std::chrono::steady_clock::time_point> lastSend_;
};

} // namespace zappit
