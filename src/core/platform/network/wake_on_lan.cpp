/*
 * Builds Wake-on-LAN magic packets and sends them over UDP. parseMac turns text into six bytes,
 * and magicPacket repeats them after a run of 0xff bytes. localNetworks reads the address, prefix
 * and broadcast address of each IPv4 interface that is up. destinations chooses targets from those
 * networks, the device addresses and a broadcast address the user gave. send writes the packet
 * once to each distinct dotted-quad destination through one socket with broadcast enabled.
 */
#include "core/platform/network/wake_on_lan.h"

#include "core/platform/error.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace zappit {

namespace {

struct IfAddrsDeleter {
    void operator()(ifaddrs* list) const { freeifaddrs(list); }
};

class Socket {
public:
    // SOCK_CLOEXEC keeps the descriptor out of child processes; on failure fd_ is negative, which
    // send checks before any use.
    Socket() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
    ~Socket() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// A dotted quad and nothing else: no name, and none of the short forms inet_aton would take.
std::optional<in_addr> literalIpv4(const QString& text) {
    in_addr address{};
    // inet_pton with AF_INET takes only four decimal parts, so "10.1" is refused; surrounding
    // whitespace is trimmed first.
    if (inet_pton(AF_INET, text.trimmed().toLatin1().constData(), &address) != 1)
        return std::nullopt;
    return address;
}

QHostAddress hostAddressOf(const sockaddr* address) {
    // sin_addr is in network order while QHostAddress(quint32) takes host order, hence ntohl.
    return QHostAddress(ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr));
}

int prefixLengthOf(const sockaddr* netmask) {
    // A missing or non-IPv4 netmask is taken as a single host, /32.
    if (!netmask || netmask->sa_family != AF_INET)
        return 32;
    quint32 mask = ntohl(reinterpret_cast<const sockaddr_in*>(netmask)->sin_addr.s_addr);
    int length = 0;
    for (; mask & 0x80000000u; mask <<= 1)
        ++length;
    return length;
}

} // namespace

std::optional<WakeOnLan::Mac> WakeOnLan::parseMac(const QString& text) {
    // The backreference \2 demands one separator throughout, so "00-1a-2b-3c-4d-5e" and
    // "00:1a:2b:3c:4d:5e" match but a mix does not; group 2 is the separator, and groups 1 and 3
    // to 7 are the digit pairs.
    static const QRegularExpression separated(
        QStringLiteral("^([0-9a-fA-F]{2})([-:])([0-9a-fA-F]{2})\\2([0-9a-fA-F]{2})\\2([0-9a-fA-F]{2})\\2"
                       "([0-9a-fA-F]{2})\\2([0-9a-fA-F]{2})$"));
    static const QRegularExpression plain(QStringLiteral("^[0-9a-fA-F]{12}$"));
    const QString trimmed = text.trimmed();
    QString digits;
    if (const auto match = separated.match(trimmed); match.hasMatch()) {
        for (int group : {1, 3, 4, 5, 6, 7})
            digits += match.captured(group);
    } else if (plain.match(trimmed).hasMatch()) {
        digits = trimmed;
    } else {
        return std::nullopt;
    }
    Mac mac{};
    for (size_t i = 0; i < mac.size(); ++i)
        mac[i] = static_cast<unsigned char>(digits.mid(int(i) * 2, 2).toUInt(nullptr, 16));
    const bool allZero = std::all_of(mac.begin(), mac.end(), [](unsigned char b) { return b == 0; });
    const bool allOnes = std::all_of(mac.begin(), mac.end(), [](unsigned char b) { return b == 0xff; });
    // The all-zero and all-ones addresses are refused as targets.
    if (allZero || allOnes)
        return std::nullopt;
    return mac;
}

