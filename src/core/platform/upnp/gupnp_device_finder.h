#pragma once

#include "core/platform/http/http_client.h"
#include "core/platform/upnp/upnp_network.h"
#include "core/platform/upnp/upnp.h"

#include <memory>

namespace zappit {

// The control point on GUPnP. Each finder has its own UpnpNetwork (worker thread and contexts),
// which the devices and services it finds keep alive after the finder itself is gone.
class GupnpDeviceFinder : public IUpnpDeviceFinder {
public:
    // A description is small; a device that is off refuses at once, one on an unreachable subnet is
    // not waited for long.
    static inline const HttpLimits descriptionLimits{2000, 4000, 1024 * 1024};

    explicit GupnpDeviceFinder(std::shared_ptr<UpnpNetwork> network);

    std::vector<std::shared_ptr<IUpnpDevice>> findByType(const QString& type) override;
    std::shared_ptr<IUpnpDevice> findByUdn(const QString& udn) override;
    std::shared_ptr<IUpnpDevice> findByLocation(const QString& descriptionUrl) override;
    std::shared_ptr<IUpnpDevice> findRemembered(const QString& udn, const QString& location) override;

private:
    std::shared_ptr<UpnpNetwork> network_;
};

} // namespace zappit
