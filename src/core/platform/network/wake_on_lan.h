#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace zappit {

// The magic packet that makes a device in standby switch its network side on, and where it goes. A
// device asleep has no address of its own to answer, so the packet goes to every broadcast address
// this computer can reach as well as to the device's last known one, but only where that one is on
// a network of this computer: the packet is sent with SO_BROADCAST and must not go beyond them.
class WakeOnLan {
public:
    using Mac = std::array<unsigned char, 6>;

    // An IPv4 network this computer is on, from an interface that is up.
    struct LocalNetwork {
        QHostAddress address;
        int prefixLength = 32;
        // Null when the interface has none (loopback, a point-to-point link).
        QHostAddress broadcast;
    };

    // The port devices listen on for the packet.
    static constexpr quint16 kDefaultPort = 9;

    // Six bytes written as hexadecimal pairs joined by "-" or ":", or as twelve digits in a row, in
    // either case. Nothing for anything else, an all-zero or a broadcast address.
    static std::optional<Mac> parseMac(const QString& text);
    // Six bytes of 0xff, then the address sixteen times.
    static QByteArray magicPacket(const Mac& mac);
    // The IPv4 networks of every interface that is up.
    static QList<LocalNetwork> localNetworks();
    // The broadcast address of every IPv4 interface that is up and has one.
    static QStringList broadcastAddresses();
    // Where a device's packet goes, each once: the broadcast address of every network given, each of
    // the device's last addresses that is a literal IPv4 address inside one of them, and the user's
    // broadcast address when it is a literal IPv4 address. A host name is never looked up.
    static QStringList destinations(const QList<LocalNetwork>& networks, const QStringList& deviceAddresses,
                                    const QString& userBroadcast);
    // Sends the packet to each literal IPv4 address, once, skipping duplicates and anything else (a
    // host name is not looked up). Returns how many destinations took it; throws Error when no
    // socket could be made.
    static int send(const QByteArray& packet, const QStringList& destinations, quint16 port = kDefaultPort);
};

} // namespace zappit
