#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zappit::sim {

enum class DeviceKind { Tv, Bd, Avr };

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

    static DeviceProfile of(DeviceKind kind);
    static std::optional<DeviceKind> kindNamed(const QString& name);
};

} // namespace zappit::sim
