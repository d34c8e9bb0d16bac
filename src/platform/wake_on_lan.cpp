/*
 * Builds and sends Wake-on-LAN packets over IPv4 UDP. parseMac() turns a written hardware address
 * into six bytes, magicPacket() turns those into the packet, broadcastAddresses() lists the local
 * interfaces' broadcast addresses, and send() delivers one packet to each distinct resolved
 * destination from a single socket. Typical use is parseMac, then magicPacket, then send with the
 * device's address plus broadcastAddresses().
 */
#include "platform/wake_on_lan.h"

#include "platform/error.h"

#include <QRegularExpression>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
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

struct AddrInfoDeleter {
    void operator()(addrinfo* info) const { freeaddrinfo(info); }
};

// Owns one IPv4 UDP descriptor and closes it on scope exit; a failed socket() leaves fd_ negative,
// which callers must check.
class Socket {
public:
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

// A dotted IPv4 address is taken as is without a lookup; anything else goes through the resolver,
// and only its first IPv4 answer is used.
std::optional<in_addr> resolve(const QString& destination) {
    in_addr address{};
    const QByteArray text = destination.toUtf8();
    if (inet_pton(AF_INET, text.constData(), &address) == 1)
        return address;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(text.constData(), nullptr, &hints, &found) != 0 || !found)
        return std::nullopt;
    const std::unique_ptr<addrinfo, AddrInfoDeleter> owner(found);
    // The address is copied out by value while the list is still alive; owner frees it only
    // afterwards.
    return reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
}

} // namespace

std::optional<WakeOnLan::Mac> WakeOnLan::parseMac(const QString& text) {
    // The back-reference \2 makes all five separators equal the first, so "00-11:22-33-44-55" is
    // rejected.
    static const QRegularExpression separated(
        QStringLiteral("^([0-9a-fA-F]{2})([-:])([0-9a-fA-F]{2})\\2([0-9a-fA-F]{2})\\2([0-9a-fA-F]{2})\\2"
                       "([0-9a-fA-F]{2})\\2([0-9a-fA-F]{2})$"));
    static const QRegularExpression plain(QStringLiteral("^[0-9a-fA-F]{12}$"));
    const QString trimmed = text.trimmed();
    QString digits;
    if (const auto match = separated.match(trimmed); match.hasMatch()) {
        // Group 2 is the separator, so the six byte groups are 1 and 3 to 7.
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
    if (allZero || allOnes)
        return std::nullopt;
    return mac;
}

QByteArray WakeOnLan::magicPacket(const Mac& mac) {
    // The packet is 6 + 16 × 6 = 102 bytes.
    QByteArray packet(6, char(0xff));
    const QByteArray address(reinterpret_cast<const char*>(mac.data()), int(mac.size()));
    for (int i = 0; i < 16; ++i)
        packet += address;
    return packet;
}

QStringList WakeOnLan::broadcastAddresses() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    const std::unique_ptr<ifaddrs, IfAddrsDeleter> owner(list);
    QStringList addresses;
    for (const ifaddrs* it = list; it; it = it->ifa_next) {
        // Loopback and point-to-point interfaces normally lack IFF_BROADCAST and are skipped here.
        const bool up = (it->ifa_flags & IFF_UP) && (it->ifa_flags & IFF_BROADCAST);
        if (!up || !it->ifa_addr || it->ifa_addr->sa_family != AF_INET || !it->ifa_broadaddr)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* broadcast = reinterpret_cast<const sockaddr_in*>(it->ifa_broadaddr);
        // Two interfaces on one subnet share a broadcast address; it is listed once.
        if (inet_ntop(AF_INET, &broadcast->sin_addr, text, sizeof text) && !addresses.contains(text))
            addresses.append(QString::fromLatin1(text));
    }
    return addresses;
}

int WakeOnLan::send(const QByteArray& packet, const QStringList& destinations, quint16 port) {
    Socket socket;
    if (socket.fd() < 0)
        throw Error(QStringLiteral("Cannot open a socket for the wake-up packet."));
    const int on = 1;
    // Without SO_BROADCAST, sendto() to a broadcast address fails; the setsockopt result is not
    // checked.
    setsockopt(socket.fd(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    // Duplicates are found by resolved address, so a host name and its own IP address count as one
    // destination.
    std::vector<in_addr_t> done;
    int sent = 0;
    for (const QString& destination : destinations) {
        const std::optional<in_addr> address = resolve(destination);
        if (!address || std::find(done.begin(), done.end(), address->s_addr) != done.end())
            continue;
        done.push_back(address->s_addr);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr = *address;
        // A destination counts as sent only when the whole packet went out in one datagram.
        if (::sendto(socket.fd(), packet.constData(), size_t(packet.size()), 0,
                     reinterpret_cast<sockaddr*>(&to), sizeof to) == packet.size())
            ++sent;
    }
    return sent;
}

} // namespace zappit
