#include "device/device_address.h"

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
    if (!url.path().isEmpty() && url.path() != QStringLiteral("/"))
        urls.append(url.toString());
    for (const DescriptionPath& known : paths) {
        QUrl candidate;
        candidate.setScheme(url.scheme());
        candidate.setHost(url.host());
        if (known.port > 0)
            candidate.setPort(known.port);
        candidate.setPath(known.path);
        // Skips a known URL the user already typed.
        if (!urls.contains(candidate.toString()))
            urls.append(candidate.toString());
    }
    return urls;
}

} // namespace zappit
