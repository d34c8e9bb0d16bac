#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace zappit {

// The magic packet that makes a device in standby switch its network side on, and where it goes. A
// device asleep has no address of its own to answer, so the packet goes to every broadcast address
// this computer can reach as well as to the device's last known one.
class WakeOnLan {
public:
    using Mac = std::array<unsigned char, 6>;

    // The port devices listen on for the packet.
    static constexpr quint16 kDefaultPort = 9;

    // Six bytes written as hexadecimal pairs joined by "-" or ":", or as twelve digits in a row, in
    // either case. Nothing for anything else, an all-zero or a broadcast address.
    static std::optional<Mac> parseMac(const QString& text);
    // Six bytes of 0xff, then the address sixteen times.
    static QByteArray magicPacket(const Mac& mac);
    // The broadcast address of every IPv4 interface that is up and has one.
    static QStringList broadcastAddresses();
    // Sends the packet to each IPv4 address or host name, once, skipping duplicates and names that do
    // not resolve. Returns how many destinations took it; throws Error when no socket could be made.
    static int send(const QByteArray& packet, const QStringList& destinations, quint16 port = kDefaultPort);
};

} // namespace zappit
