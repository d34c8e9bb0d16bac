#pragma once

#include <QString>

namespace zappit {

// How this program presents itself to a device: an id and a name made from the adapter address.
struct ClientIdentity {
    // Used when the adapter address is unknown.
    static inline const QString fixedId = QStringLiteral("quab:37365330-A7Y5-04BE-6W0M-6H3U7M0H0Z6N");

    QString id;
    QString name;

    // "TVSideView:" + MAC and "Zappit_" + MAC without its dashes; the fixed id and "Zappit_" alone
    // when the MAC is empty.
    static ClientIdentity fromMac(const QString& mac);
};

} // namespace zappit
