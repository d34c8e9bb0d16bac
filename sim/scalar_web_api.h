#pragma once

#include "device_profile.h"
#include "http_answer.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace zappit::sim {

// One JSON-RPC call to the REST service, as the devices take it.
struct JsonRpcCall {
    QString method;
    QJsonArray params;
    QJsonValue id;
};

// The REST (ScalarWebAPI) answers of a TV from 2013 on, made from the captured ones with this
// device's MAC and model in them.
class ScalarWebApi {
public:
    ScalarWebApi(const DeviceProfile& profile, const QString& macAddress);

    // Empty when the body is not a JSON-RPC call.
    static std::optional<JsonRpcCall> parseCall(const QByteArray& body);
    static HttpAnswer result(const QJsonArray& result, const QJsonValue& id);
    static HttpAnswer error(int httpStatus, int code, const QString& text, const QJsonValue& id);

    // The "system" service: getRemoteControllerInfo, getSystemSupportedFunction, getSystemInformation.
    HttpAnswer system(const JsonRpcCall& call) const;

private:
    QJsonArray remoteControllerInfo_;
    QJsonArray supportedFunction_;
    QJsonArray systemInformation_;
};

} // namespace zappit::sim
