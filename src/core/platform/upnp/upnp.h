#pragma once

#include "core/platform/error.h"
#include "core/platform/http/http_client.h"

#include <QString>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

namespace zappit {

// A failed UPnP action: the device's UPnP error code and text, or a transport failure (code 0).
class UpnpError : public Error {
public:
    UpnpError(int code, const QString& description)
        : Error(code ? QStringLiteral("UPnP error %1: %2").arg(code).arg(description) : description),
          code_(code), description_(description) {}
    int code() const noexcept { return code_; }
    const QString& description() const noexcept { return description_; }

private:
    int code_;
    QString description_;
};

// The device refused an action with HTTP 401 or 403: this program is not, or no longer, authorised.
class RefusedError : public UpnpError {
public:
    RefusedError(long httpStatus, const QString& description)
        : UpnpError(0, description), httpStatus_(httpStatus) {}
    long httpStatus() const noexcept { return httpStatus_; }

private:
    long httpStatus_;
};

using UpnpArguments = std::vector<std::pair<QString, QString>>;

// One service of a device.
class IUpnpService {
public:
    virtual ~IUpnpService() = default;
    virtual QString serviceId() const = 0;
    virtual QString serviceType() const = 0;
    // Where its actions go; empty when unknown.
    virtual QString controlUrl() const = 0;
    // Invokes an action with text arguments (name, value) in order and blocks until the device has
    // answered or the call's bounded wait ran out; headers go with the request as they stand. Throws
    // UpnpError on failure, RefusedError when the device answered 401 or 403.
    virtual void invokeAction(const QString& action, const UpnpArguments& in,
                              const HttpHeaders& headers = {}) = 0;
    // The same within `deadline` at most, where the service can bound its wait that way; under its
    // own bound otherwise.
    virtual void invokeActionWithin(const QString& action, const UpnpArguments& in,
                                    const HttpHeaders& headers, std::chrono::milliseconds deadline) {
        (void)deadline;
        invokeAction(action, in, headers);
    }
};

// A device found on the network.
class IUpnpDevice {
public:
    virtual ~IUpnpDevice() = default;
    virtual QString friendlyName() const = 0;
    virtual QString uniqueDeviceName() const = 0;
    // URL of the device's description document; empty when unknown.
    virtual QString documentUrl() const = 0;
    virtual std::vector<std::shared_ptr<IUpnpService>> services() const = 0;
    // The service with this id; throws Error when the device has none.
    virtual std::shared_ptr<IUpnpService> serviceById(const QString& serviceId) const = 0;
};

// Finds devices. All calls block the calling thread without re-entering its event loop, and every
// wait is bounded.
class IUpnpDeviceFinder {
public:
    virtual ~IUpnpDeviceFinder() = default;
    // Every device of this type that answered within the search window, in order of arrival.
    virtual std::vector<std::shared_ptr<IUpnpDevice>> findByType(const QString& type) = 0;
    // The device with this UDN, as soon as it answers; nullptr when it did not answer in time.
    virtual std::shared_ptr<IUpnpDevice> findByUdn(const QString& udn) = 0;
    // The root device whose description is at this URL, for a device no search reaches; nullptr when
    // the URL gives no device description. Finders that only search find nothing here.
    virtual std::shared_ptr<IUpnpDevice> findByLocation(const QString& descriptionUrl) {
        (void)descriptionUrl;
        return nullptr;
    }
    // The device with this UDN, found by the search or at location, where it was last seen; a device
    // at location that has another UDN is not taken. Finders that can do both at once use whichever
    // answers first, so a start need not wait for the device's answer to the search; this one asks
    // the search first.
    virtual std::shared_ptr<IUpnpDevice> findRemembered(const QString& udn, const QString& location) {
        if (std::shared_ptr<IUpnpDevice> found = findByUdn(udn))
            return found;
        if (location.isEmpty() || udn.trimmed().isEmpty())
            return nullptr;
        std::shared_ptr<IUpnpDevice> there = findByLocation(location);
        if (there && there->uniqueDeviceName().compare(udn.trimmed(), Qt::CaseInsensitive) == 0)
            return there;
        return nullptr;
    }
};

// Creates the real control point (GUPnP). ZAPPIT_UPNP_INTERFACE, when set, restricts it to one
// network interface.
std::shared_ptr<IUpnpDeviceFinder> createUpnpDeviceFinder();

} // namespace zappit
