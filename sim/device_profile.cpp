/*
 * Supplies the fixed identity of each simulated device kind: names, server header, default UDN,
 * paths and captured documents, read from the Qt resource tree under :/sim/. DeviceProfile::of
 * builds one profile per kind and hands the two REST TVs to restTv. kKindNames maps command-line
 * names to kinds for kindNamed and kindNames. A profile without an action list path has no X-CERS,
 * and one without a REST base path has no REST; hasXcers and hasRest test exactly that.
 */
#include "device_profile.h"

#include <QFile>

#include <array>
#include <stdexcept>
#include <utility>

namespace zappit::sim {

namespace {

QByteArray resource(const QString& name) {
    // Paths are relative to :/sim/, such as tv/dmr.xml. A missing resource throws, so no empty
    // document is ever served.
    QFile file(QStringLiteral(":/sim/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("simulator resource missing: " + name.toStdString());
    return file.readAll();
}

// A TV from 2014 on: no X-CERS, IRCC under the REST base, refusing commands until paired.
DeviceProfile restTv(DeviceKind kind) {
    // tv2014 and tv2017 share the captured documents, the REST base /sony and PIN authorisation by
    // default; only their names, UDN and IRCC path differ.
    DeviceProfile p;
    p.kind = kind;
    p.descriptionPath = "/dmr.xml";
    p.description = resource("tv2014/dmr.xml");
    p.sendIrccResponse = resource("soap/X_SendIRCC_response_ok.xml");
    p.restBasePath = "/sony";
    // The simulator uses this MAC unless --mac overrides it.
    p.macAddress = "10:08:B1:31:81:B5";
    p.remoteControllerInfo = resource("tv2014/getRemoteControllerInfo.json");
    p.systemSupportedFunction = resource("tv2014/getSystemSupportedFunction.json");
    p.restSystemInformation = resource("tv2014/getSystemInformation.json");
    p.defaultAuth = AuthMode::Pin;
    // Any kind other than Tv2014 is built as tv2017; of only passes these two kinds here.
    if (kind == DeviceKind::Tv2014) {
        p.kindName = "tv2014";
        p.friendlyName = "BRAVIA KDL-32W706B";
        p.modelName = "KDL-32W706B";
        p.serverHeader = "Linux/3.10 UPnP/1.0 KDL-32W706B/1.0";
        p.defaultUdn = "uuid:00000000-0000-1010-8000-fcf152cb2523";
    } else {
        p.kindName = "tv2017";
        p.friendlyName = "BRAVIA KD-55XF8596";
        p.modelName = "KD-55XF8596";
        p.serverHeader = "Linux/4.4 UPnP/1.0 KD-55XF8596/1.0";
        p.defaultUdn = "uuid:00000000-0000-1010-8000-fcf152cb2017";
        // Later models moved IRCC to lower case; clients that do not read the description miss it.
        p.irccControlPath = "/sony/ircc";
    }
    return p;
}

} // namespace

DeviceProfile DeviceProfile::of(DeviceKind kind) {
    DeviceProfile p;
    p.kind = kind;
    // Each case sets kindName to the same name that kKindNames gives the kind.
    switch (kind) {
    case DeviceKind::Tv2014:
    case DeviceKind::Tv2017:
        // The profile comes back from restTv, and p is discarded.
        return restTv(kind);
    case DeviceKind::Tv:
        p.kindName = "tv";
        p.friendlyName = "BRAVIA KDL-40CX520";
        p.modelName = "KDL-40CX520";
        p.serverHeader = "Linux/2.6 UPnP/1.0 KDL-40CX520/1.7";
        // The capture masks its UDN with X; a device needs a real one.
        p.defaultUdn = "uuid:00000000-0000-1010-8000-54424a5c0520";
        p.descriptionPath = "/dmr.xml";
        // A non-empty action list path is what marks this kind as an X-CERS device.
        p.actionListPath = "/cers/ActionList.xml";
        p.description = resource("tv/dmr.xml");
        p.actionList = resource("tv/ActionList.xml");
        p.commandList = resource("tv/getRemoteCommandList.xml");
        p.systemInformation = resource("tv/getSystemInformation.xml");
        p.sendIrccResponse = resource("soap/X_SendIRCC_response_kdl40cx520.xml");
        break;
    case DeviceKind::Bd2013:
    case DeviceKind::Bd:
        // bd and bd2013 share every document; only the kind name and the default authorisation
        // tell them apart.
        p.kindName = kind == DeviceKind::Bd ? "bd" : "bd2013";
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
        // Players from 2013 on take register mode 3 at its word: a PIN on screen, then a GET carrying it.
        if (kind == DeviceKind::Bd2013)
            p.defaultAuth = AuthMode::Pin;
        break;
    // Kinds without a macAddress of their own, such as this one, get their MAC from their system
    // information or from a fixed fallback.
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

namespace {

// This order is the order of the help text and of the --kind error message. Each of the six kinds
// has exactly one name.
const std::array<std::pair<DeviceKind, const char*>, 6> kKindNames{{
    {DeviceKind::Tv, "tv"},
    {DeviceKind::Bd, "bd"},
    {DeviceKind::Avr, "avr"},
    {DeviceKind::Tv2014, "tv2014"},
    {DeviceKind::Tv2017, "tv2017"},
    {DeviceKind::Bd2013, "bd2013"},
}};

} // namespace

// The comparison is exact and case-sensitive, so TV does not match tv.
std::optional<DeviceKind> DeviceProfile::kindNamed(const QString& name) {
    for (const auto& [kind, n] : kKindNames)
        if (name == QLatin1String(n))
            return kind;
    return std::nullopt;
}

QStringList DeviceProfile::kindNames() {
    QStringList names;
    for (const auto& entry : kKindNames)
        names << QString::fromLatin1(entry.second);
    return names;
}

} // namespace zappit::sim
