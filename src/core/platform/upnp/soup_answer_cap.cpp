/*
 * Caps how many body bytes any answer read by a libsoup session may bring in. Each queued message
 * is held while it is queued, with metrics turned on and handlers for its headers and network
 * events. The socket of each new connection is remembered weakly under libsoup's connection id. An
 * answer with a non-identity encoding or an announced length over the cap is cut at its headers.
 * Otherwise a timer on the given context measures the body bytes received and cuts answers past
 * the cap, and it runs only while some message is held.
 */
#include "core/platform/upnp/soup_answer_cap.h"

#include <algorithm>
#include <string_view>

namespace zappit {

SoupAnswerCap::SocketRef::SocketRef(GSocket* socket) {
    g_weak_ref_init(&ref, socket);
}

SoupAnswerCap::SocketRef::~SocketRef() {
    g_weak_ref_clear(&ref);
}

SoupAnswerCap::SoupAnswerCap(SoupSession* session, GMainContext* context, guint64 maxBodyBytes)
    : session_(refGObject(session)), context_(context), maxBodyBytes_(maxBodyBytes) {
    // libsoup's decoder asks every server for gzip and deflate and inflates them past any count of
    // bytes on the wire; no device document needs one.
    soup_session_remove_feature_by_type(session_.get(), SOUP_TYPE_CONTENT_DECODER);
    // Both handlers carry this as their data, which is how the destructor finds and disconnects
    // them.
    g_signal_connect(session_.get(), "request-queued", G_CALLBACK(onQueued), this);
    g_signal_connect(session_.get(), "request-unqueued", G_CALLBACK(onUnqueued), this);
}

SoupAnswerCap::~SoupAnswerCap() {
    // The timer goes first, so onCheck cannot run on a destroyed cap.
    stopChecks();
    g_signal_handlers_disconnect_by_data(session_.get(), this);
    for (const auto& message : watched_)
        g_signal_handlers_disconnect_by_data(message.get(), this);
}

void SoupAnswerCap::onQueued(SoupSession*, SoupMessage* message, gpointer self) {
    auto* cap = static_cast<SoupAnswerCap*>(self);
    // The metrics count the body as it arrives; asking for them changes nothing on the wire.
    soup_message_add_flags(message, SOUP_MESSAGE_COLLECT_METRICS);
    g_signal_connect(message, "got-headers", G_CALLBACK(onGotHeaders), cap);
    g_signal_connect(message, "network-event", G_CALLBACK(onNetworkEvent), cap);
    // The held reference keeps the message valid for onCheck until libsoup unqueues it.
    cap->watched_.push_back(refGObject(message));
    cap->startChecks();
}

void SoupAnswerCap::onUnqueued(SoupSession*, SoupMessage* message, gpointer self) {
    static_cast<SoupAnswerCap*>(self)->forget(message);
}

void SoupAnswerCap::forget(SoupMessage* message) {
    const auto found = std::find_if(watched_.begin(), watched_.end(),
                                    [message](const auto& held) { return held.get() == message; });
    // Messages queued before this cap connected were never held and are left alone.
    if (found == watched_.end())
        return;
    g_signal_handlers_disconnect_by_data(message, this);
    watched_.erase(found);
    if (watched_.empty())
        stopChecks();
}

void SoupAnswerCap::onNetworkEvent(SoupMessage* message, GSocketClientEvent event, GIOStream* connection,
                                   gpointer self) {
    if (event != G_SOCKET_CLIENT_CONNECTED || !G_IS_SOCKET_CONNECTION(connection))
        return;
    auto* cap = static_cast<SoupAnswerCap*>(self);
    // Connections libsoup has let go of leave only an empty reference behind.
    std::erase_if(cap->sockets_, [](const auto& entry) {
        // g_weak_ref_get returns a new reference or null; adopting it drops that reference at
        // once, so only entries whose socket is gone are erased.
        return !adoptGObject(static_cast<GObject*>(g_weak_ref_get(&entry.second->ref)));
    });
    GSocket* socket = g_socket_connection_get_socket(G_SOCKET_CONNECTION(connection));
    // A new connection under an id already known replaces the older socket.
    cap->sockets_[soup_message_get_connection_id(message)] = std::make_unique<SocketRef>(socket);
}

void SoupAnswerCap::onGotHeaders(SoupMessage* message, gpointer self) {
    auto* cap = static_cast<SoupAnswerCap*>(self);
    SoupMessageHeaders* headers = soup_message_get_response_headers(message);
    // With a cap of 65536, a Content-Length of 70000 is cut here; a chunked answer has no length
    // yet and is left to onCheck.
    if (isEncoded(headers) ||
        (soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH &&
         guint64(soup_message_headers_get_content_length(headers)) > cap->maxBodyBytes_))
        cap->cut(message);
}

// "gzip" and "identity, gzip" count as encoded; an absent or blank header and "IDENTITY" with
// surrounding spaces do not.
bool SoupAnswerCap::isEncoded(SoupMessageHeaders* headers) {
    const char* listed = soup_message_headers_get_list(headers, "Content-Encoding");
    if (!listed)
        return false;
    std::string_view encoding(listed);
    while (!encoding.empty() && g_ascii_isspace(encoding.front()))
        encoding.remove_prefix(1);
    while (!encoding.empty() && g_ascii_isspace(encoding.back()))
        encoding.remove_suffix(1);
    constexpr std::string_view identity = "identity";
    return !encoding.empty() &&
           !(encoding.size() == identity.size() &&
             g_ascii_strncasecmp(encoding.data(), identity.data(), identity.size()) == 0);
}

gboolean SoupAnswerCap::onCheck(gpointer self) {
    auto* cap = static_cast<SoupAnswerCap*>(self);
    // cut() may end a message's life within this loop, so the list is walked on a copy.
    std::vector<GObjectPtr<SoupMessage>> watched;
    for (const auto& message : cap->watched_)
        watched.push_back(refGObject(message.get()));
    for (const auto& held : watched) {
        SoupMessage* message = held.get();
        SoupMessageMetrics* metrics = soup_message_get_metrics(message);
        if (metrics && soup_message_metrics_get_response_body_bytes_received(metrics) > cap->maxBodyBytes_)
            cap->cut(message);
    }
    // The timer stays attached until forget empties the list.
    return G_SOURCE_CONTINUE;
}

void SoupAnswerCap::cut(SoupMessage* message) {
    const auto found = sockets_.find(soup_message_get_connection_id(message));
    // With no socket known, or one already freed, nothing is closed and the answer goes on being
    // read.
    if (found == sockets_.end())
        return;
    const auto socket = adoptGObject(static_cast<GSocket*>(g_weak_ref_get(&found->second->ref)));
    if (!socket)
        return;
    // Every read of the connection fails from here on, so the answer ends as a failed one and the
    // connection is never taken for another message.
    g_socket_close(socket.get(), nullptr);
    // Dropping the entry keeps later checks from closing the same socket again.
    sockets_.erase(found);
}

void SoupAnswerCap::startChecks() {
    // One timer serves every held message.
    if (check_)
        return;
    check_ = g_timeout_source_new(kCheckIntervalMs);
    g_source_set_callback(check_, onCheck, this, nullptr);
    g_source_attach(check_, context_);
}

void SoupAnswerCap::stopChecks() {
    if (!check_)
        return;
    // Destroying detaches the source from the context; the unref drops the reference
    // g_timeout_source_new returned.
    g_source_destroy(check_);
    g_source_unref(check_);
    check_ = nullptr;
}

} // namespace zappit
