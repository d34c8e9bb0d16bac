/*
 * Wraps a GUPnP service proxy as an IUpnpService. The constructor copies the id, the type and the
 * control URL out of the proxy, and actions go through a SOAP client to that URL with
 * kActionDeadline. The proxy reference is released on the network's worker.
 */
#include "platform/gupnp_service.h"

namespace zappit {

namespace {

// Takes a string that GLib allocated, copies it and frees the original.
QString takeString(char* text) {
    const QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

} // namespace

GupnpService::GupnpService(std::shared_ptr<UpnpNetwork> network, GUPnPServiceProxy* proxy)
    : network_(std::move(network)), proxy_(proxy) {
    GUPnPServiceInfo* info = GUPNP_SERVICE_INFO(proxy_);
    id_ = takeString(gupnp_service_info_get_id(info));
    type_ = QString::fromUtf8(gupnp_service_info_get_service_type(info));
    // GUPnP has already resolved the control URL against the description's URLBase or location.
    actions_ = std::make_unique<SoapActionClient>(takeString(gupnp_service_info_get_control_url(info)), type_,
                                                  kActionDeadline);
}

GupnpService::~GupnpService() {
    // The lambda captures only the raw pointer; network_ keeps the worker alive until the
    // destructor has posted.
    network_->worker().post([proxy = proxy_] { g_object_unref(proxy); });
}

void GupnpService::invokeAction(const QString& action, const UpnpArguments& in, const HttpHeaders& headers) {
    actions_->invoke(action, in, headers);
}

} // namespace zappit
