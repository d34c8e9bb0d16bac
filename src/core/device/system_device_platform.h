/*
 * Binds each DevicePlatform operation to the system's UPnP discovery, HTTP client and address
 * lookups, with no state of its own.
 */
#pragma once

#include "core/device/device_platform.h"

namespace zappit {

// The real network: GUPnP, libcurl and the system's address tables.
class SystemDevicePlatform : public DevicePlatform {
public:
    std::shared_ptr<IUpnpDeviceFinder> createFinder() override;
    HttpResponse httpGet(const QString& url, const HttpHeaders& headers) override;
    HttpResponse httpGetWithin(const QString& url, const HttpHeaders& headers,
                               std::chrono::milliseconds timeLimit) override;
    HttpResponse httpPost(const QString& url, const QByteArray& json, const HttpHeaders& headers) override;
    HttpResponse httpPostWithin(const QString& url, const QByteArray& json, const HttpHeaders& headers,
                                std::chrono::milliseconds timeLimit) override;
    std::optional<QString> localAddress() override;
    std::optional<QString> macLookup(const QString& ipv4) override;
};

} // namespace zappit
