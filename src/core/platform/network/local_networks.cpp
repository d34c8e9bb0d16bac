/*
 * Decides whether an address belongs to the local networks. It first checks the address's form:
 * loopback, link-local, unique-local or a private IPv4 range. Failing that, it checks the address
 * against the subnets of network interfaces. containsOnThisComputer reads the interfaces that are
 * up only when the form alone does not decide.
 */
#include "core/platform/network/local_networks.h"

#include <QNetworkInterface>

#include <array>

namespace zappit {

namespace {

// An IPv4 address written as IPv6 (::ffff:192.168.1.20) is judged as the IPv4 address it is.
QHostAddress plain(const QHostAddress& address) {
    // toIPv4Address also sets isV4 for a plain IPv4 address, which is then rebuilt unchanged; an
    // IPv6 address that is not IPv4-mapped is returned as given.
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : address;
}

} // namespace

QList<QNetworkAddressEntry> LocalNetworks::ofUpInterfaces() {
    QList<QNetworkAddressEntry> entries;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        // Interfaces that are down are skipped, so their configured subnets never make an address
        // local.
        if (interface.flags().testFlag(QNetworkInterface::IsUp))
            entries.append(interface.addressEntries());
    }
    return entries;
}

bool LocalNetworks::localByForm(const QHostAddress& address) {
    // Built once on first use; each parseSubnet result is a (network, prefix) pair that isInSubnet
    // takes directly.
    static const std::array<QPair<QHostAddress, int>, 3> privateUse{
        QHostAddress::parseSubnet(QStringLiteral("10.0.0.0/8")),
        QHostAddress::parseSubnet(QStringLiteral("172.16.0.0/12")),
        QHostAddress::parseSubnet(QStringLiteral("192.168.0.0/16")),
    };
    if (address.isLoopback() || address.isLinkLocal() || address.isUniqueLocalUnicast())
        return true;
    for (const auto& subnet : privateUse) {
        if (address.isInSubnet(subnet))
            return true;
    }
    return false;
}

bool LocalNetworks::contains(const QHostAddress& address, const QList<QNetworkAddressEntry>& interfaces) {
    const QHostAddress candidate = plain(address);
    // A null address, one never set or not parsed, is never local.
    if (candidate.isNull())
        return false;
    if (localByForm(candidate))
        return true;
    for (const QNetworkAddressEntry& entry : interfaces) {
        // An entry without a prefix would make its subnet the whole address space.
        if (entry.prefixLength() > 0 && candidate.isInSubnet(entry.ip(), entry.prefixLength()))
            return true;
    }
    return false;
}

bool LocalNetworks::containsOnThisComputer(const QHostAddress& address) {
    const QHostAddress candidate = plain(address);
    if (candidate.isNull())
        return false;
    // The || stops early, so the interface list is read only when the form of the address does not
    // already decide.
    return localByForm(candidate) || contains(candidate, ofUpInterfaces());
}

} // namespace zappit
