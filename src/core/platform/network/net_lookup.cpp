/*
 * Finds this computer's IPv4 address and an adapter's hardware address from host name resolution
 * and the getifaddrs list. localAddress resolves the host name and falls back to the first IPv4
 * interface that is up and not loopback. macAddress finds the interface owning an address by its
 * AF_INET entry, then takes the link address from the AF_PACKET entry of the same name. The
 * ifaddrs and addrinfo lists are freed by unique_ptr deleters on every return path.
 */
#include "core/platform/network/net_lookup.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netpacket/packet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace zappit {

namespace {

struct AddrInfoDeleter {
    void operator()(addrinfo* info) const { freeaddrinfo(info); }
};

struct IfAddrsDeleter {
    void operator()(ifaddrs* list) const { freeifaddrs(list); }
};

// The name of the interface that carries this IPv4 address, or empty.
QByteArray interfaceOwning(const ifaddrs* list, in_addr address) {
    // getifaddrs gives one entry per address per interface, so only AF_INET entries are compared,
    // and the first matching one decides.
    for (const ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET)
            continue;
        const auto* inet = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
        if (inet->sin_addr.s_addr != address.s_addr)
            continue;
        // An alias such as "eth0:1" shares the hardware address of its adapter "eth0".
        QByteArray name(it->ifa_name);
        const qsizetype colon = name.indexOf(':');
        // For example "eth0:1" gives "eth0", whose AF_PACKET entry carries the hardware address.
        return colon < 0 ? name : name.left(colon);
    }
    return {};
}

std::optional<std::array<unsigned char, 6>> hardwareAddressOf(const ifaddrs* list, const QByteArray& name) {
    for (const ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_PACKET || name != it->ifa_name)
            continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(it->ifa_addr);
        // A link address of any other length gives nothing rather than a truncated or padded
        // value.
        if (link->sll_halen != 6)
            return std::nullopt;
        std::array<unsigned char, 6> bytes{};
        std::memcpy(bytes.data(), link->sll_addr, bytes.size());
        return bytes;
    }
    return std::nullopt;
}

bool isLoopback(in_addr address) {
    return (ntohl(address.s_addr) >> 24) == 127;
}

// The address of the first interface that is up and reaches beyond this computer.
std::optional<in_addr> firstOutwardAddress() {
    ifaddrs* raw = nullptr;
    if (getifaddrs(&raw) != 0)
        return std::nullopt;
    const std::unique_ptr<ifaddrs, IfAddrsDeleter> list(raw);
    for (const ifaddrs* it = list.get(); it; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET || !(it->ifa_flags & IFF_UP) ||
            (it->ifa_flags & IFF_LOOPBACK))
            continue;
        // The first qualifying entry in the order getifaddrs lists them.
        return reinterpret_cast<const sockaddr_in*>(it->ifa_addr)->sin_addr;
    }
    return std::nullopt;
}

QString dotted(in_addr address) {
    char text[INET_ADDRSTRLEN] = {};
    // An empty string on failure, which localAddress turns into nothing.
    return inet_ntop(AF_INET, &address, text, sizeof text) ? QString::fromLatin1(text) : QString();
}

std::optional<in_addr> hostNameAddress() {
    char host[256] = {};
    // Passing one byte less than the buffer keeps its zeroed last byte as a terminator even when
    // the name is cut short.
    if (gethostname(host, sizeof host - 1) != 0)
        return std::nullopt;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* raw = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &raw) != 0 || !raw)
        return std::nullopt;
    const std::unique_ptr<addrinfo, AddrInfoDeleter> result(raw);
    // Only the first result is used; the AF_INET hint makes its address a sockaddr_in.
    return reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr;
}

} // namespace

std::optional<QString> NetLookup::localAddress() {
    std::optional<in_addr> address = hostNameAddress();
    // Debian maps the host name to 127.0.1.1, which no adapter owns, and many machines' names do
    // not resolve at all; the address this computer shows the network is then the one of its first
    // outward interface.
    if (!address || isLoopback(*address)) {
        // When no outward interface exists, a loopback address from the host name is kept and
        // returned as it is.
        if (const std::optional<in_addr> outward = firstOutwardAddress())
            address = outward;
    }
    if (!address)
        return std::nullopt;
    const QString text = dotted(*address);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QString> NetLookup::macAddress(const QString& ipv4) {
    in_addr address{};
    if (inet_pton(AF_INET, ipv4.toLatin1().constData(), &address) != 1 || address.s_addr == 0)
        return std::nullopt;
    ifaddrs* raw = nullptr;
    if (getifaddrs(&raw) != 0)
        return std::nullopt;
    const std::unique_ptr<ifaddrs, IfAddrsDeleter> list(raw);
    const QByteArray name = interfaceOwning(list.get(), address);
    if (name.isEmpty())
        return std::nullopt;
    const auto bytes = hardwareAddressOf(list.get(), name);
    // An all-zero hardware address, as a loopback adapter has, counts as none.
    if (!bytes || std::all_of(bytes->begin(), bytes->end(), [](unsigned char b) { return b == 0; }))
        return std::nullopt;
    return formatMac(*bytes);
}

QString NetLookup::formatMac(const std::array<unsigned char, 6>& bytes) {
    QString text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i)
            text += QLatin1Char('-');
        // Each byte becomes two lower-case hex digits padded with '0', so 0x0a gives "0a" and the
        // six join as "00-1a-2b-3c-4d-5e".
        text += QStringLiteral("%1").arg(bytes[i], 2, 16, QLatin1Char('0'));
    }
    return text;
}

} // namespace zappit
