#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace zappit::sim {

enum class DeviceKind { Tv, Bd, Avr, Tv2014, Tv2017, Bd2013 };

// How a device wants its clients authorised before it carries out their commands.
enum class AuthMode {
    None, // anyone may send
    Pin,  // a PIN shown on screen pairs a client (REST: then a cookie; X-CERS register mode 3)
    Psk,  // every request carries the key set on the device
};

// What makes one kind of device look like the real one it imitates: its captured documents and the
// names and paths they imply.
struct DeviceProfile {
    DeviceKind kind = DeviceKind::Tv;
    QString kindName;
    QString friendlyName;
    QString modelName;
    QString serverHeader;
    QString defaultUdn;
    QString descriptionPath;
    QString actionListPath;
    QByteArray description;
    QByteArray actionList;
    QByteArray commandList;
    QByteArray systemInformation;
    QByteArray sendIrccResponse;
    // Devices from 2013 on: the REST service's base path ("/sony"), empty on older ones.
    QString restBasePath;
    // Set when the description's absolute IRCC control URL points at another path than the captured one.
    QString irccControlPath;
    QString macAddress; // reported by REST getSystemInformation and getSystemSupportedFunction
    QByteArray remoteControllerInfo;
    QByteArray systemSupportedFunction;
    QByteArray restSystemInformation;
    AuthMode defaultAuth = AuthMode::None;

    bool hasXcers() const { return !actionListPath.isEmpty(); }
    bool hasRest() const { return !restBasePath.isEmpty(); }

    static DeviceProfile of(DeviceKind kind);
    static std::optional<DeviceKind> kindNamed(const QString& name);
    static QStringList kindNames();
};

} // namespace zappit::sim
