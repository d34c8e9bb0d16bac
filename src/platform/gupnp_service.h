#pragma once

#include "platform/upnp_network.h"
#include "platform/upnp.h"

#include <chrono>
#include <memory>

namespace zappit {

// A service of a device found by GupnpDeviceFinder.
class GupnpService : public IUpnpService {
public:
    // Takes over the proxy reference.
    GupnpService(std::shared_ptr<UpnpNetwork> network, GUPnPServiceProxy* proxy);
    ~GupnpService() override;
    GupnpService(const GupnpService&) = delete;
    GupnpService& operator=(const GupnpService&) = delete;

    QString serviceId() const override { return id_; }
    QString serviceType() const override { return type_; }
    void invokeAction(const QString& action, const UpnpArguments& in) override;

    // The caller's wait for an action: the HTTP time-out ends it first; this cancels it should that
    // fail to.
    static constexpr std::chrono::milliseconds kActionDeadline{UpnpNetwork::kHttpTimeoutSeconds * 1000 +
                                                               1000};

private:
    std::shared_ptr<UpnpNetwork> network_;
    GUPnPServiceProxy* proxy_;
    QString id_;
    QString type_;
};

} // namespace zappit
