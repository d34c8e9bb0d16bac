#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace zappit {

// Where to look for the description of a device the search cannot reach, from what the user typed:
// an IP address, a host name or a description URL.
class DeviceAddress {
public:
    struct DescriptionPath {
        int port; // 0: the scheme's own
        QString path;
    };

    // Where Sony devices keep their description: TVs, players, receivers and the REST service.
    static const std::vector<DescriptionPath>& knownPaths();
    // The URL as typed when it names a document; else, when a port was typed, every known path at
    // that port; then the known paths at their own ports on its host. Nothing for text that names no
    // host.
    static QStringList candidates(const QString& typed,
                                  const std::vector<DescriptionPath>& paths = knownPaths());
};

} // namespace zappit
