#include "platform/gupnp_service.h"

#include <condition_variable>
#include <mutex>

namespace zappit {

namespace {

// The outcome of one action, shared by the waiting caller and the GUPnP callback, either of which may
// be the last to let go of it (the caller stops waiting at its deadline).
struct ActionCall {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool failed = false;
    int code = 0;
    QString text;
};

struct CallbackData {
    std::shared_ptr<ActionCall> call;
    QString action;
};

void onActionDone(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<CallbackData> callback(static_cast<CallbackData*>(data));
    GError* error = nullptr;
    GUPnPServiceProxyAction* action =
        gupnp_service_proxy_call_action_finish(GUPNP_SERVICE_PROXY(source), result, &error);
    if (action && !error)
        gupnp_service_proxy_action_get_result(action, &error, nullptr);

    ActionCall& call = *callback->call;
    {
        std::lock_guard lock(call.mutex);
        call.done = true;
        if (error) {
            call.failed = true;
            // GUPnP turns a SOAP fault into its UPnP error code and description; anything else is
            // a transport failure.
            if (error->domain == GUPNP_CONTROL_ERROR) {
                call.code = error->code;
                call.text = QString::fromUtf8(error->message);
            } else {
                call.text =
                    QStringLiteral("%1 failed: %2").arg(callback->action, QString::fromUtf8(error->message));
            }
        }
    }
    call.finished.notify_all();
    g_clear_error(&error);
}

void freeValue(gpointer value) {
    g_value_unset(static_cast<GValue*>(value));
    g_free(value);
}

} // namespace

GupnpService::GupnpService(std::shared_ptr<UpnpNetwork> network, GUPnPServiceProxy* proxy)
    : network_(std::move(network)), proxy_(proxy) {
    GUPnPServiceInfo* info = GUPNP_SERVICE_INFO(proxy_);
    char* id = gupnp_service_info_get_id(info);
    id_ = QString::fromUtf8(id);
    g_free(id);
    type_ = QString::fromUtf8(gupnp_service_info_get_service_type(info));
}

GupnpService::~GupnpService() {
    network_->worker().post([proxy = proxy_] { g_object_unref(proxy); });
}

void GupnpService::invokeAction(const QString& action, const UpnpArguments& in) {
    auto call = std::make_shared<ActionCall>();
    GCancellable* cancellable = g_cancellable_new();
    network_->worker().post([proxy = proxy_, call, cancellable, action, in] {
        GList* names = nullptr;
        GList* values = nullptr;
        for (const auto& [name, value] : in) {
            names = g_list_append(names, g_strdup(name.toUtf8().constData()));
            auto* gvalue = g_new0(GValue, 1);
            g_value_init(gvalue, G_TYPE_STRING);
            g_value_set_string(gvalue, value.toUtf8().constData());
            values = g_list_append(values, gvalue);
        }
        GUPnPServiceProxyAction* request =
            gupnp_service_proxy_action_new_from_list(action.toUtf8().constData(), names, values);
        g_list_free_full(names, g_free);
        g_list_free_full(values, freeValue);
        gupnp_service_proxy_call_action_async(proxy, request, cancellable, onActionDone,
                                              new CallbackData{call, action});
        gupnp_service_proxy_action_unref(request);
    });

    std::unique_lock lock(call->mutex);
    const bool answered = call->finished.wait_for(lock, kActionDeadline, [&] { return call->done; });
    lock.unlock();
    // Cancelling touches libsoup's state, so it happens on the worker, which also drops our reference.
    network_->worker().post([cancellable, answered] {
        if (!answered)
            g_cancellable_cancel(cancellable);
        g_object_unref(cancellable);
    });
    if (!answered)
        throw UpnpError(0, QStringLiteral("The device did not answer %1 within %2 ms")
                               .arg(action)
                               .arg(kActionDeadline.count()));
    if (call->failed)
        throw UpnpError(call->code, call->text);
}

} // namespace zappit