QByteArray WakeOnLan::magicPacket(const Mac& mac) {
    // Six 0xff bytes then sixteen copies of the address: 6 + 16 × 6 = 102 bytes.
    QByteArray packet(6, char(0xff));
    const QByteArray address(reinterpret_cast<const char*>(mac.data()), int(mac.size()));
    for (int i = 0; i < 16; ++i)
        packet += address;
    return packet;
}

QList<WakeOnLan::LocalNetwork> WakeOnLan::localNetworks() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    const std::unique_ptr<ifaddrs, IfAddrsDeleter> owner(list);
    QList<LocalNetwork> networks;
    for (const ifaddrs* it = list; it; it = it->ifa_next) {
        if (!(it->ifa_flags & IFF_UP) || !it->ifa_addr || it->ifa_addr->sa_family != AF_INET)
            continue;
        // broadcast stays null unless the interface has the broadcast flag and an IPv4 broadcast
        // address.
        LocalNetwork network{hostAddressOf(it->ifa_addr), prefixLengthOf(it->ifa_netmask), {}};
        if ((it->ifa_flags & IFF_BROADCAST) && it->ifa_broadaddr && it->ifa_broadaddr->sa_family == AF_INET)
            network.broadcast = hostAddressOf(it->ifa_broadaddr);
        networks.append(network);
    }
    return networks;
}

QStringList WakeOnLan::broadcastAddresses() {
    QStringList addresses;
    // Repeats are compared as text and the order of first appearance is kept.
    for (const LocalNetwork& network : localNetworks())
        if (!network.broadcast.isNull() && !addresses.contains(network.broadcast.toString()))
            addresses.append(network.broadcast.toString());
    return addresses;
}

QStringList WakeOnLan::destinations(const QList<LocalNetwork>& networks, const QStringList& deviceAddresses,
                                    const QString& userBroadcast) {
    QStringList addresses;
    const auto add = [&addresses](const QHostAddress& address) {
        if (!addresses.contains(address.toString()))
            addresses.append(address.toString());
    };
    // Interface broadcasts come first, then device addresses, then the user's; add skips repeats,
    // so each address appears once.
    for (const LocalNetwork& network : networks)
        if (!network.broadcast.isNull())
            add(network.broadcast);
    for (const QString& text : deviceAddresses) {
        // A device address that is not a dotted quad is dropped, and one is added only when it
        // lies in the subnet of a listed network.
        const std::optional<in_addr> literal = literalIpv4(text);
        if (!literal)
            continue;
        const QHostAddress address(ntohl(literal->s_addr));
        if (std::any_of(networks.begin(), networks.end(), [&address](const LocalNetwork& network) {
                return address.isInSubnet(network.address, network.prefixLength);
            }))
            add(address);
    }
    // The user's own word, wherever it points.
    if (const std::optional<in_addr> literal = literalIpv4(userBroadcast))
        add(QHostAddress(ntohl(literal->s_addr)));
    return addresses;
}

int WakeOnLan::send(const QByteArray& packet, const QStringList& destinations, quint16 port) {
    Socket socket;
    if (socket.fd() < 0)
        throw Error(
            QCoreApplication::translate("zappit::WakeOnLan", "Cannot open a socket for the wake-up packet."));
    const int on = 1;
    // Without SO_BROADCAST, Linux refuses sendto to a broadcast address.
    setsockopt(socket.fd(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    std::vector<in_addr_t> done;
    int sent = 0;
    for (const QString& destination : destinations) {
        const std::optional<in_addr> address = literalIpv4(destination);
        if (!address || std::find(done.begin(), done.end(), address->s_addr) != done.end())
            continue;
        done.push_back(address->s_addr);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr = *address;
        // Only a destination that took the whole packet counts; a failed send does not throw, so a
        // result of 0 means nothing went out.
        if (::sendto(socket.fd(), packet.constData(), size_t(packet.size()), 0,
                     reinterpret_cast<sockaddr*>(&to), sizeof to) == packet.size())
            ++sent;
    }
    return sent;
}

} // namespace zappit
