/*
 * Reads the device's MAC from an X-CERS system-information document or from two REST JSON answers.
 * Each reader hands the text it finds to normalised(), which parses it with WakeOnLan::parseMac
 * and writes it back through NetLookup::formatMac, so every source gives one spelling.
 */
#include "core/device/device_mac.h"

#include "core/platform/network/net_lookup.h"
#include "core/platform/network/wake_on_lan.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zappit {

namespace {

// result[0] of a JSON-RPC answer, whatever its shape; null when there is none.
QJsonValue firstResult(const QByteArray& json) {
    // Each step of the chain yields an empty value when its part is missing, so malformed or empty
    // JSON ends as a value whose conversions below give nothing.
    return QJsonDocument::fromJson(json).object().value(QStringLiteral("result")).toArray().at(0);
}

} // namespace

std::optional<QString> DeviceMac::normalised(const QString& text) {
    const auto mac = WakeOnLan::parseMac(text);
    if (!mac)
        return std::nullopt;
    return NetLookup::formatMac(*mac);
}

std::optional<QString> DeviceMac::fromSystemInformation(const XmlDocument& systemInformation) {
    for (const XmlElement& item : systemInformation.elementsByTagName(QStringLiteral("functionItem"))) {
        if (item.attribute(QStringLiteral("field")) != QStringLiteral("MAC"))
            continue;
        // An item whose value does not parse is skipped, and the search goes on to the next MAC
        // item.
        if (const auto mac = normalised(item.attribute(QStringLiteral("value")).value_or(QString())))
            return mac;
    }
    return std::nullopt;
}

std::optional<QString> DeviceMac::fromSupportedFunctions(const QByteArray& json) {
    for (const QJsonValue& function : firstResult(json).toArray()) {
        const QJsonObject entry = function.toObject();
        // The first WOL entry decides: when its value does not parse, the result is nullopt
        // without looking further.
        if (entry.value(QStringLiteral("option")).toString() == QStringLiteral("WOL"))
            return normalised(entry.value(QStringLiteral("value")).toString());
    }
    return std::nullopt;
}

std::optional<QString> DeviceMac::fromRestSystemInformation(const QByteArray& json) {
    return normalised(firstResult(json).toObject().value(QStringLiteral("macAddr")).toString());
}

} // namespace zappit
