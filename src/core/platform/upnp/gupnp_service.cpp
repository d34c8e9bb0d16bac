/*
 * Reads a service proxy's id, type and control URL once, on the worker thread. Actions then go
 * through a SoapActionClient of its own, and the proxy is released on the worker when the service
 * goes.
 */
#include "core/platform/upnp/gupnp_service.h"

namespace zappit {

GupnpService::GupnpService(std::shared_ptr<UpnpNetwork> network, GObjectPtr<GUPnPServiceProxy> proxy)
    : network_(std::move(network)), proxy_(std::move(proxy)) {
    GUPnPServiceInfo* info = GUPNP_SERVICE_INFO(proxy_.get());
    // takeGString frees the id string GUPnP hands over; the service type is only copied.
    id_ = takeGString(gupnp_service_info_get_id(info));
    type_ = QString::fromUtf8(gupnp_service_info_get_service_type(info));
    // GUPnP has already resolved the control URL against the description's URLBase or location.
    actions_ = std::make_unique<SoapActionClient>(takeGString(gupnp_service_info_get_control_url(info)),
                                                  type_, kActionDeadline);
}

GupnpService::~GupnpService() {
    network_->worker().post([proxy = proxy_.release()] { GObjectUnref()(proxy); });
}

void GupnpService::invokeAction(const QString& action, const UpnpArguments& in, const HttpHeaders& headers) {
    actions_->invoke(action, in, headers);
}

void GupnpService::invokeActionWithin(const QString& action, const UpnpArguments& in,
                                      const HttpHeaders& headers, std::chrono::milliseconds deadline) {
    // The client caps the deadline at kActionDeadline, so a longer one has no effect.
    actions_->invoke(action, in, headers, deadline);
}

} // namespace zappit
