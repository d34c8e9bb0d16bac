#include "core/platform/upnp/upnp_context.h"

#include <cstring>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zappit {

namespace {

// GUPnP listens for HTTP on the TCP port with the number of its SSDP socket's UDP port. Left to
// chance, that TCP port may already be taken, and the context then cannot work; so the port is
// chosen here, free for TCP at least at this moment, and the context is made again should it lose
// the race.
guint16 tcpPortFreeOn(const sockaddr_in& address) {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    if (probe < 0)
        return 0;
    sockaddr_in bound = address;
    bound.sin_port = 0;
    socklen_t length = sizeof bound;
    guint16 port = 0;
    if (::bind(probe, reinterpret_cast<const sockaddr*>(&bound), sizeof bound) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&bound), &length) == 0)
        port = ntohs(bound.sin_port);
    ::close(probe);
    return port;
}

sockaddr_in socketAddressOf(GInetAddress* address) {
    sockaddr_in in{};
    in.sin_family = AF_INET;
    std::memcpy(&in.sin_addr, g_inet_address_to_bytes(address), sizeof in.sin_addr);
    return in;
}

} // namespace

GUPnPContext* openUpnpContext(const QByteArray& interfaceName, GInetAddress* address, GError** error) {
    const sockaddr_in socketAddress = socketAddressOf(address);
    GUPnPContext* context = nullptr;
    for (int attempt = 0; attempt < kUpnpContextAttempts && !context; ++attempt) {
        g_clear_error(error);
        context = gupnp_context_new_full(interfaceName.constData(), address, tcpPortFreeOn(socketAddress),
                                         GSSDP_UDA_VERSION_1_0, error);
        if (context && !gupnp_context_get_server(context))
            g_clear_object(&context);
    }
    return context;
}

} // namespace zappit
