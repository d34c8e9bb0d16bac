/*
 * Carries out IRCC command names on the simulated device's visible state and turns that state into
 * JSON and back. applyCommand records every name and code it gets, but only the power names change
 * power, and only the volume and channel names move those values. toJson and fromJson use the same
 * keys, so a state written by one reads back equal through the other.
 */
#include "device_state.h"

#include <QJsonArray>

#include <algorithm>

namespace zappit::sim {

namespace {

constexpr int kMaxVolume = 100;
constexpr int kChannels = 999;

} // namespace

bool DeviceState::isPowerCommand(const QString& name) {
    return name == "Power" || name == "Power ON" || name == "Power OFF" || name == "PowerOff" ||
           name == "PowerOn" || name == "TvPower";
}

void DeviceState::applyCommand(const QString& name, const QString& code) {
    if (name == "Power" || name == "TvPower")
        power = power == "active" ? "standby" : "active";
    else if (name == "Power ON" || name == "PowerOn")
        power = "active";
    else if (name == "Power OFF" || name == "PowerOff")
        power = "standby";
    // Every name becomes the last command, power names and names that change nothing else
    // included.
    lastCommand = name;
    lastCode = code;
    // Volume stops at 0 and 100. Channels wrap: ChannelUp from 999 gives 999 % 999 + 1 = 1, and
    // ChannelDown from 1 gives 999.
    if (name == "VolumeUp")
        volume = std::min(volume + 1, kMaxVolume);
    else if (name == "VolumeDown")
        volume = std::max(volume - 1, 0);
    else if (name == "ChannelUp")
        channel = channel % kChannels + 1;
    else if (name == "ChannelDown")
        channel = channel == 1 ? kChannels : channel - 1;
}

QJsonObject DeviceState::toJson() const {
    return {
        {"last_command", lastCommand},
        {"last_code", lastCode},
        {"volume", volume},
        {"channel", channel},
        {"text_field", textField ? QJsonValue(*textField) : QJsonValue(QJsonValue::Null)},
        {"registered", QJsonArray::fromStringList(registeredClients)},
        {"pin_on_screen", pinOnScreen ? QJsonValue(*pinOnScreen) : QJsonValue(QJsonValue::Null)},
        {"power", power},
        {"input", input},
        {"app", app},
    };
}

DeviceState DeviceState::fromJson(const QJsonObject& json) {
    DeviceState s;
    s.lastCommand = json["last_command"].toString();
    s.lastCode = json["last_code"].toString();
    // A missing volume or channel reads as 0, not the struct's defaults. Power and input below
    // keep their defaults when absent.
    s.volume = json["volume"].toInt();
    s.channel = json["channel"].toInt();
    if (json["text_field"].isString())
        s.textField = json["text_field"].toString();
    if (json["pin_on_screen"].isString())
        s.pinOnScreen = json["pin_on_screen"].toString();
    s.power = json["power"].toString(s.power);
    s.input = json["input"].toString(s.input);
    s.app = json["app"].toString();
    for (const auto& v : json["registered"].toArray())
        s.registeredClients << v.toString();
    return s;
}

} // namespace zappit::sim
