#pragma once

#include "core/platform/upnp/upnp_network.h"
#include "core/platform/upnp/upnp.h"

#include <memory>

namespace zappit {

// A device found by GupnpDeviceFinder. Its names and description URL are read once, when it is found.
class GupnpDevice : public IUpnpDevice {
public:
    GupnpDevice(std::shared_ptr<UpnpNetwork> network, UpnpDeviceRecord record);
    ~GupnpDevice() override;
    GupnpDevice(const GupnpDevice&) = delete;
    GupnpDevice& operator=(const GupnpDevice&) = delete;

    QString friendlyName() const override { return friendlyName_; }
    QString uniqueDeviceName() const override { return udn_; }
    QString documentUrl() const override { return location_; }
    std::vector<std::shared_ptr<IUpnpService>> services() const override;
    std::shared_ptr<IUpnpService> serviceById(const QString& serviceId) const override;

private:
    std::shared_ptr<UpnpNetwork> network_;
    GObjectPtr<GUPnPDeviceProxy> proxy_;
    QString friendlyName_;
    QString udn_;
    QString location_;
};

} // namespace zappit
