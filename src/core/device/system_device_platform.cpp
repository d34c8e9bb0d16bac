/*
 * Carries out the DevicePlatform operations on the real system by handing each to HttpClient,
 * NetLookup or the UPnP finder factory. Posts add the application/json content type, and the
 * Within variants first turn the caller's remaining time into HTTP limits through limitsWithin(),
 * which can throw before any request is made.
 */
#include "core/device/system_device_platform.h"

#include "core/platform/error.h"
#include "core/platform/network/net_lookup.h"

#include <QCoreApplication>

#include <algorithm>

namespace zappit {

namespace {

// The usual limits, cut to what is left of the caller's time.
HttpLimits limitsWithin(const QString& url, std::chrono::milliseconds timeLimit) {
    // A spent or negative budget throws before any connection, naming the URL, so a Within call
    // with no time left makes no traffic.
    if (timeLimit <= std::chrono::milliseconds::zero())
        throw Error(
            QCoreApplication::translate("zappit::DevicePlatform", "No time was left to ask %1").arg(url));
    // Starts from the default limits, so the budget only ever shortens them; e.g. with 300 ms left
    // both time-outs become 300 ms, while a budget above a default leaves that default as it is.
    HttpLimits limits;
    // Never zero: curl reads a zero time-out as none at all.
    limits.connectTimeoutMs = std::max(1L, std::min(limits.connectTimeoutMs, long(timeLimit.count())));
    limits.totalTimeoutMs = std::max(1L, std::min(limits.totalTimeoutMs, long(timeLimit.count())));
    return limits;
}

} // namespace

std::shared_ptr<IUpnpDeviceFinder> SystemDevicePlatform::createFinder() {
    return createUpnpDeviceFinder();
}

HttpResponse SystemDevicePlatform::httpGet(const QString& url, const HttpHeaders& headers) {
    return HttpClient::get(url, headers);
}

HttpResponse SystemDevicePlatform::httpGetWithin(const QString& url, const HttpHeaders& headers,
                                                 std::chrono::milliseconds timeLimit) {
    // Same request as httpGet, bounded by the cut limits.
    return HttpClient::get(url, headers, limitsWithin(url, timeLimit));
}

HttpResponse SystemDevicePlatform::httpPost(const QString& url, const QByteArray& json,
                                            const HttpHeaders& headers) {
    // Both posts send the body as application/json; the caller's headers go along unchanged.
    return HttpClient::post(url, json, QByteArrayLiteral("application/json"), headers);
}

HttpResponse SystemDevicePlatform::httpPostWithin(const QString& url, const QByteArray& json,
                                                  const HttpHeaders& headers,
                                                  std::chrono::milliseconds timeLimit) {
    return HttpClient::post(url, json, QByteArrayLiteral("application/json"), headers,
                            limitsWithin(url, timeLimit));
}

std::optional<QString> SystemDevicePlatform::localAddress() {
    return NetLookup::localAddress();
}

std::optional<QString> SystemDevicePlatform::macLookup(const QString& ipv4) {
    return NetLookup::macAddress(ipv4);
}

} // namespace zappit
