#include "device_profile.h"

#include <QFile>

#include <stdexcept>

namespace zappit::sim {

namespace {

QByteArray resource(const QString& name) {
    QFile file(QStringLiteral(":/sim/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("simulator resource missing: " + name.toStdString());
    return file.readAll();
}

} // namespace

DeviceProfile DeviceProfile::of(DeviceKind kind) {
    DeviceProfile p;
    p.kind = kind;
    switch (kind) {
    case DeviceKind::Tv:
        p.kindName = "tv";
        p.friendlyName = "BRAVIA KDL-40CX520";
        p.modelName = "KDL-40CX520";
        p.serverHeader = "Linux/2.6 UPnP/1.0 KDL-40CX520/1.7";
        // The capture masks its UDN with X; a device needs a real one.
        p.defaultUdn = "uuid:00000000-0000-1010-8000-54424a5c0520";
        p.descriptionPath = "/dmr.xml";
        p.actionListPath = "/cers/ActionList.xml";
        p.description = resource("tv/dmr.xml");
        p.actionList = resource("tv/ActionList.xml");
        p.commandList = resource("tv/getRemoteCommandList.xml");
        p.systemInformation = resource("tv/getSystemInformation.xml");
        p.sendIrccResponse = resource("soap/X_SendIRCC_response_kdl40cx520.xml");
        break;
    case DeviceKind::Bd:
        p.kindName = "bd";
        p.friendlyName = "Blu-ray Disc Player";
        p.modelName = "Blu-ray Disc Player";
        p.serverHeader = "Linux/2.6 UPnP/1.0 BDP-S2015/1.0";
        p.defaultUdn = "uuid:00000003-0000-1010-8000-fcf1524e7a1e";
        p.descriptionPath = "/Ircc.xml";
        p.actionListPath = "/actionList";
        p.description = resource("bd/Ircc.xml");
        p.actionList = resource("bd/actionList.xml");
        p.commandList = resource("bd/getRemoteCommandList.xml");
        p.systemInformation = resource("bd/getSystemInformation.xml");
        p.sendIrccResponse = resource("soap/X_SendIRCC_response_ok.xml");
        break;
    case DeviceKind::Avr:
        p.kindName = "avr";
        p.friendlyName = "STR-DN840 9C7529";
        p.modelName = "STR-DN840";
        p.serverHeader = "Linux/2.6 UPnP/1.0 STR-DN840/1.0";
        p.defaultUdn = "uuid:5f9ec1b3-ed59-1900-4530-d8d43c9c7529";
        p.descriptionPath = "/description.xml";
        p.actionListPath = "/cers/ActionList.xml";
        p.description = resource("avr/description.xml");
        p.actionList = resource("avr/actionList.xml");
        p.commandList = resource("avr/getRemoteCommandList.xml");
        p.systemInformation = resource("avr/getSystemInformation.xml");
        p.sendIrccResponse = resource("soap/X_SendIRCC_response_ok.xml");
        break;
    }
    return p;
}

std::optional<DeviceKind> DeviceProfile::kindNamed(const QString& name) {
    if (name == "tv")
        return DeviceKind::Tv;
    if (name == "bd")
        return DeviceKind::Bd;
    if (name == "avr")
        return DeviceKind::Avr;
    return std::nullopt;
}

} // namespace zappit::sim
