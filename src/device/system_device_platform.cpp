/*
 * Passes each DevicePlatform call straight to the system: the GUPnP-based finder, HttpClient for
 * GET and POST, and NetLookup for the local address and for MAC lookup.
 */
#include "device/system_device_platform.h"

#include "platform/net_lookup.h"

namespace zappit {

std::shared_ptr<IUpnpDeviceFinder> SystemDevicePlatform::createFinder() {
    return createUpnpDeviceFinder();
}

HttpResponse SystemDevicePlatform::httpGet(const QString& url, const HttpHeaders& headers) {
    return HttpClient::get(url, headers);
}

HttpResponse SystemDevicePlatform::httpPost(const QString& url, const QByteArray& json,
                                            const HttpHeaders& headers) {
    // Every POST body is sent as application/json.
    return HttpClient::post(url, json, QByteArrayLiteral("application/json"), headers);
}

std::optional<QString> SystemDevicePlatform::localAddress() {
    return NetLookup::localAddress();
}

std::optional<QString> SystemDevicePlatform::macLookup(const QString& ipv4) {
    return NetLookup::macAddress(ipv4);
}

} // namespace zappit
