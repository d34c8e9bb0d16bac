#pragma once

#include "device_profile.h"
#include "simulator_options.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace zappit::sim {

// The documents one device serves, made from its kind's captured ones: addresses point at the
// simulator itself, the name and UDN are this device's, and active faults change them as they would
// look on a faulty device.
class DeviceDocuments {
public:
    // origin: "http://host:port" of the simulator
    DeviceDocuments(const DeviceProfile& profile, const QString& origin, const QString& udn,
                    const QString& friendlyName);

    QByteArray description(const SimulatorFaults& faults) const;
    QByteArray actionList(const SimulatorFaults& faults) const;
    QByteArray commandList(const SimulatorFaults& faults) const;
    QByteArray systemInformation(const SimulatorFaults& faults) const;
    static QByteArray textAnswer(const QString& text, const SimulatorFaults& faults);

    const QString& deviceType() const { return deviceType_; }
    QStringList serviceTypes(const SimulatorFaults& faults) const;
    const QString& controlPath() const { return controlPath_; }
    const QString& scpdPath() const { return scpdPath_; }
    // Path under which the X-CERS actions live: the register action's URL path before its last "/";
    // empty on a device without X-CERS.
    const QString& actionPrefix() const { return actionPrefix_; }
    // IRCC code -> command name, for every ircc command of the kind's command list.
    const QHash<QString, QString>& commands() const { return commands_; }

private:
    void readXcersDocuments(const DeviceProfile& profile, const QString& origin);
    void readRestCommands(const DeviceProfile& profile);

    QByteArray description_;
    QByteArray actionList_;
    QByteArray commandList_;
    QByteArray systemInformation_;
    QString deviceType_;
    QStringList serviceTypes_;
    QString controlPath_;
    QString scpdPath_;
    QString actionPrefix_;
    QHash<QString, QString> commands_;
};

} // namespace zappit::sim
