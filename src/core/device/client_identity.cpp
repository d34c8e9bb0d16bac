/*
 * Forms the id and name this program presents to a device from the adapter's MAC address.
 */
#include "core/device/client_identity.h"

namespace zappit {

ClientIdentity ClientIdentity::fromMac(const QString& mac) {
    ClientIdentity identity;
    identity.id = mac.isEmpty() ? fixedId : QStringLiteral("TVSideView:") + mac;
    // remove() changes its string in place, so it works on a copy of the const argument.
    identity.name = QStringLiteral("Zappit_") + QString(mac).remove(QLatin1Char('-'));
    return identity;
}

} // namespace zappit
