#include "core/device/device_address.h"

#include <QUrl>

namespace zappit {

const std::vector<DeviceAddress::DescriptionPath>& DeviceAddress::knownPaths() {
    static const std::vector<DescriptionPath> paths{
        {52323, QStringLiteral("/dmr.xml")},
        {50001, QStringLiteral("/Ircc.xml")},
        {8080, QStringLiteral("/description.xml")},
        {0, QStringLiteral("/sony/webapi/ssdp/dd.xml")},
    };
    return paths;
}

QStringList DeviceAddress::candidates(const QString& typed, const std::vector<DescriptionPath>& paths) {
    const QString text = typed.trimmed();
    const QUrl url =
        QUrl::fromUserInput(text.contains(QStringLiteral("://")) ? text : QStringLiteral("http://") + text);
    const bool web = url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https");
    if (text.isEmpty() || !url.isValid() || !web || url.host().isEmpty())
        return {};
    QStringList urls;
    const auto add = [&](int port, const QString& path) {
        QUrl candidate;
        candidate.setScheme(url.scheme());
        candidate.setHost(url.host());
        // The scheme's own port is left out, so that it names the same place as a path without one.
        if (port > 0 && port != (url.scheme() == QStringLiteral("https") ? 443 : 80))
            candidate.setPort(port);
        candidate.setPath(path);
        if (!urls.contains(candidate.toString()))
            urls.append(candidate.toString());
    };
    const bool namesDocument = !url.path().isEmpty() && url.path() != QStringLiteral("/");
    if (namesDocument)
        urls.append(url.toString());
    // A port typed without a document is where the user knows the device listens: every known path
    // is tried there before the ports the devices usually take.
    if (!namesDocument && url.port() > 0) {
        for (const DescriptionPath& known : paths)
            add(url.port(), known.path);
    }
    for (const DescriptionPath& known : paths)
        add(known.port, known.path);
    return urls;
}

} // namespace zappit
