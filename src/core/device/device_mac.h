#pragma once

#include "core/platform/http/xml_document.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace zappit {

// The device's own hardware address, which waking it from standby needs, as the device reports it.
// Every reader gives it as 30-52-cb-cc-16-ee, or nothing when the answer carries no usable address.
class DeviceMac {
public:
    // X-CERS getSystemInformation: <function name="WOL"><functionItem field="MAC" value="..."/>.
    static std::optional<QString> fromSystemInformation(const XmlDocument& systemInformation);
    // REST getSystemSupportedFunction: the "WOL" option of result[0].
    static std::optional<QString> fromSupportedFunctions(const QByteArray& json);
    // REST getSystemInformation: result[0].macAddr.
    static std::optional<QString> fromRestSystemInformation(const QByteArray& json);
    // Any spelling of a MAC in the one form above.
    static std::optional<QString> normalised(const QString& text);
};

} // namespace zappit
