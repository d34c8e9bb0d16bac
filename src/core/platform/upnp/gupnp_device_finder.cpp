#include "core/platform/upnp/gupnp_device_finder.h"

#include "core/platform/upnp/gupnp_device.h"
#include "core/platform/http/http_client.h"

namespace zappit {

GupnpDeviceFinder::GupnpDeviceFinder(std::shared_ptr<UpnpNetwork> network) : network_(std::move(network)) {}

std::vector<std::shared_ptr<IUpnpDevice>> GupnpDeviceFinder::findByType(const QString& type) {
    std::vector<std::shared_ptr<IUpnpDevice>> devices;
    for (UpnpDeviceRecord& record : network_->searchAll(type))
        devices.push_back(std::make_shared<GupnpDevice>(network_, std::move(record)));
    return devices;
}

std::shared_ptr<IUpnpDevice> GupnpDeviceFinder::findByUdn(const QString& udn) {
    // An empty UDN would search for nothing in particular and take whatever answers first.
    if (udn.trimmed().isEmpty())
        return nullptr;
    std::vector<UpnpDeviceRecord> found = network_->searchOne(udn.trimmed());
    if (found.empty())
        return nullptr;
    return std::make_shared<GupnpDevice>(network_, std::move(found.front()));
}

std::shared_ptr<IUpnpDevice> GupnpDeviceFinder::findByLocation(const QString& descriptionUrl) {
    HttpResponse answer;
    try {
        answer = HttpClient::get(descriptionUrl, {}, descriptionLimits);
    } catch (const Error&) {
        return nullptr;
    }
    if (answer.status != 200)
        return nullptr;
    std::optional<UpnpDeviceRecord> record = network_->describedAt(descriptionUrl, answer.body);
    if (!record)
        return nullptr;
    return std::make_shared<GupnpDevice>(network_, std::move(*record));
}

std::shared_ptr<IUpnpDevice> GupnpDeviceFinder::findRemembered(const QString& udn, const QString& location) {
    if (udn.trimmed().isEmpty())
        return nullptr;
    if (location.isEmpty())
        return findByUdn(udn);
    // A device honouring the search's MX answers up to a second late; its description, where it was
    // last time, is usually there at once. Both are asked together; the search alone still finds a
    // device that has moved.
    std::vector<UpnpDeviceRecord> found =
        network_->searchOne(udn.trimmed(), location, [](const QString& url) -> std::optional<QByteArray> {
            try {
                HttpResponse answer = HttpClient::get(url, {}, descriptionLimits);
                if (answer.status == 200)
                    return std::move(answer.body);
            } catch (const Error&) {
            }
            return std::nullopt;
        });
    if (found.empty())
        return nullptr;
    return std::make_shared<GupnpDevice>(network_, std::move(found.front()));
}

std::shared_ptr<IUpnpDeviceFinder> createUpnpDeviceFinder() {
    return std::make_shared<GupnpDeviceFinder>(UpnpNetwork::create());
}

} // namespace zappit
