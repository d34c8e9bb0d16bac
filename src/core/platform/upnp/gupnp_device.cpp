/*
 * Wraps a found device's proxy. Its names and URL are copied when it is built, its services are
 * listed on the network's worker thread, and the proxy is released there as well.
 */
#include "core/platform/upnp/gupnp_device.h"

#include "core/platform/upnp/gupnp_service.h"

#include <QCoreApplication>

namespace zappit {

GupnpDevice::GupnpDevice(std::shared_ptr<UpnpNetwork> network, UpnpDeviceRecord record)
    : network_(std::move(network)), proxy_(std::move(record.proxy)),
      friendlyName_(std::move(record.friendlyName)), udn_(std::move(record.udn)),
      location_(std::move(record.location)) {}

GupnpDevice::~GupnpDevice() {
    // The proxy is handed to the worker and unreffed there, since GUPnP objects must be released
    // on their context's thread.
    network_->worker().post([proxy = proxy_.release()] { GObjectUnref()(proxy); });
}

std::vector<std::shared_ptr<IUpnpService>> GupnpDevice::services() const {
    return network_->worker().invoke([this] {
        std::vector<std::shared_ptr<IUpnpService>> result;
        GList* list = gupnp_device_info_list_services(GUPNP_DEVICE_INFO(proxy_.get()));
        for (GList* item = list; item; item = item->next)
            result.push_back(
                std::make_shared<GupnpService>(network_, adoptGObject(GUPNP_SERVICE_PROXY(item->data))));
        g_list_free(list);
        return result;
    });
}

std::shared_ptr<IUpnpService> GupnpDevice::serviceById(const QString& serviceId) const {
    // Each call lists the services anew on the worker; the first with a matching id wins.
    for (const auto& service : services())
        if (service->serviceId() == serviceId)
            return service;
    throw Error(QCoreApplication::translate("zappit::GUPnPDevice", "The device %1 has no service %2")
                    .arg(friendlyName_, serviceId));
}

} // namespace zappit
