#pragma once

#include <QString>

#include <array>
#include <optional>

namespace zappit {

// This computer's identity on the network, as the device registration presents it.
class NetLookup {
public:
    // The first IPv4 address this computer's host name resolves to, in dotted decimal form; when the
    // name resolves to loopback only or not at all, the address of the first outward interface.
    static std::optional<QString> localAddress();
    // The hardware address of the local adapter that owns this IPv4 address, as 00-1a-2b-3c-4d-5e.
    // Nothing when no adapter owns it or its address is all zeros (loopback).
    static std::optional<QString> macAddress(const QString& ipv4);
    // Six bytes as two lower-case hexadecimal digits each, joined by "-".
    static QString formatMac(const std::array<unsigned char, 6>& bytes);
};

} // namespace zappit
