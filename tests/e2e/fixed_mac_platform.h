#pragma once

#include "core/device/system_device_platform.h"

#include <QStringList>

#include <optional>

namespace zappit::test {

// The real network (GUPnP, libcurl), except that this computer presents a fixed adapter address:
// inside the private namespace only loopback exists, and loopback has no hardware address.
class FixedMacPlatform : public SystemDevicePlatform {
public:
    static inline const QString kMac = QStringLiteral("00-1a-2b-3c-4d-5e");
    static inline const QString kAddress = QStringLiteral("127.0.0.1");

    explicit FixedMacPlatform(std::optional<QString> mac = kMac) : mac_(std::move(mac)) {}

    std::optional<QString> localAddress() override { return kAddress; }
    std::optional<QString> macLookup(const QString& ipv4) override {
        macLookups.append(ipv4);
        return mac_;
    }

    // Presents the simulated devices on loopback as if they answered from an address off this
    // computer's networks; nothing is ever sent to such an address.
    bool isLocalAddress(const QHostAddress& address) override {
        return !(loopbackIsPublic && address.isLoopback()) && SystemDevicePlatform::isLocalAddress(address);
    }

    // Every address a MAC was asked for, so a test can tell that a saved MAC spared the lookup.
    QStringList macLookups;
    bool loopbackIsPublic = false;

private:
    std::optional<QString> mac_;
};

} // namespace zappit::test
