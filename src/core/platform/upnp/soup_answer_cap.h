#pragma once

// GLib and libsoup first: Qt's headers must not see their identifiers as keywords.
#include "core/platform/upnp/glib_ptr.h"

#include <glib.h>
#include <libsoup/soup.h>

#include <map>
#include <memory>
#include <vector>

namespace zappit {

// Bounds every answer a libsoup session reads, for the documents GUPnP fetches on its own (device
// descriptions, SCPDs) and reads whole into memory: an answer that announces more than the cap is
// cut off at its headers, one that goes on past the cap without announcing its size is cut off
// once it has. The session asks for no content encoding and decodes none, so what is counted on
// the wire is all that is held; an encoded answer (a thousand to one is easy) is cut off at its
// headers. A cut answer fails as a broken connection does. Lives and dies on the thread of the
// session's main context.
class SoupAnswerCap {
public:
    SoupAnswerCap(SoupSession* session, GMainContext* context, guint64 maxBodyBytes);
    ~SoupAnswerCap();
    SoupAnswerCap(const SoupAnswerCap&) = delete;
    SoupAnswerCap& operator=(const SoupAnswerCap&) = delete;

    // How often an answer in progress is measured: what arrives in between is the most read past
    // the cap.
    static constexpr guint kCheckIntervalMs = 10;

private:
    // A connection's socket, not kept alive by being known here.
    struct SocketRef {
        GWeakRef ref;
        explicit SocketRef(GSocket* socket);
        ~SocketRef();
        SocketRef(const SocketRef&) = delete;
        SocketRef& operator=(const SocketRef&) = delete;
    };

    static void onQueued(SoupSession*, SoupMessage* message, gpointer self);
    static void onUnqueued(SoupSession*, SoupMessage* message, gpointer self);
    static void onGotHeaders(SoupMessage* message, gpointer self);
    static void onNetworkEvent(SoupMessage* message, GSocketClientEvent event, GIOStream* connection,
                               gpointer self);
    static gboolean onCheck(gpointer self);

    void forget(SoupMessage* message);
    void cut(SoupMessage* message);
    static bool isEncoded(SoupMessageHeaders* headers);
    void startChecks();
    void stopChecks();

    GObjectPtr<SoupSession> session_;
    GMainContext* context_;
    guint64 maxBodyBytes_;
    GSource* check_ = nullptr;
    std::vector<GObjectPtr<SoupMessage>> watched_;
    // By libsoup's connection id: a kept-alive connection carries several messages.
    std::map<guint64, std::unique_ptr<SocketRef>> sockets_;
};

} // namespace zappit
