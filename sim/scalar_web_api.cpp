/*
 * Prepares the "system" service's REST answers once, from a profile's captured JSON-RPC results
 * with this device's MAC and model patched in. It also offers static helpers to parse a request
 * body and to wrap a result or an error.
 */
#include "scalar_web_api.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace zappit::sim {

namespace {

// Throws when the captured text is not an object with a "result" array, so a broken profile stops
// construction instead of being answered as bad JSON.
QJsonArray capturedResult(const QByteArray& json) {
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject() || !doc.object()["result"].isArray())
        throw std::runtime_error("a built-in REST answer is not a JSON-RPC result");
    return doc.object()["result"].toArray();
}

// Only the first element of the result is searched; each of its options named "WOL" gets the MAC
// as its value, and the others are copied back unchanged.
QJsonArray withMac(QJsonArray supported, const QString& mac) {
    QJsonArray options = supported[0].toArray();
    for (qsizetype i = 0; i < options.size(); ++i) {
        QJsonObject option = options[i].toObject();
        if (option["option"] == QLatin1String("WOL"))
            option["value"] = mac;
        options[i] = option;
    }
    supported[0] = options;
    return supported;
}

QJsonArray withDevice(QJsonArray information, const QString& mac, const QString& model) {
    QJsonObject info = information[0].toObject();
    info["macAddr"] = mac;
    info["model"] = model;
    information[0] = info;
    return information;
}

HttpAnswer json(int status, const QJsonObject& object) {
    return {status, QJsonDocument(object).toJson(QJsonDocument::Compact), "application/json"};
}

} // namespace

ScalarWebApi::ScalarWebApi(const DeviceProfile& profile, const QString& macAddress)
    : remoteControllerInfo_(capturedResult(profile.remoteControllerInfo)),
      supportedFunction_(withMac(capturedResult(profile.systemSupportedFunction), macAddress)),
      systemInformation_(
          withDevice(capturedResult(profile.restSystemInformation), macAddress, profile.modelName)) {}

// Needs a JSON object with a string "method" and an array "params"; the id is taken as it stands,
// of any JSON type.
std::optional<JsonRpcCall> ScalarWebApi::parseCall(const QByteArray& body) {
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject object = doc.object();
    if (!object["method"].isString() || !object["params"].isArray())
        return std::nullopt;
    return JsonRpcCall{object["method"].toString(), object["params"].toArray(), object["id"]};
}

HttpAnswer ScalarWebApi::result(const QJsonArray& result, const QJsonValue& id) {
    return json(200, {{"result", result}, {"id", id}});
}

// The body is {"error":[code,text],"id":id}, sent with the HTTP status given, which need not equal
// the code.
HttpAnswer ScalarWebApi::error(int httpStatus, int code, const QString& text, const QJsonValue& id) {
    return json(httpStatus, {{"error", QJsonArray{code, text}}, {"id", id}});
}

HttpAnswer ScalarWebApi::system(const JsonRpcCall& call) const {
    if (call.method == "getRemoteControllerInfo")
        return result(remoteControllerInfo_, call.id);
    if (call.method == "getSystemSupportedFunction")
        return result(supportedFunction_, call.id);
    if (call.method == "getSystemInformation")
        return result(systemInformation_, call.id);
    // An unknown method still gets HTTP 200, with JSON-RPC error 12 in the body.
    return error(200, 12, "No Such Method", call.id);
}

} // namespace zappit::sim
