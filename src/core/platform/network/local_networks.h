#pragma once

#include <QHostAddress>
#include <QList>
#include <QNetworkAddressEntry>

namespace zappit {

// Whether an address is on the networks this computer is on: the only places where a device may be
// trusted with what pairs this program to it.
class LocalNetworks {
public:
    // The address entries (address and prefix) of every interface that is up.
    static QList<QNetworkAddressEntry> ofUpInterfaces();
    // Loopback, link-local and private-use addresses (10/8, 172.16/12, 192.168/16, fc00::/7) always;
    // any other address only when it lies inside the subnet of one of `interfaces`.
    static bool contains(const QHostAddress& address, const QList<QNetworkAddressEntry>& interfaces);
    // The same against this computer's interfaces, which are read only for an address that is not
    // local by its form alone.
    static bool containsOnThisComputer(const QHostAddress& address);

private:
    static bool localByForm(const QHostAddress& address);
};

} // namespace zappit
