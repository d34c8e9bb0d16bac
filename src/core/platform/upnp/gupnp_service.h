#pragma once

#include "core/platform/upnp/soap_action.h"
#include "core/platform/upnp/upnp_network.h"
#include "core/platform/upnp/upnp.h"

#include <chrono>
#include <memory>

namespace zappit {

// A service of a device found by GupnpDeviceFinder. GUPnP finds it and reads its description; its
// actions go straight from the caller's thread to the control URL on a kept-alive connection.
class GupnpService : public IUpnpService {
public:
    // Runs on the network's worker thread.
    GupnpService(std::shared_ptr<UpnpNetwork> network, GObjectPtr<GUPnPServiceProxy> proxy);
    ~GupnpService() override;
    GupnpService(const GupnpService&) = delete;
    GupnpService& operator=(const GupnpService&) = delete;

    QString serviceId() const override { return id_; }
    QString serviceType() const override { return type_; }
    QString controlUrl() const override { return actions_->controlUrl(); }
    void invokeAction(const QString& action, const UpnpArguments& in,
                      const HttpHeaders& headers = {}) override;
    void invokeActionWithin(const QString& action, const UpnpArguments& in, const HttpHeaders& headers,
                            std::chrono::milliseconds deadline) override;

    // The longest the caller waits for an action, connection included.
    static constexpr std::chrono::milliseconds kActionDeadline{UpnpNetwork::kHttpTimeoutSeconds * 1000 +
                                                               1000};

private:
    std::shared_ptr<UpnpNetwork> network_;
    GObjectPtr<GUPnPServiceProxy> proxy_;
    QString id_;
    QString type_;
    std::unique_ptr<SoapActionClient> actions_;
};

} // namespace zappit
