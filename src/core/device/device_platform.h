#pragma once

#include "core/platform/error.h"
#include "core/platform/http/http_client.h"
#include "core/platform/network/local_networks.h"
#include "core/platform/upnp/upnp.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace zappit {

// The outside world as the device session sees it: UPnP, plain HTTP and this computer's network
// identity. The program uses the system's; tests put a fake device behind it.
class DevicePlatform {
public:
    virtual ~DevicePlatform() = default;
    virtual std::shared_ptr<IUpnpDeviceFinder> createFinder() = 0;
    // Blocking GET; any answer is a response, only a request that cannot be made or answered throws.
    virtual HttpResponse httpGet(const QString& url, const HttpHeaders& headers) = 0;
    // The same within `timeLimit` at most, where the platform can bound its wait that way; below its
    // own bounds otherwise. Throws Error when no time is left.
    virtual HttpResponse httpGetWithin(const QString& url, const HttpHeaders& headers,
                                       std::chrono::milliseconds timeLimit);
    // Blocking POST of a JSON body, under the same rules as httpGet.
    virtual HttpResponse httpPost(const QString& url, const QByteArray& json, const HttpHeaders& headers) = 0;
    // The same within `timeLimit` at most, as httpGetWithin.
    virtual HttpResponse httpPostWithin(const QString& url, const QByteArray& json,
                                        const HttpHeaders& headers, std::chrono::milliseconds timeLimit);
    // This computer's IPv4 address in dotted decimal form.
    virtual std::optional<QString> localAddress() = 0;
    // The hardware address of the local adapter that owns this address, as 00-1a-2b-3c-4d-5e.
    virtual std::optional<QString> macLookup(const QString& ipv4) = 0;
    // Whether an address is on this computer's networks, where a device may get its credentials.
    virtual bool isLocalAddress(const QHostAddress& address) {
        return LocalNetworks::containsOnThisComputer(address);
    }
};

inline HttpResponse DevicePlatform::httpGetWithin(const QString& url, const HttpHeaders& headers,
                                                  std::chrono::milliseconds timeLimit) {
    if (timeLimit <= std::chrono::milliseconds::zero())
        throw Error(
            QCoreApplication::translate("zappit::DevicePlatform", "No time was left to ask %1").arg(url));
    return httpGet(url, headers);
}

inline HttpResponse DevicePlatform::httpPostWithin(const QString& url, const QByteArray& json,
                                                   const HttpHeaders& headers,
                                                   std::chrono::milliseconds timeLimit) {
    if (timeLimit <= std::chrono::milliseconds::zero())
        throw Error(
            QCoreApplication::translate("zappit::DevicePlatform", "No time was left to ask %1").arg(url));
    return httpPost(url, json, headers);
}

} // namespace zappit
