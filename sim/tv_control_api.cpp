/*
 * Answers the TV's REST calls for the system, avContent, appControl and audio services by reading
 * and changing a DeviceState: power, selected input, running app and speaker volume. answer
 * dispatches by service. system comes first and is exempt from both the forced error and the power
 * check. The screen services are checked against the forced error and then against power before
 * their handlers run. A nullopt result means the service, or the system method, is not one this
 * code answers.
 */
#include "tv_control_api.h"

#include <QJsonObject>

namespace zappit::sim {

namespace {

// Codes of the public REST documentation.
constexpr int kIllegalArgument = 3;
constexpr int kNoSuchMethod = 12;
constexpr int kDisplayIsOff = 40005;

struct Input {
    const char* uri;
    const char* title;
    const char* label; // set by the user on the TV; may be empty
    const char* icon;
    bool connected;
};

// HDMI 2 carries a Japanese label and HDMI 3 a Cyrillic one, as users name them.
const Input kInputs[] = {
    {"extInput:hdmi?port=1", "HDMI 1", "", "meta:hdmi", true},
    {"extInput:hdmi?port=2", "HDMI 2", "\u30b2\u30fc\u30e0", "meta:game", true},
    {"extInput:hdmi?port=3", "HDMI 3", "\u041f\u0440\u0438\u0441\u0442\u0430\u0432\u043a\u0430", "meta:hdmi",
     false},
    {"extInput:hdmi?port=4", "HDMI 4/ARC", "", "meta:hdmi", false},
    {"extInput:component?port=1", "Component", "", "meta:component", false},
    {"extInput:composite?port=1", "Video", "", "meta:composite", false},
};

struct App {
    const char* title;
    const char* uri;
    const char* icon;
};

// setActiveApp accepts only these URIs, and getApplicationList lists them in this order.
const App kApps[] = {
    {"YouTube",
     "com.sony.dtv.com.google.android.youtube.tv.com.google.android.apps.youtube.tv.activity.ShellActivity",
     "http://127.0.0.1/icons/youtube.png"},
    {"Netflix", "com.sony.dtv.com.netflix.ninja.com.netflix.ninja.MainActivity",
     "http://127.0.0.1/icons/netflix.png"},
    {"\u041a\u0438\u043d\u043e\u043f\u043e\u0438\u0441\u043a",
     "com.sony.dtv.ru.kinopoisk.tv.ru.kinopoisk.tv.MainActivity", "http://127.0.0.1/icons/kinopoisk.png"},
    {"Prime Video", "com.sony.dtv.com.amazon.amazonvideo.livingroom.com.amazon.ignition.IgnitionActivity",
     "http://127.0.0.1/icons/prime.png"},
};

// Every error from these handlers goes out with HTTP 200 and the text that errorText gives for the
// code.
HttpAnswer error(int code, const QJsonValue& id) {
    return ScalarWebApi::error(200, code, TvControlApi::errorText(code), id);
}

// The "uri" member of the first parameter; an empty string when that member is missing or not a
// string.
QString uriParam(const JsonRpcCall& call) {
    return call.params.at(0).toObject().value(QStringLiteral("uri")).toString();
}

bool isInput(const QString& uri) {
    for (const auto& input : kInputs)
        if (uri == QLatin1String(input.uri))
            return true;
    return false;
}

bool isApp(const QString& uri) {
    for (const auto& app : kApps)
        if (uri == QLatin1String(app.uri))
            return true;
    return false;
}

// Any other system method gives nullopt rather than error 12.
std::optional<HttpAnswer> system(const JsonRpcCall& call, DeviceState& state) {
    if (call.method == QLatin1String("getPowerStatus"))
        return ScalarWebApi::result({QJsonObject{{"status", state.power}}}, call.id);
    if (call.method != QLatin1String("setPowerStatus"))
        return std::nullopt;
    // Only a JSON boolean is taken, so "true" as a string, or 1, gives Illegal Argument. true sets
    // power to "active", false to "standby".
    const QJsonValue status = call.params.at(0).toObject().value(QStringLiteral("status"));
    if (!status.isBool())
        return error(kIllegalArgument, call.id);
    state.power = status.toBool() ? QStringLiteral("active") : QStringLiteral("standby");
    return ScalarWebApi::result({}, call.id);
}

std::optional<HttpAnswer> avContent(const JsonRpcCall& call, DeviceState& state) {
    if (call.method == QLatin1String("getCurrentExternalInputsStatus"))
        return ScalarWebApi::result(QJsonArray{QJsonValue(TvControlApi::externalInputs(state))}, call.id);
    if (call.method != QLatin1String("setPlayContent"))
        return error(kNoSuchMethod, call.id);
    const QString uri = uriParam(call);
    if (!isInput(uri))
        return error(kIllegalArgument, call.id);
    // Choosing an input closes any running app, so the input then shows as current in
    // externalInputs.
    state.input = uri;
    state.app.clear();
    return ScalarWebApi::result({}, call.id);
}

std::optional<HttpAnswer> appControl(const JsonRpcCall& call, DeviceState& state) {
    if (call.method == QLatin1String("getApplicationList"))
        return ScalarWebApi::result(QJsonArray{QJsonValue(TvControlApi::applications())}, call.id);
    if (call.method != QLatin1String("setActiveApp"))
        return error(kNoSuchMethod, call.id);
    const QString uri = uriParam(call);
    if (!isApp(uri))
        return error(kIllegalArgument, call.id);
    // The input is left as it was, but while an app is set, externalInputs reports no input as
    // current.
    state.app = uri;
    return ScalarWebApi::result({}, call.id);
}

// Not gated by power, so the volume can be read in standby too.
std::optional<HttpAnswer> audio(const JsonRpcCall& call, const DeviceState& state) {
    if (call.method != QLatin1String("getVolumeInformation"))
        return error(kNoSuchMethod, call.id);
    // Only the speaker's volume follows the state; the headphone's is fixed at 15, and neither is
    // ever muted.
    const QJsonArray targets{
        QJsonObject{{"target", "speaker"},
                    {"volume", state.volume},
                    {"mute", false},
                    {"maxVolume", 100},
                    {"minVolume", 0}},
        QJsonObject{
            {"target", "headphone"}, {"volume", 15}, {"mute", false}, {"maxVolume", 100}, {"minVolume", 0}},
    };
    // The targets array is wrapped once more, since the JSON-RPC result is an array whose first
    // element holds the data.
    return ScalarWebApi::result(QJsonArray{QJsonValue(targets)}, call.id);
}

} // namespace

QJsonArray TvControlApi::externalInputs(const DeviceState& state) {
    QJsonArray inputs;
    for (const auto& input : kInputs) {
        // At most one input is current: the one matching state.input, and only while no app runs.
        // Its status is the string "true" or "false", not a JSON boolean.
        const bool current = state.input == QLatin1String(input.uri) && state.app.isEmpty();
        inputs.append(QJsonObject{{"uri", input.uri},
                                  {"title", input.title},
                                  {"label", QString::fromUtf8(input.label)},
                                  {"icon", input.icon},
                                  {"connection", input.connected},
                                  {"status", current ? "true" : "false"}});
    }
    return inputs;
}

QJsonArray TvControlApi::applications() {
    QJsonArray apps;
    for (const auto& app : kApps)
        apps.append(
            QJsonObject{{"title", QString::fromUtf8(app.title)}, {"uri", app.uri}, {"icon", app.icon}});
    return apps;
}

std::optional<HttpAnswer> TvControlApi::answer(const QString& service, const JsonRpcCall& call,
                                               DeviceState& state, std::optional<int> forcedError) {
    if (service == QLatin1String("system"))
        return system(call, state);
    const bool screenService =
        service == QLatin1String("avContent") || service == QLatin1String("appControl");
    // The forced error comes before the power check, so it is answered even in standby. 401 and
    // 403 keep their value as the HTTP status; any other code, 40005 included, goes out with HTTP
    // 200.
    if (screenService && forcedError) {
        const int status = *forcedError == 401 || *forcedError == 403 ? *forcedError : 200;
        return ScalarWebApi::error(status, *forcedError, errorText(*forcedError), call.id);
    }
    // In network standby the TV answers, but nothing that needs the screen.
    if (screenService && state.power != QLatin1String("active"))
        return error(kDisplayIsOff, call.id);
    if (service == QLatin1String("avContent"))
        return avContent(call, state);
    if (service == QLatin1String("appControl"))
        return appControl(call, state);
    if (service == QLatin1String("audio"))
        return audio(call, state);
    return std::nullopt;
}

// Codes not listed here get the text "Any".
QString TvControlApi::errorText(int code) {
    switch (code) {
    case 3:
        return QStringLiteral("Illegal Argument");
    case 7:
        return QStringLiteral("Illegal State");
    case 12:
        return QStringLiteral("No Such Method");
    case 15:
        return QStringLiteral("Unsupported Version");
    case 401:
        return QStringLiteral("Unauthorized");
    case 403:
        return QStringLiteral("Forbidden");
    case kDisplayIsOff:
        return QStringLiteral("Display Is Turned off");
    default:
        return QStringLiteral("Any");
    }
}

} // namespace zappit::sim
